// A card in a slot is marked in the list; the mark must leave the card's picture, name, text and
// price readable.
#include "engine/render/ScreenText.h"
#include "tests/shop/CardPageFixture.h"

using namespace cardtest;

namespace {

class CardItemLayout : public CardPageTest {};

bool Overlap(const Rect& a, const Rect& b) { return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax(); }

TEST_F(CardItemLayout, TheInSlotMarkCoversNothingOfItsCard) {
    Open(100000);
    // Three cards in the slots: the first, one in the middle and one further down the list.
    for (int id : {0, 4, 6}) Tap(id);
    u.Step();
    for (int id : {0, 4, 6}) {
        SCOPED_TRACE(id);
        GameObject* mark = list->CardScrollViewItemSelect[static_cast<size_t>(id)].get();
        ASSERT_TRUE(mark && mark->activeInHierarchy()) << "the card in a slot is marked";
        const Rect m = mark->GetComponent<ScreenImage>()->GetScreenRect();
        GameObject& item = *list->ScrollViewItems[static_cast<size_t>(id)];
        int checked = 0;
        for (Transform* child : item.transform().children()) {
            GameObject& g = child->gameObject();
            if (&g == mark || g.name() == "CardItemBack" || !g.activeInHierarchy()) continue;
            std::vector<Rect> rects;
            if (auto* img = g.GetComponent<ScreenImage>()) rects.push_back(img->GetScreenRect());
            if (auto* text = g.GetComponent<engine::ScreenText>()) rects.push_back(text->GetScreenRect());
            for (Transform* glyph : child->children())  // the price's digits
                if (auto* img = glyph->gameObject().GetComponent<ScreenImage>(); img && img->texture)
                    rects.push_back(img->GetScreenRect());
            for (const Rect& r : rects) {
                ++checked;
                EXPECT_FALSE(Overlap(m, r)) << "the mark covers " << g.name();
            }
        }
        EXPECT_GE(checked, 4) << "picture, name, text and price";
    }
}

}  // namespace
