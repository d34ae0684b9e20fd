#pragma once

// The car's drive-train and grip arithmetic with explicit inputs, so it can be checked without a
// physics world. CarControl feeds it its fields every frame and physics step.
struct CarDrive {
    // Gear indices: 0 reverse, 1 neutral, 2..6 the five forward gears.
    static constexpr int FIRST_GEAR = 2;
    static constexpr int TOP_GEAR = 6;
    // 1 / wheel radius (0.32 m).
    static constexpr float WHEEL_FACTOR = 3.125f;

    // Engine torque (N m) at `rpm`: rising to maxTorque at torqueRPM, then a parabola through the
    // torque of maxPower at powerRPM, faded out above maxRPM. Never negative.
    static float EngineTorque(float rpm, float maxRPM, float maxTorque, float torqueRPM, float maxPower,
                              float powerRPM);
    // Drive force (N) through the gear and the final drive at the given throttle (0..1).
    static float DriveForce(float gearRatio, float finalDriveRatio, float torque, float throttle);
    // Engine speed from the body speed (m/s) in the given gear.
    static float EngineRpm(float gearRatio, float finalDriveRatio, float speed);
    // Shift point: 30 % of maxRPM with the throttle closed, 80 % with it wide open.
    static float ShiftPoint(float maxRPM, float throttleInput);
    // One automatic shift: up at the shift point below the top gear, else down above first gear.
    static int ShiftGear(int gear, float rpm, float maxRPM, float throttleInput);

    // Turn limit (degrees) at a speed in km/h: maximumTurn at rest falling linearly to
    // minimumTurn at half the top speed.
    static float TurnLimit(float speedKmh, float topSpeed, float maximumTurn, float minimumTurn);
    // Turning-circle radius: 3 straight ahead, 3 / sin 60 at full lock either way.
    static float TurnRadius(float steer);
    // Drift turn rate factor (degrees per second before steering): 2.5 rad/s at the start of a
    // drift, falling to 0.5 rad/s once the drift angle reaches c x 75 degrees.
    static float DriftTurnRate(float driftAngle, float speedKmh);
    // Speed factor of the drift angle limit: faster cars drift further.
    static float DriftSpeedFactor(float speedKmh);
    static constexpr float MAX_ANGEL = 75.0f;

    // Sideways grip force magnitude (N) for a slip of 0..10: up to three weights growing linearly
    // to a slip of 1, 3.6 weights just past it falling to two at 6, then two. gravityY < 0.
    static float LateralGrip(float slip, float mass, float gravityY, bool drifting, float tyreGrip);
};
