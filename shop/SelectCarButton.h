#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/input/InputTypes.h"
#include "engine/math/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

// The showcase's left and right arrows: a finger lifted inside the arrow it pressed sends
// "SelectLeftButtonUIOnClick" or "SelectRightButtonUIOnClick" to the shop at once.
class SelectCarButton : public engine::Behaviour {
public:
    using Obj = engine::Ref<engine::GameObject>;
    std::vector<Obj> acceptEventObject;   // touch areas, left first
    std::vector<Obj> animationPlayObject; // two animated images per arrow: 2i and 2i + 1
    Obj ReciveMessage;
    Obj tempObject;
    bool isEnable = true;
    int touchId = -1;
    int index = 0;
    std::array<std::string, 2> clickName{"SelectLeftButtonUIOnClick", "SelectRightButtonUIOnClick"};

    // Strictly inside the area's screen rectangle; an area under 50 px high reaches 10 px lower.
    static bool inArea(const engine::Touch& touch, const engine::GameObject* mArea);
    void setEnable(bool enable);

protected:
    void Update() override;
    void OnDisable() override;

private:
    // Ends a press without a click.
    void CancelPress();
    void Animate(int i, bool play, const engine::Color* tint);
};
