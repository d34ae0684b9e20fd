#include "content/Content.h"

#include "core/CoreScenes.h"

void RegisterTrackContent();

void RegisterContent() {
    RegisterTrackContent();
    // Last: the core's scenes fill in placeholders only for names nothing else registered.
    RegisterCoreScenes();
}
