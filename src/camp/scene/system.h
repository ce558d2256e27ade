#pragma once

#include "core/scene/core.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora::camp {

class io_t;
class facilitator_t;
class balloon_viewer_t;
class status_viewer_t;

/// A part of the camp that hears when the battle hands the turn to another player character.
class on_switch_player_t {
public:
    virtual ~on_switch_player_t() = default;
    virtual void on_switch_player(std::int32_t unit_id) = 0;
};

/// What a camp scene is made from.
struct pre_system_t {
    std::shared_ptr<io_t> io;
    std::shared_ptr<facilitator_t> facilitator;
};

/// One camp screen: the hub, a shop, the refinery, the storage, the delivery counter, the barn or the shortcut screen.
/// The facility decides its viewers and its root menu; the menus keep the scene alive by entering themselves in its
/// keep-alive list, and the scene ends with the last of them. Make it with pre_shared::make.
class system_t final : public core::core_t {
public:
    system_t(pre_system_t parts);
    ~system_t() override;

    [[nodiscard]] io_t& io() const { return *io_ref_; }
    [[nodiscard]] const std::shared_ptr<io_t>& io_ptr() const { return parts_.io; }
    [[nodiscard]] facilitator_t& facility() const { return *facility_ref_; }

    [[nodiscard]] const std::shared_ptr<status_viewer_t>& status_viewer() const { return status_viewer_; }
    /// One of the money or youkon viewers; what kind, the facility knows.
    [[nodiscard]] const std::shared_ptr<void>& money_viewer() const { return money_viewer_; }
    [[nodiscard]] const std::shared_ptr<balloon_viewer_t>& balloon_viewer() const { return balloon_viewer_; }

    /// A menu that starts effects says so, and every effect ends with the scene.
    void mark_effects_used() { effects_used_ = true; }
    [[nodiscard]] bool effects_used() const { return effects_used_; }

    /// The status viewer enters itself on its first refresh; camp menus may too.
    void add_switch_listener(std::weak_ptr<on_switch_player_t> listener);
    /// The battle has made another unit the current one.
    void switch_player(std::int32_t unit_id);

    [[nodiscard]] double boost_rate() const override { return 1; }

private:
    void keep_origin_running();

    pre_system_t parts_;
    bool effects_used_ = false;
    io_t* io_ref_;
    facilitator_t* facility_ref_;
    std::shared_ptr<status_viewer_t> status_viewer_;
    std::shared_ptr<void> money_viewer_;
    std::shared_ptr<balloon_viewer_t> balloon_viewer_;
    std::vector<std::weak_ptr<on_switch_player_t>> switch_listeners_;
};

/// The newest camp scene; empty once it has ended.
[[nodiscard]] std::weak_ptr<system_t>& current_camp_scene();
[[nodiscard]] inline std::shared_ptr<system_t> current_camp() {
    return current_camp_scene().lock();
}

/// What a camp menu hands its drawer: an object, and whether the help balloon's cover goes with it.
struct draw_entry_t {
    std::shared_ptr<const void> object;
    bool with_balloon = false;
};

/// Appends the entry's object, and for an entry that asks for it the balloon's cover, when the scene has a balloon.
void collect_with_balloon(std::vector<std::shared_ptr<const void>>& out, const draw_entry_t& entry);

} // namespace velmora::camp
