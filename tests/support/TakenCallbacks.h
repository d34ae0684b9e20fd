#pragma once
// The Android side's callbacks as a test collects them, to look through afterwards.
#include <string>
#include <vector>

#include "engine/android/Bridge.h"

namespace testsupport {

struct TakenCallbacks {
    std::vector<engine::android::Callback> taken;

    // Keeps what is queued now.
    void Take() {
        for (engine::android::Callback& c : engine::android::Bridge::TakeCallbacks()) taken.push_back(c);
    }
    // The kept callbacks of one method, in order.
    std::vector<engine::android::Callback> Of(const std::string& method) const {
        std::vector<engine::android::Callback> found;
        for (const engine::android::Callback& c : taken)
            if (c.method == method) found.push_back(c);
        return found;
    }
};

}  // namespace testsupport
