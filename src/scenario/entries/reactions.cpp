/*
 * Lets layered-2D models answer the mouse and the stick, and moves their mouths with the voices.
 * The add functions append to one list of reactions; an update drops those whose model has gone,
 * reads the input once and passes it with the elapsed time to the reactions left. A gaze steers
 * the eyes, while a touch or an idle spell starts a motion, with a voice by lot if any are named,
 * and holds off while the model has a motion playing. Lip sync runs apart from this list and goes
 * by the speaker's name.
 */
#include "scenario/entries/reactions.h"

#include "data/random/draws.h"
#include "device/input/di_application.h"
#include "l2d/manager.h"
#include "platform/os/code_page.h"
#include "platform/os/unicode.h"
#include "platform/window/input.h"
#include "process/dialog_box_mode.h"
#include "process/system_menus.h"
#include "scenario/choice/selection.h"
#include "scenario/entries/entry_list.h"
#include "scenario/message/back_log.h"
#include "scenario/sound/voices.h"
#include "scenario/state/reader_input.h"
#include "settings/screen.h"
#include "ui/menu2/root/widgets.h"

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

namespace scenario {
namespace {

struct player_input_t {
    math::point_t pointer;
    bool clicked = false;
    bool button_held = false;
    /// The player has moved the mouse or the stick, or has clicked.
    bool stirred = false;
};

player_input_t read_input() {
    player_input_t input{.pointer = window::pointer_position()};
    if (const DIApplication* devices = DIApplication::get()) {
        const auto& buttons = devices->mouse_buttons();
        const mouse_motion_t motion = devices->mouse_motion();
        // Only a button that was up before counts, so one held down clicks once but keeps
        // button_held set.
        input.clicked = (buttons.now() & ~buttons.before()).any();
        input.button_held = buttons.now().any();
        input.stirred = input.clicked || motion.x != 0 || motion.y != 0 || stick_direction() != math::point_t{};
    }
    return input;
}

math::vec2_t to_vector(math::point_t point) {
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

bool is_busy(const L2DModel& model) {
    return !model.playing_group().empty();
}

/// A motion, and one of some voices.
class response_t {
public:
    response_t(std::string_view motion, std::u16string_view voice_list) : motion_(motion) {
        while (!voice_list.empty()) {
            const std::u16string_view name = voice_list.substr(0, voice_list.find_first_of(u" ,/"));
            if (!name.empty()) {
                voices_.emplace_back(name);
            }
            // The step takes the separator too, but no more than is left. From "a, b" come "a",
            // then an empty name that is skipped, then "b".
            voice_list.remove_prefix(std::min(name.size() + 1, voice_list.size()));
        }
    }

    void give(L2DModel& model) const {
        if (const auto count = static_cast<std::uint32_t>(voices_.size()); count != 0) {
            PlayVoice(voices_[velmora::random_below(velmora::global_xorshift128(), count)]);
        }
        model.StartMotionGroup(motion_, 0);
        // Marks the model as new again, so that settle_new_models() takes it into account when the
        // reader is skipping.
        model.drawn = false;
    }

private:
    std::string motion_;
    std::vector<std::u16string> voices_;
};

struct gaze_t {
    static constexpr double attention_span = 8;
    static constexpr double fading_time = 5;
    static constexpr float full_weight = 0.4f;
    /// The share of the way that the eyes go in a sixtieth of a second.
    static constexpr double pace = 0.3;
    static constexpr double least_share = 0.03;

    double remaining = 0;

    // With the input at rest, the weight holds at 0.4 for three seconds, then falls over the last
    // five: with 2.5 left it is 0.2. A playing motion ends the attention at once and turns the
    // gaze towards zero at full weight.
    void react(L2DModel& model, const player_input_t& input, double seconds) {
        if (seconds <= 0) {
            return;
        }
        model.gaze_weight = full_weight;
        if (is_busy(model)) {
            remaining = 0;
        } else if (input.stirred) {
            remaining = attention_span;
        } else {
            remaining = std::max(remaining - seconds, 0.0);
            model.gaze_weight *= static_cast<float>(std::min(remaining / fading_time, 1.0));
        }
        const math::rect_t& view = settings::screen().view;
        const math::point_t on_screen{std::clamp(input.pointer.x, view.left, view.right),
                                      std::clamp(input.pointer.y, view.top, view.bottom)};
        const math::vec2_t wanted = remaining > 0 ? L2DManager::ScreenToView(to_vector(on_screen)) : math::vec2_t{};
        // A frame of 1/60 s covers 0.3 of the way left, and one of 0.1 s would come to 1.8, so it
        // is cut to 1 to keep the gaze from overshooting.
        const auto share = static_cast<float>(std::clamp(seconds * 60 * pace, least_share, 1.0));
        model.gaze = model.gaze * (1 - share) + wanted * share;
    }
};

struct touch_t {
    std::string area;
    response_t response;

    void react(L2DModel& model, const player_input_t& input, double /*seconds*/) const {
        if (input.clicked && !area.empty() && !is_busy(model) && settings::screen().view.contains(input.pointer) &&
            model.HitTest(area, to_vector(input.pointer))) {
            response.give(model);
        }
    }
};

struct idle_t {
    double interval;
    double remaining;
    response_t response;

    void react(L2DModel& model, const player_input_t& input, double seconds) {
        // Input, even a held button, or a playing motion starts the wait over, so the interval is
        // counted from the last disturbance.
        const bool disturbed = is_busy(model) || input.stirred || input.button_held;
        remaining = disturbed ? interval : remaining - seconds;
        if (!disturbed && remaining <= 0) {
            response.give(model);
            remaining = interval;
        }
    }
};

struct reaction_t {
    std::u16string model;
    std::variant<gaze_t, touch_t, idle_t> kind;
};

std::vector<reaction_t> reactions;

std::uint32_t voice_level(std::u16string_view speaker) {
    for (const auto& voice : playing_voices()) {
        const std::u16string_view start = std::u16string_view(voice->GetName()).substr(0, speaker.size());
        // A voice belongs to a speaker if its name begins with the speaker's, whatever the case.
        // An empty speaker would match every name, hence the check.
        if (!speaker.empty() && voice->IsPlaying() && os::equal_ignoring_case(start, speaker)) {
            return voice->GetCurrentLevel().value_or(0);
        }
    }
    return 0;
}

bool scene_is_covered() {
    return in_dialog_box_mode() || selection_open() || menu2::CWidgets::Instance().Front() || toplevel_menu_open() ||
           msgwin_state().IsOpen();
}

} // namespace

void add_gaze_reaction(std::u16string_view model) {
    reactions.push_back({std::u16string(model), gaze_t{}});
}

void add_touch_reaction(std::u16string_view model, std::string_view area, std::string_view motion,
                        std::u16string_view voices) {
    reactions.push_back({std::u16string(model), touch_t{std::string(area), {motion, voices}}});
}

void add_idle_reaction(std::u16string_view model, double seconds, std::string_view motion, std::u16string_view voices) {
    reactions.push_back({std::u16string(model), idle_t{seconds, seconds, {motion, voices}}});
}

void clear_model_reactions() {
    reactions.clear();
}

void UpdateModelReactions(double seconds) {
    // Nothing counts down while the scene is covered, so an idle wait goes on from where it stood.
    if (reactions.empty() || scene_is_covered()) {
        return;
    }
    // Must come before the loop, which dereferences what FindSceneModel() returns without a check.
    std::erase_if(reactions, [](const reaction_t& reaction) { return !FindSceneModel(reaction.model); });
    const player_input_t input = read_input();
    for (reaction_t& reaction : reactions) {
        std::visit([&](auto& kind) { kind.react(*FindSceneModel(reaction.model), input, seconds); }, reaction.kind);
    }
}

void UpdateLipSync() {
    // The mouth is wide open at half of full scale.
    constexpr float wide_open = 32767.0f / 2;
    for (const CSceneEntry& entry : scene_entries()) {
        if (CL2DModel* model = entry.model(); model && model->lip_sync) {
            const std::uint32_t level = voice_level(os::from_utf8(model->speaker()));
            // A level of 8192 opens the mouth by half, and 16384 or more opens it fully.
            model->lip_value = std::min(static_cast<float>(level) / wide_open, 1.0f);
        }
    }
}

} // namespace scenario
