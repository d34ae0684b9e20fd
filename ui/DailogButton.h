#pragma once
#include <string>

#include "ui/TouchButton.h"

// The button of modal dialogs: like MySingleTouchPointButton but without a lock, so it works while
// a dialog blocks every other button; it always puts its normal texture on at init.
class DailogButton : public TouchButton {
public:
    std::string suffix = "OnClick";

    DailogButton();

protected:
    std::string messageSuffix() const override { return suffix; }
};
