/*
 * Chooses the TouchButton options for this button, its half-transparent grey activated colour and
 * its 1.1 pressed values.
 */
#include "ui/MyButton.h"

MyButton::MyButton()
    : TouchButton(Kind{.allTouches = true,
                       .extendShortArea = false,
                       .guardDoubleClick = false,
                       .restoreRectOnEnable = false,
                       .initTexture = Kind::Texture::RequireImage}) {
    activatedColor = {0.671875f, 0.671875f, 0.671875f, 0.5f};
    pressed = {1.1f, 1.1f, 1.1f, 1.1f};
}
