#pragma once
#include <string>
#include <vector>

#include "ui/SceneLock.h"
#include "ui/TouchButton.h"

// The general button of every screen: looks at the first touch only, ignores a second click within
// 0.25 s, and can switch a group of images between two looks.
class MySingleTouchPointButton : public TouchButton {
public:
    // Raised while a prompt or dialog is open; reads false again once a scene starts.
    static inline SceneLock isDialogState;

    std::string suffix = "OnClick";
    AUDIO_NAME AudioPlayName = AUDIO_NAME::ButtonPress;
    std::vector<engine::Ref<engine::GameObject>> changeTexture;
    std::vector<std::shared_ptr<engine::Texture>> changeNormaleTexture;
    std::vector<std::shared_ptr<engine::Texture>> changeActiveTexture;

    MySingleTouchPointButton();

    // Sets isEnable and gives the group its normal (enable) or active look; the first object is
    // switched to `enable`, then the last to its opposite.
    void setChangeTextureEnable(bool enable);

protected:
    bool locked() const override { return isDialogState; }
    AUDIO_NAME clickSound() const override { return AudioPlayName; }
    std::string messageSuffix() const override { return suffix; }
    void ResolveTarget() override;
};
