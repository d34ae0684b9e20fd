/*
 * Shows a vertical list of cards, handles presses on them and draws the scroll thumb. smoothValue
 * is the scroll position in items: ShowItem places the cards by it and UpdateSlider the thumb. A
 * press tints the card under originPos and keeps its index in previsousIndex; the release removes
 * the tint and, if it was a tap, sends that index to ReciveMessageObject.
 */
#include "shop/CardItemSrollView.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenImage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Message.h"
#include "ui/ScrollSupport.h"
#include "ui/ShowNum.h"

using engine::GameObject;
using engine::Mathf;
using engine::Rect;
using engine::ScreenImage;

namespace {
constexpr int kShownEachSide = 3;

ScreenImage* ImageOf(const engine::Ref<GameObject>& g) { return g ? g->GetComponent<ScreenImage>() : nullptr; }

bool StrictlyInside(const Rect& r, const engine::Vector2& p) {
    return p.x > r.xMin() && p.x < r.xMax() && p.y > r.yMin() && p.y < r.yMax();
}
}  // namespace

int CardItemSrollView::ItemCount() const {
    // The shortest list sets the limit, so an index below the count is valid in all three:
    // itemsLen 10 with lists of 8, 8 and 7 gives 7. A negative itemsLen gives 0.
    const size_t n = std::min({ScrollViewItems.size(), changeTextureObject1.size(), changeTextureObject2.size()});
    return std::clamp(itemsLen, 0, static_cast<int>(n));
}

void CardItemSrollView::Start() {
    if (itemsLen != ItemCount())
        engine::Debug::LogWarning("[shop] card list on '" + gameObject().name() + "' has " + std::to_string(itemsLen) +
                                  " items but data for " + std::to_string(ItemCount()) + "; showing those only");
    ShowItem();
    MyInit();
}

void CardItemSrollView::MyInit() {
    if (ScreenImage* thumb = ImageOf(Slider)) OrginPixelInset = thumb->pixelInset;
    sliderScreen_.Take();
    // The loop stops at the shorter list, so a price field without a price is left as it is.
    for (size_t i = 0; i < CardCoinsScripts.size() && i < cardcoins.size(); ++i)
        if (ShowNum* price = CardCoinsScripts[i].get()) price->show(cardcoins[i], 3, ShowNum::NumberAlignment::Left);
}

void CardItemSrollView::Tint(int index, const engine::Color& color) {
    // -1 stands for no pressed card and is ignored. Each list is then checked by itself, as their
    // lengths may differ.
    if (index < 0) return;
    const auto k = static_cast<size_t>(index);
    if (k < changeTextureObject1.size())
        if (ScreenImage* img = ImageOf(changeTextureObject1[k])) img->color = color;
    if (k < changeTextureObject2.size())
        if (ScreenImage* img = ImageOf(changeTextureObject2[k])) img->color = color;
}

void CardItemSrollView::OnEnable() {
    // The longer list sets the range, which Tint allows; this clears a highlight left from a press
    // before the list was disabled.
    const int n = static_cast<int>(std::max(changeTextureObject1.size(), changeTextureObject2.size()));
    for (int i = 0; i < n; ++i) Tint(i, normalColor);
}

void CardItemSrollView::Update() {
    // An open dialog freezes the cards, the scrolling and the thumb together.
    if (isDialogState) return;
    ShowItem();
    MyUpdate();
    std::array<engine::Rect, 1> slider{OrginPixelInset};
    sliderScreen_.Follow(slider);
    // The rectangle is copied back because UpdateSlider starts from it and would miss what Follow
    // writes to the array.
    OrginPixelInset = slider[0];
    UpdateSlider();
}

void CardItemSrollView::ShowItem() {
    const int n = ItemCount();
    const int r = Mathf::RoundToInt(smoothValue);
    const float f = smoothValue - static_cast<float>(r);
    // The loop runs over the whole list, not just the first n, so that surplus items get hidden.
    for (int i = 0; i < static_cast<int>(ScrollViewItems.size()); ++i) {
        GameObject* item = ScrollViewItems[static_cast<size_t>(i)].get();
        if (!item) continue;
        // The offset passed on equals smoothValue - i. At 2.3, r is 2 and f is 0.3, so item 2 gets
        // 0.3, item 3 gets -0.7, and items 0 to 5 are shown.
        const int k = i - r;  // the item's place from the one at the list's point
        if (i < n && k >= -kShownEachSide && k <= kShownEachSide)
            ActiveScrollViewItem(i, item, f - static_cast<float>(k), 1.0f);
        else if (item->activeSelf())
            item->SetActiveRecursively(false);
    }
}

void CardItemSrollView::ActiveScrollViewItem(int index, GameObject* obj, float offset, float /*scale*/) {
    if (!obj) return;
    // Recursive activation reaches the children, so the mark is set afterwards; in the other order
    // a mark below the item would show for cards the player does not have.
    obj->SetActiveRecursively(true);
    if (index >= 0 && static_cast<size_t>(index) < CardScrollViewItemSelect.size())
        if (GameObject* mark = CardScrollViewItemSelect[static_cast<size_t>(index)].get())
            mark->SetActive(GameManager::isHaveCard(index));
    const float h = static_cast<float>(engine::Screen::height());
    // With a row height of 315 on a screen 1000 high, an offset of 1 moves the item by 315 / 630 =
    // 0.5.
    const float y = h > 0.0f ? pixel.height * offset / (h * 0.63f) : 0.0f;
    obj->transform().SetLocalPosition({0.0f, y, -4.0f});
}

bool CardItemSrollView::inArea(const engine::Vector2& position, const GameObject* mArea) const {
    if (!mArea) return false;
    const ScreenImage* img = mArea->GetComponent<ScreenImage>();
    if (!img) return false;
    const engine::Camera* cam = RenderCam.get();
    // A card scrolled partly out of the camera's view can be pressed on its visible part alone.
    if (cam && !cam->pixelRect().Contains(position)) return false;
    return StrictlyInside(img->GetScreenRect(cam), position);
}

bool CardItemSrollView::inAreaNormal(const engine::Vector2& position, const GameObject* mArea) const {
    const ScreenImage* img = mArea ? mArea->GetComponent<ScreenImage>() : nullptr;
    return img && StrictlyInside(img->GetScreenRect(), position);
}

bool CardItemSrollView::isContainObject() {
    const int n = ItemCount();
    for (int i = 0; i < n; ++i) {
        const GameObject* first = changeTextureObject1[static_cast<size_t>(i)].get();
        if (!first || !first->activeInHierarchy()) continue;
        // The first match wins, and its index is stored for Press; a miss stores -1.
        if (inArea(originPos, first) || inArea(originPos, changeTextureObject2[static_cast<size_t>(i)].get())) {
            previsousIndex = i;
            return true;
        }
    }
    previsousIndex = -1;
    return false;
}

void CardItemSrollView::PressLost() {
    if (previsousIndex != -1) Tint(previsousIndex, normalColor);
    previsousIndex = -1;
}

void CardItemSrollView::Press(bool isPress) {
    // A release does no new hit test, so the message names the card that was pressed, not the one
    // under the finger at the end.
    if (isPress && isContainObject()) {
        Tint(previsousIndex, activatedColor);
        return;
    }
    if (previsousIndex != -1) {
        Tint(previsousIndex, normalColor);
        if (ScrollReleaseIsTap(currentValue, smoothValue))
            engine::SendMessage(ReciveMessageObject.get(), kickName, previsousIndex);
    }
    previsousIndex = -1;
}

void CardItemSrollView::UpdateSlider() {
    ScreenImage* thumb = ImageOf(Slider);
    if (!thumb) return;
    const float sy = screenScale.y;
    const float s = startSpringPosition;
    const float e = std::max(endSpringPosition, startSpringPosition);
    float t = 1.0f;  // equal limits: the list cannot move, the thumb stays at the top
    if (e - s > 1e-6f) {
        // t runs from 1 at the start limit to 0 at the end: with limits 0 and 10, a position of
        // 2.5 gives 0.75.
        t = (e - smoothValue) / (e - s);
    } else if (!warnedLimits_) {
        warnedLimits_ = true;
        engine::Debug::LogWarning("[shop] card list on '" + gameObject().name() +
                                  "' has equal limits; its thumb stays at the top");
    }
    const float c = Mathf::Clamp(t, 0.0f, 1.0f);
    // Starting from the stored rectangle rather than the thumb's current one keeps the squeeze
    // below from adding up over the frames.
    Rect r = OrginPixelInset;
    r.y = sy * 220.0f * c + sy * 90.0f;
    const float o = t - c;  // how far the list is pulled past an end, in list lengths
    // Past the start the thumb shrinks towards its top edge: with o = 0.1 it rises by a tenth of
    // its height and keeps nine tenths, so the top stays put. Past the end y is unchanged, so the
    // bottom edge stays put.
    if (o > 0.0001f) {
        r.y += o * r.height;
        r.height *= 1.0f - o;
    } else if (o < -0.0001f) {
        r.height *= 1.0f + o;
    }
    // A pull of more than a whole list length would make the height negative.
    r.height = std::max(r.height, 0.0f);
    thumb->pixelInset = r;
}
