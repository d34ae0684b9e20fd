/*
 * Turns a press and release on a coin pack into a message with that pack's index. Press finds the
 * pack through isContainObject, which keeps it in previsousIndex, and darkens it; the release
 * restores the colour and sends the message if it counts as a tap. A previsousIndex of -1 means no
 * pack is held, and both a release and PressLost put it back to that.
 */
#include "shop/CashItemSrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Message.h"
#include "ui/AudioController.h"
#include "ui/ScrollSupport.h"

using engine::GameObject;
using engine::ScreenImage;

void CashItemSrollView::Tint(int index, const engine::Color& color) {
    if (index < 0 || static_cast<size_t>(index) >= changeTextureObject1.size()) return;
    if (GameObject* g = changeTextureObject1[static_cast<size_t>(index)].get())
        if (auto* img = g->GetComponent<ScreenImage>()) img->color = color;
}

void CashItemSrollView::OnEnable() {
    for (int i = 0; i < static_cast<int>(changeTextureObject1.size()); ++i) Tint(i, normalColor);
}

bool CashItemSrollView::inArea(const engine::Vector2& position, const GameObject* mArea) const {
    const ScreenImage* img = mArea ? mArea->GetComponent<ScreenImage>() : nullptr;
    if (!img) return false;
    const engine::Rect r = img->GetScreenRect(RenderCam.get());
    return position.x > r.xMin() && position.x < r.xMax() && position.y > r.yMin() && position.y < r.yMax();
}

bool CashItemSrollView::isContainObject() {
    if (isDialogState) return false;
    // Bounded by the images present, so the loop cannot index past the list; a negative itemsLen
    // gives no packs.
    const int n = std::clamp(itemsLen, 0, static_cast<int>(changeTextureObject1.size()));
    for (int i = 0; i < n; ++i) {
        if (inArea(originPos, changeTextureObject1[static_cast<size_t>(i)].get())) {
            previsousIndex = i;
            return true;
        }
    }
    return false;
}

void CashItemSrollView::PressLost() {
    if (previsousIndex != -1) Tint(previsousIndex, normalColor);
    previsousIndex = -1;
}

void CashItemSrollView::Press(bool isPress) {
    if (isPress && isContainObject()) {
        Tint(previsousIndex, activatedColor);
        return;
    }
    if (previsousIndex != -1) {
        // The colour comes back even when the release ends a scroll; only the sound and message
        // depend on the tap test.
        Tint(previsousIndex, normalColor);
        if (ScrollReleaseIsTap(currentValue, smoothValue)) {
            AudioController::playSound(AUDIO_NAME::ButtonPress);
            engine::SendMessage(ReciveMessageObject.get(), kickName, previsousIndex);
        }
    }
    previsousIndex = -1;
}

void CashItemSrollView::ActiveScrollViewItem(int /*index*/, GameObject* obj, float offset, float /*scale*/) {
    if (!obj) return;
    obj->SetActiveRecursively(true);
    const float h = static_cast<float>(engine::Screen::height());
    // With pixel.height 310, a screen 1000 high and an offset of 1, y is 310 / 620 = 0.5. A height
    // of 0 gives 0 instead of a division by zero.
    const float y = h > 0.0f ? pixel.height * offset / (h * 0.62f) : 0.0f;
    obj->transform().SetLocalPosition({0.0f, y, -4.0f});
}
