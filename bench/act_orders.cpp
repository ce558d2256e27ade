#include "act_stage.h"
#include "battle/act/action.h"
#include "battle/act/motion.h"
#include "battle/act/move_orders.h"
#include "battle/act/part_kinds.h"
#include "content/kdl_json.h"
#include "mounted_archive.h"
#include "store/state/reset.h"

#include <benchmark/benchmark.h>

namespace {

using namespace velmora;
using namespace velmora::battle::act;

constexpr std::int32_t strike_motion = 35;
constexpr gameid::UNIT_ID player = 1;
constexpr gameid::UNIT_ID blown = 8;
constexpr gameid::UNIT_ID crushed = 9;

/// The user steps in, an effect lands, the targets are hit and marked, the first is blown into the second, the stage
/// shakes and a voice calls out.
constexpr std::string_view strike_document = R"({"35": {"0": [[1], [5, 900], [16, 0.25, true], [1024, 0], [2, 3],
    [4, 52], [3, "hit01", 1.0, true], [9, 0.5, 0.25], [1024, 0.1], [15, 2], [21, 1.5, 0.5, 0.1, 0.1], [4096, 0.2],
    [128]]}})";

subject_t& add_target(action_t& action, gameid::UNIT_ID id, math::rect_t from, math::rect_t to) {
    subject_t& target = action.subjects.emplace_back();
    target.id = id;
    target.area = from;
    target.shown_area = to;
    target.present = true;
    target.hit_grade = 2;
    action.show.hits.push_back(&target);
    return target;
}

/// One busy turn of ten units: nine walk a step, diagonally and straight, and the player strikes two foes, blowing
/// the first into a third.
order_list_t busy_turn() {
    order_list_t orders;
    for (gameid::UNIT_ID unit = 2; unit <= 10; ++unit) {
        auto step = std::make_shared<move_t>();
        step->id = unit;
        step->dir = static_cast<std::int32_t>(unit % 8);
        step->cell = {static_cast<std::int32_t>(unit), 5};
        step->leading = unit == 2;
        step->with_token = unit == 2;
        orders.push_back(std::move(step));
    }
    auto strike = std::make_shared<action_t>(user_t(), 0, false, nullptr, 0, info::skillinf_t{}, 0);
    strike->motion = strike_motion;
    strike->user.id = player;
    strike->user.direction = 2;
    strike->user.area = strike->user.shown_area = {1, 2, 2, 3};
    subject_t& first = add_target(*strike, blown, {2, 2, 3, 3}, {6, 2, 7, 3});
    first.link = std::make_unique<link_record_t>(link_record_t{.id = crushed, .cell = {4, 2}});
    first.pileups = std::make_shared<pileup_t>();
    first.pileups->id = crushed;
    first.pileups->area = {4, 2, 5, 3};
    first.pileups->shown_area = {7, 2, 8, 3};
    add_target(*strike, 3, {2, 3, 3, 4}, {2, 3, 3, 4}).hit_grade = 3;
    orders.push_back(std::move(strike));
    auto turn_end = std::make_shared<turnend_t>();
    turn_end->reset_run = true;
    orders.push_back(std::move(turn_end));
    return orders;
}

struct strike_table_t {
    strike_table_t() : archive({{u"data\\btMotion.dat", content::kdl_from_json(strike_document)}}) {
        data::clear_store();
        connect_motion_parts();
        reset_motion_table();
    }
    ~strike_table_t() { reset_motion_table(); }

    bench::mounted_archive_t archive;
};

/// The turn's orders built, executed and stepped to their end; `frame` is the time of one stepped frame.
void busy_turn_ours(benchmark::State& state) {
    const strike_table_t table;
    std::int64_t frames = 0;
    std::int64_t commands = 0;
    for (auto _ : state) {
        bench::act_stage_t stage;
        run_orders(stage, busy_turn());
        frames += stage.run();
        commands += stage.commands;
    }
    state.counters["frame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["commands"] = benchmark::Counter(static_cast<double>(commands), benchmark::Counter::kAvgIterations);
}
BENCHMARK(busy_turn_ours)->Name("busy_turn/ours");

/// As many nodes of the driver as the turn's commands, pushed straight into a container and stepped to their end.
void busy_turn_bare(benchmark::State& state) {
    const strike_table_t table;
    // As many commands as the turn makes, their lengths spread evenly over the turn's frames, so that both step as
    // many frames.
    std::vector<double> lengths;
    {
        bench::act_stage_t stage;
        run_orders(stage, busy_turn());
        const int frames = stage.run();
        for (int i = 1; i <= stage.commands; ++i) {
            lengths.push_back(frames * bench::act_stage_t::frame_seconds * i / stage.commands);
        }
    }
    std::int64_t frames = 0;
    for (auto _ : state) {
        bench::act_stage_t stage;
        for (const double seconds : lengths) {
            stage.driver()->push(stage.timed(0, seconds));
        }
        frames += stage.run();
    }
    state.counters["frame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(busy_turn_bare)->Name("busy_turn/bare");

} // namespace
