#include "content/Content.h"

#include "core/CoreScenes.h"

void RegisterContent() {
    // Last: the core's scenes fill in placeholders only for names nothing else registered.
    RegisterCoreScenes();
}
