/*
 * Picks a font slot from the screen width when its object awakes and copies that slot's face name
 * and size into the screen text beside it.
 */
#include "ui/FontSelect.h"

#include "engine/render/ScreenText.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Debug.h"

// The bounds are inclusive: a width of 500 gives FONT_SMALL, 501 gives FONT_MIDDLE.
int FontSelect::SizeClassFor(int w) {
    if (w <= 400) return FONT_MINI;
    if (w <= 500) return FONT_SMALL;
    if (w <= 800) return FONT_MIDDLE;
    return FONT_LARGE;
}

void FontSelect::setActive(bool newActivity) { gameObject().SetActive(newActivity); }

void FontSelect::Awake() {
    textSize = SizeClassFor(engine::Screen::width());
    auto* text = GetComponent<engine::ScreenText>();
    if (!text) {
        engine::Debug::LogWarning("[ui] FontSelect on '" + gameObject().name() + "' has no screen text");
        return;
    }
    text->font = fonts[textSize].name;
    text->fontSize = fonts[textSize].size;
}
