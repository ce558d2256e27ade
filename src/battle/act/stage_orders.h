#pragma once

#include "battle/act/order.h"
#include "device/sound/voices.h"
#include "interface/interface.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

/// Orders that change what the HUD marks, write to the battle log and its footers, speak, and switch states of the
/// whole stage. All but the marker updates and the end of a hug run beside what follows on their chain.
namespace velmora::battle::act {

class world_holder_t;

class scope_t final : public toppable_t {
public:
    scope_t(std::int32_t floor_range, Interface::watched_t holder, bool shown)
        : toppable_t(0, 0), range(floor_range), token(std::move(holder)), on(shown) {}

    /// The room or passage that the scope shows; it stays open while the token lives.
    std::int32_t range = 0;
    Interface::watched_t token;
    bool on = false;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

class marker_t final : public toppable_t {
public:
    explicit marker_t(std::set<gameid::UNIT_ID> units) : toppable_t(0, 0), marked(std::move(units)) {}

    std::set<gameid::UNIT_ID> marked;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

class marker_blind_t final : public toppable_t {
public:
    explicit marker_blind_t(bool on) : toppable_t(0, 0), blind(on) {}

    bool blind = false;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

/// Redraws the markers and the floor map, after giving the markers their mode when `set_mode` asks for it; `full`
/// redraws the map whole.
class upd_marker_t final : public toppable_t {
public:
    upd_marker_t(bool with_mode, std::int32_t marker_mode, bool redraw_all)
        : toppable_t(0, 0), set_mode(with_mode), mode(marker_mode), full(redraw_all) {}

    bool set_mode = false;
    /// What the markers reveal, as the floor's combined flag word gives it.
    std::int32_t mode = 0;
    bool full = false;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

/// Puts a released unit back on its cell, facing its direction. A coordinate of the lowest int keeps the current one.
class end_hug_t final : public toppable_t, public has_target_t {
public:
    end_hug_t(gameid::UNIT_ID released, math::point_t at, std::int32_t facing)
        : toppable_t(released, 0), cell(at), direction(facing) {
        unit = released;
    }

    math::point_t cell;
    std::int32_t direction = 0;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

class log_t final : public toppable_t {
public:
    log_t(std::uint64_t display_serial, std::u16string text)
        : toppable_t(0, 0), serial(display_serial), line(std::move(text)) {}

    std::uint64_t serial = 0;
    std::u16string line;
    /// While it is set the line is written only if its holder still lives.
    Interface::watched_t holder;
    double delay = 0;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

/// A short numbered effect at a unit, some seconds later.
class singly_od final : public toppable_t {
public:
    singly_od(std::int32_t entry, math::rect_t from, gameid::UNIT_ID at_unit, math::rect_t at)
        : toppable_t(0, 0), singly(entry), origin_area(from), unit(at_unit), area(at) {}

    std::int32_t singly = 0;
    gameid::UNIT_ID origin = 0;
    math::rect_t origin_area;
    gameid::UNIT_ID unit = 0;
    math::rect_t area;
    double delay = 0;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

class footer_t final : public toppable_t, public has_target_t {
public:
    footer_t(gameid::UNIT_ID shown, std::u16string footer) : toppable_t(shown, 0), text(std::move(footer)) {
        unit = shown;
    }

    std::u16string text;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

/// A sound and spoken lines, heard together.
class se_speak_t final : public toppable_t, public has_target_t {
public:
    explicit se_speak_t(gameid::UNIT_ID speaking) : toppable_t(speaking, 0) { unit = speaking; }

    std::string sound;
    Interface::voices_t lines;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

class speak_t final : public toppable_t {
public:
    explicit speak_t(std::shared_ptr<const Interface::voices_t> speech) : toppable_t(0, 0), lines(std::move(speech)) {}

    /// Empty when the unit cannot speak.
    std::shared_ptr<const Interface::voices_t> lines;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

class show_alert_t final : public toppable_t {
public:
    explicit show_alert_t(bool shown) : toppable_t(0, 0), on(shown) {}
    bool on = false;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

class show_anacoustic_t final : public toppable_t {
public:
    explicit show_anacoustic_t(bool shown) : toppable_t(0, 0), on(shown) {}
    bool on = false;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

class show_loss_t final : public toppable_t {
public:
    explicit show_loss_t(bool shown) : toppable_t(0, 0), on(shown) {}
    bool on = false;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

class show_dark_t final : public toppable_t {
public:
    show_dark_t(float level, std::int32_t key) : toppable_t(0, 0), darkness(level), dark_key(key) {}
    float darkness = 0;
    std::int32_t dark_key = 0;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

/// The music comes back after time stood still.
class restore_the_world_t final : public toppable_t {
public:
    restore_the_world_t() : toppable_t(0, 0) {}

    /// Lets go of the time-stop token when the order plays, so that the stage's stopped look ends with the stop.
    std::weak_ptr<world_holder_t> world;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

/// After an enemy's action: the follow-up of the counted commands starts at once, and what follows waits for it.
class on_enemy_t final : public toppable_t {
public:
    on_enemy_t() : toppable_t(0, 0) {}

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

} // namespace velmora::battle::act
