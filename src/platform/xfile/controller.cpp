/*
 * Moves two tracks through their animation sets and blends what they show into the matrices of
 * frames. The constructor groups the animations by frame name into outputs, and bind gives each
 * output its matrix. After that, advance collects the keys passed, moves the positions, applies
 * timed changes, poses the frames and calls the handler last. Outputs point into the shared sets,
 * which stay alive as long as some copy of the controller does; the matrices belong to the caller
 * and must outlast their binding.
 */
#include "platform/xfile/controller.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <span>

namespace xfile {

namespace {

/// A set far shorter than a frame would otherwise flood the handler.
constexpr int most_passes_per_advance = 64;

double tick_at(const animation_set_t& set, double position) {
    const double period = set.period();
    if (period <= 0) {
        return 0;
    }
    // With a period of 2 seconds, position 5 lies 1 second into its pass. fmod keeps the sign, so
    // position -0.5 gives -0.5 and is moved up to 1.5.
    const double into_pass = std::fmod(position, period);
    return (into_pass < 0 ? into_pass + period : into_pass) * set.ticks_per_second;
}

math::decomposition_t blend(const math::decomposition_t& from, const math::decomposition_t& to, float share) {
    return {lerp(from.scale, to.scale, share), slerp(from.rotation, to.rotation, share),
            lerp(from.translation, to.translation, share)};
}

} // namespace

controller_t::controller_t(std::vector<animation_set_t> sets)
    : sets_(std::make_shared<const std::vector<animation_set_t>>(std::move(sets))), callback_keys_(sets_->size()) {
    std::map<std::string_view, std::size_t> output_of_frame;
    for (std::size_t set = 0; set < sets_->size(); ++set) {
        for (const animation_t& animation : (*sets_)[set].animations) {
            // The size before the insertion is the index that a new output will get. If a set
            // animates one frame twice, the later animation replaces the earlier.
            const auto [entry, is_new] = output_of_frame.try_emplace(animation.frame, outputs_.size());
            if (is_new) {
                outputs_.emplace_back(output_t{animation.frame}).animations.resize(sets_->size());
            }
            outputs_[entry->second].animations[set] = &animation;
        }
    }
}

void controller_t::bind(const std::function<math::matrix_t*(std::string_view)>& find) {
    for (output_t& output : outputs_) {
        output.matrix = find(output.frame);
        // The rest is taken only once, since a matrix bound again may already hold a pose that
        // this controller wrote.
        if (output.matrix && !output.rest) {
            output.rest = decompose(*output.matrix).value_or(math::decomposition_t{});
        }
    }
}

const animation_set_t* controller_t::set(int index) const {
    return index >= 0 && index < set_count() ? &(*sets_)[index] : nullptr;
}

void controller_t::set_callback_keys(int set, std::vector<callback_key_t> keys) {
    // at() throws for an index that names no set, which also covers the unchecked access below.
    const double length = sets_->at(set).length_in_ticks;
    std::erase_if(keys, [length](const callback_key_t& key) { return key.tick < 0 || key.tick > length; });
    callback_keys_[set] = std::move(keys);
}

void controller_t::reset_time() {
    for (lane_t& lane : lanes_) {
        // At time 10, a switch due at 12 becomes one due at 2, still 2 seconds away.
        if (lane.timed_switch) {
            lane.timed_switch->time -= time_;
        }
        if (lane.fade) {
            lane.fade->start -= time_;
        }
    }
    time_ = 0;
}

void controller_t::key_enable(int track, bool enabled, double time) {
    lanes_.at(track).timed_switch = {enabled, time};
}

void controller_t::key_weight(int track, float weight, double start, double duration) {
    lanes_.at(track).fade = {weight, start, duration};
}

void controller_t::unkey(int track) {
    lanes_.at(track).timed_switch.reset();
    lanes_.at(track).fade.reset();
}

void controller_t::advance(double seconds, const handler_t& handler) {
    // Negative, infinite and NaN steps count as 0, so time never runs backwards here.
    seconds = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0;
    time_ += seconds;
    std::vector<passed_key_t> passed;
    for (int index = 0; index < track_count; ++index) {
        lane_t& lane = lanes_[index];
        if (lane.track.enabled) {
            // Keys are collected before the position moves, because the old position is where the
            // step begins. Timed changes come after both: a track that is switched on now starts
            // moving with the next advance, and one that is switched off has still moved for this
            // whole step.
            collect_keys(index, seconds, passed);
            lane.track.position += seconds * lane.track.speed;
        }
        apply_timed_changes(lane);
    }
    pose();
    if (handler) {
        report(std::move(passed), handler);
    }
}

void controller_t::apply_timed_changes(lane_t& lane) const {
    if (lane.timed_switch && time_ >= lane.timed_switch->time) {
        lane.track.enabled = lane.timed_switch->enabled;
        lane.timed_switch.reset();
    }
    if (!lane.fade || time_ < lane.fade->start) {
        return;
    }
    fade_t& fade = *lane.fade;
    // A fade without duration ends here as soon as it starts, so the division below is never by 0.
    if (time_ >= fade.start + fade.duration) {
        lane.track.weight = fade.to;
        lane.fade.reset();
    } else {
        // The starting weight is fixed by the first advance that reaches the fade. From weight 1
        // to 0, starting at 2 and lasting 4 seconds, time 3 gives a share of 0.25 and a weight of
        // 0.75.
        fade.from = fade.from.value_or(lane.track.weight);
        lane.track.weight = std::lerp(*fade.from, fade.to, static_cast<float>((time_ - fade.start) / fade.duration));
    }
}

// A key counts from the advance that starts on it, so one at tick 0 is reported when its set begins.
void controller_t::collect_keys(int index, double seconds, std::vector<passed_key_t>& passed) const {
    const track_t& playing = track(index);
    const animation_set_t* source = set(playing.set);
    if (!source || source->period() <= 0 || playing.speed <= 0) {
        return;
    }
    const double from = playing.position;
    const double to = from + seconds * playing.speed;
    // One pass back, because a key on the very last tick lies where the next pass starts.
    const double first_pass = std::max(std::floor(from / source->period()) - 1, 0.0);
    for (int pass = 0; pass < most_passes_per_advance; ++pass) {
        const double start = (first_pass + pass) * source->period();
        if (start >= to) {
            break;
        }
        for (const callback_key_t& key : callback_keys_[playing.set]) {
            const double position = start + key.tick / source->ticks_per_second;
            // The start is included and the end is not, so a key on the border of two advances is
            // reported once. In a set of 2 seconds, a key on the last tick lies at position 2 and
            // is found by the advance that starts there, through the pass before.
            if (position >= from && position < to) {
                // Dividing by the speed turns the distance back into seconds, which lets keys of
                // tracks with different speeds be put in one order.
                passed.push_back({(position - from) / playing.speed, index, key.id});
            }
        }
    }
}

void controller_t::report(std::vector<passed_key_t> passed, const handler_t& handler) {
    std::ranges::stable_sort(passed, {}, &passed_key_t::when);
    // The copy shows what the handler has changed. It is taken after the timed changes, so a track
    // that one of them has just switched off still reports its keys.
    const std::array<lane_t, track_count> before = lanes_;
    for (const passed_key_t& key : passed) {
        const track_t& now = track(key.track);
        const track_t& then = before[key.track].track;
        if (now.set == then.set && now.enabled == then.enabled && now.position == then.position) {
            handler(key.track, key.id);
        }
    }
}

void controller_t::pose() {
    struct layer_t {
        int set = 0;
        double tick = 0;
        float weight = 0;
    };
    std::array<layer_t, track_count> layers;
    std::size_t layer_count = 0;
    for (const lane_t& lane : lanes_) {
        const animation_set_t* source = set(lane.track.set);
        if (source && lane.track.enabled && lane.track.weight > 0) {
            layers[layer_count++] = {lane.track.set, tick_at(*source, lane.track.position), lane.track.weight};
        }
    }

    for (const output_t& output : outputs_) {
        math::decomposition_t mix;
        float total = 0;
        for (const layer_t& layer : std::span(layers).first(layer_count)) {
            // An output with a matrix also has a rest, because bind sets both.
            if (const animation_t* animation = output.matrix ? output.animations[layer.set] : nullptr) {
                const math::decomposition_t sample = animation->sample(layer.tick, *output.rest);
                // Each layer is mixed in by its part of the weight so far: weights 0.5 and 1.5
                // give the second a share of 0.75. Weights need not add up to 1, and a lone track
                // shows its full pose whatever its weight.
                mix = total == 0 ? sample : blend(mix, sample, layer.weight / (total + layer.weight));
                total += layer.weight;
            }
        }
        if (total > 0) {
            *output.matrix = math::matrix_t::transformation(mix.scale, mix.rotation, mix.translation);
        }
    }
}

} // namespace xfile
