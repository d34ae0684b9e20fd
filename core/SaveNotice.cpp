/*
 * Hands the store a callback that toasts each reason it reports behind the fixed prefix, until a
 * null callback replaces it.
 */
#include "core/SaveNotice.h"

#include <string>

#include "bridge/NoticeToast.h"
#include "engine/store/Prefs.h"

namespace SaveNotice {

void Watch() {
    engine::Prefs::WatchSaveProblems(
        [](const std::string& reason) { NoticeToast::Show(PREFIX + reason, SHOW_SECONDS); });
}

void Stop() { engine::Prefs::WatchSaveProblems(nullptr); }

}  // namespace SaveNotice
