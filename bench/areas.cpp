#include "battle/resolve/area.h"
#include "content/kdl_json.h"
#include "data/tables/skill.h"
#include "mounted_archive.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

using namespace velmora::battle::logic;

constexpr std::int32_t square_range = 100;
constexpr std::int32_t cross_shape = 101;

/// A 15 x 15 square around the user, and a five-cell cross as the shape of each hit.
std::string range_document() {
    std::string square;
    for (std::int32_t y = -7; y <= 7; ++y) {
        for (std::int32_t x = -7; x <= 7; ++x) {
            if (x != 0 || y != 0) {
                square += (square.empty() ? "" : ", ") + std::to_string(x) + ", " + std::to_string(y);
            }
        }
    }
    return R"({"100": {"1": [0, [)" + square + R"(]]}, "101": {"1": [0, [0, -1, -1, 0, 0, 0, 1, 0, 0, 1]]}})";
}

class open_floor_scene_t final : public battle_scene_t {
public:
    explicit open_floor_scene_t(std::int32_t enemies) : floor_(40, 40, floor_cell_view_t{2, -1, 1}) {
        body_t user;
        user.id = 1;
        user.type = 1;
        user.hp = 10;
        user.rect = {20, 20, 21, 21};
        units_.push_back(user);
        // Enemies on every other column of the square, eight to a row, never on the user's cell.
        for (std::int32_t i = 0; i < enemies; ++i) {
            body_t enemy;
            enemy.id = 2 + i;
            enemy.type = 0x200;
            enemy.hp = 10;
            const std::int32_t x = 13 + 2 * (i % 8);
            const std::int32_t y = 13 + i / 8;
            enemy.rect = {x, y, x + 1, y + 1};
            units_.push_back(enemy);
        }
    }

    [[nodiscard]] const floor_grid_t& floor() const override { return floor_; }
    [[nodiscard]] std::span<const body_t> units() const override { return units_; }
    // A floor of units alone: no party, objects, passives or equipment, and no treatment in force.
    [[nodiscard]] treatment_state_t treatment() const override { return {}; }
    [[nodiscard]] std::shared_ptr<const void> hold_like_others() override { return nullptr; }
    [[nodiscard]] std::optional<cell_t> player_cell() const override { return std::nullopt; }
    [[nodiscard]] std::vector<cell_t> companion_cells() const override { return {}; }
    [[nodiscard]] std::vector<cell_t> living_companion_cells() const override { return {}; }
    [[nodiscard]] std::vector<grid_no_t> formation_cells() const override { return {}; }
    [[nodiscard]] bool flagged_foe_alive() const override { return false; }
    [[nodiscard]] std::vector<floor_object_view_t> floor_objects() const override { return {}; }
    [[nodiscard]] bool has_passive(const body_t& /*unit*/, std::int32_t /*kind*/) const override { return false; }
    [[nodiscard]] std::vector<passive_words_t> passive_records(const body_t& /*unit*/,
                                                               std::int32_t /*kind*/) const override {
        return {};
    }
    [[nodiscard]] std::vector<passive_words_t> passive_table_records(std::int32_t /*id*/) const override { return {}; }
    [[nodiscard]] std::array<std::int32_t, 3> equipment(const body_t& /*unit*/) const override { return {}; }

private:
    plain_floor_t floor_;
    std::vector<body_t> units_;
};

/// Lays out one area skill whose cross-shaped hits are tried at every cell of a 15 x 15 square, with this many
/// enemies standing in it.
void area_hits(benchmark::State& state) {
    const bench::mounted_archive_t archive({{u"data\\btRange.dat", content::kdl_from_json(range_document())}});
    reset_range_table();
    open_floor_scene_t scene(static_cast<std::int32_t>(state.range()));
    velmora::info::skillinf_t skill{.id = 0x10000001, .range_id = square_range};
    skill.flags.bytes[0x54 - 0x4c] = 2 << 4;
    const area_use_t request{.skill = &skill, .user = &scene.units()[0], .selector = area_selector_t::of(cross_shape)};
    std::size_t hits = 0;
    for (auto _ : state) {
        const area_result_t result = collect_area(scene, request);
        hits = result.hits.size();
        benchmark::DoNotOptimize(result.hits.data());
    }
    if (hits != static_cast<std::size_t>(state.range())) {
        throw std::runtime_error("every enemy should make one hit");
    }
    state.counters["hits"] = static_cast<double>(hits);
    reset_range_table();
}
BENCHMARK(area_hits)->Arg(30)->Arg(60);

} // namespace
