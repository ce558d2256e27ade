#pragma once

#include <cstdint>

/// What the scripts do to the party between one expedition and the next.
namespace velmora::data {

/// Notes everyone's best experience, sends the companions home, lets the summoned ones go, and restores all gauges and
/// conditions. With `reset_levels` everyone starts again at level 1, else at their best.
void reset_status(bool reset_levels);

/// Identifies the carried items, lifts their curses, and takes them off those who have left. What was learnt about
/// kinds of item is forgotten.
void reset_carried_items();

/// Draws a new dungeon seed, and drops all that came from the old one.
void reset_game_data();

/// For trying out a floor: a state to start from.
struct test_status_t {
    std::int32_t level = 1;
    double hp_share = 1;
    std::int32_t mp = 0;
    float dp = 0;
    std::int32_t tp = 0;
};

/// The player's hit points are a share of the first character's bare ones.
void test_status(const test_status_t& player, std::int32_t valet_level, double valet_hp_share);
/// They are a share of the active character's, with all that it has. The companions stay as they are.
void test_player_status(const test_status_t& player);

} // namespace velmora::data
