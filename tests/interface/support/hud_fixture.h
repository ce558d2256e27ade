#pragma once

#include "core/process/immediate.h"
#include "core/scene/core.h"
#include "data/support/data_folder.h"
#include "device/support/sound_fixture.h"
#include "interface/hud/cockpit.h"
#include "ui/support/ui_fixture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace test {

/// An actor for the radar, placed by hand.
struct fake_subject_t final : velmora::Interface::radar_subject_t {
    std::int32_t kind = 1;
    bool shown = true;
    std::optional<math::vec3_t> position = math::vec3_t{};

    [[nodiscard]] std::int32_t radar_kind() const override { return kind; }
    [[nodiscard]] bool on_radar() const override { return shown; }
    [[nodiscard]] std::optional<math::vec3_t> current_position() const override { return position; }
};

/// A floor map that draws nothing and sits where the rule puts it.
struct fake_floor_map_t final : velmora::Interface::floor_map_i {
    math::extent_t cells{40, 30};
    int redraws = 0;

    [[nodiscard]] std::int32_t width() const override { return cells.width; }
    [[nodiscard]] std::int32_t height() const override { return cells.height; }
    velmora::Interface::floor_map_placement_t draw(float cell_size, bool full_map) override;
    void redraw() override { ++redraws; }
};

/// A scene on the process stack with the widgets of ui_fixture_t, a sound device in which "se001" plays a positive
/// and "se002" a negative steady sound, and a stage of hand-made actors for a cockpit.
class hud_fixture_t : public ui_fixture_t, public velmora::Interface::cockpit_host_t {
protected:
    explicit hud_fixture_t(math::extent_t screen = {1280, 720});
    ~hud_fixture_t() override;

    /// +1 when the last sound was se001, -1 for se002, 0 for silence. It is then used up.
    int heard();

    [[nodiscard]] velmora::core::core_t& core() const { return *core_; }
    velmora::Interface::cockpit_t& cockpit();

    std::shared_ptr<fake_subject_t> add_subject(std::int32_t kind, math::vec3_t position);

    // The stage.
    velmora::core::core_t& hud_core() override { return *core_; }
    [[nodiscard]] std::uint32_t actor_change_count() const override { return change_count; }
    [[nodiscard]] std::vector<std::weak_ptr<const velmora::Interface::radar_subject_t>> radar_subjects() const override;
    velmora::Interface::floor_map_i* floor_map() override { return map_present ? &map : nullptr; }
    /// A stage whose camera stands still, in full light.
    stage_shift_t stage_shift() override { return {}; }
    float darkness_factor() override { return 1; }
    /// No actors, so no gauges to hide; no 3D world, camera or facade behind the panels.
    void hide_hp_gauges(const std::shared_ptr<const void>& /*token*/) override {}
    velmora::core::scene3d_t* stage_scene() override { return nullptr; }
    std::optional<velmora::Interface::stage_camera_t> stage_camera() override { return std::nullopt; }
    velmora::Interface::interface_t* facade() override { return nullptr; }

    data_folder_t data;
    sound_device_t sound{sound_output_t::by_hand};
    fake_floor_map_t map;
    bool map_present = true;
    std::uint32_t change_count = 1;
    std::vector<std::shared_ptr<fake_subject_t>> subjects;

private:
    velmora::process::immediate::process_t<velmora::core::core_t> scenes_{"Scene"};
    std::shared_ptr<velmora::core::core_t> core_;
    std::shared_ptr<velmora::Interface::cockpit_t> cockpit_;
};

} // namespace test
