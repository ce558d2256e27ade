#pragma once

class CFieldMap;

/// Draws the materials of all models for FieldState::pass, group by group. False when the draw hook ended it.
bool DrawFieldPass(CFieldMap* map);

/// Whether to go on; true without a hook.
bool call_draw_hook(int phase, CFieldMap* map);
