/*
 * Checks a tapped pack's index and passes its store item id to billing.
 */
#include "shop/CashUI.h"

#include "core/GameManager.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"

CashUI::CashUI() { OnMessage("CashItemOnClick", &CashUI::CashItemOnClick); }

void CashUI::CashItemOnClick(int id) {
    engine::Debug::Log("CashItemOnClick");
    if (id < 0 || id >= PACK_COUNT) {
        engine::Debug::LogWarning("[shop] tap on unknown coin pack " + std::to_string(id) + " ignored");
        return;
    }
    const float now = engine::Time::realtimeSinceStartup();
    // The time runs from the last accepted request: pack 2 asked for at 10.0 s is refused at 10.4
    // s and accepted at 11.2 s, while another pack passes at once.
    if (id == lastId_ && now - lastTime_ < REPEAT_GUARD) {
        engine::Debug::LogWarning("[shop] coin pack " + GOODS_ID[static_cast<size_t>(id)] +
                                  " asked for again at once; one purchase only");
        return;
    }
    lastId_ = id;
    lastTime_ = now;
    GameManager::CallBilling(GOODS_ID[static_cast<size_t>(id)]);
}
