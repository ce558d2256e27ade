/*
 * Keeps the settings records together in one static object and hands out references into it, so a
 * change by one caller is what the next one reads.
 */
#include "settings/settings.h"

namespace settings {
namespace {

constinit struct {
    message_t message;
    scenario_t scenario;
    volume_t volume;
    sound_levels_t sound_levels;
    graphics_t graphics;
    display_t display;
    input_t input;
    shell_t shell;
    safety_t safety;
    battle_t battle;
    network_t network;
} records;

} // namespace

message_t& message() {
    return records.message;
}

scenario_t& scenario() {
    return records.scenario;
}

volume_t& volume() {
    return records.volume;
}

sound_levels_t& sound_levels() {
    return records.sound_levels;
}

graphics_t& graphics() {
    return records.graphics;
}

display_t& display() {
    return records.display;
}

input_t& input() {
    return records.input;
}

shell_t& shell() {
    return records.shell;
}

safety_t& safety() {
    return records.safety;
}

battle_t& battle() {
    return records.battle;
}

network_t& network() {
    return records.network;
}

// Brings back the member initialisers of the records, such as a text speed of 8. The object is
// overwritten in place, so references taken earlier stay valid.
void reset_records() {
    records = {};
}

} // namespace settings
