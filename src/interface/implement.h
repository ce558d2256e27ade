#pragma once

#include "core/scene/take_along.h"
#include "data/game_id.h"
#include "interface/actor/actor.h"
#include "interface/actor/body.h"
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

namespace velmora {
class kdl_value_t;
class kdl_writer_t;
} // namespace velmora

namespace velmora::Interface {

/// How big a unit is drawn: its scale, width and height.
struct unit_metrics_t {
    float unit_scale = 1;
    float width = 0;
    float height = 0;
};

/// What the stage needs of the battle and the HUD beside it. An empty hook answers nothing.
struct stage_hooks_t {
    /// The HUD takes every new actor; it keeps the listed ones in its panel.
    std::function<void(const std::shared_ptr<actor_t>&)> hud_add_actor;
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
    [[nodiscard]] const std::weak_ptr<residua_t> residua() const { return residua_; }
    void clear_residua() { residua_->clear(); }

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

    puppet::layer_t* layer_;
    std::shared_ptr<residua_t> residua_ = std::make_shared<residua_t>();
    std::map<gameid::UNIT_ID, std::shared_ptr<actor_t>> actors_;
    recent_t recent_;
    recent_t previous_;
    std::int32_t actors_made_ = 0;
    std::unique_ptr<std::map<std::int32_t, std::optional<made_body_t>>> preloads_;
    data::store_table_t<data::id_set_t> remembered_markers_{{data::read_id_set, data::write_id_set}};
};

} // namespace velmora::Interface
