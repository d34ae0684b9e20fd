#include "content/Content.h"

#include "content/UiContent.h"
#include "core/CoreScenes.h"

void RegisterAudioContent();
void RegisterCarContent();
void RegisterRenderTestContent();
void RegisterTrackContent();
void RegisterRaceUiContent();

void RegisterContent() {
    RegisterAudioContent();
    RegisterUiContent();
    RegisterCarContent();
    RegisterRenderTestContent();
    RegisterTrackContent();
    RegisterRaceUiContent();
    // Last: the core's scenes fill in placeholders only for names nothing else registered.
    RegisterCoreScenes();
}
