#pragma once

#include <cstdint>

/// Drawn by the frame over all scenes and menus while it lives, except while a system-level menu is open.
/// Lower priorities are drawn first, and equal ones in the order in which they were made.
class top_level_draw_t {
public:
    explicit top_level_draw_t(std::int32_t priority = 0);
    top_level_draw_t(const top_level_draw_t&) = delete;
    top_level_draw_t& operator=(const top_level_draw_t&) = delete;
    virtual ~top_level_draw_t();

    /// It may make and destroy entries, this one too.
    virtual void draw() = 0;
};

/// Ends the drawing of an object before its life ends. False when it was not being drawn.
bool RemoveTopLevelDraw(const top_level_draw_t& object);

/// The frame's pass.
void DrawTopLevel();
