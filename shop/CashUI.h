#pragma once
#include <array>
#include <string>

#include "engine/object/Behaviour.h"

// The coin-pack page: turns a pack tapped in its list into a store purchase on the Android side;
// the coins arrive later, when the Android side reports the purchase to GameManager.
class CashUI : public engine::Behaviour {
public:
    static constexpr int PACK_COUNT = 6;
    // Store item ids in pack order; GameManager credits a purchase by the same list.
    static inline const std::array<std::string, PACK_COUNT> GOODS_ID{"torvane_199",  "torvane_499",  "torvane_999",
                                                                     "torvane_1999", "torvane_4999", "torvane_9999"};
    // A second request for the same pack within this many real seconds is a double tap, not a
    // second purchase.
    static constexpr float REPEAT_GUARD = 1.0f;

    CashUI();
    void CashItemOnClick(int id);

private:
    int lastId_ = -1;
    float lastTime_ = 0.0f;
};
