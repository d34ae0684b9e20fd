// The shop's card-and-bet page and coin-pack page, and the prompt and video dialogs: their
// textures (card pictures, slots, packs, labelled buttons, panels) and their templates.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "bridge/BuyCoinsTips.h"
#include "bridge/FiveStarTips.h"
#include "bridge/VideoOnTheWayDialog.h"
#include "bridge/VideoRewardDialog.h"
#include "content/UiContent.h"
#include "content/ui/ScreenImages.h"
#include "content/ui/UiCanvas.h"
#include "core/GameManager.h"
#include "engine/math/Color.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/ScreenText.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Scene.h"
#include "shop/CardItemSrollView.h"
#include "shop/CardUI.h"
#include "shop/CashItemSrollView.h"
#include "shop/CashUI.h"
#include "ui/DailogButton.h"
#include "ui/ImageScale.h"
#include "ui/MySingleTouchPointButton.h"
#include "ui/ShowNum.h"

using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Texture;
using UiContent::ButtonStyle;

namespace {

// The same face is used for text painted into textures by CentredText and for live ScreenText made
// by Text, so both kinds match on a page.
constexpr std::string_view kFont = "DejaVuSans-Bold";
// Layout sizes are in reference pixels; everything painted on a canvas is multiplied by this, so a
// picture has kScale texels for each reference pixel it covers.
constexpr int kScale = UiContent::kTexelsPerReferencePixel;

// Short names on the card pictures, by card id.
constexpr std::array<std::string_view, CardTable::CARD_COUNT> kCardTitles{
    "TYRES", "NITRO", "POLE", "SPEED", "ACCEL", "+1 LAP", "+5 SEC", "HANDLING", "2X COINS", "2X NITRO"};
// A colour per card picture.
constexpr std::array<Color, CardTable::CARD_COUNT> kCardColours{{
    {0.30f, 0.62f, 0.36f, 1}, {0.20f, 0.50f, 0.90f, 1}, {0.85f, 0.70f, 0.20f, 1}, {0.88f, 0.30f, 0.22f, 1},
    {0.90f, 0.50f, 0.15f, 1}, {0.45f, 0.40f, 0.85f, 1}, {0.25f, 0.70f, 0.75f, 1}, {0.55f, 0.65f, 0.30f, 1},
    {0.95f, 0.78f, 0.25f, 1}, {0.30f, 0.75f, 0.95f, 1},
}};
// Indexed by pack number, in step with kPackPrices: pack 2 shows "120,000" and "$9.99". In this
// file the strings are only painted into the pack pictures, so editing one changes the picture and
// nothing else here.
constexpr std::array<std::string_view, CashUI::PACK_COUNT> kPackCoins{"20,000", "50,000", "120,000",
                                                                      "250,000", "700,000", "1,600,000"};
// Has to keep the order of kPackCoins. Leaving out an entry still compiles and gives that pack an
// empty price.
constexpr std::array<std::string_view, CashUI::PACK_COUNT> kPackPrices{"$1.99", "$4.99", "$9.99",
                                                                       "$19.99", "$49.99", "$99.99"};

// Scales the three colour channels and keeps alpha, so a gradient to the darker colour doesn't
// also fade out. With f = 0.45 a red of 0.30 becomes 0.135.
Color Darker(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// A line of text placed centred at (cx, cy) in texture pixels.
void CentredText(uicanvas::Canvas& canvas, std::string_view text, int pixelSize, float cx, float cy, const Color& top,
                 const Color& bottom) {
    // The mask's ink rectangle is what gets centred, not the mask itself, so blank margins around
    // the letters don't shift the text. With cx = 176, an ink width of 100 and ink.x = 4, the mask
    // is placed at x = 122 and its ink runs from 126 to 226, centred on 176.
    const uicanvas::Mask mask = uicanvas::TextMask(kFont, text, pixelSize);
    const int x = static_cast<int>(cx - mask.ink.width * 0.5f - mask.ink.x);
    const int y = static_cast<int>(cy - mask.ink.height * 0.5f - mask.ink.y);
    // The widened dark copy goes down first, at the same position, so that the letters cover its
    // middle and the rest is left as an outline. In the other order the dark copy would dim the
    // letters.
    canvas.DrawMask(uicanvas::Dilate(mask, kScale), x, y, {0, 0, 0, 0.6f}, {0, 0, 0, 0.6f});
    canvas.DrawMask(mask, x, y, top, bottom);
}

// Paints one card: a coloured rounded square with a pale edge and its short name in the middle.
// The id indexes both card tables unchecked, so it must lie in 0 to CARD_COUNT - 1. The canvas
// size has to agree with the size CardPicture announces.
std::shared_ptr<Texture> CardPictureNow(int id) {
    const int size = 88 * kScale;
    uicanvas::Canvas canvas(size, size);
    const Color c = kCardColours[static_cast<size_t>(id)];
    // Inset by one texel on each side, which keeps the rounded edge off the border of the texture.
    const Rect box{1, 1, size - 2.0f, size - 2.0f};
    canvas.FillRoundedRect(box, 10.0f * kScale, c, Darker(c, 0.45f));
    canvas.StrokeRoundedRect(box, 10.0f * kScale, 2.0f * kScale, {1, 1, 1, 0.85f});
    CentredText(canvas, kCardTitles[static_cast<size_t>(id)], 15 * kScale, size * 0.5f, size * 0.5f, {1, 1, 1, 1},
                {0.9f, 0.92f, 0.96f, 1});
    return canvas.ToTexture();
}

// Paints a plain labelled box, with w, h and labelSize in reference pixels. An empty label skips
// the text step, and labelSize then has no effect; the list row and slider boxes are made that
// way.
std::shared_ptr<Texture> BoxNow(int w, int h, const Color& top, const Color& bottom, const Color& edge,
                                const std::string& label, int labelSize) {
    uicanvas::Canvas canvas(w * kScale, h * kScale);
    const Rect box{1, 1, w * kScale - 2.0f, h * kScale - 2.0f};
    canvas.FillRoundedRect(box, 8.0f * kScale, top, bottom);
    canvas.StrokeRoundedRect(box, 8.0f * kScale, 2.0f * kScale, edge);
    if (!label.empty())
        CentredText(canvas, label, labelSize * kScale, canvas.width() * 0.5f, canvas.height() * 0.5f,
                    {1, 1, 1, 0.9f}, {0.85f, 0.88f, 0.95f, 0.9f});
    return canvas.ToTexture();
}

// Shared by the painted picture, the announced texture size, the list's imgRect and the size of
// the pack on the page, so a change here keeps all four in step.
constexpr int kPackW = 170, kPackH = 120;

// Paints one pack from back to front: gold box, coin amount, the word COINS, the dark tag, then
// the price. The pack number indexes both string tables unchecked and must be below PACK_COUNT.
std::shared_ptr<Texture> PackPictureNow(int pack) {
    const int w = kPackW * kScale, h = kPackH * kScale;
    uicanvas::Canvas canvas(w, h);
    const Rect box{1, 1, w - 2.0f, h - 2.0f};
    canvas.FillRoundedRect(box, 12.0f * kScale, {0.98f, 0.78f, 0.25f, 0.97f}, {0.70f, 0.42f, 0.08f, 0.97f});
    canvas.StrokeRoundedRect(box, 12.0f * kScale, 2.0f * kScale, {1, 0.95f, 0.7f, 0.9f});
    CentredText(canvas, kPackCoins[static_cast<size_t>(pack)], 20 * kScale, w * 0.5f, h * 0.64f, {1, 1, 1, 1},
                {1, 0.95f, 0.8f, 1});
    CentredText(canvas, "COINS", 12 * kScale, w * 0.5f, h * 0.42f, {1, 1, 1, 1}, {1, 0.95f, 0.8f, 1});
    // The price on a dark tag: green letters straight on the gold would hardly stand out.
    const float tagW = w * 0.62f, tagH = h * 0.24f;
    // The tag is centred on h * 0.18, the same height as the price drawn after it; moving one
    // means moving the other. In reference pixels it is 105.4 by 28.8, starting 32.3 from the
    // side. A corner radius of half its height gives it round ends.
    canvas.FillRoundedRect({(w - tagW) * 0.5f, h * 0.18f - tagH * 0.5f, tagW, tagH}, tagH * 0.5f,
                           {0.10f, 0.20f, 0.12f, 0.95f}, {0.04f, 0.10f, 0.06f, 0.95f});
    CentredText(canvas, kPackPrices[static_cast<size_t>(pack)], 16 * kScale, w * 0.5f, h * 0.18f, {0.55f, 1, 0.6f, 1},
                {0.35f, 0.95f, 0.45f, 1});
    return canvas.ToTexture();
}

// The pictures are drawn when their pixels are first read: a headless run never reads them.
std::shared_ptr<Texture> CardPicture(int id) {
    // The size is given up front because the drawing runs later, so it must equal the canvas size
    // in CardPictureNow. The id is captured by value since this call has long returned by then.
    return uicanvas::Deferred(88 * kScale, 88 * kScale, [id] { return CardPictureNow(id); });
}

// Deferred form of BoxNow. The lambda outlives this call, so it holds its own copies: [=] copies
// the colours behind the references, and the label is turned into an owned string because a
// string_view would not keep its characters alive.
std::shared_ptr<Texture> Box(int w, int h, const Color& top, const Color& bottom, const Color& edge,
                             std::string_view label = {}, int labelSize = 0) {
    return uicanvas::Deferred(w * kScale, h * kScale, [=, label = std::string(label)] {
        return BoxNow(w, h, top, bottom, edge, label, labelSize);
    });
}

std::shared_ptr<Texture> PackPicture(int pack) {
    return uicanvas::Deferred(kPackW * kScale, kPackH * kScale, [pack] { return PackPictureNow(pack); });
}

// The builders below fetch their pictures by name through this, so a name here must match one
// registered in RegisterTextures, and registration has to come before a template is built.
std::shared_ptr<Texture> Find(const std::string& name) { return engine::Textures::TryFind(name); }

using screenimages::Centred;
using screenimages::Image;

// Makes a text object at a point relative to its parent, with x and y as screen fractions and
// depth ordering it among its siblings. The letters get their size from fontSize, not from the
// transform, whose x and y scale are zero. Dialog later replaces the font size and fit set here.
GameObject& Text(const std::string& name, GameObject& parent, float x, float y, float depth, std::string text,
                 int size, engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
    GameObject& o = GameObject::Create(name, &parent);
    o.transform().SetLocalPosition({x, y, depth});
    o.transform().SetLocalScale({0, 0, 1});
    auto& t = o.AddComponent<engine::ScreenText>();
    t.text = std::move(text);
    t.font = std::string(kFont);
    t.fontSize = screenimages::FontSize(size);
    t.fit = engine::ScreenFit::Stretch;
    t.color = {0.95f, 0.96f, 1.0f, 1.0f};
    t.anchor = anchor;
    return o;
}

ShowNum& Number(const std::string& name, GameObject& parent, float x, float y, float depth, float glyph,
                std::string_view set = "DigitsWhite") {
    GameObject& o = GameObject::Create(name, &parent);
    o.transform().SetLocalPosition({x, y, depth});
    ShowNum& num = o.AddComponent<ShowNum>();
    num.numberTextures = UiContent::DigitTextures(set);
    // Digits are one glyph wide and one and a half high, set half their height below the point so
    // that they are centred on it. A glyph of 14 gives 14 by 21 digits starting 10.5 below;
    // punctuation is narrower, at 11.2.
    num.pixelInset = {0, -glyph * 0.75f, glyph, glyph * 1.5f};
    num.punctuatePixelInset = {0, 0, glyph * 0.8f, glyph * 1.5f};
    return num;
}

// Makes a picture button that reports to the target object. It looks up two pictures, the given
// name and the name with "_pressed" added, so both have to be registered. The kind of button
// component is the template argument.
template <class ButtonKind>
ButtonKind& Button(const std::string& name, GameObject& parent, float x, float y, float depth, float w, float h,
                   GameObject& target, const std::string& texture) {
    GameObject& o = Centred(name, parent, x, y, depth, Find(texture), w, h);
    auto& button = o.AddComponent<ButtonKind>();
    button.normalTexture = Find(texture);
    button.activatedTexture = Find(texture + "_pressed");
    button.ReciveMessage = target;
    return button;
}

// ---- the card page ----

constexpr int kCardItemW = 300, kCardItemH = 50;

// Builds one row of the card list and files its parts in the list's five vectors. Index i must
// mean the same card in all of them, so this is called once per id, in ascending order. The row
// itself gets no position here.
void BuildCardItem(CardItemSrollView& list, GameObject& root, int id) {
    GameObject& item = GameObject::Create("CardItem" + std::to_string(id), &root);
    GameObject& back = Centred("CardItemBack", item, 0, 0, 0, Find("CardItemBack"), kCardItemW, kCardItemH - 4);
    // On an 800-pixel-wide reference screen -0.145 is 116 pixels left of the row's centre, so the
    // 48-pixel icon spans -140 to -92. The name starts at -0.105, which is -84, leaving 8 pixels
    // between them.
    GameObject& icon = Centred("CardItemIcon", item, -0.145f, 0, 1, Find("CardIcon" + std::to_string(id)), 48, 48);
    // In the name's row, between the longest name and the price: the picture stays whole.
    GameObject& mark = Centred("CardItemSelect", item, 0.055f, 0.022f, 3, Find("CardItemSelect"), 50, 15);
    ShowNum& price = Number("CardItemCoins", item, 0.12f, 0.022f, 2, 10, "DigitsGold");
    Text("CardItemName", item, -0.105f, 0.022f, 2, std::string(kCardTitles[static_cast<size_t>(id)]), 14,
         engine::TextAnchor::MiddleLeft);
    // Reads the description from the list component itself, so cardDes must already hold an entry
    // for this id when the rows are built, right after the component is added.
    Text("CardItemDes", item, -0.105f, -0.02f, 2, list.cardDes[static_cast<size_t>(id)], 10,
         engine::TextAnchor::MiddleLeft);
    // These five pushes belong together: skipping one for a card would shift the later cards in
    // that vector against the others.
    list.ScrollViewItems.emplace_back(&item);
    list.changeTextureObject1.emplace_back(&back);
    list.changeTextureObject2.emplace_back(&icon);
    list.CardScrollViewItemSelect.emplace_back(&mark);
    list.CardCoinsScripts.emplace_back(&price);
}

GameObject& BuildCardPage() {
    GameObject& root = GameObject::Create("CardUI");
    root.transform().SetLocalPosition({0, 0, 5});
    CardUI& page = root.AddComponent<CardUI>();
    // The top 70 reference pixels stay free for the shop's own bar (back, coins, video).
    Centred("CardPageBack", root, 0.5f, 0.43f, 0, Find("CardPagePanel"), 790, 400);
    Text("CardPageTitle", root, 0.04f, 0.80f, 1, "RACE CARDS", 20, engine::TextAnchor::MiddleLeft);

    // The list: item i sits smoothValue - i pitches above the list's point; the 0.63 height scale
    // of its root makes one pitch on screen one pitch of finger travel.
    GameObject& listRoot = GameObject::Create("CardItemSrollView", &root);
    listRoot.transform().SetLocalPosition({0.25f, 0.396f, 5});
    listRoot.transform().SetLocalScale({1, 0.63f, 1});
    auto& list = listRoot.AddComponent<CardItemSrollView>();
    list.selectDirection = SpringScroll::ScrollDirection::VERTICAL;
    list.imgRect = {0, 0, static_cast<float>(kCardItemW), static_cast<float>(kCardItemH)};
    // The touch area is centred on the list's point: x 50 to 350 around 200 (0.25 of 800), y 15 to
    // 365 around 190 (0.396 of 480). If the list moves, this has to move with it.
    list.activeArea = {50, 15, 300, 350};
    // At value 3, item 0 is three pitches above the centre and item 6 three below; at value 6 the
    // visible rows are items 3 to 9. Seven rows of 50 fill the 350-pixel area. The end value is
    // the card count less 4, so another count needs another end value.
    list.startSpringPosition = 3;  // seven of the ten cards fill the column at either end
    list.endSpringPosition = 6;
    // Equal to startSpringPosition, so the page opens with the first card at the top of the
    // column.
    list.startValue = 3;
    list.ReciveMessageObject = root;
    for (int id = 0; id < CardTable::CARD_COUNT; ++id) BuildCardItem(list, listRoot, id);
    list.itemsLen = CardTable::CARD_COUNT;
    // The objects sit at height 0, so the rectangles give heights from the bottom of the screen:
    // the track covers 86 to 354. The thumb covers 90 to 130, 4 pixels inside the track's lower
    // end, and at 10 wide it overlaps the 6-pixel track by 2 on each side.
    Image("SliderTrack", root, 0.47f, 0, 1, Find("CardSliderTrack"), {-3, 86, 6, 268});
    list.Slider = Image("Slider", root, 0.47f, 0, 2, Find("CardSlider"), {-5, 90, 10, 40});
    GameObject& cam = GameObject::Create("CardListCamera", &root);
    // This camera draws nothing: a culling mask of 0 selects no layers, and with no clearing it
    // leaves the picture beneath untouched. It is there to give the list a RenderCam.
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClearFlags::Nothing;
    camera.cullingMask = 0;
    camera.depth = 5;
    list.RenderCam = &camera;

    // The three slots: the frame is the button, the card picture sits on it.
    Text("SlotsTitle", root, 0.73f, 0.78f, 1, "YOUR CARDS", 16);
    // Slot centres fall at 0.58, 0.73 and 0.88, which is 464, 584 and 704 on the reference screen,
    // leaving 20 pixels between frames 100 wide. Object names count from 1 and BoxCardIcon from 0,
    // so Box1UI goes with index 0.
    for (int s = 0; s < 3; ++s) {
        const float x = 0.58f + 0.15f * s;
        auto& slot = Button<MySingleTouchPointButton>("Box" + std::to_string(s + 1) + "UI", root, x, 0.64f, 2, 100, 100,
                                                      root, "CardSlot");
        // Starts without a picture, so the frame's painted "EMPTY" shows through. A card picture
        // of 88 on the frame of 100 covers that word and leaves 6 pixels of frame around it.
        page.BoxCardIcon[static_cast<size_t>(s)] = Centred("BoxCardIcon", slot.gameObject(), 0, 0, 1, nullptr, 88, 88);
    }
    // Filled in id order, so a card id can be used directly as the index for its picture.
    for (int id = 0; id < CardTable::CARD_COUNT; ++id) page.CardIcon.push_back(Find("CardIcon" + std::to_string(id)));
    Text("CardCostLabel", root, 0.56f, 0.46f, 1, "CARDS COST", 16, engine::TextAnchor::MiddleLeft);
    page.ShowCardAllCost = &Number("ShowCardAllCost", root, 0.76f, 0.46f, 2, 14, "DigitsGold");

    // Groups the label, number and two buttons under one object that the page keeps in BetUI, so
    // the whole row can be handled at once. The buttons still report to the page root, not to this
    // group.
    GameObject& bet = GameObject::Create("BetUI", &root);
    Text("BetLabel", bet, 0.56f, 0.33f, 1, "BET", 16, engine::TextAnchor::MiddleLeft);
    Button<MySingleTouchPointButton>("BetSubBtn", bet, 0.70f, 0.33f, 2, 44, 44, root, "CardBetSub");
    page.MyBet = &Number("MyBet", bet, 0.755f, 0.33f, 2, 14, "DigitsGold");
    Button<MySingleTouchPointButton>("BetAddBtn", bet, 0.92f, 0.33f, 2, 44, 44, root, "CardBetAdd");
    page.BetUI = bet;

    // The page's own purse, for a scene without the shop's coin display.
    ShowNum& money = Number("CardMoneyNum", root, 0.76f, 0.21f, 2, 14, "DigitsGold");
    // The label is a child of the number, so its place is relative: 0.76 - 0.2 = 0.56 lines it up
    // with the CARDS COST and BET labels, and depth 2 - 1 = 1 puts it level with them. Moving the
    // number takes the label along.
    Text("CardMoneyLabel", money.gameObject(), -0.2f, 0, -1, "COINS", 16, engine::TextAnchor::MiddleLeft);
    page.MoneyShowNum = &money;

    Button<MySingleTouchPointButton>("ShopBackButtonUI", root, 0.61f, 0.08f, 2, 140, 50, root, "CardPageBack");
    // The page keeps this outer object, while the button inside has its own name and reports to
    // the root.
    GameObject& cont = GameObject::Create("CardContinueBtn", &root);
    Button<MySingleTouchPointButton>("ShopContinueButtonUI", cont, 0.86f, 0.08f, 2, 170, 50, root, "CardPageRace");
    page.CardContinueBtn = cont;
    return root;
}

// ---- the coin-pack page ----

GameObject& BuildCashPage() {
    // Builds the pack page with the same scroll-list parts as the card page, but the packs are set
    // out as a fixed grid, without the spring limits or slider.
    GameObject& root = GameObject::Create("CashUI");
    root.transform().SetLocalPosition({0, 0, 5});
    root.AddComponent<CashUI>();
    // The shop keeps its car panel on the left and its bar on top; the packs take the rest.
    Centred("CashPageBack", root, 0.64f, 0.43f, 0, Find("CashPagePanel"), 560, 400);
    Text("CashPageTitle", root, 0.31f, 0.80f, 1, "COIN PACKS", 20, engine::TextAnchor::MiddleLeft);
    GameObject& listRoot = GameObject::Create("CashItemSrollView", &root);
    auto& list = listRoot.AddComponent<CashItemSrollView>();
    list.selectDirection = SpringScroll::ScrollDirection::HORIZONTAL;
    list.imgRect = {0, 0, static_cast<float>(kPackW), static_cast<float>(kPackH)};
    // Covers x 230 to 790 and y 40 to 370, which lies over the grid of packs and nearly the full
    // width of the panel behind it (232 to 792).
    list.activeArea = {230, 40, 560, 330};
    list.ReciveMessageObject = root;
    for (int p = 0; p < CashUI::PACK_COUNT; ++p) {
        // Three packs to a row, at 0.40, 0.625 and 0.85, or 320, 500 and 680 pixels, which leaves
        // 10 between pictures 170 wide. Pack 4 has 4 % 3 = 1, so it stands in the middle column,
        // and being past 2 it takes the lower row.
        const float x = 0.40f + 0.225f * static_cast<float>(p % 3);
        const float y = p < 3 ? 0.57f : 0.28f;
        // The pictures are children of the page root, not of listRoot, so moving listRoot would
        // not move them. They are pushed in pack order, so the index in this vector is the pack
        // number.
        list.changeTextureObject1.emplace_back(
            &Centred("CashItem" + std::to_string(p), root, x, y, 2, Find("CashPack" + std::to_string(p)), kPackW, kPackH));
    }
    list.itemsLen = CashUI::PACK_COUNT;
    GameObject& cam = GameObject::Create("CashCamera", &root);
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClearFlags::Nothing;
    camera.cullingMask = 0;
    camera.depth = 5;
    list.RenderCam = &camera;
    return root;
}

// ---- dialogs ----

// A centred modal panel in front of the pages, with its message.
// A dialog keeps its shape in a window of any proportions: its parts take the equal-ratio fit and
// carry their offset from the dialog's centre in reference pixels, so place and size scale alike.
// Only the shade stretches, to cover the screen.
GameObject& Dialog(const std::string& name, const std::string& panel, const std::string& message) {
    // Created without a parent and placed at the screen's centre, so the parts below use offsets
    // from the middle. Its depth of 40 puts it ahead of the pages, whose roots are at 5.
    GameObject& root = GameObject::Create(name);
    root.transform().SetLocalPosition({0.5f, 0.5f, 40});
    Centred(name + "Shade", root, 0, 0, 0, Find("ShopDialogShade"), 800, 480);
    Centred(name + "Panel", root, 0, 0, 1, Find(panel), 420, 240, screenimages::Fit::EqualRatio);
    GameObject& text = Text(name + "Message", root, 0, 0, 2, message, 17);
    auto* t = text.GetComponent<engine::ScreenText>();
    // The equal-ratio scale is the smaller of the two ratios, so the dialog fits both ways. For a
    // 1600 by 720 window against 800 by 480 that is min(2, 1.5) = 1.5, and the message is raised
    // by 0.02 * 480 * 1.5 = 14.4 pixels. It is worked out once, from the screen size when the
    // dialog is built.
    const float s = std::min(static_cast<float>(engine::Screen::width()) / screenimages::kReferenceWidth,
                             static_cast<float>(engine::Screen::height()) / screenimages::kReferenceHeight);
    // Replaces the size and stretch fit that Text has just set, so these lines must come after
    // that call. The 17 is the same size as passed there.
    t->fontSize = screenimages::FontSize(17, screenimages::Fit::EqualRatio);
    t->pixelOffset = {0.0f, 0.02f * screenimages::kReferenceHeight * s};
    t->fit = engine::ScreenFit::EqualRatio;
    return root;
}

// A dialog's button, x and y in screen fractions of the reference screen from the dialog's centre.
DailogButton& DialogButton(const std::string& name, GameObject& root, float x, float y,
                           const std::string& texture) {
    // The rectangle centres a 150 by 50 button on its point, the size its pictures are made at.
    // With two buttons at -0.11 and 0.11, the centres are 88 pixels either side of the middle,
    // leaving a gap of 26. Depth 3 puts the button over the panel and the message.
    GameObject& o = screenimages::PanelPart(name, root, x, y, 3, Find(texture), {-75, -25, 150, 50});
    auto& button = o.AddComponent<DailogButton>();
    button.normalTexture = Find(texture);
    button.activatedTexture = Find(texture + "_pressed");
    // Clicks are sent to the dialog's root, which is where each builder adds the dialog's own
    // component.
    button.ReciveMessage = root;
    return button;
}

GameObject& BuildBuyCoinsTips() {
    // Without a store there are no coins to buy: the prompt only says so, and its one button closes it.
    if (!GameManager::offers.store) {
        GameObject& root = Dialog("BuyCoinsTips", "BuyCoinsTipsPanel", "You need more coins. Win some in a race!");
        root.AddComponent<BuyCoinsTips>();
        // Keeps the object name used for the refusing button in the two-button form and changes
        // only the picture, to OK. The choice of form is made when the dialog is built, so a later
        // change of the store flag doesn't alter one that exists.
        DialogButton("CoinsTipsNo", root, 0, -0.15f, "DialogOK");
        return root;
    }
    GameObject& root = Dialog("BuyCoinsTips", "BuyCoinsTipsPanel", "You need more coins. Buy some now?");
    root.AddComponent<BuyCoinsTips>();
    DialogButton("CoinsTipsBuy", root, -0.11f, -0.15f, "CoinsTipsBuy");
    DialogButton("CoinsTipsNo", root, 0.11f, -0.15f, "CoinsTipsNo");
    return root;
}

GameObject& BuildVideoRewardDialog() {
    // The 1000 is part of the message text; no coins are added here, so the amount paid has to be
    // kept in step with it by hand.
    GameObject& root = Dialog("VideoRewardDialog", "VideoRewardPanel", "Thanks for watching! You earned 1000 coins.");
    root.AddComponent<VideoRewardDialog>();
    DialogButton("VideoRewardOK", root, 0, -0.15f, "DialogOK");
    return root;
}

GameObject& BuildVideoOnTheWayDialog() {
    GameObject& root = Dialog("VideoOnTheWayDialog", "VideoOnTheWayPanel", "The video is on its way...");
    root.AddComponent<VideoOnTheWayDialog>();
    DialogButton("VideoOnTheWayOK", root, 0, -0.15f, "DialogOK");
    return root;
}

GameObject& BuildFiveStarTips() {
    GameObject& root = Dialog("FiveStarTips", "FiveStarPanel", "Enjoying the race? Give us five stars!");
    root.AddComponent<FiveStarTips>();
    DialogButton("FiveStarRate", root, -0.11f, -0.15f, "FiveStarRate");
    DialogButton("FiveStarLater", root, 0.11f, -0.15f, "FiveStarLater");
    return root;
}

// Fills the name table the builders read through Find. Sizes are repeated from the builders, so a
// part resized there should be resized here too, or its picture will be stretched.
void RegisterTextures() {
    for (int id = 0; id < CardTable::CARD_COUNT; ++id)
        engine::Textures::Register("CardIcon" + std::to_string(id), CardPicture(id));
    // Four pixels less than the row pitch of 50, which leaves a thin gap between neighbouring
    // rows.
    engine::Textures::Register("CardItemBack", Box(kCardItemW, kCardItemH - 4, {0.22f, 0.27f, 0.38f, 0.95f},
                                                   {0.10f, 0.12f, 0.18f, 0.95f}, {0.55f, 0.72f, 0.95f, 0.8f}));
    engine::Textures::Register("CardItemSelect", Box(50, 15, {0.3f, 0.85f, 0.4f, 1}, {0.1f, 0.55f, 0.2f, 1},
                                                     {0.8f, 1, 0.85f, 0.9f}, "IN SLOT", 9));
    // One texture is registered under both names: Button also looks up the "_pressed" picture, and
    // a slot looks the same while held.
    const auto slot = Box(100, 100, {0.16f, 0.19f, 0.27f, 0.9f}, {0.08f, 0.09f, 0.13f, 0.9f},
                          {0.55f, 0.72f, 0.95f, 0.9f}, "EMPTY", 14);
    engine::Textures::Register("CardSlot", slot);
    engine::Textures::Register("CardSlot_pressed", slot);
    engine::Textures::Register("CardSlider", Box(10, 40, {0.9f, 0.92f, 1, 0.95f}, {0.6f, 0.7f, 0.9f, 0.95f},
                                                 {1, 1, 1, 0.6f}));
    engine::Textures::Register("CardSliderTrack", Box(6, 268, {0.1f, 0.12f, 0.18f, 0.8f}, {0.1f, 0.12f, 0.18f, 0.8f},
                                                      {0.3f, 0.35f, 0.45f, 0.6f}));
    for (int p = 0; p < CashUI::PACK_COUNT; ++p)
        engine::Textures::Register("CashPack" + std::to_string(p), PackPicture(p));
    UiContent::MakePanel("CardPagePanel", 790, 400);
    UiContent::MakePanel("CashPagePanel", 560, 400);
    UiContent::MakePanel("BuyCoinsTipsPanel", 420, 240, "NOT ENOUGH COINS");
    UiContent::MakePanel("VideoRewardPanel", 420, 240, "VIDEO REWARD");
    UiContent::MakePanel("VideoOnTheWayPanel", 420, 240, "FREE COINS");
    UiContent::MakePanel("FiveStarPanel", 420, 240, "RATE US");
    // Painted at once, unlike the deferred pictures. Every texel has the same colour, so 8 by 8 is
    // enough however far the shade is stretched.
    uicanvas::Canvas shade(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) shade.Blend(x, y, {0, 0, 0, 0.55f}, 1.0f);
    engine::Textures::Register("ShopDialogShade", shade.ToTexture());
    UiContent::MakeButton("CardBetAdd", "+", 44, 44, ButtonStyle::Green);
    UiContent::MakeButton("CardBetSub", "-", 44, 44, ButtonStyle::Red);
    UiContent::MakeButton("CardPageBack", "BACK", 140, 50, ButtonStyle::Grey);
    UiContent::MakeButton("CardPageRace", "RACE!", 170, 50, ButtonStyle::Green);
    UiContent::MakeButton("CoinsTipsBuy", "BUY", 150, 50, ButtonStyle::Orange);
    UiContent::MakeButton("CoinsTipsNo", "NO", 150, 50, ButtonStyle::Grey);
    // Shared by the video dialogs and the form of the coins prompt without a store, so a change of
    // its label shows in all of them.
    UiContent::MakeButton("DialogOK", "OK", 150, 50, ButtonStyle::Green);
    UiContent::MakeButton("FiveStarRate", "RATE", 150, 50, ButtonStyle::Orange);
    UiContent::MakeButton("FiveStarLater", "LATER", 150, 50, ButtonStyle::Grey);
    // The rewarded-video button's two looks and the sign-in button's two looks.
    engine::Textures::Register("VideoAdsReady", Box(80, 28, {0.3f, 0.85f, 0.4f, 1}, {0.1f, 0.5f, 0.2f, 1},
                                                    {1, 1, 1, 0.9f}, "FREE", 15));
    engine::Textures::Register("VideoAdsWaiting", Box(80, 28, {0.45f, 0.47f, 0.52f, 1}, {0.25f, 0.26f, 0.3f, 1},
                                                      {0.8f, 0.8f, 0.85f, 0.9f}, "FREE", 15));
    engine::Textures::Register("OnlineLogIn", Box(120, 44, {0.3f, 0.55f, 0.95f, 1}, {0.15f, 0.3f, 0.7f, 1},
                                                  {1, 1, 1, 0.9f}, "SIGN IN", 14));
    engine::Textures::Register("OnlineLogOut", Box(120, 44, {0.5f, 0.52f, 0.58f, 1}, {0.3f, 0.31f, 0.36f, 1},
                                                   {1, 1, 1, 0.9f}, "SIGN OUT", 14));
}

}  // namespace

// Textures go first because the builders look them up by name when they run. Templates are
// registered as functions, not as built objects, and each is registered under the name its builder
// gives the root object.
void RegisterShopPagesContent() {
    RegisterTextures();
    engine::Templates::Register("CardUI", BuildCardPage);
    engine::Templates::Register("CashUI", BuildCashPage);
    engine::Templates::Register("BuyCoinsTips", BuildBuyCoinsTips);
    engine::Templates::Register("VideoRewardDialog", BuildVideoRewardDialog);
    engine::Templates::Register("VideoOnTheWayDialog", BuildVideoOnTheWayDialog);
    engine::Templates::Register("FiveStarTips", BuildFiveStarTips);
}
