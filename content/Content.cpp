#include "content/Content.h"

#include "content/UiContent.h"
#include "core/CoreScenes.h"

void RegisterAudioContent();
void RegisterCarContent();
void RegisterEffectsContent();
void RegisterRenderTestContent();
void RegisterTrackContent();

void RegisterContent() {
    RegisterAudioContent();
    RegisterUiContent();
    RegisterCarContent();
    RegisterEffectsContent();
    RegisterRenderTestContent();
    RegisterTrackContent();
    // Last: the core's scenes fill in placeholders only for names nothing else registered.
    RegisterCoreScenes();
}
