/*
 * Runs the records of an entry's program, which change its pose over time or act once.
 * RunEntryProgram() makes a program_run_t for one frame: it takes a copy of the pose, lets walk()
 * step the active records on that copy, adds the shaking and sets the pose on the picture. After
 * that a layer scrolls, picks its filter and animates. False means that the program reached its
 * end record; the caller has to remove the entry, as start_program() does.
 */
#include "scenario/entries/program.h"

#include "data/random/draws.h"
#include "device/sound/direct_sound.h"
#include "foundation/files/file_kinds.h"
#include "foundation/system/log.h"
#include "scenario/choice/links.h"
#include "scenario/sound/voices.h"
#include "scenario/state/flags.h"
#include "settings/loudness.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace scenario {
namespace {

using enum tween_type_t;

// Limits shaking to 60 jumps a second, however high the frame rate is.
constexpr double shake_interval = 1.0 / 60;
constexpr float degrees_per_radian = 180 / math::pi;

/// Exact at the end.
math::vec2_t between(math::vec2_t from, math::vec2_t to, float progress) {
    return progress >= 1 ? to : from + (to - from) * progress;
}

gfx::color_t between(gfx::color_t from, gfx::color_t to, float progress) {
    const auto channel = [&](auto of) {
        const auto value = static_cast<float>(of(from)) + static_cast<float>(of(to) - of(from)) * progress;
        return static_cast<std::uint32_t>(std::clamp(math::to_int(value), 0, 255));
    };
    return gfx::argb(channel(gfx::alpha_of), channel(gfx::red_of), channel(gfx::green_of), channel(gfx::blue_of));
}

/// In hundredths of a pixel, below the amplitude.
float shake_offset(float amplitude) {
    // An amplitude of 2.5 gives 250 steps and so offsets from 0 to 2.49, with a random sign.
    // Amplitudes that come to no step leave here, which also keeps the remainder below from
    // dividing by zero.
    const std::int32_t steps = math::to_int(std::abs(amplitude) * 100);
    if (steps <= 0) {
        return 0;
    }
    const auto offset = static_cast<float>(velmora::xorshift128_next() % static_cast<std::uint32_t>(steps)) / 100;
    return velmora::xorshift128_next() % 2 == 0 ? offset : -offset;
}

// Makes the records after the label active again, or the whole program if the label is empty or
// not found. What lies before the label stays finished. The rewind record is behind its label and
// comes back as well, so the loop repeats.
void rewind_program(program_t& program, const std::u16string& label_name) {
    auto first = program.begin();
    if (!label_name.empty()) {
        // Scripts give a program one label, so its name is not compared.
        if (const auto found = std::ranges::find(program, label, &tween_t::type); found != program.end()) {
            first = found + 1;
        } else {
            DebugPrintW(u"rewind error. is not found label [%s]", label_name);
        }
    }
    for (; first != program.end(); ++first) {
        first->active = true;
        TweenProgress(*first, -1);
    }
}

/// One frame of one entry's program.
class program_run_t {
public:
    // pose_ is read through picture_, so picture_ has to be declared before it.
    explicit program_run_t(CSceneEntry& entry)
        : entry_(entry), picture_(*entry.picture), layer_(entry.layer()), pose_(picture_.pose()) {}

    bool run(double seconds) {
        const outcome_t outcome = walk(seconds);
        // In a frame that rewinds or ends, the pose is still set, but shaking, scrolling and
        // animation rest.
        if (outcome == outcome_t::went_on) {
            shake_picture(seconds);
        }
        // Must come before the layer's advance(), which reads the new scale, angle and pivot to
        // choose the filter.
        picture_.set_pose(pose_);
        if (outcome == outcome_t::went_on && layer_) {
            layer_->advance(seconds, transformed_);
        }
        // The pointer may have come to lie on another link without moving.
        if (moved_ && entry_.sprite() && has_link(entry_.name)) {
            rehover_links();
        }
        return outcome != outcome_t::ended;
    }

private:
    enum class outcome_t { went_on, rewound, ended };

    outcome_t walk(double step) {
        program_t& program = picture_.program;
        for (tween_t& tween : program) {
            if (!tween.active) {
                continue;
            }
            if (tween.type == end) {
                return outcome_t::ended;
            }
            if (tween.type == tween_type_t::rewind) {
                rewind_program(program, tween.text);
                // The restarted records wait for the next frame; otherwise a loop in which no
                // record waits would spin forever in this one.
                return outcome_t::rewound;
            }
            step_record(tween, step);
            // An unfinished record that waits holds back all records after it. Those that do not
            // wait run side by side with their successors.
            if (tween.waits && tween.active) {
                return outcome_t::went_on;
            }
            if (tween.waits) {
                // The next records get what is left of the frame, so that a chain keeps exact time.
                step = std::max(tween.elapsed - tween.duration, 0.0);
            }
        }
        // Finished records stay in the program until all are done, because a rewind can make them
        // active again.
        if (std::ranges::none_of(program, &tween_t::active)) {
            program.clear();
        }
        return outcome_t::went_on;
    }

    void step_record(tween_t& tween, double step) {
        // Read before TweenProgress() is called, so that it tells the state before this frame.
        const bool first_frame = !tween.started;
        const float progress = TweenProgress(tween, step);
        // While the progress is still 0 the start is read anew, so the change sets out from the
        // value that the picture has when it really begins.
        if (first_frame || progress == 0) {
            tween.start = current_value(tween.type);
            tween.start_color = pose_.color;
        }
        if (first_frame) {
            trigger(tween);
        }
        change(tween, progress);
        tween.active = progress < 1;
    }

    /// In the units of a record of that type.
    [[nodiscard]] math::vec2_t current_value(tween_type_t type) const {
        switch (type) {
        case pivot: return pose_.pivot * picture_.move_step;
        case move_to:
        case move_by: return picture_.home;
        case scale: return pose_.scale / picture_.move_step;
        case rotate: return {pose_.angle * degrees_per_radian, 0};
        case shake: return picture_.shake;
        case scroll: return layer_ ? layer_->scroll : math::vec2_t{};
        default: return {};
        }
    }

    /// The records that change a value over their time.
    void change(const tween_t& tween, float progress) {
        const math::vec2_t value = between(tween.start, tween.value, progress);
        switch (tween.type) {
        case pivot: change_pivot(value, tween.duration == 0); break;
        case move_to: place(value); break;
        // Here the value is a distance and not a goal: from 100 with a value of 50, half the
        // progress gives 125.
        case move_by: place(tween.start + tween.value * progress); break;
        case scale: pose_.scale = value * picture_.move_step; break;
        case rotate: pose_.angle = value.x / degrees_per_radian; break;
        case shake: change_shake(value); break;
        case scroll: change_scroll(value); break;
        case alpha: change_alpha(tween, progress); break;
        case color: pose_.color = between(tween.start_color, static_cast<gfx::color_t>(tween.number), progress); break;
        default: break;
        }
        moved_ = moved_ || tween.moves();
        // Makes the layer use linear filtering in this frame.
        transformed_ = transformed_ || tween.moves() || tween.type == scale || tween.type == rotate;
    }

    void place(math::vec2_t position) { pose_.position = picture_.home = position; }

    void change_pivot(math::vec2_t on_screen, bool keep_picture_in_place) {
        if (entry_.model()) {
            return;
        }
        // A pivot that changes at once would make the picture jump, so the position shifts by the
        // same distance: from pivot 100 to 150, a home of 400 becomes 450. This needs the old
        // pivot and so comes before the new one is stored.
        if (keep_picture_in_place) {
            place(picture_.home + on_screen - current_value(pivot));
        }
        pose_.pivot = on_screen / picture_.move_step;
    }

    void change_shake(math::vec2_t amplitude) {
        picture_.shake = amplitude;
        // Without this the picture would stay at its last random offset.
        if (amplitude == math::vec2_t{}) {
            pose_.position = picture_.home;
        }
    }

    void change_scroll(math::vec2_t speed) {
        if (layer_) {
            layer_->scroll = speed;
        }
    }

    void change_alpha(const tween_t& tween, float progress) {
        const gfx::color_t target = gfx::with_alpha(0, static_cast<std::uint32_t>(std::clamp(tween.number, 0, 255)));
        // Takes the alpha alone from the blend, so the other channels keep what colour records
        // gave them: from 200 to 100, half the progress gives 150.
        pose_.color = gfx::with_alpha(pose_.color, gfx::alpha_of(between(tween.start_color, target, progress)));
    }

    /// The records that act once.
    void trigger(const tween_t& tween) {
        switch (tween.type) {
        case blend: set_blend(tween); break;
        case play: start_playing(os::to_utf8(tween.text), tween.number); break;
        case priority: entry_.priority = tween.number; break;
        case sound:
            DirectSound::PlayWave(CreateFileName(FILE_KIND::sound, tween.text), LevelToAttenuation(tween.number));
            break;
        case voice:
            StopSpeakerVoices(tween.text);
            PlayVoice(tween.text);
            break;
        default: break;
        }
    }

    void set_blend(const tween_t& tween) {
        // A negative number is no blend mode but announces a screen copy mode in the second
        // number.
        if (layer_ && tween.number < 0) {
            layer_->set_screen_copy_mode(tween.second_number);
        } else if (layer_) {
            layer_->set_blend_mode(tween.number);
        } else if (CSprite* sprite = entry_.sprite()) {
            sprite->blend_mode = static_cast<std::uint32_t>(tween.number);
        }
    }

    void start_playing(std::string_view name, std::int32_t number) {
        if (CL2DModel* model = entry_.model()) {
            model->StartMotionGroup(name, number);
        } else if (CSprite* sprite = entry_.sprite()) {
            // For a sprite the number tells whether the pattern loops; for a model it is passed on
            // with the group's name.
            sprite->SetPatternByName(name, sprite_flags::visible | sprite_flags::playing |
                                               (number != 0 ? sprite_flags::loop : 0));
        }
    }

    void shake_picture(double seconds) {
        double& timer = picture_.shake_timer;
        timer += seconds;
        if (timer < shake_interval) {
            return;
        }
        // Keeps the remainder, so the rhythm does not drift: 0.02 leaves 0.0033. A long frame
        // still gives one jump.
        timer = std::fmod(timer, shake_interval);
        if (const math::vec2_t amplitude = picture_.shake; amplitude != math::vec2_t{}) {
            // Measured from the home and not from the last position, so the offsets do not add up.
            pose_.position = picture_.home + math::vec2_t{shake_offset(amplitude.x), shake_offset(amplitude.y)};
        }
    }

    CSceneEntry& entry_;
    scene_picture_t& picture_;
    CLayer* layer_;
    pose_t pose_;
    bool moved_ = false;
    bool transformed_ = false;
};

} // namespace

bool RunEntryProgram(CSceneEntry& entry, double seconds) {
    return program_run_t(entry).run(seconds);
}

void start_program(CSceneEntry& entry, program_t commands, command_mode_t mode) {
    SetEntryCommands(*entry.picture, std::move(commands), mode);
    // A step of 0 applies records without a duration at once, before the next frame. If the
    // program ends in this step the entry is removed, so the caller must not rely on the reference
    // afterwards.
    if (!RunEntryProgram(entry, 0)) {
        RemoveSceneEntry(entry);
    }
}

} // namespace scenario
