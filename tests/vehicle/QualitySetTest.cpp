/*
 * Checks which visual effects each quality grade allows, and that the low-end flag overrides the
 * grade. Grade and flag are static, so what one test sets is still there for the next.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "vehicle/QualitySet.h"

namespace {

using T = QualitySet::SetType;

struct GradeCase {
    int grade;
    bool sparks, skid, dust, nitro;
};

// The effect table per quality grade; 4 is the grade before any setting.
const GradeCase kGrades[] = {
    {0, false, false, false, false},
    {1, true, true, false, true},
    {2, true, true, true, true},
    {3, true, true, true, true},
    {4, true, true, true, true},
};

TEST(QualitySet, EachGradeSwitchesItsEffects) {
    for (const GradeCase& c : kGrades) {
        QualitySet::SetQulity(c.grade);
        EXPECT_EQ(QualitySet::GetEnableEffectType(T::CAR_COLLISON_EFFECT), c.sparks) << c.grade;
        EXPECT_EQ(QualitySet::GetEnableEffectType(T::CAR_SKID_MARK), c.skid) << c.grade;
        EXPECT_EQ(QualitySet::GetEnableEffectType(T::CAR_DRIF_EFFECT), c.dust) << c.grade;
        EXPECT_EQ(QualitySet::GetEnableEffectType(T::CAR_NITROL_EFFECT), c.nitro) << c.grade;
    }
}

// Holds after the grade table test as well, because that table ends with grade 4.
TEST(QualitySet, StartsAtGradeFourWithEverythingOn) {
    EXPECT_EQ(QualitySet::QualityGrade, 4);
    EXPECT_TRUE(QualitySet::GetEnableEffectType(T::CAR_DRIF_EFFECT));
}

TEST(QualitySet, AnUnknownKindIsOff) {
    QualitySet::SetQulity(3);
    EXPECT_FALSE(QualitySet::GetEnableEffectType(static_cast<T>(7)));
}

TEST(QualitySet, LowEndModeSwitchesEveryEffectOff) {
    QualitySet::SetQulity(3);
    GameManager::isgalaxyY = true;
    // The grade's own answer stays true while EffectOn turns false, so the flag blocks effects
    // without changing the grade.
    for (T t : {T::CAR_COLLISON_EFFECT, T::CAR_SKID_MARK, T::CAR_DRIF_EFFECT, T::CAR_NITROL_EFFECT}) {
        EXPECT_TRUE(QualitySet::GetEnableEffectType(t));
        EXPECT_FALSE(QualitySet::EffectOn(t));
    }
    // Cleared again so the flag does not reach later tests; the effects return without setting a
    // grade.
    GameManager::isgalaxyY = false;
    EXPECT_TRUE(QualitySet::EffectOn(T::CAR_SKID_MARK));
}

}  // namespace
