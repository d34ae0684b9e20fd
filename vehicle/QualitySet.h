#pragma once

// The effect quality level chosen in the options (grade 0..3; 4 until first set).
class QualitySet {
public:
    static constexpr int QualityGrade_ONE = 0;
    static constexpr int QualityGrade_TWO = 1;
    static constexpr int QualityGrade_THIRD = 2;
    static constexpr int QualityGrade_FOUR = 3;
    static inline int QualityGrade = 4;

    static void SetQulity(int grade) { QualityGrade = grade; }
};
