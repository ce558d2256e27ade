#pragma once

#include "interface/hud/cockpit.h"
#include "interface/implement.h"
#include "interface/interface.h"
#include "puppet/implement.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::core {
class core_t;
class has_3d_t;
} // namespace velmora::core
namespace ROGUE {
class CRogueMap;
}
namespace velmora::stratum {
class stratum_t;
}

namespace velmora::Interface {

class stage_radar_subjects_t;

/// What the stage asks of the battle scene it plays in; each empty one answers nothing.
struct stage_facade_sources_t {
    /// The floor being played; null while there is none.
    std::function<stratum::stratum_t*()> floor;
    /// Whether the battle fast-forwards now; without it, whether the scene does.
    std::function<bool()> fast_forward;
};

class stage_facade_t;

/// The table effects of actions, which their own builders make. Until they are connected a table effect shows
/// nothing and takes no time. An action's effect that rides on its user gets the point of the user's body it rides
/// on; null when it rides on nothing.
struct table_effect_hooks_t {
    std::function<effect_times_t(std::int32_t effect, const cell_area_t& source, cell_point_t target)> times;
    std::function<node_ptr(interface_t& facade, std::int32_t effect, const effect_source_t& source,
                           std::int32_t direction, const std::vector<cell_point_t>& targets,
                           const std::vector<cell_point_t>& seconds, const std::vector<cell_t>& cells)>
        stage_effect;
    std::function<node_ptr(interface_t& facade, std::int32_t effect, const effect_source_t& source,
                           std::int32_t direction, const std::vector<cell_point_t>& targets,
                           const std::vector<cell_point_t>& hits, held_t options,
                           std::shared_ptr<const puppet::locater_t> attached)>
        action_effect;
};
[[nodiscard]] table_effect_hooks_t& table_effect_hooks();

/// The battle's presentation on its stage: it builds every command the rules and the act orders ask for over the
/// stage's actors (`implement_t`), the HUD (`cockpit_t`) and the effect engine, and gives the HUD what it asks of the
/// stage. One a battle scene, made with the scene and dropped with it.
class stage_facade_t final : public interface_t, private cockpit_host_t {
public:
    stage_facade_t(core::core_t& core, core::has_3d_t& world, stage_facade_sources_t sources = {});
    stage_facade_t(const stage_facade_t&) = delete;
    stage_facade_t& operator=(const stage_facade_t&) = delete;
    ~stage_facade_t() override;

    [[nodiscard]] implement_t& stage() { return *stage_; }
    [[nodiscard]] cockpit_t& cockpit() { return *cockpit_; }
    /// What the HUD sees of the stage.
    [[nodiscard]] cockpit_host_t& hud_host() { return *this; }
    /// The floor map's reveal: every marker decides again, and when the reveal bit changed since the last time the
    /// floor is revealed (the bit set, or forced) or hidden again, and redrawn.
    void reveal_floor_and_redraw(bool force);
    /// Runs the listed auras and every effect but the stage's one second ahead, in 30 steps.
    void run_ahead();

    // Where commands run.
    std::shared_ptr<driver::container_t> driver() override;
    std::shared_ptr<driver::container_t> front_driver() override;
    node_ptr after_actor(gameid::UNIT_ID unit) override;
    node_ptr after_actors(const std::vector<gameid::UNIT_ID>& units) override;
    node_ptr after_actor_back(gameid::UNIT_ID unit) override;
    node_ptr after_actors_back(const std::vector<gameid::UNIT_ID>& units) override;

    // Waits.
    node_ptr wait_time(double seconds) override;
    node_ptr wait_adv() override;
    node_ptr wait_watch(const watched_t& watched) override;
    node_ptr odd(const watched_t& watched) override;
    node_ptr wait_watches(std::vector<watched_t>&& watched) override;
    std::shared_ptr<void> wait_drive(const std::function<void()>& call) override;
    node_ptr wait_node(const node_ptr& node) override;
    node_ptr unit_wait(gameid::UNIT_ID unit, const watched_t& watched) override;

    // Calls and held objects.
    node_ptr call(const std::function<void()>& call) override;
    node_ptr release(held_t object) override;
    node_ptr release_all(std::vector<held_t> objects) override;
    node_ptr adv_request(const std::u16string& label, const std::function<void()>& before,
                         const std::function<void()>& after) override;
    node_ptr progress_hold(const watched_t& token) override;

    // Sound and voices.
    node_ptr sound(const std::string& name, float volume) override;
    node_ptr sound_name(const char* name, float volume) override;
    node_ptr voice(gameid::UNIT_ID unit, std::int32_t voice_id, std::int32_t kind,
                   const reactions_t& reactions) override;
    node_ptr voices(std::shared_ptr<const voices_t> lines, const reactions_t& reactions) override;
    node_ptr music(std::int32_t mode) override;

    // The camera and the view.
    node_ptr focus(gameid::UNIT_ID unit) override;
    node_ptr unfocus() override;
    node_ptr follow(gameid::UNIT_ID unit) override;
    node_ptr focus_snap() override;
    node_ptr view_cell(gameid::UNIT_ID unit, const cell_area_t& area, float height) override;
    node_ptr view_point(gameid::UNIT_ID unit, cell_point_t point, float height) override;
    node_ptr camera_at(math::vec3_t point, float seconds) override;
    node_ptr camera_at_each(math::vec3_t point, math::vec3_t seconds) override;
    node_ptr camera_at_cell(cell_point_t cell, float height, float seconds) override;
    node_ptr camera_at_cell(cell_t cell, float height, float seconds) override;
    node_ptr camera_orbit(float yaw, float pitch, float distance, float seconds) override;
    node_ptr camera_eye(float yaw, float pitch, float distance, float seconds) override;
    node_ptr camera_eye_each(float yaw, float pitch, float distance, math::vec3_t seconds) override;
    node_ptr camera_orbit_each(float yaw, float pitch, float distance, math::vec3_t seconds) override;
    node_ptr camera_lens(float a, float b, float seconds) override;
    node_ptr camera_lens_first(float a, float seconds) override;
    node_ptr shake(float strength, double seconds) override;
    node_ptr light(const std::shared_ptr<void>& owner, const gfx::light_t& light, double fade_in,
                   double fade_out) override;

    // Actors on the stage.
    node_ptr add_actor(std::shared_ptr<const unit_actor_init_t> request) override;
    node_ptr erase_actor(gameid::UNIT_ID unit) override;
    node_ptr erase_effect(gameid::UNIT_ID unit, std::int32_t effect) override;
    node_ptr dead(gameid::UNIT_ID unit, bool immediate) override;
    node_ptr show_actor(gameid::UNIT_ID unit, const watched_t& anchor, const fade_key_t& from, const fade_key_t& to,
                        std::int32_t priority) override;
    node_ptr fade_actor(gameid::UNIT_ID unit, const watched_t& anchor, const fade_key_t& from, const fade_key_t& to,
                        std::int32_t priority, double alpha) override;
    node_ptr time_alpha(gameid::UNIT_ID unit, double a, double b, double c, double d) override;
    node_ptr set_cell(gameid::UNIT_ID unit, cell_t cell) override;
    node_ptr place_actor(gameid::UNIT_ID unit, bool beside, cell_point_t cell) override;
    node_ptr set_cell_height(gameid::UNIT_ID unit, cell_point_t point, float height) override;
    node_ptr set_height(gameid::UNIT_ID unit, float height) override;
    node_ptr displace_actor(gameid::UNIT_ID unit, bool on, cell_point_t cell) override;
    node_ptr displace_twice(std::vector<gameid::UNIT_ID> units, cell_point_t cell) override;
    node_ptr turn_actor(gameid::UNIT_ID unit, std::int32_t direction, bool lean, bool now) override;
    node_ptr face_angle(gameid::UNIT_ID unit, bool lean, bool now, float angle) override;
    node_ptr raise_dust(gameid::UNIT_ID unit, std::int32_t size) override;
    node_ptr scale_actor(gameid::UNIT_ID unit, float scale, double seconds) override;
    node_ptr modify_actor(gameid::UNIT_ID unit, const actor_shape_t& shape) override;
    node_ptr ignite_actor(gameid::UNIT_ID unit, bool on, bool reset_marker) override;
    node_ptr keep_with_actor(gameid::UNIT_ID unit, held_t object) override;
    node_ptr watch_with_actor(gameid::UNIT_ID unit, const watched_t& watched) override;
    node_ptr attach_actor_object(gameid::UNIT_ID unit, held_t object) override;
    node_ptr begin_hug(gameid::UNIT_ID unit, gameid::UNIT_ID partner, bool now) override;
    node_ptr link_actors(std::vector<gameid::UNIT_ID> units) override;
    node_ptr end_hug(gameid::UNIT_ID unit) override;
    node_ptr set_player_actor(std::int32_t actor_id) override;
    node_ptr preload(std::vector<std::int32_t> puppet_ids) override;
    [[nodiscard]] std::vector<std::shared_ptr<const void>> resources() const override;
    node_ptr warp(gameid::UNIT_ID unit, std::shared_ptr<warp_t> warp, held_t watched) override;
    node_ptr satellite(gameid::RACE_ID race, math::vec3_t position, float heading, const std::string& animation,
                       std::int32_t face, double t1, double t2, double t3) override;

    // Motions of an actor.
    node_ptr motion(gameid::UNIT_ID unit, const std::string& name, bool play, held_t end_object, std::int32_t priority,
                    double time) override;
    node_ptr watched_motion(gameid::UNIT_ID unit, std::int32_t index, const watched_t& watched, held_t end_object,
                            bool allow_duplicates) override;
    node_ptr stop_motion(gameid::UNIT_ID unit) override;
    double motion_length(gameid::UNIT_ID unit, std::int32_t index) override;
    node_ptr run(gameid::UNIT_ID unit, cell_t destination, double seconds_per_cell) override;
    node_ptr fly(gameid::UNIT_ID unit, cell_t destination, double seconds) override;
    node_ptr toss(gameid::UNIT_ID unit, float height, double seconds, double span) override;
    node_ptr launch(gameid::UNIT_ID unit, double rate) override;
    node_ptr subside(gameid::UNIT_ID unit, double rate) override;
    node_ptr drop(gameid::UNIT_ID unit, double rate) override;
    node_ptr stepback(gameid::UNIT_ID unit, cell_point_t point, std::int32_t direction, float lift,
                      double seconds) override;
    node_ptr step(gameid::UNIT_ID unit, const step_params_t& params) override;
    node_ptr move2(gameid::UNIT_ID unit, cell_t destination, std::int32_t final_direction, double seconds, bool dust,
                   float hop_height) override;
    node_ptr recipro(gameid::UNIT_ID unit, cell_t home, cell_point_t point, double out_seconds, double hold_seconds,
                     double back_seconds) override;
    node_ptr dynamic(gameid::UNIT_ID unit, const dynamic_params_t& params) override;
    node_ptr blur(gameid::UNIT_ID unit, const watched_t& watched) override;
    node_ptr hiscale(gameid::UNIT_ID unit, const watched_t& watched, float top_height, float top_scale) override;
    node_ptr swap(gameid::UNIT_ID unit, bool side, cell_point_t destination, const watched_t& watched,
                  double seconds) override;
    node_ptr swap_block(gameid::UNIT_ID first, gameid::UNIT_ID second, cell_point_t destination,
                        const watched_t& watched, double seconds) override;

    // What an actor shows.
    node_ptr footer_hp(gameid::UNIT_ID unit, double current, double maximum, std::int32_t mode) override;
    node_ptr footer_text(gameid::UNIT_ID unit, const std::u16string& text) override;
    node_ptr footer_text_hp(gameid::UNIT_ID unit, const std::u16string& text, std::int32_t mode, double current,
                            double maximum) override;
    node_ptr actor_condition(gameid::UNIT_ID unit, const std::vector<std::int32_t>& icons,
                             const std::vector<aura_t>& auras) override;
    node_ptr set_passive(gameid::UNIT_ID unit, std::int32_t passive, bool on, bool restart) override;
    node_ptr actor_marks(gameid::UNIT_ID unit, std::vector<std::int32_t> icons) override;
    node_ptr actor_chain(gameid::UNIT_ID unit, node_ptr node, std::shared_ptr<actor_chain_record_t> record) override;
    node_ptr change_aura(gameid::UNIT_ID unit, const aura_t& aura, bool on) override;
    node_ptr marker(std::shared_ptr<const unit_set_t> marked) override;
    node_ptr reset_marker(const unit_set_t& units) override;
    node_ptr blind_markers(bool blind) override;
    node_ptr reveal_floor(bool force) override;
    bool is_actor_fading(gameid::UNIT_ID unit) override;
    bool is_actor_flagged(gameid::UNIT_ID unit) override;
    const action_informer_t* informer(gameid::UNIT_ID unit) override;
    bool project(math::vec3_t world, math::vec2_t& screen) override;

    // Effects and pop-ups.
    effect_times_t stage_effect_times(std::int32_t effect, const cell_area_t& source, cell_point_t target) override;
    node_ptr stage_effect(std::int32_t effect, const effect_source_t& source, std::int32_t direction,
                          const std::vector<cell_point_t>& targets, const std::vector<cell_point_t>& seconds,
                          const std::vector<cell_t>& cells) override;
    node_ptr action_effect(std::int32_t effect, const effect_source_t& source, std::int32_t direction,
                           const std::vector<cell_point_t>& targets, const std::vector<cell_point_t>& hits,
                           held_t options, gameid::UNIT_ID attached) override;
    node_ptr rs_volume(std::int32_t singly, const singly_source_t& source, gameid::UNIT_ID unit,
                       const cell_area_t* area) override;
    node_ptr singly_at_actor(std::int32_t singly, gameid::UNIT_ID unit) override;
    node_ptr pop_number(cell_point_t cell, gameid::UNIT_ID unit, double value, bool flag) override;
    node_ptr pop_mark(cell_t cell, gameid::UNIT_ID unit, bool with_sound) override;
    node_ptr pop_item(std::int32_t item, cell_t cell, std::int32_t motion_kind) override;
    node_ptr pop_exclamation(cell_t cell) override;
    node_ptr pop_plain_mark(cell_t cell) override;
    node_ptr rs_volume_units(std::int32_t singly, const cell_area_t& source,
                             const std::vector<std::pair<gameid::UNIT_ID, cell_area_t>>& units) override;
    node_ptr pop_image(gameid::UNIT_ID unit, cell_t cell, std::int32_t argument) override;
    node_ptr miss_mark(gameid::UNIT_ID unit, const cell_area_t& area, float height) override;
    node_ptr pop_kind_mark(std::int32_t code, cell_t cell) override;

    // The HUD.
    node_ptr push_log(std::uint64_t serial, const std::u16string& text) override;
    node_ptr push_guarded_log(std::uint64_t serial, const std::u16string& text, const watched_t& holder,
                              std::shared_ptr<const bool> skip) override;
    node_ptr update_player_hp(double hp, double max_hp, bool immediate) override;
    node_ptr update_player_lv(std::int32_t level) override;
    node_ptr change_dp(std::int32_t dp, bool immediate) override;
    node_ptr update_mp(std::int32_t current, std::int32_t maximum) override;
    node_ptr update_tp(gameid::UNIT_ID unit, std::int32_t tp, std::int32_t maximum, bool flag) override;
    node_ptr update_valet_hp(gameid::UNIT_ID unit, double hp, double max_hp) override;
    node_ptr update_valet_lv(gameid::UNIT_ID unit, std::int32_t level) override;
    node_ptr add_valet(gameid::UNIT_ID unit, std::int32_t actor_id, std::int32_t level, double hp, double max_hp,
                       std::int32_t order, bool ordered) override;
    node_ptr settle_valets(bool start, bool immediate) override;
    node_ptr show_caption(const std::u16string& text, held_t holder, bool wide) override;
    node_ptr show_scope(std::int32_t kind, const watched_t& holder, bool immediate) override;
    node_ptr show_loss(bool on, bool immediate) override;
    node_ptr show_dark(float level, std::int32_t key) override;
    node_ptr show_alert(bool on) override;
    node_ptr show_anacoustic(bool on) override;
    node_ptr touch_radar(std::vector<std::uint32_t> cells) override;
    node_ptr reset_radar_count(std::int32_t kind) override;
    node_ptr the_world(std::function<void(std::shared_ptr<const void>&&)> callback) override;
    node_ptr fast_forward() override;
    node_ptr mp_flash(std::int32_t pip) override;
    node_ptr update_valet_hp_by_actor(std::int32_t actor_id, double hp, double max_hp) override;
    node_ptr update_valet_lv_by_actor(std::int32_t actor_id, std::int32_t level) override;
    node_ptr show_captions(const std::u16string& first, const std::u16string& second, held_t holder) override;
    node_ptr show_miasma(std::int32_t level, bool immediate) override;
    node_ptr pop_actor(std::int32_t actor_id, cell_t cell) override;

    // What the timed parts of a performance ask.
    node_ptr hold_attachments(gameid::UNIT_ID unit, const watched_t& token, std::int32_t lists) override;
    node_ptr face_satellite(gameid::RACE_ID race, float heading) override;
    node_ptr satellite_motion(gameid::RACE_ID race, const std::string& name, std::int32_t priority,
                              const watched_t& token) override;
    std::vector<gameid::RACE_ID> shown_satellites() override;
    node_ptr speak(gameid::RACE_ID race, std::int32_t category) override;
    node_ptr greeting_cry(gameid::RACE_ID race) override;
    node_ptr hide_marker(held_t target) override;
    node_ptr set_marker_mode(std::int32_t mode) override;
    node_ptr track(const watched_t& token) override;
    std::pair<float, float> actor_extent(gameid::UNIT_ID unit, float extra) override;
    double animation_length(gameid::UNIT_ID unit, const std::string& name) override;
    puppet::timing_t animation_timing(gameid::UNIT_ID unit, const std::string& name) override;
    puppet::timing_t record_animation_timing(std::int32_t record_id, const std::string& name) override;

    void script_request(const std::u16string& label, std::function<void()> before,
                        std::function<void()> after) override;

private:
    // What the HUD asks of the stage.
    core::core_t& hud_core() override;
    [[nodiscard]] std::uint32_t actor_change_count() const override;
    [[nodiscard]] std::vector<std::weak_ptr<const radar_subject_t>> radar_subjects() const override;
    floor_map_i* floor_map() override;
    void hide_hp_gauges(const std::shared_ptr<const void>& token) override;
    /// The scope follows the camera on its way to the anchor actor.
    stage_shift_t stage_shift() override;
    core::scene3d_t* stage_scene() override;
    /// The floor state holds darkness levels, which the dark overlay is asked for as they are.
    float darkness_factor() override { return 1; }
    std::optional<stage_camera_t> stage_camera() override;
    interface_t* facade() override { return this; }

    struct satellite_t {
        gameid::RACE_ID race{};
        std::weak_ptr<puppet::implement_t> body;
    };

    /// The newest shown supporting character of the race; null without one.
    [[nodiscard]] std::shared_ptr<puppet::implement_t> shown_satellite(gameid::RACE_ID race);
    /// The stopped time's holder goes to an actor that takes stage effects.
    void hand_world_holder(actor_t& actor);
    /// Moves the camera's look-at point, each axis at its time (NaN: the field's own).
    void look_at(math::vec3_t point, math::vec3_t seconds);
    /// Moves the orbit without taking it over, each value at its time (NaN: the field's own); nothing when a value is
    /// NaN.
    void move_orbit(float yaw, float pitch, float distance, math::vec3_t seconds);
    /// Yaw, pitch and distance (0 to 2), the lens's two values (3, 4): NaN gives an override back.
    void override_orbit(std::int32_t which, float value, float seconds);
    /// The point raised to the unit's height and the offset; left at its height without an actor.
    [[nodiscard]] math::vec3_t unit_point(math::vec3_t at, gameid::UNIT_ID unit, float offset);
    [[nodiscard]] singly_size_query_t unit_size_query();
    void pop_image_at(std::int32_t image, cell_t cell);

    /// The stage's lights as the models' drawing changes them, for the HUD's darkness.
    void connect_lights();

    /// A command that runs the function on the unit's actor, when it has one.
    [[nodiscard]] node_ptr on_actor(gameid::UNIT_ID unit, std::function<void(actor_t&)> action);
    /// A command that runs the function with the HUD.
    [[nodiscard]] node_ptr on_cockpit(std::function<void(cockpit_t&)> action);

    /// The bodies' shared model loader, kept for as long as the battle's stage.
    std::vector<std::shared_ptr<const void>> kept_loaders_;
    core::core_t* core_;
    core::has_3d_t* world_;
    stage_facade_sources_t sources_;
    puppet::layer_t layer_;
    std::unique_ptr<implement_t> stage_;
    std::shared_ptr<cockpit_t> cockpit_;
    std::unique_ptr<stage_radar_subjects_t> radar_;
    std::unique_ptr<floor_map_i> floor_map_;
    ROGUE::CRogueMap* floor_map_of_ = nullptr;
    bool floor_revealed_ = false;
    bool lights_connected_ = false;
    std::weak_ptr<const void> world_holder_;
    std::array<bool, 5> overrides_{};
    std::vector<satellite_t> satellites_;
};

} // namespace velmora::Interface
