#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>

// Marks on the floor that last as long as somebody holds them. They draw nothing themselves: every update emits
// short-lived quads. Group 16, registered at once; none ends by itself.

namespace efEffect {

/// A mark that its holder steers: SetPosition moves it, SetParam sets its scale, Show(0) ends it at the next update
/// without a fade, and SetFlag pauses and resumes what it emits.
class CHeldFloorMark : public CEffect {
public:
    void SetPosition(const math::vec3_t* position) override;
    void SetParam(float scale) override;
    void Show(std::int32_t level) override;
    void SetFlag(bool on, std::int32_t unused) override;
    /// False once ended; while paused, emits nothing.
    bool Update(double seconds) override;

protected:
    CHeldFloorMark(std::int32_t slot, const math::vec3_t& position, float scale);
    /// What the mark emits over the last `seconds`.
    virtual void Emit(double seconds) = 0;

    math::vec3_t pos_;
    float scale_;

private:
    bool active_ = true;
    bool ending_ = false;
};

/// Pulsing squares in a colour over a dark square.
class CSquareTrap final : public CHeldFloorMark {
public:
    CSquareTrap(const math::vec3_t& position, std::uint32_t colour, float scale);

private:
    void Emit(double seconds) override;

    std::uint32_t color_;
};

/// Pale yellow-green circles with streaks and sparks rising round them.
class CFlowerLight final : public CHeldFloorMark {
public:
    CFlowerLight(const math::vec3_t& position, float scale);

private:
    void Emit(double seconds) override;
};

/// A slowly turning yin-yang sign with rings, streaks and sparks that take turns between two drawing groups. Only
/// its holder ends it, by taking it out of the table.
class CYinyang : public CEffect {
public:
    CYinyang(const math::vec3_t& position, float scale);

    bool Update(double seconds) override;

private:
    math::vec3_t pos_;
    float scale_;
    bool ringToggle_ = false;
    bool streakToggle_ = false;
    bool sparkToggle_ = false;
};

} // namespace efEffect
