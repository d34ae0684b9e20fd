/*
 * Builds UI picture objects laid out against an 800 x 480 reference screen. The overloads all
 * narrow down to the one Image function that takes a parent pointer, which creates the object,
 * gives it a picture and its reference rectangle, and last adds the behaviour that fits it to the
 * real screen. PanelPart moves its offset from the object's position into that rectangle.
 */
#include "content/ui/ScreenImages.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/ScreenImage.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "ui/ImageEqualRatioScale.h"
#include "ui/ImageScale.h"

namespace screenimages {

// Starts half the size before the origin, so the image's point is the middle: 100 x 40 gives (-50,
// -20, 100, 40).
engine::Rect Centred(float w, float h) { return {-w * 0.5f, -h * 0.5f, w, h}; }

int FontSize(int referenceSize, Fit fit) {
    // On a 1200 x 960 screen the factors are 1.5 and 2, so size 20 becomes 40 with Stretch and 30
    // with EqualRatio; the added half rounds to the nearest pixel.
    const float sy = static_cast<float>(engine::Screen::height()) / kReferenceHeight;
    const float s = fit == Fit::EqualRatio ? std::min(static_cast<float>(engine::Screen::width()) / kReferenceWidth, sy) : sy;
    return std::max(8, static_cast<int>(static_cast<float>(referenceSize) * s + 0.5f));
}

engine::Vector2 Fraction(float referenceX, float referenceY) {
    return {referenceX / kReferenceWidth, referenceY / kReferenceHeight};
}

engine::GameObject& Image(const std::string& name, engine::GameObject* parent, const engine::Vector3& place,
                          std::shared_ptr<engine::Texture> texture, const engine::Rect& reference, Fit fit) {
    engine::GameObject& o = engine::GameObject::Create(name, parent);
    o.transform().SetLocalPosition(place);
    o.transform().SetLocalScale({0.0f, 0.0f, 1.0f});
    auto& image = o.AddComponent<engine::ScreenImage>();
    image.texture = std::move(texture);
    image.pixelInset = reference;
    // Added after the rectangle is set: the adaptation reads it when the object wakes.
    if (fit == Fit::EqualRatio)
        o.AddComponent<ImageEqualRatioScale>();
    else
        o.AddComponent<ImageScale>();
    return o;
}

engine::GameObject& Centred(const std::string& name, engine::GameObject* parent, const engine::Vector3& place,
                            std::shared_ptr<engine::Texture> texture, float w, float h, Fit fit) {
    return Image(name, parent, place, std::move(texture), Centred(w, h), fit);
}

engine::GameObject& Image(const std::string& name, engine::GameObject& parent, float x, float y, float depth,
                          std::shared_ptr<engine::Texture> texture, const engine::Rect& reference, Fit fit) {
    return Image(name, &parent, {x, y, depth}, std::move(texture), reference, fit);
}

engine::GameObject& Centred(const std::string& name, engine::GameObject& parent, float x, float y, float depth,
                            std::shared_ptr<engine::Texture> texture, float w, float h, Fit fit) {
    return Image(name, &parent, {x, y, depth}, std::move(texture), Centred(w, h), fit);
}

engine::GameObject& PanelPart(const std::string& name, engine::GameObject& parent, float x, float y, float depth,
                              std::shared_ptr<engine::Texture> texture, const engine::Rect& reference) {
    // The object stays on the parent's point; x = 0.25 adds 200 reference pixels to the rectangle,
    // which then shrink or grow by the same factor as the size.
    return Image(name, &parent, {0, 0, depth}, std::move(texture),
                 {reference.x + x * kReferenceWidth, reference.y + y * kReferenceHeight, reference.width, reference.height},
                 Fit::EqualRatio);
}

}  // namespace screenimages
