#include "content/Content.h"

#include "core/CoreScenes.h"

void RegisterRenderTestContent();
void RegisterAudioContent();

void RegisterContent() {
    RegisterAudioContent();
    RegisterRenderTestContent();
    // Last: the core's scenes fill in placeholders only for names nothing else registered.
    RegisterCoreScenes();
}
