#pragma once

#include "core/scene/take_along.h"
#include "data/game_id.h"
#include "interface/actor/actor.h"
#include "interface/actor/body.h"
#include "interface/motion_params.h"
#include "interface/singly.h"
#include "puppet/implement.h"
#include "store/forms/small_forms.h"
#include "store/records/small_records.h"
#include "store/state/store_table.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace velmora::driver {
class container_t;
}
namespace velmora::inputter {
class node_t;
}
namespace gfx {
struct light_t;
}
namespace velmora {
class kdl_value_t;
class kdl_writer_t;
} // namespace velmora

namespace velmora::Interface {

class stage_light_t;

/// How big a unit is drawn: its scale, width and height.
struct unit_metrics_t {
    float unit_scale = 1;
    float width = 0;
    float height = 0;
};

/// What the stage needs of the battle and the HUD beside it. An empty hook answers nothing.
struct stage_hooks_t {
    /// The HUD's companion relocation hears of each erased actor.
    std::function<void(gameid::UNIT_ID unit, std::int32_t to)> hud_relocate;
    /// The battle's unit of an id: its record id and flag word.
    std::function<std::optional<std::pair<std::int32_t, std::uint32_t>>(gameid::UNIT_ID)> battle_unit;
    /// The float of a btConfig cell; nothing out of the table's range.
    std::function<std::optional<float>(std::int32_t cell)> config_float;
};

/// The stage behind the presentation facade: it owns every unit's actor, keeps what is left of those that are gone,
/// and holds bodies ready for actors to come.
class implement_t {
public:
    explicit implement_t(puppet::layer_t& layer);
    implement_t(const implement_t&) = delete;
    implement_t& operator=(const implement_t&) = delete;
    ~implement_t();

    [[nodiscard]] core::core_t& core() const { return layer_->core; }
    /// Where actors' bodies live.
    [[nodiscard]] puppet::layer_t& layer() const { return *layer_; }
    stage_hooks_t hooks;

    // Actors.

    /// Makes the actor of a unit request and keeps it; nothing for a request without unit, record or of another kind.
    std::shared_ptr<actor_t> add_actor(const actor_init_t* request);
    /// The actor goes from the map at once and is drawn at alpha 0 while anything still holds it.
    void erase_actor(gameid::UNIT_ID unit);
    /// Two recent answers are kept in front of the map.
    [[nodiscard]] std::shared_ptr<actor_t> find_actor(gameid::UNIT_ID unit);
    /// The actor's answers, else those it left behind, else none.
    [[nodiscard]] const action_informer_t* informer_of(gameid::UNIT_ID unit);
    [[nodiscard]] std::optional<unit_metrics_t> unit_metrics(gameid::UNIT_ID unit);
    [[nodiscard]] std::int32_t actors_made() const { return actors_made_; }
    [[nodiscard]] const std::map<gameid::UNIT_ID, std::shared_ptr<actor_t>>& actors() const { return actors_; }
    /// What the actors' bodies keep loaded: models, sprite sheets and effects, actor by actor.
    [[nodiscard]] std::vector<std::shared_ptr<const void>> resources() const;
    [[nodiscard]] const std::weak_ptr<residua_t> residua() const { return residua_; }
    void clear_residua() { residua_->clear(); }
    /// What is left of gone actors lasts three turns: each call makes every record a turn older and drops those that
    /// reach that age.
    void age_residua();

    // The floor map's markers.

    /// Bit 0 reveals the floor; bits 1 to 6 reveal the markers of groups of kinds (`marker_reveal_bit`); bit 5 also
    /// shows the footers of kind 2.
    std::uint8_t reveal_mask = 0;
    /// Units of kinds 1 to 6 that have been seen; saved with the battle. After a load the set is decoded from the
    /// saved bytes on first use, and a save encodes it anew only after it changed.
    [[nodiscard]] const std::set<gameid::UNIT_ID>& remembered_markers() { return remembered_markers_.get(); }
    void remember_marker(gameid::UNIT_ID unit) { remembered_markers_.edit().insert(unit); }
    void forget_marker(gameid::UNIT_ID unit) { remembered_markers_.edit().erase(unit); }
    /// Writes the remembered units into the battle's save under "marker", as a block of ascending ids.
    void save_markers(kdl_writer_t& writer);
    /// The units remembered in a saved battle, for the battle's restore; none when the save has no "marker". The
    /// stage's own set is left empty.
    [[nodiscard]] std::set<gameid::UNIT_ID> take_saved_markers(const kdl_value_t& saved);
    /// Forgets every unit seen, puts the units of the set in view and the others out of it, and decides every marker.
    void track_markers(const std::set<gameid::UNIT_ID>& in_view);
    /// The same without forgetting.
    void mark(const std::set<gameid::UNIT_ID>& in_view);
    /// Hides the markers of the units of the set and forgets that they were seen.
    void reset_markers(const std::set<gameid::UNIT_ID>& units);

    /// Hides the gauges of kinds 12 and 13 while the token lives.
    void hide_hp_gauges(const std::shared_ptr<const void>& token);

    // Queries of the facade.

    /// Width and height (with the extra) of the unit's actor; (0, 0) without one.
    [[nodiscard]] std::pair<float, float> actor_extent(gameid::UNIT_ID unit, float extra);
    [[nodiscard]] double animation_length(gameid::UNIT_ID unit, std::string_view name);
    /// The length of the motion table's animation for the state.
    [[nodiscard]] double motion_length(gameid::UNIT_ID unit, std::int32_t state);
    /// Valid while the actor's body lives; copy it at once.
    [[nodiscard]] const puppet::timing_t& animation_timing(gameid::UNIT_ID unit, std::string_view name);
    [[nodiscard]] puppet::timing_t record_animation_timing(std::int32_t record_id, std::string_view name);

    // Where commands run.

    /// The back container: what the battle flow, the menus and the actors start runs at once.
    [[nodiscard]] const std::shared_ptr<driver::container_t>& driver() const { return back_driver_; }
    /// The front container: the turn presentation, one turn after another.
    [[nodiscard]] const std::shared_ptr<driver::container_t>& front_driver() const { return front_driver_; }
    /// Expires when the stage goes; commands that outlive it then touch nothing.
    [[nodiscard]] std::weak_ptr<const void> life() const { return life_; }
    static constexpr std::int32_t front_priority = static_cast<std::int32_t>(0x80000002);
    static constexpr std::int32_t back_priority = static_cast<std::int32_t>(0x80000003);

    // Waits.

    [[nodiscard]] node_ptr wait_time(double seconds);
    [[nodiscard]] node_ptr wait_adv();
    [[nodiscard]] node_ptr wait_watch(const std::weak_ptr<const void>& watched);
    [[nodiscard]] node_ptr odd(const std::weak_ptr<const void>& watched);
    [[nodiscard]] node_ptr wait_watches(std::vector<std::weak_ptr<const void>>&& watched);
    /// Calls the function once the front container has nothing running; dropping the answer does not cancel it.
    [[nodiscard]] std::shared_ptr<void> wait_drive(const std::function<void()>& call);
    /// A wait, already started in the back container, that finishes after the node has.
    [[nodiscard]] node_ptr wait_node(const node_ptr& node);
    /// A point after every command of the back container that concerns the unit or units, running or queued; one
    /// that finishes at once when there is none. Every running odd wait counts.
    [[nodiscard]] node_ptr watch_actor(gameid::UNIT_ID unit);
    [[nodiscard]] node_ptr watch_actors(gameid::UNIT_ID first, gameid::UNIT_ID second);
    [[nodiscard]] node_ptr watch_actors(const std::vector<gameid::UNIT_ID>& units);

    // Motions of actors. Each builds one command that acts once a container starts it.

    /// At seconds per cell; 0 or less arrives at once.
    [[nodiscard]] node_ptr run(gameid::UNIT_ID unit, cell_t destination, double seconds_per_cell);
    [[nodiscard]] node_ptr fly(gameid::UNIT_ID unit, cell_t destination, double seconds);
    [[nodiscard]] node_ptr toss(gameid::UNIT_ID unit, float height, double seconds, double span);
    [[nodiscard]] node_ptr hiscale(gameid::UNIT_ID unit, const std::weak_ptr<const void>& watched, float top_height,
                                   float top_scale);
    [[nodiscard]] node_ptr launch(gameid::UNIT_ID unit, double rate);
    [[nodiscard]] node_ptr subside(gameid::UNIT_ID unit, double rate);
    [[nodiscard]] node_ptr drop(gameid::UNIT_ID unit, double rate);
    /// Back to the point, then facing the direction (8 or more keeps the facing).
    [[nodiscard]] node_ptr stepback(gameid::UNIT_ID unit, cell_point_t point, std::int32_t direction, float lift,
                                    double seconds);
    [[nodiscard]] node_ptr step(gameid::UNIT_ID unit, const step_params_t& params);
    [[nodiscard]] node_ptr move2(gameid::UNIT_ID unit, cell_t destination, std::int32_t final_direction, double seconds,
                                 bool dust, float hop_height);
    [[nodiscard]] node_ptr recipro(gameid::UNIT_ID unit, cell_t home, cell_point_t point, double out_seconds,
                                   double hold_seconds, double back_seconds);
    [[nodiscard]] node_ptr dynamic(gameid::UNIT_ID unit, const dynamic_params_t& params);
    [[nodiscard]] node_ptr blur(gameid::UNIT_ID unit, const std::weak_ptr<const void>& watched);
    [[nodiscard]] node_ptr unit_wait(gameid::UNIT_ID unit, const std::weak_ptr<const void>& watched);
    /// Once the watched object ends, half a circle about a centre just above the destination: from the point
    /// opposite it to it, fading in (side true), or from it to the opposite point, fading out (false).
    [[nodiscard]] node_ptr swap(gameid::UNIT_ID unit, bool side, cell_point_t destination,
                                const std::weak_ptr<const void>& watched, double seconds);

    // Stage operations. Each builds one command that does its work once a container starts it.

    /// Calls a copy of the function; nothing for an empty one.
    [[nodiscard]] node_ptr call(const std::function<void()>& function);
    /// Keeps the object alive up to the command's place in the presentation.
    [[nodiscard]] node_ptr release(std::shared_ptr<const void> object);
    [[nodiscard]] node_ptr release_all(std::vector<std::shared_ptr<const void>> objects);
    /// Plays the sound file by name; the sound is not kept.
    [[nodiscard]] node_ptr sound(const std::string& name, float volume);
    /// Queues a story scene's label between the two calls.
    [[nodiscard]] node_ptr adv_request(const std::u16string& label, const std::function<void()>& before,
                                       const std::function<void()>& after);
    [[nodiscard]] node_ptr shake(float strength, double seconds);
    /// Forgets the time each actor's last move overran.
    [[nodiscard]] node_ptr reset_carry();
    /// Pushes the input node behind the scene's others, unless skip is set.
    [[nodiscard]] node_ptr push_input(bool skip, std::weak_ptr<inputter::node_t> node);
    /// As push_input, unless the scene fast-forwards.
    [[nodiscard]] node_ptr push_input_unless_fast(std::weak_ptr<inputter::node_t> node);
    /// The camera follows the unit's actor when it has one; unfocus stops it.
    [[nodiscard]] node_ptr focus(gameid::UNIT_ID unit);
    [[nodiscard]] node_ptr unfocus();
    /// The actor the camera snaps to on focus_snap, when the unit has one.
    [[nodiscard]] node_ptr follow(gameid::UNIT_ID unit);
    [[nodiscard]] node_ptr focus_snap();
    /// One of the stage's eight lights while the owner lives; nothing for an empty owner or when all are taken.
    [[nodiscard]] node_ptr light(const std::shared_ptr<void>& owner, const gfx::light_t& light, double fade_in,
                                 double fade_out);
    /// Takes a light slot now and lets the scene step the light; null when all eight are in use.
    std::shared_ptr<stage_light_t> make_light(const std::shared_ptr<void>& owner, const gfx::light_t& light,
                                              double fade_in, double fade_out);

    /// The singly effect of the id on each target, placed by its record, as one command; a command that does nothing
    /// without targets or record.
    [[nodiscard]] node_ptr singly(std::int32_t singly_id, const singly_position_t& source,
                                  const std::vector<singly_target_t>& targets, const singly_size_query_t& size);
    /// The effects started by number that the stage frees once they end.
    [[nodiscard]] stage_effects_t& stage_effects() { return stage_effects_; }
    /// Carries a started effect along with a point of a body, while both last; nothing for an empty point.
    void ride_effect(CEffect::handle_t effect, math::vec3_t start, std::shared_ptr<const puppet::locater_t> point);

    // The camera follow.

    /// How slowly the camera closes on its target along x, y and z: in general, and while it follows an actor
    /// from near by (scaled down as it comes closer). 1 or less is no lag.
    math::vec3_t default_lags{8, 8, 8};
    math::vec3_t follow_lags{8, 8, 8};
    /// The camera follows the unit's actor; a unit without one ends the following.
    void track_actor(gameid::UNIT_ID unit);
    void release_camera() { tracked_.reset(); }
    /// Following is suspended while the token lives.
    void hold_camera(const std::shared_ptr<const void>& token) { camera_holds_.push_back(token); }
    [[nodiscard]] bool is_tracking();
    /// Steers the camera toward the tracked actor; every frame.
    void follow_tracked();
    /// The re-aim: follows once now, else puts the camera on the anchor actor.
    void aim_camera();
    void set_anchor(gameid::UNIT_ID unit);
    /// The anchor actor's place on the screen less the camera's point's, in pixels; (0, 0) without an anchor.
    [[nodiscard]] math::vec2_t anchor_screen_offset() const;
    /// Whether the camera rests with its anchor: the anchor lives, no hold keeps the camera from it and no turn's
    /// presentation is still holding the turn.
    [[nodiscard]] bool anchor_settled();
    /// The turn's presentation is under way while the token lives: the HUD's veil then rides with the anchor's place on
    /// the screen, wherever the presentation takes the camera.
    void hold_progress(const std::weak_ptr<const void>& token);
    /// -1 easing, 0 undecided, 1 locked on.
    [[nodiscard]] std::int32_t follow_state() const { return follow_state_; }
    static constexpr float look_ahead = 2.5f;

    // Bodies held ready.

    void preload(std::int32_t record_id);
    void preload_all(const std::vector<std::int32_t>& record_ids);
    /// The parked body of a record id, once preloaded.
    [[nodiscard]] const made_body_t* preloaded(std::int32_t record_id) const;

    /// Makes the holder's node in the core; the node owns the holder.
    template <class Holder>
    [[nodiscard]] std::shared_ptr<Holder> make_holder() {
        auto holder = std::make_shared<Holder>();
        holder->node = core::make_take_along(layer_->core, holder);
        return holder;
    }

private:
    struct recent_t {
        gameid::UNIT_ID unit = 0;
        std::weak_ptr<actor_t> actor;
    };

    void remember(gameid::UNIT_ID unit, const std::shared_ptr<actor_t>& actor);

    void decide_follow(math::vec3_t position);

    puppet::layer_t* layer_;
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
    std::shared_ptr<driver::container_t> front_driver_;
    std::shared_ptr<driver::container_t> back_driver_;
    std::shared_ptr<advancer::node_t> follower_;
    std::weak_ptr<actor_t> tracked_;
    std::weak_ptr<actor_t> anchor_;
    std::vector<std::weak_ptr<const void>> camera_holds_;
    std::vector<std::weak_ptr<const void>> progress_holds_;
    std::int32_t follow_state_ = 0;
    bool look_ahead_on_ = false;
    math::vec3_t look_ahead_offset_;
    math::vec3_t last_seen_;
    std::shared_ptr<residua_t> residua_ = std::make_shared<residua_t>();
    std::map<gameid::UNIT_ID, std::int32_t> residua_ages_;
    std::map<gameid::UNIT_ID, std::shared_ptr<actor_t>> actors_;
    recent_t recent_;
    recent_t previous_;
    std::int32_t actors_made_ = 0;
    std::unique_ptr<std::map<std::int32_t, std::optional<made_body_t>>> preloads_;
    stage_effects_t stage_effects_;
    data::store_table_t<data::id_set_t> remembered_markers_{{data::read_id_set, data::write_id_set}};
};

} // namespace velmora::Interface
