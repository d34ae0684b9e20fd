#include "content/Content.h"

#include "content/UiContent.h"
#include "core/CoreScenes.h"

void RegisterAudioContent();
void RegisterCarContent();
void RegisterEffectsContent();
void RegisterHudContent();
void RegisterOverlayContent();
void RegisterRenderTestContent();
void RegisterTrackContent();
void RegisterRaceContent();

void RegisterContent() {
    RegisterAudioContent();
    RegisterUiContent();
    RegisterCarContent();
    RegisterEffectsContent();
    RegisterHudContent();
    RegisterOverlayContent();
    RegisterRenderTestContent();
    RegisterTrackContent();
    // After the tracks: adds the race to each track scene.
    RegisterRaceContent();
    // Last: the core's scenes fill in placeholders only for names nothing else registered.
    RegisterCoreScenes();
}
