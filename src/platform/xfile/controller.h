#pragma once

#include "platform/math/matrix.h"
#include "platform/xfile/animation.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace xfile {

/// A moment of an animation set that is reported each time a track passes it.
struct callback_key_t {
    double tick = 0;
    /// The caller's own number for it.
    int id = 0;
};

/// Plays animation sets on two tracks, round and round, and writes their blend into the matrices of frames.
/// Times are in seconds. A copy shares the keys, and needs bind() before it is advanced.
class controller_t {
public:
    static constexpr int track_count = 2;

    /// Callers change these freely, also from a callback.
    struct track_t {
        /// Nothing plays while this names no set.
        int set = -1;
        bool enabled = false;
        /// It keeps growing as the set repeats.
        double position = 0;
        double speed = 1;
        float weight = 1;
    };

    using handler_t = std::function<void(int track, int key_id)>;

    explicit controller_t(std::vector<animation_set_t> sets);

    /// Connects each animated frame to the matrix that `find` gives for its name, or to none.
    /// The value that a matrix has when first bound supplies whatever an animation has no keys for.
    void bind(const std::function<math::matrix_t*(std::string_view frame)>& find);

    [[nodiscard]] int set_count() const { return static_cast<int>(sets_->size()); }
    /// Null for an index that names none.
    [[nodiscard]] const animation_set_t* set(int index) const;
    /// Keys at the same tick are reported in the order given; those past the set's end never.
    void set_callback_keys(int set, std::vector<callback_key_t> keys);

    [[nodiscard]] track_t& track(int index) { return lanes_.at(index).track; }
    [[nodiscard]] const track_t& track(int index) const { return lanes_.at(index).track; }

    /// The sum of all advances, which timed changes go by.
    [[nodiscard]] double time() const { return time_; }
    /// Back to 0. Timed changes keep their distance from now.
    void reset_time();

    // A track has one timed change of each kind at a time.

    void key_enable(int track, bool enabled, double time);
    /// Moves the weight evenly from what it is at `start`.
    void key_weight(int track, float weight, double start, double duration);
    void unkey(int track);

    /// Moves time on, poses the frames, and then reports the keys passed, earliest first. Once the handler has
    /// stopped or moved a track, the rest of that track's keys are dropped.
    void advance(double seconds, const handler_t& handler = {});

    /// Writes the pose of the tracks as they stand. A frame that no enabled track moves is left alone.
    void pose();

private:
    struct switch_t {
        bool enabled = false;
        double time = 0;
    };

    struct fade_t {
        float to = 0;
        double start = 0;
        double duration = 0;
        std::optional<float> from;
    };

    struct lane_t {
        track_t track;
        std::optional<switch_t> timed_switch;
        std::optional<fade_t> fade;
    };

    struct output_t {
        std::string frame;
        math::matrix_t* matrix = nullptr;
        std::optional<math::decomposition_t> rest;
        /// For each set, its animation of this frame or null.
        std::vector<const animation_t*> animations;
    };

    struct passed_key_t {
        /// Seconds into the advance.
        double when = 0;
        int track = 0;
        int id = 0;
    };

    void apply_timed_changes(lane_t& lane) const;
    void collect_keys(int track, double seconds, std::vector<passed_key_t>& passed) const;
    void report(std::vector<passed_key_t> passed, const handler_t& handler);

    std::shared_ptr<const std::vector<animation_set_t>> sets_;
    std::vector<std::vector<callback_key_t>> callback_keys_;
    std::vector<output_t> outputs_;
    std::array<lane_t, track_count> lanes_;
    double time_ = 0;
};

} // namespace xfile
