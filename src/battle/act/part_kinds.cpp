/*
 * Fills the motion table's shared registry, which maps an event kind number to the function that
 * makes its part.
 */
#include "battle/act/part_kinds.h"

#include "battle/act/blow_part.h"
#include "battle/act/cue_parts.h"
#include "battle/act/damage_part.h"
#include "battle/act/effect_part.h"
#include "battle/act/lift_parts.h"
#include "battle/act/motion.h"
#include "battle/act/singly_parts.h"
#include "battle/act/stage_parts.h"
#include "battle/act/step_part.h"

#include <utility>

namespace velmora::battle::act {

void connect_motion_parts() {
    // The numbers are the kinds that motion data refers to, so they must stay with their makers.
    // The list has gaps: 6, 7, 8, 10, 11 and 13 get no maker here.
    static const std::pair<std::int32_t, part_maker_t> kinds[] = {
        {1, step_t::make},          {2, damage_t::make},   {3, se_t::make},       {4, hitmark_t::make},
        {5, effect_t::make},        {9, shake_t::make},    {12, warp_t::make},    {14, user_move_t::make},
        {15, voice_t::make},        {16, blow_t::make},    {17, singly_t::make},  {18, alpha_t::make},
        {19, valets_flash_t::make}, {20, recipro_t::make}, {21, scale_t::make},   {22, end_regard_t::make},
        {23, resume_music_t::make}, {24, dark_t::make},    {25, support_t::make}, {26, passive_anime_t::make},
        {27, pause_bogey_t::make},  {28, rise_t::make},    {29, fall_t::make},    {30, toss_t::make},
        {31, preload_t::make},
    };
    // Bound by reference so that the entries land in the registry itself. Assignment replaces an
    // earlier maker, so a second call leaves the same result.
    auto& makers = part_makers();
    for (const auto& [kind, maker] : kinds) {
        makers[kind] = maker;
    }
}

} // namespace velmora::battle::act
