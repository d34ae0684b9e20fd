/*
 * Compares the shared static grade with a threshold for each effect kind; the initial grade of 4
 * passes them all, so GetEnableEffectType answers true until a lower grade is set.
 */
#include "vehicle/QualitySet.h"

#include "core/GameManager.h"

bool QualitySet::GetEnableEffectType(SetType type) {
    switch (type) {
    case SetType::CAR_COLLISON_EFFECT:
    case SetType::CAR_SKID_MARK:
        return QualityGrade >= QualityGrade_TWO;
    case SetType::CAR_DRIF_EFFECT:
        return QualityGrade >= QualityGrade_THIRD;
    case SetType::CAR_NITROL_EFFECT:
        return QualityGrade > QualityGrade_ONE;
    }
    return false;
}

bool QualitySet::EffectOn(SetType type) { return !GameManager::isGalaxyY() && GetEnableEffectType(type); }
