#include "content/Content.h"

#include "content/UiContent.h"
#include "core/CoreScenes.h"

void RegisterAudioContent();
void RegisterEffectsContent();
void RegisterHudContent();
void RegisterOverlayContent();
void RegisterTrackContent();
void RegisterRaceUiContent();
void RegisterRaceContent();
void RegisterMenuContent();
void RegisterMenuScreensContent();
void RegisterShopContent();
void RegisterShopPagesContent();

void RegisterContent() {
    RegisterShaders();
    RegisterAudioContent();
    RegisterMenuContent();
    RegisterMenuScreensContent();
    RegisterUiContent();
    RegisterEffectsContent();
    RegisterHudContent();
    RegisterOverlayContent();
    RegisterTrackContent();
    RegisterRaceUiContent();
    RegisterShopPagesContent();
    // After the tracks: adds the race to each track scene.
    RegisterRaceContent();
    RegisterShopContent();
    // Last: the core's scenes fill in placeholders only for names nothing else registered.
    RegisterCoreScenes();
}
