#pragma once

#include "foundation/strings/counted_string.h"
#include "interface/hud/logs.h"
#include "interface/hud/popups.h"
#include "interface/hud/radar.h"
#include "interface/hud/valets.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace velmora::core {
class core_t;
struct scene3d_t;
} // namespace velmora::core

namespace velmora::puppet {
class implement_t;
}

namespace velmora::Interface {

class interface_t;
class manual_t;
class pc_drawer_t;
class mp_drawer_t;
class tp_drawer_t;
class floor_drawer_t;
class dp_drawer_t;
class caption_drawer_t;
class scope_t;
class loss_t;
class dark_t;
class miasma_t;
class override_image_t;
class has_update_loss_t;
struct dark_light_t;

/// What the gauges show of a unit.
struct unit_stats_t {
    double hp = 0;
    std::int32_t mp = 0;
    std::int32_t tp = 0;
};

/// What the HUD asks of the stage it belongs to. The stage's implementation of the facade provides it.
class cockpit_host_t : public radar_host_t {
public:
    /// The scene whose containers hold every panel.
    [[nodiscard]] virtual core::core_t& hud_core() = 0;

    /// How far the stage's camera has moved the picture, in back-buffer pixels, and whether it has come to rest.
    struct stage_shift_t {
        float dx = 0;
        float dy = 0;
        bool settled = true;
    };
    [[nodiscard]] virtual stage_shift_t stage_shift() = 0;
    /// The actors' HP gauges stay hidden while the token lives.
    virtual void hide_hp_gauges(const std::shared_ptr<const void>& token) = 0;
    /// The lights and colours of the stage's 3D world; null without one.
    [[nodiscard]] virtual core::scene3d_t* stage_scene() = 0;
    /// How strongly the floor takes darkness; 1 takes it as asked.
    [[nodiscard]] virtual float darkness_factor() = 0;
    /// The stage camera of this frame; without one, markers are placed nowhere visible.
    [[nodiscard]] virtual std::optional<stage_camera_t> stage_camera() = 0;
    /// The facade that starts the effects that follow pop-ups; null without a stage.
    [[nodiscard]] virtual interface_t* facade() = 0;
};

/// The root of the battle HUD: one a battle. It knows the panels that it must find again, makes most of them on first
/// use, and offers the operations through which the battle changes the HUD. It draws nothing itself; the panels live
/// in the scene's containers. Panels that end by themselves are kept weakly, so that an ended one reads as absent and
/// the next request makes a new one.
class cockpit_t : public std::enable_shared_from_this<cockpit_t> {
public:
    explicit cockpit_t(cockpit_host_t& host);
    cockpit_t(const cockpit_t&) = delete;
    cockpit_t& operator=(const cockpit_t&) = delete;
    ~cockpit_t();

    [[nodiscard]] core::core_t& core() const { return *core_; }
    [[nodiscard]] cockpit_host_t& host() const { return *host_; }

    // Logs

    /// Records the trimmed line under the key and shows it in the strip of recent lines. An empty line is shown only
    /// while its holder lives, and never recorded.
    void push_log(std::uint64_t key, std::u16string_view text, std::weak_ptr<const void> holder);
    /// Opens the window over the whole history; nothing, and an empty answer, when the history is empty.
    std::weak_ptr<stable_log_t> open_log_history(std::function<void()> on_close, std::int32_t start_at_first);
    /// By key, lines of one key in the order they came.
    [[nodiscard]] const std::vector<log_record_t>& sorted_history();
    /// The sorted history as text for debugging: "KEY: TEXT" and CR LF a line, each text cut at a grapheme boundary to
    /// fit 65,535 units.
    void write_log(std::u16string& out);
    /// Null while no line is shown.
    [[nodiscard]] std::shared_ptr<dynamic_log_t> dynamic_log() const { return dynamic_log_.lock(); }

    // The manual

    /// The table of the battle's controls, until the player confirms or cancels. The caller keeps it weakly.
    std::shared_ptr<manual_t> open_manual(std::function<void()> on_confirm);

    // The radar

    /// Makes the radar on first use and sets its mode: 1 hidden, 2 (or 0) the corner map, 3 the full map.
    void show_radar(std::int32_t mode);
    /// Null until the first show_radar().
    [[nodiscard]] radar_t* radar() const { return radar_.get(); }

    // The party's gauges

    /// The player's HP, MP and TP panels and the floor number, anew.
    void make_drawers(std::int32_t actor_id, std::int32_t level, const unit_stats_t& current,
                      const unit_stats_t& maximum, std::int32_t floor);
    /// Each null until make_drawers().
    [[nodiscard]] pc_drawer_t* pc_drawer() const { return pc_drawer_.get(); }
    [[nodiscard]] mp_drawer_t* mp_drawer() const { return mp_drawer_.get(); }
    [[nodiscard]] tp_drawer_t* tp_drawer() const { return tp_drawer_.get(); }
    [[nodiscard]] floor_drawer_t* floor_drawer() const { return floor_drawer_.get(); }
    /// Kind 0 is the narrow caption, 1 the wide one.
    [[nodiscard]] caption_drawer_t* caption(std::uint8_t kind) const;

    /// Shows the texts in the caption of the kind for as long as the holder lives. A wide caption ends a narrow one of
    /// the same single text.
    void push_caption(const wstring_t& first, const wstring_t& second, std::weak_ptr<const void> holder,
                      std::uint8_t kind);

    // Companions

    /// Makes a panel for a companion who has none, or updates its level and HP. Nothing for actor 0.
    void add_or_update_valet(std::int32_t actor_id, std::int32_t level, bool immediate, double hp, double maximum);
    /// With an actor id, binds the unit to that actor's panel and gives it the placement; with actor id 0, unbinds the
    /// unit and reports the actor id of the panel it had. A new binding or an unbinding asks for a relocation.
    void attach_valet(std::int32_t unit_key, valet_placement_t placement, std::int32_t& actor_id, bool immediate);
    /// The unit's panel slides out to the left and leaves.
    void remove_valet(std::int32_t unit_key, bool immediate);
    /// One relocation at the next advance; an immediate request makes a pending one immediate.
    void request_relocation(bool immediate);
    /// Optionally requests a relocation, then runs a pending one now.
    void settle_valets(bool start, bool immediate);
    /// A live panel, or null.
    [[nodiscard]] vl_drawer_t* find_valet_by_actor(std::int32_t actor_id) const;
    [[nodiscard]] vl_drawer_t* find_valet_by_unit(std::int32_t unit_key) const;
    /// The panels into their rows, and the DP panel shown or hidden. Run by the relocation job.
    void relocate_valets(bool immediate);

    /// A DP panel made later starts from the value.
    void change_dp(std::int32_t dp, bool immediate);
    /// Null while no companion is present.
    [[nodiscard]] std::shared_ptr<dp_drawer_t> dp_drawer() const { return dp_drawer_.lock(); }

    // Screen overlays

    /// A veil with a hole of the kind while the holder lives; a veil of another kind gives way to it.
    void scope(std::int32_t kind, std::weak_ptr<const void> holder, bool immediate);
    /// Dims the party's numbers, or brings them back.
    void loss(bool on, bool immediate);
    /// The dimming of the party's numbers now; 1 without it.
    [[nodiscard]] double loss_alpha() const;
    /// Every panel that the loss dims, each once: the player's, MP, TP, DP and the companions'.
    void for_each_loss_panel(const std::function<void(has_update_loss_t&)>& visit) const;
    void miasma(std::int32_t level, bool immediate);
    /// The darkness of the key, or with a level of 0 or less none; the strongest request is shown.
    void dark(float level, std::int32_t key);
    [[nodiscard]] dark_light_t dark_light() const;
    [[nodiscard]] std::shared_ptr<scope_t> live_scope() const { return scope_.lock(); }
    [[nodiscard]] std::shared_ptr<dark_t> live_dark() const { return dark_.lock(); }
    [[nodiscard]] std::shared_ptr<miasma_t> live_miasma() const { return miasma_.lock(); }
    [[nodiscard]] std::shared_ptr<loss_t> live_loss() const;

    // Pop-up markers

    /// The item's icon rises over the cell by the motion kind; with a unit, a numbered effect on it follows.
    void pop_item(std::int32_t item, math::point_t cell, std::int32_t motion_kind, std::int32_t unit);
    void pop_exclamation(math::point_t cell);
    /// Fades the puppet in, holds it and fades it out over the total time, keeping it until then.
    void fade_satellite(std::shared_ptr<puppet::implement_t> puppet, double total, double fade_in, double fade_out);
    /// The follow-up effect of pop-ups.
    static constexpr std::int32_t pop_follow_effect = 83;
    static constexpr double pop_follow_delay = -0.3;

    // Alerts

    /// The alarm or the silence, on or off.
    void alert(bool on);
    void anacoustic(bool on);
    [[nodiscard]] std::shared_ptr<override_image_t> live_alert() const { return alert_.lock(); }
    [[nodiscard]] std::shared_ptr<override_image_t> live_anacoustic() const { return anacoustic_.lock(); }

private:
    struct text_hash_t {
        using is_transparent = void;
        std::size_t operator()(const wstring_t& text) const { return std::hash<std::u16string_view>{}(text.view()); }
    };
    struct text_equal_t {
        bool operator()(const wstring_t& a, const wstring_t& b) const { return a.view() == b.view(); }
    };

    cockpit_host_t* host_;
    core::core_t* core_;

    std::vector<std::shared_ptr<int>> hide_tokens_;
    bool log_visible_ = true;
    std::unordered_set<wstring_t, text_hash_t, text_equal_t> log_texts_;
    std::vector<log_record_t> history_;
    bool history_changed_ = false;
    std::weak_ptr<dynamic_log_t> dynamic_log_;

    std::shared_ptr<radar_t> radar_;

    std::shared_ptr<pc_drawer_t> pc_drawer_;
    std::shared_ptr<mp_drawer_t> mp_drawer_;
    std::shared_ptr<tp_drawer_t> tp_drawer_;
    std::shared_ptr<floor_drawer_t> floor_drawer_;
    std::array<std::shared_ptr<caption_drawer_t>, 2> captions_;

    std::map<std::int32_t, std::weak_ptr<vl_drawer_t>> valets_by_actor_;
    std::map<std::int32_t, std::weak_ptr<vl_drawer_t>> valets_by_unit_;
    std::weak_ptr<valet_relocater_t> relocater_;
    std::weak_ptr<dp_drawer_t> dp_drawer_;
    std::int32_t stored_dp_ = 0;

    std::weak_ptr<scope_t> scope_;
    std::weak_ptr<override_image_t> alert_;
    std::weak_ptr<override_image_t> anacoustic_;
    std::weak_ptr<loss_t> loss_;
    std::weak_ptr<dark_t> dark_;
    std::weak_ptr<miasma_t> miasma_;
    std::unique_ptr<std::map<std::int32_t, float>> dark_requests_;
};

} // namespace velmora::Interface
