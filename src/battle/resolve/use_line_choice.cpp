#include "battle/resolve/use_line.h"

#include "data/tables/skill.h"

namespace velmora::battle::logic {

namespace {

constexpr std::int32_t line_named = 121;
constexpr std::int32_t line_attack = 122;
constexpr std::int32_t line_technique = 123;
constexpr std::int32_t line_item = 124;
constexpr std::int32_t line_spell = 125;
constexpr std::int32_t line_unnamed = 161;
constexpr std::int32_t line_all_units_side = 180;
constexpr std::int32_t line_all_units_none = 181;
constexpr std::int32_t line_second_actor = 266;
constexpr std::int32_t second_actor_class = 0x14;

} // namespace

use_line_choice_t choose_use_line(const info::skillinf_t& used, const use_line_input_t& input) {
    using enum info::skill_flag_t;
    using choice = use_line_choice_t;
    if (!input.enabled || input.message_id == -1) {
        return {};
    }
    if (input.message_id != 0) {
        return {choice::message, input.message_id, !used.has(announced_as_spell) && used.has(announced_as_item)};
    }
    if (input.header) {
        return {choice::item_later};
    }
    if (input.named_line) {
        return {choice::actor_only, line_named};
    }
    if (used.has(normal_attack)) {
        return {choice::actor_only, line_attack};
    }
    if (!input.has_name) {
        return {};
    }
    if (used.has(unnamed_use_line)) {
        return {choice::unnamed_later, line_unnamed};
    }
    if (((used.id >> 24) & 0xff) == second_actor_class && input.actor_name != 0) {
        return {choice::second_actor, line_second_actor};
    }
    if (used.has(announced_as_spell)) {
        return {choice::user_and_skill, line_spell};
    }
    if (used.has(involves_all_units)) {
        return {choice::user_and_skill, input.user_side ? line_all_units_side : line_all_units_none};
    }
    if (used.has(announced_as_technique)) {
        return {choice::user_and_skill, line_technique};
    }
    if (used.has(announced_as_item)) {
        return {choice::user_and_skill, line_item, true};
    }
    return {};
}

} // namespace velmora::battle::logic
