#include "content/Content.h"

#include "content/UiContent.h"
#include "core/CoreScenes.h"

void RegisterContent() {
    RegisterUiContent();
    // Last: the core's scenes fill in placeholders only for names nothing else registered.
    RegisterCoreScenes();
}
