#include "content/Content.h"

void RegisterBootContent();
void RegisterAudioContent();

void RegisterContent() {
    RegisterBootContent();
    RegisterAudioContent();
}
