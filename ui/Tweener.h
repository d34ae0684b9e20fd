#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

// A small tween engine: advances a factor 0..1 over `duration` seconds of game time, eases it and
// hands it to OnUpdate. One component per animated object, reused by every later Begin.
class Tweener : public engine::Behaviour {
public:
    enum class Method { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3 };
    enum class Style { Once = 0, Loop = 1, PingPong = 2 };

    Method method = Method::Linear;
    Style style = Style::Once;
    float duration = 1.0f;
    int tweenGroup = 0;  // not read
    engine::Ref<engine::GameObject> eventReceiver;
    std::string callWhenFinished;
    float mDuration = 0.0f;
    float mAmountPerDelta = 1.0f;
    float mFactor = 0.0f;

    // Progress per second, recomputed (as a positive value) whenever `duration` changed.
    float amountPerDelta();
    void Play(bool forward);
    void Animate(bool forward) { Play(forward); }
    void Reset();
    void Toggle();
    // The ease of `method` applied to v in 0..1.
    static float Ease(Method method, float v);

    // One step of `deltaTime` seconds (the per-frame work; public for the list engines that step by hand).
    void Step(float deltaTime);

protected:
    // Restarts the tween on `go` (adding one of kind T when it has none): duration, factor 0, Once, on.
    template <class T>
    static T& BeginTween(engine::GameObject& go, float duration) {
        T* t = go.GetComponent<T>();
        if (!t) t = &go.AddComponent<T>();
        t->duration = duration;
        t->mFactor = 0.0f;
        t->style = Style::Once;
        t->SetEnabled(true);
        return *t;
    }
    virtual void OnUpdate(float factor) = 0;
    void Update() override;
};
