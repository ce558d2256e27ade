#pragma once

#include "data/game_id.h"
#include "interface/command.h"
#include "platform/math/geometry.h"
#include "platform/math/vector.h"
#include "puppet/catalogue.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace gfx {
struct light_t;
}
namespace velmora::driver {
class container_t;
}
namespace velmora::sound {
struct voice_t;
}
namespace velmora::puppet {
class puppet_t;
}

/// The presentation facade. The battle rules and the act orders never touch the stage: they ask the facade for
/// commands, push them where they must wait, and the stage plays them frame by frame. Every builder answers a command
/// and never fails; a command about a unit without an actor does nothing when it runs. The stage implements this, and
/// so can a test that records what the rules asked for. docs/battle.md lists the other names the pieces use.
namespace velmora::Interface {

class action_informer_t;

using watched_t = std::weak_ptr<const void>;
using held_t = std::shared_ptr<const void>;
using cell_t = math::point_t;
/// A floor area in cells: left and top inside, right and bottom outside.
using cell_area_t = math::rect_t;
using unit_set_t = std::set<gameid::UNIT_ID>;
/// Puppets are shared by the actors, the HUD and the act orders that show them.
using puppet_ptr = std::shared_ptr<puppet::puppet_t>;

/// A position between cells, in cell units.
struct cell_point_t {
    float x = 0;
    float y = 0;
};

/// What a counted command runs over: the player and the unit that moved, and what must live until it is shown.
struct warp_t {
    std::int32_t value = 0;
    std::int32_t source = 0;
    held_t object;
    /// Numbers the warps of one list of orders, from 0; an action without a warp starts the count again.
    std::int32_t serial = 0;
    std::int32_t second = 0;
    bool pending = true;
};

/// An actor's fade: while the anchor lives the actor goes from `from` towards `to`.
struct fade_key_t {
    float time = 0;
    float alpha = 0;
    float rate = 0;
    float hold = 0;
};

/// An aura shown around an actor.
struct aura_t {
    std::int32_t kind = 0;
    float a = 0;
    float b = 0;
};

/// The arguments of the stage's motion commands, each named at its call. The stage defines them.
struct step_params_t;
struct dynamic_params_t;
struct unit_actor_init_t;
struct actor_shape_t;
struct actor_chain_record_t;
/// Where a table effect of an action comes from: the user's area, its race and its side bytes.
struct effect_source_t {
    cell_area_t area;
    std::int32_t data_id = 0;
    std::uint32_t shape = 0;
};
/// Where a short numbered effect comes from: the area of the unit that set it off.
struct singly_source_t {
    cell_area_t area;
};

using voices_t = std::vector<sound::voice_t>;
/// A voice's category by the kind of reaction, for lines that answer another.
using reactions_t = std::map<std::int32_t, std::int32_t>;

/// The four moments of a table effect from its start: travel, then first, second and third.
struct effect_times_t {
    double travel = 0;
    double first = 0;
    double second = 0;
    double third = 0;
};

/// The voice line with which a character comes in: the same line as its opening words on a floor.
inline constexpr std::int32_t greeting_line = 1;

class interface_t {
public:
    virtual ~interface_t() = default;

    // Where commands run.

    /// The back container: the battle flow, the menus and the actors start commands here, and they run at once.
    [[nodiscard]] virtual std::shared_ptr<driver::container_t> driver() = 0;
    /// The front container: the turn presentation, strictly one turn after another.
    [[nodiscard]] virtual std::shared_ptr<driver::container_t> front_driver() = 0;
    /// A point reached when every command that concerns the unit in the front container has finished.
    [[nodiscard]] virtual node_ptr after_actor(gameid::UNIT_ID unit) = 0;
    [[nodiscard]] virtual node_ptr after_actors(const std::vector<gameid::UNIT_ID>& units) = 0;
    /// The same in the back container.
    [[nodiscard]] virtual node_ptr after_actor_back(gameid::UNIT_ID unit) = 0;
    [[nodiscard]] virtual node_ptr after_actors_back(const std::vector<gameid::UNIT_ID>& units) = 0;

    // Waits.

    [[nodiscard]] virtual node_ptr wait_time(double seconds) = 0;
    /// Until the scene's pending story scenes have played.
    [[nodiscard]] virtual node_ptr wait_adv() = 0;
    /// Until nothing owns the watched object; at once when nothing does.
    [[nodiscard]] virtual node_ptr wait_watch(const watched_t& watched) = 0;
    /// As wait_watch, and every unit's joins wait for it too while it runs.
    [[nodiscard]] virtual node_ptr odd(const watched_t& watched) = 0;
    [[nodiscard]] virtual node_ptr wait_watches(std::vector<watched_t>&& watched) = 0;
    /// Calls the function once the front container has nothing running. The answer only observes the call: dropping it
    /// does not cancel it.
    [[nodiscard]] virtual std::shared_ptr<void> wait_drive(const std::function<void()>& call) = 0;
    /// A wait already started in the back container that finishes after the node.
    [[nodiscard]] virtual node_ptr wait_node(const node_ptr& node) = 0;
    /// While the object lives, the unit's commands keep waiting.
    [[nodiscard]] virtual node_ptr unit_wait(gameid::UNIT_ID unit, const watched_t& watched) = 0;

    // Calls and held objects.

    [[nodiscard]] virtual node_ptr call(const std::function<void()>& call) = 0;
    /// Holds the object until the command runs, then drops it.
    [[nodiscard]] virtual node_ptr release(held_t object) = 0;
    [[nodiscard]] virtual node_ptr release_all(std::vector<held_t> objects) = 0;
    /// Plays a story scene's label between the two calls.
    [[nodiscard]] virtual node_ptr adv_request(const std::u16string& label, const std::function<void()>& before,
                                               const std::function<void()>& after) = 0;
    /// Unless the battle fast-forwards, the turn waits while the token lives.
    [[nodiscard]] virtual node_ptr progress_hold(const watched_t& token) = 0;

    // Sound and voices.

    [[nodiscard]] virtual node_ptr sound(const std::string& name, float volume) = 0;
    /// The same for a plain name; null plays nothing.
    [[nodiscard]] virtual node_ptr sound_name(const char* name, float volume) = 0;
    /// The unit speaks its character's (`voice_id`, a kind id) line of the kind.
    [[nodiscard]] virtual node_ptr voice(gameid::UNIT_ID unit, std::int32_t voice_id, std::int32_t kind,
                                         const reactions_t& reactions) = 0;
    [[nodiscard]] virtual node_ptr voices(std::shared_ptr<const voices_t> lines, const reactions_t& reactions) = 0;
    /// 0 remembers the music and fades it out, 1 stops it, 2 stops it and plays the remembered music again.
    [[nodiscard]] virtual node_ptr music(std::int32_t mode) = 0;

    // The camera and the view.

    /// The camera follows the unit's actor; unfocus stops it.
    [[nodiscard]] virtual node_ptr focus(gameid::UNIT_ID unit) = 0;
    [[nodiscard]] virtual node_ptr unfocus() = 0;
    /// The camera snaps to the unit's actor once.
    [[nodiscard]] virtual node_ptr follow(gameid::UNIT_ID unit) = 0;
    [[nodiscard]] virtual node_ptr focus_snap() = 0;
    /// Turns the view to the world point of the area, raised by the height unless it is NaN.
    [[nodiscard]] virtual node_ptr view_cell(gameid::UNIT_ID unit, const cell_area_t& area, float height) = 0;
    [[nodiscard]] virtual node_ptr view_point(gameid::UNIT_ID unit, cell_point_t point, float height) = 0;
    [[nodiscard]] virtual node_ptr camera_at(math::vec3_t point, float seconds) = 0;
    /// The look-at point with a time per axis; a NaN time moves that axis at the field's own pace.
    [[nodiscard]] virtual node_ptr camera_at_each(math::vec3_t point, math::vec3_t seconds) = 0;
    /// The look-at point over a floor position, at the height (0 when NaN).
    [[nodiscard]] virtual node_ptr camera_at_cell(cell_point_t cell, float height, float seconds) = 0;
    [[nodiscard]] virtual node_ptr camera_at_cell(cell_t cell, float height, float seconds) = 0;
    [[nodiscard]] virtual node_ptr camera_orbit(float yaw, float pitch, float distance, float seconds) = 0;
    /// Moves the orbit to yaw, pitch and distance, all in the same time, without taking it over: nothing when any
    /// value is NaN.
    [[nodiscard]] virtual node_ptr camera_eye(float yaw, float pitch, float distance, float seconds) = 0;
    /// The same with a time each for yaw, pitch and distance; a NaN time moves that value at the field's own pace.
    [[nodiscard]] virtual node_ptr camera_eye_each(float yaw, float pitch, float distance, math::vec3_t seconds) = 0;
    /// The orbit with a time each for yaw, pitch and distance.
    [[nodiscard]] virtual node_ptr camera_orbit_each(float yaw, float pitch, float distance, math::vec3_t seconds) = 0;
    [[nodiscard]] virtual node_ptr camera_lens(float a, float b, float seconds) = 0;
    /// The first lens value alone.
    [[nodiscard]] virtual node_ptr camera_lens_first(float a, float seconds) = 0;
    [[nodiscard]] virtual node_ptr shake(float strength, double seconds) = 0;
    /// Takes one of the stage's lights while the owner lives.
    [[nodiscard]] virtual node_ptr light(const std::shared_ptr<void>& owner, const gfx::light_t& light, double fade_in,
                                         double fade_out) = 0;

    // Actors on the stage.

    [[nodiscard]] virtual node_ptr add_actor(std::shared_ptr<const unit_actor_init_t> request) = 0;
    [[nodiscard]] virtual node_ptr erase_actor(gameid::UNIT_ID unit) = 0;
    /// A table effect played on an actor that is being erased.
    [[nodiscard]] virtual node_ptr erase_effect(gameid::UNIT_ID unit, std::int32_t effect) = 0;
    /// The death of the unit's actor; immediate skips its fall.
    [[nodiscard]] virtual node_ptr dead(gameid::UNIT_ID unit, bool immediate) = 0;
    /// Shows the actor while the anchor lives.
    [[nodiscard]] virtual node_ptr show_actor(gameid::UNIT_ID unit, const watched_t& anchor, const fade_key_t& from,
                                              const fade_key_t& to, std::int32_t priority) = 0;
    /// Fades the actor to the target alpha while the anchor lives.
    [[nodiscard]] virtual node_ptr fade_actor(gameid::UNIT_ID unit, const watched_t& anchor, const fade_key_t& from,
                                              const fade_key_t& to, std::int32_t priority, double alpha) = 0;
    [[nodiscard]] virtual node_ptr time_alpha(gameid::UNIT_ID unit, double a, double b, double c, double d) = 0;
    /// Puts the actor on the cell at once. INT_MIN keeps a coordinate.
    [[nodiscard]] virtual node_ptr set_cell(gameid::UNIT_ID unit, cell_t cell) = 0;
    /// Draws the unit's body at a point of the floor, or beside the cell nearest to it on the side it faces, while the
    /// unit itself stays where it stands.
    [[nodiscard]] virtual node_ptr place_actor(gameid::UNIT_ID unit, bool beside, cell_point_t cell) = 0;
    [[nodiscard]] virtual node_ptr set_cell_height(gameid::UNIT_ID unit, cell_point_t point, float height) = 0;
    [[nodiscard]] virtual node_ptr set_height(gameid::UNIT_ID unit, float height) = 0;
    /// On draws the unit's body at the floor point and counts the unit on the cell nearest to it (halves to even);
    /// off draws the body on the unit's cell again.
    [[nodiscard]] virtual node_ptr displace_actor(gameid::UNIT_ID unit, bool on, cell_point_t cell) = 0;
    /// Of the units with actors, in ascending order, the first is displaced to the point and the second's body is
    /// drawn on its own cell again.
    [[nodiscard]] virtual node_ptr displace_twice(std::vector<gameid::UNIT_ID> units, cell_point_t cell) = 0;
    /// Turns the actor to direction 0 to 7; 8 or more leaves it.
    [[nodiscard]] virtual node_ptr turn_actor(gameid::UNIT_ID unit, std::int32_t direction, bool lean, bool now) = 0;
    /// Turns the actor to the angle in radians; NaN leaves the facing, and the lean is taken either way.
    [[nodiscard]] virtual node_ptr face_angle(gameid::UNIT_ID unit, bool lean, bool now, float angle) = 0;
    /// Kicks up eight pale puffs of dust of the size behind the actor, with a thud.
    [[nodiscard]] virtual node_ptr raise_dust(gameid::UNIT_ID unit, std::int32_t size) = 0;
    [[nodiscard]] virtual node_ptr scale_actor(gameid::UNIT_ID unit, float scale, double seconds) = 0;
    [[nodiscard]] virtual node_ptr modify_actor(gameid::UNIT_ID unit, const actor_shape_t& shape) = 0;
    [[nodiscard]] virtual node_ptr ignite_actor(gameid::UNIT_ID unit, bool on, bool reset_marker) = 0;
    /// The actor keeps the object, or watches it, as long as it lives.
    [[nodiscard]] virtual node_ptr keep_with_actor(gameid::UNIT_ID unit, held_t object) = 0;
    [[nodiscard]] virtual node_ptr watch_with_actor(gameid::UNIT_ID unit, const watched_t& watched) = 0;
    /// An actor with the stage-effect flag takes the object along.
    [[nodiscard]] virtual node_ptr attach_actor_object(gameid::UNIT_ID unit, held_t object) = 0;
    [[nodiscard]] virtual node_ptr begin_hug(gameid::UNIT_ID unit, gameid::UNIT_ID partner, bool now) = 0;
    /// The first unit's actor carries the actor of every further unit: each stands beside and behind it and moves as
    /// its double. Nothing unless at least two units are named and the first has an actor.
    [[nodiscard]] virtual node_ptr link_actors(std::vector<gameid::UNIT_ID> units) = 0;
    [[nodiscard]] virtual node_ptr end_hug(gameid::UNIT_ID unit) = 0;
    [[nodiscard]] virtual node_ptr set_player_actor(std::int32_t actor_id) = 0;
    [[nodiscard]] virtual node_ptr preload(std::vector<std::int32_t> puppet_ids) = 0;
    /// What the stage keeps loaded: the files held ready for bodies to come, and what every actor's body holds.
    [[nodiscard]] virtual std::vector<std::shared_ptr<const void>> resources() const = 0;
    /// Shows a counted move once its warp record's object is there.
    [[nodiscard]] virtual node_ptr warp(gameid::UNIT_ID unit, std::shared_ptr<warp_t> warp, held_t watched) = 0;
    /// A supporting character shown for a moment beside the stage, playing the animation at the face's priority.
    [[nodiscard]] virtual node_ptr satellite(gameid::RACE_ID race, math::vec3_t position, float heading,
                                             const std::string& animation, std::int32_t face, double t1, double t2,
                                             double t3) = 0;

    // Motions of an actor.

    [[nodiscard]] virtual node_ptr motion(gameid::UNIT_ID unit, const std::string& name, bool play, held_t end_object,
                                          std::int32_t priority, double time) = 0;
    /// Plays a motion by its table index and holds the actor while the watched object lives.
    [[nodiscard]] virtual node_ptr watched_motion(gameid::UNIT_ID unit, std::int32_t index, const watched_t& watched,
                                                  held_t end_object, bool allow_duplicates) = 0;
    [[nodiscard]] virtual node_ptr stop_motion(gameid::UNIT_ID unit) = 0;
    /// The motion's length in seconds; 0 without the actor or the motion.
    [[nodiscard]] virtual double motion_length(gameid::UNIT_ID unit, std::int32_t index) = 0;
    [[nodiscard]] virtual node_ptr run(gameid::UNIT_ID unit, cell_t destination, double seconds_per_cell) = 0;
    [[nodiscard]] virtual node_ptr fly(gameid::UNIT_ID unit, cell_t destination, double seconds) = 0;
    /// Only the height changes: 0, up to the height, back to 0, followed for the span of that arc.
    [[nodiscard]] virtual node_ptr toss(gameid::UNIT_ID unit, float height, double seconds, double span) = 0;
    /// Rises, sinks or falls at a rate; FLT_MAX lands at once.
    [[nodiscard]] virtual node_ptr launch(gameid::UNIT_ID unit, double rate) = 0;
    [[nodiscard]] virtual node_ptr subside(gameid::UNIT_ID unit, double rate) = 0;
    [[nodiscard]] virtual node_ptr drop(gameid::UNIT_ID unit, double rate) = 0;
    [[nodiscard]] virtual node_ptr stepback(gameid::UNIT_ID unit, cell_point_t point, std::int32_t direction,
                                            float lift, double seconds) = 0;
    [[nodiscard]] virtual node_ptr step(gameid::UNIT_ID unit, const step_params_t& params) = 0;
    [[nodiscard]] virtual node_ptr move2(gameid::UNIT_ID unit, cell_t destination, std::int32_t final_direction,
                                         double seconds, bool dust, float hop_height) = 0;
    [[nodiscard]] virtual node_ptr recipro(gameid::UNIT_ID unit, cell_t home, cell_point_t point, double out_seconds,
                                           double hold_seconds, double back_seconds) = 0;
    [[nodiscard]] virtual node_ptr dynamic(gameid::UNIT_ID unit, const dynamic_params_t& params) = 0;
    [[nodiscard]] virtual node_ptr blur(gameid::UNIT_ID unit, const watched_t& watched) = 0;
    [[nodiscard]] virtual node_ptr hiscale(gameid::UNIT_ID unit, const watched_t& watched, float top_height,
                                           float top_scale) = 0;
    [[nodiscard]] virtual node_ptr swap(gameid::UNIT_ID unit, bool side, cell_point_t destination,
                                        const watched_t& watched, double seconds) = 0;
    /// Two units trade places once the watched object is gone: the first circles to the destination, the second to
    /// where the first stood. Nothing moves unless both have actors.
    [[nodiscard]] virtual node_ptr swap_block(gameid::UNIT_ID first, gameid::UNIT_ID second, cell_point_t destination,
                                              const watched_t& watched, double seconds) = 0;

    // What an actor shows.

    [[nodiscard]] virtual node_ptr footer_hp(gameid::UNIT_ID unit, double current, double maximum,
                                             std::int32_t mode) = 0;
    [[nodiscard]] virtual node_ptr footer_text(gameid::UNIT_ID unit, const std::u16string& text) = 0;
    /// The text for a record with a text footer, else the gauge in the mode.
    [[nodiscard]] virtual node_ptr footer_text_hp(gameid::UNIT_ID unit, const std::u16string& text, std::int32_t mode,
                                                  double current, double maximum) = 0;
    /// Condition icons and auras to show.
    [[nodiscard]] virtual node_ptr actor_condition(gameid::UNIT_ID unit, const std::vector<std::int32_t>& icons,
                                                   const std::vector<aura_t>& auras) = 0;
    [[nodiscard]] virtual node_ptr set_passive(gameid::UNIT_ID unit, std::int32_t passive, bool on, bool restart) = 0;
    /// The condition icons over the actor alone, leaving its auras; none takes the icons away.
    [[nodiscard]] virtual node_ptr actor_marks(gameid::UNIT_ID unit, std::vector<std::int32_t> icons) = 0;
    /// Keeps the node alive until the object that the record makes for the unit's actor has gone; a record made for
    /// another unit keeps nothing. Without a node the answer is an empty node that ends at once.
    [[nodiscard]] virtual node_ptr actor_chain(gameid::UNIT_ID unit, node_ptr node,
                                               std::shared_ptr<actor_chain_record_t> record) = 0;
    [[nodiscard]] virtual node_ptr change_aura(gameid::UNIT_ID unit, const aura_t& aura, bool on) = 0;
    /// Sets each actor's marker to whether its unit is in the set.
    [[nodiscard]] virtual node_ptr marker(std::shared_ptr<const unit_set_t> marked) = 0;
    [[nodiscard]] virtual node_ptr reset_marker(const unit_set_t& units) = 0;
    [[nodiscard]] virtual node_ptr blind_markers(bool blind) = 0;
    /// Redraws the markers, and the floor map when its reveal bit changed or when forced.
    [[nodiscard]] virtual node_ptr reveal_floor(bool force) = 0;
    [[nodiscard]] virtual bool is_actor_fading(gameid::UNIT_ID unit) = 0;
    [[nodiscard]] virtual bool is_actor_flagged(gameid::UNIT_ID unit) = 0;
    /// How the unit stands on the stage, from its actor or from what is left of it; null when neither exists.
    [[nodiscard]] virtual const action_informer_t* informer(gameid::UNIT_ID unit) = 0;
    /// Where a floor point falls on the screen, in pixels, and whether it is in view.
    [[nodiscard]] virtual bool project(math::vec3_t world, math::vec2_t& screen) = 0;

    // Effects and pop-ups.

    [[nodiscard]] virtual effect_times_t stage_effect_times(std::int32_t effect, const cell_area_t& source,
                                                            cell_point_t target) = 0;
    /// A table effect from the source towards the target points, with its second points and cells.
    [[nodiscard]] virtual node_ptr stage_effect(std::int32_t effect, const effect_source_t& source,
                                                std::int32_t direction, const std::vector<cell_point_t>& targets,
                                                const std::vector<cell_point_t>& seconds,
                                                const std::vector<cell_t>& cells) = 0;
    /// An action's table effect towards the target points, with the hit points, the action's effect options, and
    /// attached to the puppet of the unit's actor (its default locater) when the unit is not 0 and has one.
    [[nodiscard]] virtual node_ptr action_effect(std::int32_t effect, const effect_source_t& source,
                                                 std::int32_t direction, const std::vector<cell_point_t>& targets,
                                                 const std::vector<cell_point_t>& hits, held_t options,
                                                 gameid::UNIT_ID attached) = 0;
    /// A short numbered effect at the unit, placed by the area.
    [[nodiscard]] virtual node_ptr rs_volume(std::int32_t singly, const singly_source_t& source, gameid::UNIT_ID unit,
                                             const cell_area_t* area) = 0;
    /// The singly entry at the unit's actor, raised by the entry's height offset; nothing without an actor.
    [[nodiscard]] virtual node_ptr singly_at_actor(std::int32_t singly, gameid::UNIT_ID unit) = 0;
    [[nodiscard]] virtual node_ptr pop_number(cell_point_t cell, gameid::UNIT_ID unit, double value, bool flag) = 0;
    /// The level-up mark, with its sound when asked.
    [[nodiscard]] virtual node_ptr pop_mark(cell_t cell, gameid::UNIT_ID unit, bool with_sound) = 0;
    [[nodiscard]] virtual node_ptr pop_item(std::int32_t item, cell_t cell, std::int32_t motion_kind) = 0;
    [[nodiscard]] virtual node_ptr pop_exclamation(cell_t cell) = 0;
    [[nodiscard]] virtual node_ptr pop_plain_mark(cell_t cell) = 0;
    /// A short numbered effect for the user's area and every unit's area.
    [[nodiscard]] virtual node_ptr
    rs_volume_units(std::int32_t singly, const cell_area_t& source,
                    const std::vector<std::pair<gameid::UNIT_ID, cell_area_t>>& units) = 0;
    /// A pop-up image over the unit, at the cell.
    [[nodiscard]] virtual node_ptr pop_image(gameid::UNIT_ID unit, cell_t cell, std::int32_t argument) = 0;
    /// The mark of a target that the action missed, over the area and raised by the height.
    [[nodiscard]] virtual node_ptr miss_mark(gameid::UNIT_ID unit, const cell_area_t& area, float height) = 0;
    [[nodiscard]] virtual node_ptr pop_kind_mark(std::int32_t code, cell_t cell) = 0;

    // The HUD.

    /// Battle log lines, ordered by their serial.
    [[nodiscard]] virtual node_ptr push_log(std::uint64_t serial, const std::u16string& text) = 0;
    /// Not written when the skip flag is set by the time it runs.
    [[nodiscard]] virtual node_ptr push_guarded_log(std::uint64_t serial, const std::u16string& text,
                                                    const watched_t& holder, std::shared_ptr<const bool> skip) = 0;
    [[nodiscard]] virtual node_ptr update_player_hp(double hp, double max_hp, bool immediate) = 0;
    [[nodiscard]] virtual node_ptr update_player_lv(std::int32_t level) = 0;
    [[nodiscard]] virtual node_ptr change_dp(std::int32_t dp, bool immediate) = 0;
    [[nodiscard]] virtual node_ptr update_mp(std::int32_t current, std::int32_t maximum) = 0;
    [[nodiscard]] virtual node_ptr update_tp(gameid::UNIT_ID unit, std::int32_t tp, std::int32_t maximum,
                                             bool flag) = 0;
    [[nodiscard]] virtual node_ptr update_valet_hp(gameid::UNIT_ID unit, double hp, double max_hp) = 0;
    [[nodiscard]] virtual node_ptr update_valet_lv(gameid::UNIT_ID unit, std::int32_t level) = 0;
    [[nodiscard]] virtual node_ptr add_valet(gameid::UNIT_ID unit, std::int32_t actor_id, std::int32_t level, double hp,
                                             double max_hp, std::int32_t order, bool ordered) = 0;
    [[nodiscard]] virtual node_ptr settle_valets(bool start, bool immediate) = 0;
    [[nodiscard]] virtual node_ptr show_caption(const std::u16string& text, held_t holder, bool wide) = 0;
    [[nodiscard]] virtual node_ptr show_scope(std::int32_t kind, const watched_t& holder, bool immediate) = 0;
    [[nodiscard]] virtual node_ptr show_loss(bool on, bool immediate) = 0;
    [[nodiscard]] virtual node_ptr show_dark(float level, std::int32_t key) = 0;
    [[nodiscard]] virtual node_ptr show_alert(bool on) = 0;
    [[nodiscard]] virtual node_ptr show_anacoustic(bool on) = 0;
    /// Marks cells of the floor map as touched; -1 stands for every cell.
    [[nodiscard]] virtual node_ptr touch_radar(std::vector<std::uint32_t> cells) = 0;
    [[nodiscard]] virtual node_ptr reset_radar_count(std::int32_t kind) = 0;
    /// Time stands still; the callback gets the token that keeps it so.
    [[nodiscard]] virtual node_ptr the_world(std::function<void(std::shared_ptr<const void>&&)> callback) = 0;
    [[nodiscard]] virtual node_ptr fast_forward() = 0;
    /// A copy of MP pip `pip` that swells and fades out.
    [[nodiscard]] virtual node_ptr mp_flash(std::int32_t pip) = 0;
    /// The companion panels' updates by the panel's actor id rather than by the unit.
    [[nodiscard]] virtual node_ptr update_valet_hp_by_actor(std::int32_t actor_id, double hp, double max_hp) = 0;
    [[nodiscard]] virtual node_ptr update_valet_lv_by_actor(std::int32_t actor_id, std::int32_t level) = 0;
    /// The wide caption with a second text at its right.
    [[nodiscard]] virtual node_ptr show_captions(const std::u16string& first, const std::u16string& second,
                                                 held_t holder) = 0;
    [[nodiscard]] virtual node_ptr show_miasma(std::int32_t level, bool immediate) = 0;
    /// The figure of an actor record rising over the cell; nothing for a record without a model or sprite.
    [[nodiscard]] virtual node_ptr pop_actor(std::int32_t actor_id, cell_t cell) = 0;
    // What the timed parts of a performance ask beside the commands above.

    /// The actor's attachments keep running while the token lives: bit 0 the first list, bit 1 the second.
    [[nodiscard]] virtual node_ptr hold_attachments(gameid::UNIT_ID unit, const watched_t& token,
                                                    std::int32_t lists) = 0;
    /// Turns a supporting character that is already shown beside the stage.
    [[nodiscard]] virtual node_ptr face_satellite(gameid::RACE_ID race, float heading) = 0;
    /// A supporting character already shown plays a motion while the token lives.
    [[nodiscard]] virtual node_ptr satellite_motion(gameid::RACE_ID race, const std::string& name,
                                                    std::int32_t priority, const watched_t& token) = 0;
    /// The supporting characters shown beside the stage now, in the order they came.
    [[nodiscard]] virtual std::vector<gameid::RACE_ID> shown_satellites() = 0;
    /// The character speaks a voice line of the category.
    [[nodiscard]] virtual node_ptr speak(gameid::RACE_ID race, std::int32_t category) = 0;
    /// The character of the kind greets as it comes in: its line of the greeting kind (`greeting_line`).
    [[nodiscard]] virtual node_ptr greeting_cry(gameid::RACE_ID race) = 0;
    /// Takes the marker that the object stands for off every actor.
    [[nodiscard]] virtual node_ptr hide_marker(held_t target) = 0;
    /// The HUD's detection value, which decides how markers are drawn.
    [[nodiscard]] virtual node_ptr set_marker_mode(std::int32_t mode) = 0;
    /// The view tracks the moving units while the token lives.
    [[nodiscard]] virtual node_ptr track(const watched_t& token) = 0;
    /// The actor's width and its height plus `extra`, as its informer gives them; (0, 0) without an actor, even when
    /// what an erased actor left behind is still there.
    [[nodiscard]] virtual std::pair<float, float> actor_extent(gameid::UNIT_ID unit, float extra) = 0;
    /// The length of the actor's animation of that name in seconds; 0 without the actor or the animation.
    [[nodiscard]] virtual double animation_length(gameid::UNIT_ID unit, const std::string& name) = 0;
    /// The five moments of the actor's animation of that name; all zero without the actor or the animation.
    [[nodiscard]] virtual puppet::timing_t animation_timing(gameid::UNIT_ID unit, const std::string& name) = 0;
    /// The same for the body of a presentation record, for a unit whose actor is not on the stage.
    [[nodiscard]] virtual puppet::timing_t record_animation_timing(std::int32_t record_id, const std::string& name) = 0;

    /// Queues a story scene's label in the scene.
    virtual void script_request(const std::u16string& label, std::function<void()> before,
                                std::function<void()> after) = 0;
};

} // namespace velmora::Interface
