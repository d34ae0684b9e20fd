#include "content/Content.h"

void RegisterBootContent();
void RegisterRenderTestContent();

void RegisterContent() {
    RegisterBootContent();
    RegisterRenderTestContent();
}
