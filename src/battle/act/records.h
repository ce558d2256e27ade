#pragma once

#include "battle/act/suborder.h"
#include "battle/unit/object.h"
#include "data/game_id.h"
#include "foundation/util/hook.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// The suborders that skill resolution records in a use's presentation order. They are plain records of what the
/// performance is to show; the act orders play them.
namespace velmora::battle::act {

class recorded_t : public suborder_t {
public:
    /// Hands the record to the player of recorded suborders.
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) final;
    [[nodiscard]] virtual std::string_view name() const = 0;
};

/// Plays a recorded suborder. The act orders set it; while it is empty the records are kept and nothing is shown.
[[nodiscard]] hook_t<void(const recorded_t&, Interface::interface_t&, action_t&, timing_t&)>& recorded_player();

/// The act orders' player of the records, which the action order sets when it first plays.
void play_recorded(const recorded_t& record, Interface::interface_t& facade, action_t& performance, timing_t& timing);

/// A line of the battle log. Kind 0 is the plain line; the others are the log's line kinds 1 to 8.
struct log_line_t final : recorded_t {
    log_line_t(std::int32_t line_kind, std::u16string line) : kind(line_kind), text(std::move(line)) {}
    [[nodiscard]] std::string_view name() const override { return "show_log_t"; }

    std::int32_t kind = 0;
    /// The display serial when the line was made; 0 takes the performance's.
    std::uint64_t serial = 0;
    std::u16string text;
    /// When it points to true by the time the line's moment comes, the line is not written.
    std::shared_ptr<const bool> holder;
};

/// What a use spent of the party's resources. Values that did not change stay unset.
struct show_consumed_t final : recorded_t {
    static constexpr std::int32_t unset = std::numeric_limits<std::int32_t>::min();
    struct values_t {
        double hp = std::numeric_limits<double>::quiet_NaN();
        std::int32_t mp = unset;
        std::int32_t tp = unset;
        float dp = std::numeric_limits<float>::quiet_NaN();
    };

    explicit show_consumed_t(gameid::UNIT_ID id) : unit(id) {}
    [[nodiscard]] std::string_view name() const override { return "show_consumed_t"; }

    gameid::UNIT_ID unit = 0;
    values_t now;
    values_t maximum;
    /// The unit's lines for the warning that the change set off.
    std::shared_ptr<const std::vector<unit::speech_entry_t>> voice;
};

/// The cells that an attack passed over, for the floor map.
struct touch_ladar_so final : recorded_t {
    explicit touch_ladar_so(std::vector<std::int32_t> trail) : cells(std::move(trail)) {}
    [[nodiscard]] std::string_view name() const override { return "touch_ladar_so"; }

    std::vector<std::int32_t> cells;
};

/// A dormant trap that the attack set off.
struct ignite_actor_t final : recorded_t {
    explicit ignite_actor_t(gameid::UNIT_ID id) : object(id) {}
    [[nodiscard]] std::string_view name() const override { return "ignite_actor_t"; }

    gameid::UNIT_ID object = 0;
    bool first = true;
    bool second = true;
};

struct erase_actors_t final : recorded_t {
    explicit erase_actors_t(std::vector<gameid::UNIT_ID> erased) : ids(std::move(erased)) {}
    [[nodiscard]] std::string_view name() const override { return "erase_actors_t"; }

    std::vector<gameid::UNIT_ID> ids;
    /// Let go when the erasing starts: playing hands it to the stage, so that the record keeps no copy of it.
    mutable std::shared_ptr<const void> held;
    /// At the seventh time instead of the second.
    bool late = false;
    /// A table effect played on each actor before it goes; 0 none.
    std::int32_t effect = 0;
};

struct erase_actor_t final : recorded_t {
    explicit erase_actor_t(gameid::UNIT_ID id) : object(id) {}
    [[nodiscard]] std::string_view name() const override { return "erase_actor_t"; }

    gameid::UNIT_ID object = 0;
    double delay = 0;
    bool flag = false;
};

/// A foe that vanishes because the last key enemy fell.
struct dead_to_hide_like_so final : recorded_t {
    dead_to_hide_like_so(gameid::UNIT_ID id, gameid::RACE_ID unit_race) : unit(id), race(unit_race) {}
    [[nodiscard]] std::string_view name() const override { return "dead_to_hide_like_so"; }

    gameid::UNIT_ID unit = 0;
    gameid::RACE_ID race = 0;
    /// 0 vanishes at once; anything else plays the held death motion first.
    std::int16_t mode = 1;
    /// Handed to the death command.
    bool keep_actor = false;
};

struct sound_so final : recorded_t {
    sound_so(std::u16string sound, float level) : file(std::move(sound)), volume(level) {}
    [[nodiscard]] std::string_view name() const override { return "sound_so"; }

    std::u16string file;
    float volume = 1;
    bool flag = true;
};

struct shake_so final : recorded_t {
    explicit shake_so(double level) : strength(level), strength_b(level) {}
    [[nodiscard]] std::string_view name() const override { return "shake_so"; }

    double strength = 0;
    double strength_b = 0;
    /// At the seventh time instead of the second.
    bool flag = false;
    double duration = 0.5;
    /// A share of the duration by which the shake starts before its mark, so that it is centred on it.
    double lead = 0;
};

struct show_hp_t final : recorded_t {
    show_hp_t(gameid::UNIT_ID id, double now, double maximum, bool in_pinch)
        : unit(id), hp(now), max_hp(maximum), pinch(in_pinch) {}
    [[nodiscard]] std::string_view name() const override { return "show_hp_t"; }

    gameid::UNIT_ID unit = 0;
    double hp = 0;
    double max_hp = 0;
    bool pinch = false;
    bool flag = false;
};

/// Hides a unit's actor that was already fading when it left the floor.
struct show_hide_so final : recorded_t {
    explicit show_hide_so(gameid::UNIT_ID id) : unit(id) {}
    [[nodiscard]] std::string_view name() const override { return "show_hide_so"; }

    gameid::UNIT_ID unit = 0;
};

} // namespace velmora::battle::act
