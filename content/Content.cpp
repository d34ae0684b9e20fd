#include "content/Content.h"

#include "core/CoreScenes.h"

void RegisterAudioContent();
void RegisterCarContent();
void RegisterRenderTestContent();

void RegisterContent() {
    RegisterAudioContent();
    RegisterCarContent();
    RegisterRenderTestContent();
    // Last: the core's scenes fill in placeholders only for names nothing else registered.
    RegisterCoreScenes();
}
