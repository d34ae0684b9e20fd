#include "content/Content.h"

#include "core/CoreScenes.h"

void RegisterAudioContent();

void RegisterContent() {
    RegisterAudioContent();
    // Last: the core's scenes fill in placeholders only for names nothing else registered.
    RegisterCoreScenes();
}
