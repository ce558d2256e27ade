#pragma once

#include "platform/math/vector.h"

/// The clock of all layered-2D models. Scenes make models only while it exists. Main thread only.
class L2DManager {
public:
    /// Replaces any earlier manager.
    static void StartUp();
    static void ShutDown();
    /// Null before StartUp() and after ShutDown().
    [[nodiscard]] static L2DManager* GetInstance();

    /// The frame's step. Very short steps are saved up.
    void Update(double seconds);
    /// Takes every model a second ahead, whatever the speed, so that one that has just come has found its pose.
    void Settle();
    /// Back to normal speed, with no time saved up.
    void ResetClock() { *this = {}; }

    /// A point of the screen as models see it: 0 in the middle, 1 at the top edge, and as much a pixel to the right.
    [[nodiscard]] static math::vec2_t ScreenToView(math::vec2_t point);

    /// Multiplies the time of all models.
    double speed = 1;

private:
    double accumulated_ = 0;
};
