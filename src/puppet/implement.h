#pragma once

#include "core/node/advancer.h"
#include "core/world/has_3d.h"
#include "device/model/animation_events.h"
#include "puppet/catalogue.h"
#include "puppet/holder.h"
#include "puppet/look.h"
#include "puppet/pose.h"
#include "puppet/puppet.h"

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora::core {
class core_t;
}

namespace velmora::puppet {

/// Where bodies live: the core that steps them and the 3D world that draws them. It outlives the bodies made on it,
/// as the stage outlives its actors.
class layer_t {
public:
    layer_t(core::core_t& core, core::has_3d_t& world) : core(core), world(world) {}

    core::core_t& core;
    core::has_3d_t& world;
};

/// A point on a body that effects and other bodies follow. It outlives its body, and then answers NaNs.
class locater_t {
public:
    locater_t(std::weak_ptr<const implement_t> body, std::size_t index) : body_(std::move(body)), index_(index) {}

    [[nodiscard]] math::vec3_t position() const;
    [[nodiscard]] std::size_t index() const { return index_; }

private:
    std::weak_ptr<const implement_t> body_;
    std::size_t index_;
};

/// The face pictures that a model body can show, by face.
struct face_parts_t {
    struct part_t {
        std::string material;
        std::u16string texture;
    };
    std::map<face_id, part_t> parts;
};
using face_fallbacks_t = std::unordered_map<face_id, std::vector<face_id>>;

/// The animation that a body is playing.
struct player_t {
    std::string name;
    /// Set when a pose request started it.
    std::weak_ptr<pose_request_t> request;
    bool requested = false;
    std::int32_t priority = -1;
    /// A kept player plays to its end before a less urgent pose may take over, and runs leave it alone.
    std::uint8_t keep = 0;
    /// +1 or -1, as the play was asked for.
    std::int8_t play = -1;
    bool loop = false;
    /// Animation seconds a second.
    double rate = 1;
    /// In the animation's own seconds.
    double time = 0;
    double length = 0;
    bool done = false;
    /// Its keys at 0 have been told.
    bool started = false;
    /// The newest request when a one-off play started: only a later one may take over an unkept play.
    std::uint64_t newest_serial = 0;
};

struct play_result_t {
    bool started = false;
    const animation_t* animation = nullptr;
};

/// One character body. Made through puppet_t; its state is the stage's to read and write.
class implement_t : public std::enable_shared_from_this<implement_t> {
public:
    using vertex_t = core::ROUND_SHADOW::shadow_t::vertex_t;

    /// A model or sprite body; an effect body. Call enter() once it is held by a shared_ptr.
    implement_t(layer_t& layer, char kind, std::u16string_view name, float scale, bool lit, bool parked);
    implement_t(layer_t& layer, const effect_body_request_t& request, bool parked);
    /// A copy of a body at its present pose, which stands still.
    implement_t(const implement_t& source);
    implement_t& operator=(const implement_t&) = delete;
    ~implement_t();

    /// Joins the layer's steps and passes, unless parked.
    void enter();

    // Where it stands. Changes show at the next advance or refresh().

    math::vec3_t position;
    /// Added to the position when it is drawn.
    math::vec3_t offset;
    float size = 1;
    float yaw = 0;
    float pitch = 0;
    /// How far up the body, as a share of its height, the pitch turns it about.
    float tilt_pivot = 0;

    void set_scale(float x, float y);
    [[nodiscard]] float scale_x() const { return scale_x_; }
    [[nodiscard]] float scale_y() const { return scale_y_; }
    void set_flip(bool flip);
    [[nodiscard]] bool flip() const { return flip_; }
    /// 'M' model, 'S' sprite, 'E' effect; 'm' for a model body whose file could not be loaded.
    [[nodiscard]] char kind() const { return kind_; }
    [[nodiscard]] const std::u16string& name() const { return name_; }
    [[nodiscard]] const body_entry_t* entry() const { return entry_; }
    /// Applies position, turn and look at once.
    void refresh();

    // Height

    /// base x factor, plus the offsets, which also lift the drawn body.
    [[nodiscard]] float elevation() const { return elevation_; }
    /// A NaN base keeps the base; a NaN factor gives 0.
    void set_elevation(float base, float factor);
    /// Lifts the body while the caller holds the value.
    void add_elevation_offset(const std::shared_ptr<float>& offset);
    void update_elevation();

    /// Where the shadow lies; NaN: under the body, wherever it is.
    float ground_level = std::numeric_limits<float>::quiet_NaN();
    /// The newest live override of 0 or more takes the ground level's place while it is held.
    [[nodiscard]] std::shared_ptr<float> add_level_override(float level);
    void update_level();
    [[nodiscard]] float level() const { return level_; }

    // Looks

    [[nodiscard]] std::shared_ptr<color_factor_t> add_color(const color_factor_t& color);
    [[nodiscard]] std::shared_ptr<float> add_value(float value);
    /// The body's opacity is the product of the live factors; at 0 or less it is not drawn.
    [[nodiscard]] std::shared_ptr<double> add_factor(double value = 1.0);
    void add_invert_flag(const std::shared_ptr<bool>& token);
    [[nodiscard]] const look_lists_t& looks() const { return looks_; }
    void copy_look_list(const factor_list_t<color_factor_t>& source, bool immediate);
    void copy_look_list(const factor_list_t<float>& source, bool immediate);
    void copy_look_list(const factor_list_t<double>& source, bool immediate);
    void copy_invert_list(const implement_t& source, bool immediate);
    [[nodiscard]] double opacity() const { return looks_.opacity(); }

    // Animation

    /// The entry of a name; for a name the body lacks, one of the layer's own, with all-zero timing.
    [[nodiscard]] const animation_t& animation(std::string_view name) const;
    [[nodiscard]] double animation_length(std::string_view name) const { return animation(name).length(); }
    /// Plays a named animation once, replacing the player; over `seconds` when above 0, else at its own pace.
    play_result_t play(std::string_view name, std::int32_t priority = -1, bool keep = false, bool play_flag = false,
                       double seconds = 0);
    [[nodiscard]] std::shared_ptr<pose_request_t> push_pose_request(std::string_view name,
                                                                    pose_request_t::callback_t callback,
                                                                    std::uint32_t key, bool loop, bool allow_duplicates,
                                                                    std::int32_t priority, bool keep);
    [[nodiscard]] std::shared_ptr<pose_request_t> push_pose_request(std::string_view name, std::uint32_t key, bool loop,
                                                                    bool allow_duplicates, std::int32_t priority,
                                                                    bool keep) {
        return push_pose_request(name, {}, key, loop, allow_duplicates, priority, keep);
    }
    [[nodiscard]] std::shared_ptr<pose_request_t> clone_pose_request(const pose_request_t& request);
    /// Loops the animation while the handle lives, as urgent as running. Bit 0 of the flags keeps it.
    [[nodiscard]] std::shared_ptr<pose_request_t> start_state_motion(std::string_view name, std::uint32_t state,
                                                                     std::uint32_t flags,
                                                                     std::int32_t priority = state_priority);
    [[nodiscard]] const player_t* current_player() const { return player_ ? &*player_ : nullptr; }
    [[nodiscard]] std::uint8_t current_keep() const { return player_ ? player_->keep : 0; }
    [[nodiscard]] std::shared_ptr<pose_request_t> current_pose_request() const;
    /// Ends a kept one-off play that is still running, so that the poses take over again; nothing otherwise.
    void stop_kept_play();

    /// Steps the body in sub-steps, with the nodes it carries, and refreshes what it shows.
    void advance(double seconds);
    /// Advanced inside each sub-step while the caller keeps it.
    void add_advancer(const std::shared_ptr<advancer::node_t>& node);

    // Parts

    [[nodiscard]] std::shared_ptr<locater_t> make_locater(std::size_t index) const;
    /// The number of the catalogue's locator of that name, in any case; nothing when the body has none of it.
    [[nodiscard]] std::optional<std::size_t> locator_index(std::string_view name) const;
    /// For a locater: where its point is now.
    [[nodiscard]] math::vec3_t locator_position(std::size_t index) const;
    bool attach_accessory(std::string_view name);
    [[nodiscard]] std::vector<std::string> accessories() const;
    void set_render_callback(render_callback_t callback);
    /// A size of 0 or less, or a body without a shadow in the catalogue, has none.
    void set_shadow(float size, float strength, math::vec3_t offset);
    /// The corners that the shadow lays this frame, top left first; nothing without a shadow.
    [[nodiscard]] std::optional<std::array<vertex_t, 4>> shadow_corners() const;
    /// The faces of the catalogue whose pictures lie in one of the folders, else in those of their fallbacks.
    [[nodiscard]] std::shared_ptr<face_parts_t> setup_parts(std::u16string_view folder,
                                                            std::u16string_view second_folder,
                                                            const body_entry_t* entry, const CModel* model,
                                                            const std::shared_ptr<const face_fallbacks_t>& fallbacks);
    void set_face_parts(std::shared_ptr<face_parts_t> parts) { face_parts_ = std::move(parts); }
    [[nodiscard]] const std::shared_ptr<face_parts_t>& face_parts() const { return face_parts_; }
    bool show_face(face_id face);
    /// The model's list of bodies that want its events; sprite bodies ignore it.
    void register_user(std::weak_ptr<puppet_t> user);
    /// Hears the animation events of the models whose user the body is, but for their sounds.
    std::function<void(std::string_view set, const animation_event_t& event)> model_event_hook;
    /// What it keeps loaded: models, sheets, effects.
    [[nodiscard]] std::vector<std::shared_ptr<const void>> resources() const;
    [[nodiscard]] holder_t* holder() const { return holder_.get(); }
    [[nodiscard]] bool parked() const { return parked_; }

    static constexpr std::int32_t state_priority = 5;
    static constexpr double longest_sub_step = 1.0 / 60;
    /// Ten seconds of sub-steps; a longer advance takes the rest in the last.
    static constexpr std::size_t most_sub_steps = 600;
    /// Laps of a looping animation whose keys one sub-step tells; further laps are passed over.
    static constexpr std::size_t most_told_laps = 100;

private:
    class node_t;
    struct accessory_t;
    struct shadow_t;

    void load(float scale, bool lit);
    void evaluate();
    void start_request(const std::shared_ptr<pose_request_t>& request);
    void step_player(double seconds);
    [[nodiscard]] placement_t placement() const;
    [[nodiscard]] float lift() const;
    [[nodiscard]] bool shown() const;
    void lay_shadow();

    layer_t* layer_;
    char kind_ = 'M';
    std::u16string name_;
    const body_entry_t* entry_ = nullptr;
    std::unique_ptr<holder_t> holder_;
    std::shared_ptr<node_t> node_;
    bool parked_ = false;
    bool still_ = false;

    float made_scale_ = 1;
    float scale_x_ = 1;
    float scale_y_ = 1;
    bool flip_ = false;
    bool own_flip_ = false;

    float elevation_base_ = 0;
    float elevation_factor_ = 0;
    float elevation_ = 0;
    std::vector<std::weak_ptr<float>> elevation_offsets_;
    std::vector<std::weak_ptr<float>> level_overrides_;
    float level_ = std::numeric_limits<float>::quiet_NaN();

    look_lists_t looks_;
    pose_list_t poses_;
    std::optional<player_t> player_;
    mutable std::map<std::string, animation_t, name_less_t> entries_;
    std::vector<std::weak_ptr<advancer::node_t>> advancers_;
    std::vector<accessory_t> accessories_;
    std::unique_ptr<shadow_t> shadow_;
    std::shared_ptr<face_parts_t> face_parts_;
    render_callback_t render_callback_;
};

/// Makes a body from a kind letter ('M' model, 'S' sprite), a catalogue name or file, a size and the two options.
[[nodiscard]] std::shared_ptr<puppet_t> make_puppet_by_name(layer_t& layer, char kind, std::u16string_view name,
                                                            float size, bool lit, bool parked);

/// Appends the body to the model's users; sprite and effect holders ignore it.
void register_user(holder_t& holder, std::weak_ptr<puppet_t> user);

} // namespace velmora::puppet
