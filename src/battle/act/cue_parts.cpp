/*
 * Builds cues from a motion's arguments and queues them: sounds, spoken lines, shakes and
 * preloads. Each make function fills a part, and emit later pushes its command onto the second
 * push point, leaving the first point and the timing untouched. The parts do not depend on one
 * another, and only the preload changes the performance, by emptying its list.
 */
#include "battle/act/cue_parts.h"

#include "battle/act/action.h"
#include "battle/act/part_arguments.h"
#include "foundation/system/log.h"
#include "interface/interface.h"
#include "platform/os/code_page.h"
#include "platform/os/path.h"

#include <algorithm>
#include <utility>

namespace velmora::battle::act {
namespace {

constexpr std::int32_t strong_hit_grade = 3;
constexpr std::uint32_t shape_low_byte = 0xffu;

} // namespace

bool is_game_sound_name(std::u16string_view name) {
    if (name.empty()) {
        return true;
    }
    std::u16string path = u"sound\\";
    path += name;
    return os::is_relative(name) && !os::climbs_out(path);
}

std::shared_ptr<part_t> se_t::make(kdl_cursor_t& arguments, std::uint32_t /*flags*/) {
    auto part = std::make_shared<se_t>();
    part->name = text_argument(arguments, {});
    part->volume = float_argument(arguments, part->volume);
    part->strong_swap = bool_argument(arguments, part->strong_swap);
    // The message is printed before the name is cleared, so that it can still show it. The part
    // itself is kept, because strong_swap can choose another sound in emit.
    if (!is_game_sound_name(part->name)) {
        DebugPrintW(u"warning: btMotion: the sound \"%s\" is not a file of the game and plays nothing", part->name);
        part->name.clear();
    }
    return part;
}

void se_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
                double /*seconds*/, timing_t& /*timing*/, std::int32_t /*motion*/, bool /*skip*/) {
    if (strong_swap) {
        const auto& hits = performance.show.hits;
        // One strong hit among all is enough. The entries are dereferenced untested, so the list
        // must hold no null pointers.
        const bool strong = std::any_of(hits.begin(), hits.end(), [](const subject_t* hit) {
            return hit->hit_grade >= strong_hit_grade || hit->strong;
        });
        if (strong) {
            // Only the low eight bits of the shape count: 0x0100 gives ef073 and 0x0102 gives
            // sb022. Both play at full 1.0 and ignore the part's own volume.
            const bool low_byte = (performance.user.shape & shape_low_byte) != 0;
            points[1]->push(facade.sound(low_byte ? "sb022" : "ef073", 1.0f));
            return;
        }
    }
    points[1]->push(facade.sound(os::to_narrow(name, CP_UTF8), volume));
}

std::shared_ptr<part_t> voice_t::make(kdl_cursor_t& arguments, std::uint32_t /*flags*/) {
    auto part = std::make_shared<voice_t>();
    part->category = int_argument(arguments, part->category);
    part->speaker = int_argument(arguments, part->speaker);
    return part;
}

void voice_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
                   double /*seconds*/, timing_t& /*timing*/, std::int32_t /*motion*/, bool /*skip*/) {
    const user_t& user = performance.user;
    gameid::RACE_ID who = speaker == 0 ? user.data_id : speaker;
    // The marker is swapped for the partner that the show names, and 0 there means nobody speaks.
    // A held user silences the partner as well as itself.
    if (who == partner_speaker) {
        if (user.held) {
            return;
        }
        who = performance.show.partner_speaker;
        if (who == 0) {
            return;
        }
    } else if (who == user.data_id) {
        if (user.held) {
            return;
        }
    } else {
        const auto& targets = performance.subjects;
        const auto found = std::find_if(targets.begin(), targets.end(),
                                        [&](const subject_t& target) { return target.data_id == who; });
        // Only the first target with this id is asked whether it is held. A speaker who is not
        // among the targets is not silenced.
        if (found != targets.end() && found->held) {
            return;
        }
    }
    points[1]->push(facade.speak(who, category));
}

std::shared_ptr<part_t> shake_t::make(kdl_cursor_t& arguments, std::uint32_t /*flags*/) {
    auto part = std::make_shared<shake_t>();
    part->amplitude = float_argument(arguments, part->amplitude);
    part->duration = double_argument(arguments, part->duration);
    return part;
}

void shake_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& /*performance*/,
                   double /*seconds*/, timing_t& /*timing*/, std::int32_t /*motion*/, bool /*skip*/) {
    points[1]->push(facade.shake(amplitude, duration));
}

std::shared_ptr<part_t> preload_t::make(kdl_cursor_t& /*arguments*/, std::uint32_t /*flags*/) {
    return std::make_shared<preload_t>();
}

void preload_t::emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
                     double /*seconds*/, timing_t& /*timing*/, std::int32_t /*motion*/, bool /*skip*/) {
    const auto& list = performance.show.preload;
    if (!list) {
        return;
    }
    std::vector<std::int32_t> ids = std::move(*list);
    // A moved-from vector is valid but its contents are unspecified, so the clear makes certain
    // that a later emit on the same list does not pass these ids on again.
    list->clear();
    points[1]->push(facade.preload(std::move(ids)));
}

} // namespace velmora::battle::act
