#include "engine/runtime/Debug.h"

int main() {
    engine::Debug::Log("torvane");
    return 0;
}
