/*
 * Runs the control points through the spline sampler on Awake.
 */
#include "vehicle/SplinePath.h"

#include "vehicle/SplineCalculation.h"

void SplinePath::Awake() { FillSequence(); }

void SplinePath::FillSequence() { sequence = SplineCalculation::NewCatmullRom(path, steps, loop); }
