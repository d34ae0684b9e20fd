#pragma once
#include <array>

// The effect quality level chosen in the options: grade 0..3 (the stored value / 64), 4 until
// first set. It answers, per effect kind, whether that effect is drawn.
class QualitySet {
public:
    // The effects switched by the quality level.
    enum class SetType { CAR_COLLISON_EFFECT = 0, CAR_SKID_MARK = 1, CAR_DRIF_EFFECT = 2, CAR_NITROL_EFFECT = 3 };

    static constexpr int QualityGrade_ONE = 0;
    static constexpr int QualityGrade_TWO = 1;
    static constexpr int QualityGrade_THIRD = 2;
    static constexpr int QualityGrade_FOUR = 3;
    static inline int QualityGrade = 4;

    // Kept from the options' design; nothing reads it.
    std::array<float, 4> timescale{0.05f, 0.04f, 0.03f, 0.02f};

    static void SetQulity(int grade) { QualityGrade = grade; }
    // Sparks and skid marks from grade 1, drift dust from grade 2, nitro trails above grade 0.
    static bool GetEnableEffectType(SetType type);
    // The same, and false in the low-end device mode, which switches every costly effect off.
    static bool EffectOn(SetType type);
};
