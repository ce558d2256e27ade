// What reading leaves behind in memory. Each page has a name, three lines with ruby and a voice, and is drawn once.

#include "content/wave_writer.h"
#include "device/d3d/app.h"
#include "device/sound/direct_sound.h"
#include "frames.h"
#include "mounted_archive.h"
#include "platform/os/clock.h"
#include "platform/os/format.h"
#include "scenario/flow/pace.h"
#include "scenario/message/back_log.h"
#include "scenario/message/message_window.h"
#include "scenario/message/slots.h"
#include "scenario/message/typing.h"
#include "scenario/sound/scene_sound.h"
#include "scenario/sound/voices.h"
#include "scenario/state/flags.h"
#include "scenario/state/waits.h"
#include "settings/message_window.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

constexpr int page_count = 10'000;
/// Enough to fill the glyph caches and the driver's own.
constexpr int warm_up_pages = 500;
constexpr double seconds_a_page = 2;

double heap_in_use() {
    // Large blocks are mapped outside malloc's arenas and counted in hblkhd alone, so both fields
    // are needed.
    const auto heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

// Takes one page from its name to the turn of the page. The text events and the clock are given
// the same two seconds, so they stay in step.
void read_page(int number, os::manual_clock_t& clock) {
    using namespace scenario;
    set_speaker(u"Mia");
    msgwin_state().AddVoice(u"_line");
    PlayVoice(u"_line");
    // The number makes the pages of a run differ. Warm-up pages 0 to 499 already use all ten
    // digits, so later numbers bring no new characters.
    queue_page_line(os::format(u"On page %d, the {Sunblade/a sword} still sleeps", number));
    queue_page_line(u"at the very bottom of the [ffff40]labyrinth[].");
    queue_page_line(u"{迷宮/めいきゅう}の底で眠っている。");
    end_page(number, 0, false);
    fire_text_events(seconds_a_page);
    draw_message_window();
    turn_page();
    clock.advance(seconds_a_page);
    D3D_Device().finish();
}

void story_pages(benchmark::State& state, bool recorded) {
    const gfx::present_parameters_t parameters{.back_buffer_size = bench::screen};
    if (FAILED(D3DApp::CreateDirect3D().SetDevice(bench::open_window(state), parameters, D3DDEVTYPE_HAL))) {
        return;
    }
    // read_page plays this file by its bare name, _line.
    const bench::mounted_archive_t files({{u"voice\\_line.wav", content::write_wave(content::make_tone(440, 1))}});
    os::manual_clock_t clock;
    DirectSound::Initialize(sound_output_t::silent);
    settings::load_message_font();
    // The flag switches recording off, hence the negation: the recorded run stores false.
    scenario::store_flag(scenario::flag_t::disable_record, !recorded);

    for (int page = 0; page < warm_up_pages; ++page) {
        read_page(page, clock);
    }
    // Taken after the warm-up, so that what is allocated once for the first pages does not count
    // as growth.
    const double before = heap_in_use();
    int page = 0;
    for (auto _ : state) {
        read_page(page++, clock);
    }
    // Growth of 5,000,000 bytes over 10,000 pages gives 500. The fixed iteration count keeps the
    // divisor above zero and equal in both runs.
    state.counters["bytes_a_page"] = (heap_in_use() - before) / page;

    // Both runs share one process, so this one's pages, waits and flags must not reach the next.
    scenario::reset_message_window();
    scenario::reset_scene_sound();
    scenario::reset_waits();
    scenario::clear_flags();
    DirectSound::Release();
    D3DApp::Release();
}

BENCHMARK_CAPTURE(story_pages, recorded, true)->Iterations(page_count)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(story_pages, unrecorded, false)->Iterations(page_count)->Unit(benchmark::kMillisecond);

} // namespace
