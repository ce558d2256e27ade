#include "scenario/message/typing.h"

#include "data/locale/localize_info.h"
#include "scenario/message/message_texture.h"
#include "scenario/message/text_options.h"
#include "scenario/sound/voices.h"
#include "scenario/state/progress.h"
#include "settings/settings.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <vector>

namespace scenario {
namespace {

constexpr std::array seconds_by_speed{0.115, 0.095, 0.08, 0.065, 0.05,   0.04, 0.03,
                                      0.02,  0.015, 0.01, 0.005, 0.0025, 0.0};
constexpr double least_line_ms = 200;
/// The shortest countdown that still is one.
constexpr double hurried_page_ms = 1;

struct text_event_t {
    double time;
    std::shared_ptr<message_texture_t> texture;
    placed_glyph_t glyph;
};

struct page_times_t {
    /// When the next character to be scheduled is due.
    double typing = 0;
    double clock = 0;
    double auto_ms = 0;
};

std::vector<text_event_t> events;
page_times_t times;

std::uint32_t whole_milliseconds(double milliseconds) {
    constexpr double most = std::numeric_limits<std::int32_t>::max();
    return milliseconds > 0 ? static_cast<std::uint32_t>(std::min(milliseconds, most)) : 0;
}

/// Draws those that are due, with one change of the render target for each run on the same texture.
template <class IsDue>
void fire(IsDue is_due) {
    std::vector<placed_glyph_t> run;
    for (auto event = events.begin(); event != events.end();) {
        message_texture_t& texture = *event->texture;
        for (; event != events.end() && event->texture.get() == &texture; ++event) {
            if (is_due(*event)) {
                run.push_back(std::move(event->glyph));
            }
        }
        texture.DrawMessageRun(run);
        run.clear();
    }
    std::erase_if(events, is_due);
}

/// Each character adds to the time, and each line leaves at least a moment after it has begun to appear. Text that
/// is typed gets that moment as soon as its line starts; text that shows at once, after it has been drawn.
void add_reading_time(std::int32_t characters, bool typed) {
    const settings::message_t& options = settings::message();
    if (options.auto_no_voice_to_skip && !voice_was_played()) {
        times.auto_ms = hurried_page_ms;
        return;
    }
    const double by_length = static_cast<double>(GetLocalizeInfo().density) * options.auto_unit * characters / 100;
    const double line_start_ms = times.typing * 1000;
    const double least = line_start_ms + std::max(least_line_ms, static_cast<double>(options.auto_interval));
    times.auto_ms = typed ? std::max(times.auto_ms, least) + by_length : std::max(times.auto_ms + by_length, least);
}

} // namespace

double character_time() {
    const std::size_t speed = static_cast<std::uint32_t>(settings::message().text_speed);
    return text_options().draw_time.value_or(seconds_by_speed[std::min(speed, seconds_by_speed.size() - 1)]);
}

bool IsTextGradual() {
    return character_time() > 0;
}

void begin_typing(const message_texture_t& texture) {
    cancel_typing(texture);
    fire([](const text_event_t&) { return true; });
    times = {.auto_ms = static_cast<double>(settings::message().auto_interval)};
}

void type_line(const std::shared_ptr<message_texture_t>& texture, laid_out_text_t line, bool instant) {
    const double step = instant ? 0 : character_time();
    add_reading_time(line.characters, step > 0);
    // Of a fast-forward's pages only the last is ever seen, so they wait for the frame even then.
    if (step == 0 && !fast_forwarding()) {
        texture->DrawMessageRun(line.glyphs);
        return;
    }
    // A line that is added to a page which has been on show for a while is typed too.
    times.clock = std::min(times.clock, times.typing);
    double time = times.typing;
    for (placed_glyph_t& glyph : line.glyphs) {
        if (glyph.kind != placed_glyph_t::kind_t::ruby) {
            time = std::exchange(times.typing, times.typing + step);
        }
        events.push_back({time, texture, std::move(glyph)});
    }
}

void cancel_typing(const message_texture_t& texture) {
    std::erase_if(events, [&](const text_event_t& event) { return event.texture.get() == &texture; });
}

void reset_typing() {
    events.clear();
    times = {};
}

bool text_is_typing() {
    return !events.empty();
}

void complete_typing() {
    times.clock = std::max(times.clock, times.typing);
}

void fire_text_events(double seconds) {
    times.clock += seconds;
    fire([](const text_event_t& event) { return event.time <= times.clock; });
}

std::uint32_t typing_time_ms() {
    return whole_milliseconds((times.typing - character_time()) * 1000);
}

std::uint32_t page_auto_time_ms() {
    return whole_milliseconds(times.auto_ms);
}

} // namespace scenario
