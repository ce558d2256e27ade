// The workshop's counter opened on a full bag and full shelves, in the whole game: the frame in which the screen and
// its command menu are built, the frame in which the sale list of every carried item is built, and a frame of the
// open counter beside them.

#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "camp/scene/system.h"
#include "cellar_floor.h"
#include "drive/drive.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

namespace camp = velmora::camp;

// The bag and the shelves hold so many things: snuffers at different levels, and stacks of buns and oil.
constexpr int carried = 100;
constexpr int shelved = 200;

std::unique_ptr<drive_t>& workshop() {
    static std::unique_ptr<drive_t> drive;
    if (drive) {
        return drive;
    }
    bench::keep_until_the_end(drive);
    drive = bench::start_sample_game("camp");
    drive->frames(90);
    const std::string fill = "local function fill(count, add)\n"
                             "  for i = 1, count do\n"
                             "    local kinds = {0x03000001, 0x02000001, 0x02000002, 0x02000003}\n"
                             "    _DAT_MakeItem(kinds[i % 4 + 1], 1 + i % 3, i % 5, 16)\n"
                             "    add()\n"
                             "  end\n"
                             "end\n"
                             "DAT_SetItemLimit(" +
                             std::to_string(carried) + "); DAT_SetStorageLimit(" + std::to_string(shelved) +
                             ")\nfill(" + std::to_string(carried) + ", DAT_AddItem); fill(" + std::to_string(shelved) +
                             ", DAT_AddStorage); DAT_SetSigned(3, 100000)";
    drive->lua(fill);
    drive->frames(10);
    return drive;
}

void close_camp(drive_t& game) {
    for (int step = 0; step < 10 && camp::current_camp(); ++step) {
        game.key("Escape");
        game.frames(10);
    }
    game.frames(5);
}

/// From the script's call to the first frame that shows the counter's command menu.
void shop_open(benchmark::State& state) {
    drive_t& game = *workshop();
    for (auto _ : state) {
        game.lua("_DAT_Camp(2, {1})");
        game.frames(1);
        state.PauseTiming();
        if (!camp::current_camp()) {
            state.SkipWithError("the counter did not open");
            break;
        }
        close_camp(game);
        state.ResumeTiming();
    }
}

/// A frame of the open counter in which nothing is built: what the two above cost beyond it is theirs.
void shop_frame(benchmark::State& state) {
    drive_t& game = *workshop();
    game.lua("_DAT_Camp(2, {1})");
    game.frames(30);
    if (!camp::current_camp()) {
        state.SkipWithError("the counter did not open");
        return;
    }
    for (auto _ : state) {
        game.frames(1);
    }
    close_camp(game);
}

/// The frame after "Sell" is chosen: the list of every carried item, organized.
void shop_sale_list(benchmark::State& state) {
    drive_t& game = *workshop();
    for (auto _ : state) {
        state.PauseTiming();
        game.lua("_DAT_Camp(2, {1})");
        game.frames(30);
        game.key("Down");
        game.frames(5);
        state.ResumeTiming();
        game.key("Return");
        game.frames(1);
        state.PauseTiming();
        const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
        if (!list) {
            state.SkipWithError("the sale list did not open");
            break;
        }
        close_camp(game);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(shop_open)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(shop_sale_list)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(shop_frame)->Unit(benchmark::kMillisecond)->Iterations(20);
