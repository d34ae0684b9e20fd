#include "content/Content.h"

#include "content/UiContent.h"
#include "core/CoreScenes.h"

void RegisterRenderTestContent();

void RegisterContent() {
    RegisterRenderTestContent();
    RegisterUiContent();
    // Last: the core's scenes fill in placeholders only for names nothing else registered.
    RegisterCoreScenes();
}
