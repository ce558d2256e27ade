#pragma once

#include "battle/act/order.h"
#include "foundation/util/hook.h"
#include "interface/interface.h"

#include <cstdint>
#include <memory>
#include <vector>

/// Orders that make units appear on the stage and leave it. A dying actor is held on screen by a token until its
/// removal has played, and a removal may first run the story's "kill" or "seize" hook.
namespace velmora::battle::unit {
class unit_t;
}

namespace velmora::battle::act {

/// The floor run's command that adds a unit's actor as the unit stands now. The battle connects it; until then an
/// actor is added by nothing.
[[nodiscard]] hook_t<Interface::node_ptr(Interface::interface_t&, unit::unit_t&)>& unit_actor_pusher();

/// Why a unit is removed. 0 or below runs the hook "kill", anything above "seize"; 3 skips the held death motion;
/// 4 and 5 also play singly entry 31; 1 and 4 report the hook's result as true.
enum class dead_reason : std::int32_t { killed = 0, seized = 1, taken = 2, quiet_seize = 3, lost = 4, gone = 5 };

struct removal_t {
    gameid::UNIT_ID unit = 0;
    std::int32_t data_id = 0;
    math::rect_t area;
    bool no_hook = false;
    bool hook_result = false;
    /// The actor is gone already.
    bool gone = false;
    std::int32_t reason = 0;
    /// Wait for the actor's death motion, and add half a second unless the unit's record says not to.
    bool wait_motion = false;
    bool no_extra_wait = false;
};

/// The story's hook of a removal, "kill" for a fall and "seize" for a capture, told the unit's data id and the hook's
/// result, and the wait until the story has run it; nothing for a removal without the hook. Answers the last point.
push_point_t ask_removal_hook(Interface::interface_t& facade, const push_point_t& in, const removal_t& removal);
/// The full removal: the held death motion, the story hook, the wait, the entry effect, the vanishing. The token
/// lives until the last of it has run. Answers the last point.
push_point_t remove_unit(Interface::interface_t& facade, const push_point_t& in, const removal_t& removal,
                         std::shared_ptr<int> token);
/// The light removal: the wait and the vanishing.
push_point_t hide_unit(Interface::interface_t& facade, const push_point_t& in, const removal_t& removal,
                       std::shared_ptr<int> token);

/// The waits a unit's record asks for: whether to wait for its death motion, and whether without the extra half
/// second. A unit without a record waits for neither.
struct death_waits_t {
    bool wait_motion = false;
    bool no_extra_wait = false;
};
[[nodiscard]] death_waits_t death_waits_of(std::int32_t data_id);

class dead_to_hide_t final : public toppable_t, public has_target_t {
public:
    explicit dead_to_hide_t(gameid::UNIT_ID removed, std::int32_t container = 0) : toppable_t(removed, container) {
        unit = removed;
    }

    std::int32_t data_id = 0;
    math::rect_t area;
    bool no_hook = false;
    bool hook_result = false;
    bool gone = false;
    std::int32_t reason = 0;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

class dead_to_hide_like_t final : public toppable_t, public has_target_t {
public:
    explicit dead_to_hide_like_t(gameid::UNIT_ID removed, std::int32_t container = 0) : toppable_t(removed, container) {
        unit = removed;
    }

    std::int32_t data_id = 0;
    bool flag = false;
    bool gone = false;
    double delay = 0;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

class dead_anime_t final : public toppable_t, public has_target_t {
public:
    explicit dead_anime_t(gameid::UNIT_ID dying, std::int32_t container = 0) : toppable_t(dying, container) {
        unit = dying;
    }

    double delay = 0;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

class del_unit_actor_t final : public toppable_t, public has_target_t {
public:
    del_unit_actor_t(gameid::UNIT_ID removed, double seconds) : toppable_t(removed, 0), fade_time(seconds) {
        unit = removed;
    }

    /// 0 or less removes the actor at once.
    double fade_time = 0;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

/// Adds a unit's actor at a cell and direction of the presentation's choosing; mode 1 adds it with the entry effect.
class add_unit_actor_t final : public toppable_t {
public:
    add_unit_actor_t(std::weak_ptr<unit::unit_t> shown, gameid::UNIT_ID id, math::point_t at, std::int32_t facing)
        : toppable_t(id, 0), unit(std::move(shown)), cell(at), direction(facing) {}

    std::weak_ptr<unit::unit_t> unit;
    math::point_t cell;
    std::int32_t direction = 0;
    std::int32_t mode = 0;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

/// Shows an actor while the kept object lives.
class show_t final : public toppable_t {
public:
    show_t(gameid::UNIT_ID shown, Interface::watched_t anchor) : toppable_t(shown, 0), kept(std::move(anchor)) {
        unit = shown;
    }

    Interface::watched_t kept;
    gameid::UNIT_ID unit = 0;
    std::int32_t priority = 0;
    Interface::fade_key_t from;
    Interface::fade_key_t to;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

/// Fades an actor to a target alpha while the kept object lives.
class hide_t final : public toppable_t {
public:
    hide_t(gameid::UNIT_ID hidden, Interface::watched_t anchor, double target_alpha)
        : toppable_t(hidden, 0), kept(std::move(anchor)), alpha(target_alpha) {
        unit = hidden;
    }

    Interface::watched_t kept;
    double alpha = 0;
    gameid::UNIT_ID unit = 0;
    std::int32_t priority = 0;
    Interface::fade_key_t from;
    Interface::fade_key_t to;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

class hides_t final : public toppable_t {
public:
    hides_t() : toppable_t(0, 0) {}

    struct entry_t {
        Interface::watched_t kept;
        double alpha = 0;
        gameid::UNIT_ID unit = 0;
    };
    std::vector<entry_t> entries;
    std::int32_t priority = 0;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

/// The stage turns to a unit that takes another's shape.
class mirror_t final : public toppable_t, public has_target_t {
public:
    mirror_t(gameid::UNIT_ID mirrored, math::rect_t at) : toppable_t(mirrored, 0), area(at) { unit = mirrored; }

    std::int32_t data_id = 0;
    math::rect_t area;

private:
    push_point_t body(Interface::interface_t& facade, const push_point_t& in) override;
};

} // namespace velmora::battle::act
