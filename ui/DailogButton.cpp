/*
 * Fixes the shared touch button's options for dialog use through one Kind passed at construction.
 */
#include "ui/DailogButton.h"

DailogButton::DailogButton()
    : TouchButton(Kind{.allTouches = false,
                       .extendShortArea = true,
                       .guardDoubleClick = true,
                       .restoreRectOnEnable = true,
                       .initTexture = Kind::Texture::Always}) {}
