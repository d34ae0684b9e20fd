#include "content/Content.h"

void RegisterBootContent();

void RegisterContent() {
    RegisterBootContent();
}
