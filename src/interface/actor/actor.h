#pragma once

#include "core/node/advancer.h"
#include "core/node/pre_shared.h"
#include "core/scene/take_along.h"
#include "data/game_id.h"
#include "data/tables/presentation.h"
#include "interface/action_informer.h"
#include "interface/actor/body.h"
#include "platform/math/geometry.h"
#include "platform/math/vector.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

/// The stage's actors: the on-screen form of each battle unit, which every presentation command acts on.
namespace velmora::Interface {

class actor_t;
class actor_aura_t;
class conditions_t;
class fade_runner_t;
class actor_fader_t;
class footer_t;
class implement_t;
class resident_aura_t;

/// What every actor creation request names.
struct actor_init_t {
    virtual ~actor_init_t() = default;

    /// 0 makes no actor.
    gameid::UNIT_ID unit = 0;
    /// Of the unit's presentation record.
    std::int32_t record_id = 0;
};

/// A battle unit coming onto the stage.
struct unit_actor_init_t : actor_init_t {
    /// The footer draws one layer higher when it is set.
    std::uint8_t footer_layer = 0;
    /// Of the unit: the marker and the footer read it. Kind 13 starts remembered.
    std::int32_t kind = 0;
    /// Width in cells (n x n).
    std::int32_t size = 1;
    double shadow_strength = 0;
    float unit_scale = 1;
    /// 1 is none.
    float alpha = 1;
    std::uint8_t fade_flag = 0;
    /// 0 is none.
    std::int32_t aura = 0;
    float aura_a = 1;
    float aura_b = 1;
    std::int32_t cell_x = 0;
    std::int32_t cell_y = 0;
    /// 0 to 7 in eighths of a turn; 8 or more (or below 0) leaves the facing unset.
    std::int32_t direction = 4;
    std::uint8_t option = 0;
    std::uint8_t listed = 1;
};

/// Where a new actor stands, as the facade works it out.
struct actor_placement_t {
    implement_t* facade = nullptr;
    const actorinf_t* record = nullptr;
    std::int32_t cell_x = 0;
    std::int32_t cell_y = 0;
    /// The world point of the cell's centre; NaNs leave the body where it is.
    math::vec3_t world;
    /// NaN for no facing.
    float yaw = 0;
    std::uint8_t option = 0;
    std::uint8_t listed = 1;
};

/// Yaw, pitch and distance.
struct polar_t {
    float yaw = 0;
    float pitch = 0;
    float distance = 0;
};

/// The point (0, 0, d) pitched about x, then turned about y.
[[nodiscard]] math::vec3_t polar_to_vector(const polar_t& polar);
/// A zero vector has the pitch pi/2.
[[nodiscard]] polar_t vector_to_polar(math::vec3_t v);
/// Where a unit stands beside another that faces the yaw: behind its left (or, for the other side, right) shoulder.
[[nodiscard]] polar_t beside_offset(bool other_side, float yaw);
/// The fractional cell beside a cell (INT_MIN: unset) for a unit facing the direction (8 or more: none).
[[nodiscard]] math::vec2_t beside_cell(math::point_t cell, std::int32_t direction);
/// The nearest eighth of a turn, 0 to 7; 8 for a NaN.
[[nodiscard]] std::int32_t yaw_to_direction(float yaw);

/// What is left of an actor once it is gone: its answers at that moment, so that orders still running for the unit
/// find sensible values.
class residuum_t final : public action_informer_t {
public:
    residuum_t() = default;
    explicit residuum_t(const action_informer_t& from);

    [[nodiscard]] const actorinf_t* record() const override { return record_; }
    [[nodiscard]] const math::vec3_t* draw_position() const override { return &draw_position_; }
    [[nodiscard]] const math::vec3_t* body_position() const override { return &draw_position_; }
    [[nodiscard]] const math::vec3_t* position() const override { return &position_; }
    [[nodiscard]] const float* body_scale() const override { return body_scale_; }
    [[nodiscard]] float width() const override { return width_; }
    [[nodiscard]] float height() const override { return height_; }
    [[nodiscard]] float unit_scale() const override { return unit_scale_; }
    [[nodiscard]] float elevation() const override { return elevation_; }

private:
    const actorinf_t* record_ = nullptr;
    math::vec3_t draw_position_;
    math::vec3_t position_;
    float body_scale_[2] = {1, 1};
    float width_ = 0;
    float height_ = 0;
    float unit_scale_ = 1;
    float elevation_ = 0;
};

using residua_t = std::map<gameid::UNIT_ID, residuum_t>;

/// A pose of the motion table: its animation, how urgent it is and whether it plays to its end.
struct motion_entry_t {
    std::string name;
    std::int32_t priority = -1;
    bool keep = false;
};

/// The passive pose of freezing.
inline constexpr std::int32_t freeze_passive = 4;

/// What the actors ask of stage parts that come with their own pieces. An empty hook answers nothing and does
/// nothing, so an actor stands without them.
struct actor_hooks_t {
    /// The motion table's pose for a passive kind or motion state.
    std::function<std::optional<motion_entry_t>(std::int32_t state)> motion_of;
    /// Ends the hug in which the actor clings, as it goes.
    std::function<void(actor_t&)> end_hug;
    /// The actor holds the partner in a hug, placed at once or taken there.
    std::function<void(actor_t&, actor_t& partner, bool now)> begin_hug;
    /// The hug in which the actor clings ends the ordinary way, with its letting go.
    std::function<void(actor_t&)> release_hug;
    /// Whether a hug places the actor's body now.
    std::function<bool(const actor_t&)> is_clinging;
    /// The floor's room index of a cell, for the marker.
    std::function<std::int32_t(std::int32_t x, std::int32_t y)> floor_cell_index;
};

[[nodiscard]] actor_hooks_t& actor_hooks();

class marker_watcher_t;

/// While it is set, the markers of units in view wait a frame for their holds rather than deciding at once.
[[nodiscard]] bool& marker_defer();

/// The unit's mark on the floor map: shown while the unit is in the player's view and nothing holds it back, while
/// the battle reveals its kind's group, or for good once a unit of kinds 1 to 6 has been seen.
struct marker_t {
    std::int32_t base_kind = 0;
    /// Also the footer's: the base kind, or 3 for a record with a text footer.
    std::int32_t kind = 0;
    bool shown = false;
    /// In the player's current view.
    bool tracked = false;
    /// Among the stage's remembered markers; kind 13 always is.
    bool remembered = false;
    /// While one of them lives, the view does not show the unit.
    std::vector<std::weak_ptr<const void>> holds;
    /// Objects that watch with the actor; no marker rule reads them.
    std::vector<std::weak_ptr<const void>> watch_list;
    math::point_t cell{INT_MIN, INT_MIN};
    std::int32_t cell_index = -2;
    gameid::UNIT_ID unit = 0;
    std::weak_ptr<actor_t> actor;
    std::weak_ptr<marker_watcher_t> watcher;

    /// Decides whether the unit shows.
    void update(implement_t& stage);
    /// Hides the unit and forgets that it was seen; kind 13 stays remembered.
    void reset(implement_t& stage);
    /// Drops the expired holds at the back; true when a live one is left.
    bool prune_holds();
};

/// The bit of the stage's reveal mask that reveals the markers of a kind; 0 for a kind without one.
[[nodiscard]] std::uint8_t marker_reveal_bit(std::int32_t kind);

/// The link by which one actor, the carrier, carries another: the carried actor stands beside and behind the carrier,
/// turns with it and copies its scale, its looks and its current pose. The carried actor owns it; the carrier and the
/// module's list of links know it weakly. While an object of the first pause list lives, the pose and the place are
/// not copied (the carried actor may act on its own); while one of the second lives, the looks are not.
class connect_bogey_t final : public advancer::node_t {
public:
    /// Made by make_bogey_link, which enters it into the scene.
    connect_bogey_t(const std::shared_ptr<actor_t>& carrier, const std::shared_ptr<actor_t>& carried);
    ~connect_bogey_t() override;

    void advance(const inputter::state_t& state) override;

    const std::weak_ptr<actor_t> carrier;
    const std::weak_ptr<actor_t> carried;
    std::vector<std::weak_ptr<const void>> first_pauses;
    std::vector<std::weak_ptr<const void>> second_pauses;

    /// Where the carried actor stands from the carrier, now and where it is heading.
    [[nodiscard]] polar_t current() const { return current_; }
    [[nodiscard]] polar_t target() const { return target_; }

    /// How far the carried body is lifted while the link lives.
    static constexpr float lift_height = 0.1f;
    /// The seconds in which the offset closes on its target by the whole distance it lacks, at the pace it has.
    static constexpr double ease_seconds = 0.1;
    static constexpr std::int32_t priority = 0x7ffffffc;

private:
    struct pose_copy_t {
        std::weak_ptr<const puppet::pose_request_t> source;
        std::shared_ptr<puppet::pose_request_t> copy;
    };

    void copy_pose(actor_t& from, actor_t& to);
    /// True when the carrier's scale or turn changed.
    bool copy_transform(actor_t& from, actor_t& to, bool& moved);
    void copy_looks(actor_t& from, actor_t& to, bool immediate);
    void ease(double seconds);

    std::vector<pose_copy_t> pose_copies_;
    std::shared_ptr<float> lift_;
    std::weak_ptr<puppet::implement_t> lifted_body_;
    polar_t target_;
    polar_t current_;
    bool placing_ = true;
    math::vec3_t current_vector_;
    math::vec3_t carrier_position_;
    float carrier_scale_ = 1;
    float carrier_yaw_ = 0;
    float carrier_pitch_ = 0;
    float carrier_tilt_pivot_ = 0;
    bool carrier_flip_ = false;
    std::uint32_t colour_stamp_ = 0;
    std::uint32_t value_stamp_ = 0;
    std::uint32_t alpha_stamp_ = 0;
    std::uint32_t invert_stamp_ = 0;
};

/// The link by which the carrier carries the other, stepped by the scene of the carrier's stage once both exist.
[[nodiscard]] std::shared_ptr<connect_bogey_t> make_bogey_link(const std::shared_ptr<actor_t>& carrier,
                                                               const std::shared_ptr<actor_t>& carried);

/// Of the newest live link: the carried actor's record id and unit, and the carrier's unit; 0 for a side that is gone.
struct bogey_link_t {
    std::int32_t carried_record = 0;
    gameid::UNIT_ID carried = 0;
    gameid::UNIT_ID carrier = 0;
};
[[nodiscard]] bogey_link_t latest_bogey_link();

class actor_t : public pre_shared::enable_pre_shared_from_this<actor_t>, public action_informer_t {
public:
    /// Keeps values for as long as their anchors live.
    template <class T>
    class take_along_holder_t : public core::TAKE_ALONG_HOLDER::holder_i {
    public:
        using value_type = T;
        using entry_t = std::pair<std::weak_ptr<const void>, T>;

        [[nodiscard]] bool empty() const override { return entries.empty(); }
        void prune() override {
            while (!entries.empty() && entries.back().first.expired()) {
                entries.pop_back();
            }
        }
        /// False once the node that owns the holder has ended.
        [[nodiscard]] bool live() const {
            const auto owner = node.lock();
            return owner && owner->attached();
        }

        std::weak_ptr<core::TAKE_ALONG_HOLDER::implement_t> node;
        std::vector<entry_t> entries;
    };
    /// Pose handles of freezing.
    class stop_passive_t final : public take_along_holder_t<std::shared_ptr<const void>> {};
    /// Inverted-colour flags, with the tokens that hold them on the body.
    class invert_color_t final : public take_along_holder_t<std::tuple<std::shared_ptr<const void>, bool>> {};

    class floating_t;
    class scaler_t;

    /// Made only by make_actor.
    actor_t(const unit_actor_init_t& request, const actor_placement_t& placement);
    actor_t(const actor_t&) = delete;
    actor_t& operator=(const actor_t&) = delete;
    virtual ~actor_t();

    // The informer.

    [[nodiscard]] const actorinf_t* record() const override { return record_; }
    [[nodiscard]] const math::vec3_t* draw_position() const override { return &draw_position_; }
    [[nodiscard]] const math::vec3_t* body_position() const override { return &draw_position_; }
    [[nodiscard]] const math::vec3_t* position() const override { return &position_; }
    [[nodiscard]] const float* body_scale() const override;
    /// Record width x 5 x body x scale x scale ratio; 5 for a NaN record width.
    [[nodiscard]] float width() const override;
    /// Record height x body y scale x scale ratio; 1 for a NaN record height.
    [[nodiscard]] float height() const override;
    [[nodiscard]] float unit_scale() const override { return unit_scale_; }
    [[nodiscard]] float elevation() const override;

    // Where it stands.

    /// A unit above height 10 fades, until it is invisible at 30.
    void set_position(math::vec3_t position);
    void update_position();
    [[nodiscard]] bool is_clinging() const;
    /// Puts the body at a fractional cell, or beside it, without changing the logical position.
    void place(bool beside, math::vec2_t cell);
    /// On: the body stands at the fractional cell and the unit counts on the cell nearest to it (halves to even). Off:
    /// the body stands on the unit's cell again, or where the unit is when it has no cell.
    void displace(bool on, math::vec2_t cell);
    [[nodiscard]] math::vec3_t size_offset() const { return size_offset_; }
    [[nodiscard]] float base_yaw() const { return base_yaw_; }
    [[nodiscard]] float start_yaw() const { return start_yaw_; }
    [[nodiscard]] float start_pitch() const { return start_pitch_; }
    void set_start_facing(float yaw, float pitch);

    // Looks.

    /// The factor applies while the token lives.
    [[nodiscard]] std::shared_ptr<float> add_scale(float factor);
    void apply_scale();
    [[nodiscard]] alpha_token_t add_alpha(double factor);
    void set_passive(std::int32_t kind, bool on, bool restart);
    [[nodiscard]] bool is_inverted();
    /// Shows the body in inverted colours (and frozen) while the anchor lives.
    void invert_color(const std::weak_ptr<const void>& anchor, bool on);
    /// Shows the unit by another record, at another scale and alpha; kind 0 keeps the marker's base kind.
    void transform(std::int32_t record_id, float scale, float alpha, std::int32_t kind);

    // The footer.

    void footer_text(const std::u16string& text);
    /// Mode 1 shows the alternate gauge.
    void footer_hp(double current, double maximum, std::int32_t mode);
    /// The text for a record with a text footer, else the gauge.
    void footer(const std::u16string& text, std::int32_t mode, double current, double maximum);
    /// Made by the first footer operation; null before.
    [[nodiscard]] const std::shared_ptr<footer_t>& footer() const { return footer_; }

    // Fades and timers.

    /// Fades the unit in or out over half a second, or at once. Only an actor made with the fade flag fades out.
    void fade(bool visible, bool immediate);
    /// Takes the opacity to `alpha` over `fade_in` seconds, holds it, and brings it back to 1 over the last
    /// `fade_out` seconds of `total`.
    void time_alpha(double alpha, double total, double fade_in, double fade_out);
    /// Lets the body bob above its place, from the bottom; off leaves it at the height it has.
    void set_floating(bool on);
    [[nodiscard]] bool floating() const { return floating_ != nullptr; }
    /// Grows or shrinks the base scale to the target over the duration.
    void scale(float target, double duration);
    [[nodiscard]] float base_scale() const { return base_scale_; }
    /// The scale that the unit is shown at, as its record or a transformation set it.
    [[nodiscard]] float current_scale() const { return current_scale_; }
    /// The opacity it was made with, while that is not 1.
    [[nodiscard]] const alpha_token_t& initial_alpha() const { return initial_alpha_; }
    /// The factor that keeps the unit faded out; none while it is visible.
    [[nodiscard]] const alpha_token_t& fade_factor() const { return fade_factor_; }
    /// Decides the opacity among those who ask for a show or a fade; null until the first asks.
    [[nodiscard]] const std::shared_ptr<actor_fader_t>& fader() const { return fader_; }
    actor_fader_t& ensure_fader();
    /// The fader goes once nobody asks and the actor is fully seen.
    void drop_fader() { fader_.reset(); }
    /// While the anchor lives, the actor is shown (Interface::actor_fader_t::start with fade false and target 1).
    void show(const std::weak_ptr<const void>& anchor, const std::variant<bool, double>& when,
              const std::variant<bool, double>& next_when, std::int32_t priority);

    // The floor map.

    /// The view does not show the unit while the token lives.
    void add_marker_hold(const std::shared_ptr<const void>& token);
    void set_marker_cell(math::point_t cell);

    // Carrying.

    /// Makes the link by which this actor carries the other.
    void connect_bogey(actor_t& carried);
    /// Adds the object to the first (flag 1) and second (flag 2) pause lists of every live link this actor carries.
    void notify_bogeys(const std::weak_ptr<const void>& object, std::uint32_t flags);
    /// Pauses every link this actor carries while the answer lives; nothing when it carries none.
    [[nodiscard]] std::shared_ptr<std::int32_t> pause_bogeys();
    /// The link that carries this actor.
    [[nodiscard]] const std::shared_ptr<connect_bogey_t>& bogey() const { return bogey_; }

    // What it belongs to.

    [[nodiscard]] const body_ptr& body() const { return body_; }
    [[nodiscard]] puppet::implement_t& body_implementation() const { return body_->implementation(); }
    [[nodiscard]] gameid::UNIT_ID unit() const { return unit_; }
    [[nodiscard]] std::int32_t record_id() const { return record_id_; }
    [[nodiscard]] implement_t* facade() const { return facade_; }
    [[nodiscard]] std::uint8_t listed() const { return listed_; }
    [[nodiscard]] std::int32_t size() const { return size_; }
    [[nodiscard]] float scale_ratio() const { return scale_ratio_; }
    [[nodiscard]] std::uint8_t footer_layer() const { return footer_layer_; }
    [[nodiscard]] std::uint8_t fade_flag() const { return fade_flag_; }
    [[nodiscard]] marker_t& marker() { return marker_; }
    /// Lives as long as the actor.
    void keep(std::shared_ptr<const void> handle) { kept_.push_back(std::move(handle)); }
    /// Where the last aura application left its parameters.
    [[nodiscard]] std::pair<float, float> last_aura() const { return {aura_a_, aura_b_}; }
    void set_last_aura(float a, float b) { aura_a_ = a, aura_b_ = b; }
    /// The aura shown in a slot; null for an empty slot or an id outside 0 to 21.
    [[nodiscard]] const actor_aura_t* aura(std::int32_t id) const;
    [[nodiscard]] bool aura_slot(std::int32_t id) const { return aura(id) != nullptr; }
    /// Starts the aura of the id afresh (on), or stops it (off, or id 0). On also makes (a, b) the last parameters.
    /// An id outside 0 to 21 names no slot and changes nothing.
    void apply_aura(std::int32_t id, float a, float b, bool on);
    /// The auras of the unit's conditions, each {id, a, b}: an id given twice takes the larger a and the larger b;
    /// every listed aura starts afresh, and those of the last list that are not in this one stop.
    void set_aura_list(const std::vector<std::tuple<std::int32_t, float, float>>& auras);
    /// The condition icons over the unit; none drops the strip.
    void set_marks(const std::vector<std::int32_t>& icons);
    /// The condition icons (none drops the strip) and the auras of the unit's conditions.
    void set_conditions(const std::vector<std::int32_t>& icons,
                        const std::vector<std::tuple<std::int32_t, float, float>>& auras);
    [[nodiscard]] const std::shared_ptr<conditions_t>& conditions() const { return conditions_; }
    /// Points the resident auras at the actor's current body.
    void rebind_resident_auras();
    /// Time a finished move overran, for the next one.
    double catch_up = 0;
    /// One live entry for each move across the floor under way; the camera leads a travelling actor.
    std::vector<std::weak_ptr<std::int32_t>> moving_tokens;
    /// Drops the expired tokens at the back; true when a live one is left.
    bool prune_moving_tokens();
    /// Sets the base scale at once and applies it.
    void set_base_scale(float scale);
    /// Of the current one-off motion. Starting a passive pose discards them.
    std::vector<std::function<void()>> motion_end_callbacks;

    static constexpr std::size_t aura_slots = 22;

private:
    struct passive_t {
        std::shared_ptr<puppet::pose_request_t> handle;
    };

    footer_t& ensure_footer();
    void apply_auras_on_start(std::int32_t aura, float a, float b);
    void install_light_override();

    body_ptr body_;
    alpha_token_t height_fade_;
    std::uint8_t option_ = 0;
    double shadow_strength_ = 0;
    std::weak_ptr<residua_t> residua_;
    math::vec3_t position_;
    math::vec3_t size_offset_;
    math::vec3_t draw_position_;
    float base_yaw_ = 0;
    float start_pitch_ = 0;
    float start_yaw_ = 0;
    std::weak_ptr<fade_runner_t> fade_runner_;
    std::shared_ptr<actor_fader_t> fader_;
    alpha_token_t fade_factor_;
    std::uint8_t fade_flag_ = 0;
    std::unique_ptr<std::unordered_map<std::int32_t, passive_t>> passives_;
    std::shared_ptr<conditions_t> conditions_;
    std::shared_ptr<footer_t> footer_;
    std::array<std::shared_ptr<actor_aura_t>, aura_slots> auras_{};
    std::vector<std::weak_ptr<resident_aura_t>> resident_auras_;
    std::map<std::int32_t, std::pair<float, float>> aura_params_;
    float aura_a_ = 1;
    float aura_b_ = 1;
    std::shared_ptr<floating_t> floating_;
    std::int32_t record_id_ = 0;
    const actorinf_t* record_ = nullptr;
    alpha_token_t initial_alpha_;
    float unit_scale_ = 1;
    float current_scale_ = 1;
    float base_scale_ = 1;
    float scale_ratio_ = 1;
    std::vector<std::weak_ptr<float>> scale_tokens_;
    std::weak_ptr<stop_passive_t> stop_passive_;
    std::weak_ptr<invert_color_t> invert_;
    mutable float body_scale_[2] = {1, 1};
    light_state_t lights_;
    std::shared_ptr<connect_bogey_t> bogey_;
    std::vector<std::weak_ptr<connect_bogey_t>> carried_;
    implement_t* facade_ = nullptr;
    gameid::UNIT_ID unit_ = 0;
    std::uint8_t footer_layer_ = 0;
    std::int32_t size_ = 1;
    marker_t marker_;
    std::vector<std::shared_ptr<const void>> kept_;
    std::uint8_t listed_ = 1;
};

/// What an actor chain waits on: an object made from the record for the actor of the record's unit, once, and known
/// weakly, so that chains asked for while it lives wait on the same object.
struct actor_chain_record_t {
    gameid::UNIT_ID unit = 0;
    /// Makes the object and gives it its owner (an effect, the actor's kept objects); null makes none.
    std::function<std::shared_ptr<const void>(actor_t&)> make;
    std::weak_ptr<const void> made;
};
/// The record's live object, else a new one; none for another unit's actor.
[[nodiscard]] std::shared_ptr<const void> actor_chain_target(actor_chain_record_t& record, actor_t& actor);

/// The actor, shared from its first moment.
[[nodiscard]] std::shared_ptr<actor_t> make_actor(const unit_actor_init_t& request, const actor_placement_t& placement);

} // namespace velmora::Interface
