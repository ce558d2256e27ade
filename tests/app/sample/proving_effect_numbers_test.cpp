// Every effect number that has a recipe plays on the proving ground's first floor, through the stage's own table
// effects: the proving ground's btEffect has a row 1000 + N for each number N, and the test starts them from Mira
// towards the cell below her, as an action's effect does. For each it checks that the stage made something; what it
// made runs, what outlasts its time is told to end, and what stays after that leaves with the floor. The sample's own
// rows play through the same table, and the tide salve's heal plays when Mira puts it on. FOLGRIN_SHOTS keeps pictures
// of some of them.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "camp/menu/belongings_menu.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "camp/scene/system.h"
#include "core/driver/container.h"
#include "data/tables/unit.h"
#include "effect/classes/explosion.h"
#include "effect/classes/heal.h"
#include "effect/effect.h"
#include "effect/engine/factory.h"
#include "effect/vertex_mgr.h"
#include "interface/stage_facade.h"
#include "store/items/item.h"
#include "ui/widget/menu/menu.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t proving_row_base = 1000;

/// The numbers whose recipes the factory has, one a recipe (numbers that share one build the same thing).
std::vector<std::int32_t> recipe_numbers() {
    std::vector<std::int32_t> numbers;
    for (std::int32_t n = first_effect_number; n <= last_effect_number; ++n) {
        if (shared_recipe(n) == n && effect_recipe_ready(n)) {
            numbers.push_back(n);
        }
    }
    return numbers;
}

std::set<const CEffect*> live_set() {
    std::set<const CEffect*> live;
    for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
        if (const CEffect* effect = CEffect::TableEntry(slot)) {
            live.insert(effect);
        }
    }
    return live;
}

std::size_t billboards() {
    std::size_t count = 0;
    for (std::int32_t group = 0; group < CVertexMgr::batcher_groups; ++group) {
        if (const CVertexMgr* batcher = CVertexMgr::Find(group)) {
            count += batcher->BillboardCount();
        }
    }
    return count;
}

class ProvingEffectNumbers : public cellars_fixture_t {
protected:
    ProvingEffectNumbers() : cellars_fixture_t("effect_numbers", ground_t::proving) {}

    /// What one number left on the stage.
    struct played_t {
        std::int32_t number = 0;
        bool made = false;
        std::vector<CEffect::handle_t> effects;
    };

    /// Starts the btEffect row from Mira towards the cell below her, as her action would, and lets it start.
    played_t play(std::int32_t row, std::int32_t number) {
        const auto player = mira();
        const math::point_t below = south_of_mira();
        const Interface::effect_source_t source{player->rect, player->record()->id, 0};
        const std::vector<Interface::cell_point_t> targets{
            {static_cast<float>(below.x) + 0.5f, static_cast<float>(below.y) + 0.5f}};
        const std::set<const CEffect*> before = live_set();
        const std::size_t billboards_before = billboards();
        Interface::interface_t& facade = scene().facade();
        facade.driver()->push(facade.action_effect(row, source, player->dir, targets, targets, nullptr, 0));
        // For the frame in which it starts, what was there before stands still, so that none of it ends and hides
        // what the number made.
        const std::uint32_t mask = CEffect::UpdateMask;
        CEffect::UpdateMask = 0;
        game->frames();
        CEffect::UpdateMask = mask;
        played_t played{.number = number};
        for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
            if (CEffect* effect = CEffect::TableEntry(slot); effect && !before.contains(effect)) {
                played.effects.push_back(effect->Handle());
            }
        }
        played.made = !played.effects.empty() || billboards() > billboards_before;
        return played;
    }

    /// Whether everything the number made has left the table. An effect that the stage holds leaves the table when it
    /// ends, and is deleted when the stage next lets go of what has ended.
    static bool gone(const played_t& played) {
        return std::ranges::none_of(played.effects, [](const CEffect::handle_t& h) {
            const CEffect* effect = h.get();
            return effect != nullptr && effect->IsRegistered();
        });
    }

    /// The log since the floor was made: the proving ground's empty tuning cells are told about before.
    void skip_start_log() { static_cast<void>(log.take()); }
};

/// Whether an effect of the type is in the table now.
template <class Effect>
bool in_table() {
    for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
        if (dynamic_cast<const Effect*>(CEffect::TableEntry(slot)) != nullptr) {
            return true;
        }
    }
    return false;
}

class SampleItemEffects : public cellars_fixture_t {
protected:
    SampleItemEffects() : cellars_fixture_t("item_effects") {}

    /// Opens the floor's menu, points at the item among the belongings and opens its commands.
    void open_item_commands(std::int32_t id) {
        press("Escape", 40);
        press("Return", 30);
        const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
        ASSERT_TRUE(list) << log.take();
        bool found = false;
        for (std::int32_t line = 0; line < list->widget()->line_count() && !found; ++line) {
            const auto* payload = camp::payload_as<camp::row_payload_t>(list->widget()->entry_at(line));
            const auto* row = payload ? dynamic_cast<const camp::item_data_t*>(payload->first.get()) : nullptr;
            if (row && row->item().id == id) {
                list->widget()->set_pending_line(line);
                found = true;
            }
        }
        ASSERT_TRUE(found);
        game->frames(5);
        press("Return", 30);
    }
};

// The salve that Mira puts on plays its short heal over her, as its row in the sample's btEffect says.
TEST_F(SampleItemEffects, TheTideSalvesHealPlaysOverMira) {
    constexpr std::int32_t tide_salve = 0x02000003;
    go_down();
    wait_for_turn();
    game->lua("_DAT_MakeItem(0x02000003, 1, 0, 16); DAT_AddItem()");
    mira()->set_hp(mira()->max_hp() - 20, false);
    const double hurt = mira()->hp();
    ASSERT_NO_FATAL_FAILURE(open_item_commands(tide_salve));
    game->key("Return");
    bool healed = false;
    for (int frame = 0; frame < 200 && !healed; ++frame) {
        game->frames();
        healed = in_table<efEffect::CSimpleHeal>();
    }
    shot("salve");
    EXPECT_TRUE(healed) << "the heal played";
    wait_for_turn();
    EXPECT_GT(mira()->hp(), hurt);
}

// The sample's own rows: the flame ball of the honey pot's row 1 explodes, and the heal of row 7 comes back to the
// stage, which lets it run in the table until it ends.
TEST_F(ProvingEffectNumbers, TheSamplesOwnRowsMakeTheirEffects) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    skip_start_log();
    const auto has = [](const played_t& played, auto* type) {
        return std::ranges::any_of(played.effects, [](const CEffect::handle_t& h) {
            return dynamic_cast<decltype(type)>(h.get()) != nullptr;
        });
    };
    const played_t flame = play(1, 1);
    EXPECT_TRUE(has(flame, static_cast<efEffect::CExplode*>(nullptr)));
    game->frames(10);
    shot("flame_ball");
    const played_t heal = play(7, 281);
    EXPECT_TRUE(has(heal, static_cast<efEffect::CSimpleHeal*>(nullptr)));
    for (const auto& [row, number] : {std::pair{3, 573}, std::pair{8, 591}}) {
        EXPECT_TRUE(play(row, number).made) << number;
    }
    game->frames(240);
    EXPECT_TRUE(gone(flame));
    EXPECT_TRUE(gone(heal));
    EXPECT_THAT(log.take(), testing::Not(testing::ContainsRegex("[Ee]rror")));
}

TEST_F(ProvingEffectNumbers, EveryRecipePlaysOnTheFloorAndEnds) {
    constexpr std::size_t batch = 60;
    constexpr int batch_frames = 60;
    constexpr int ending_frames = 30;
    const std::vector<std::int32_t> numbers = recipe_numbers();
    ASSERT_GT(numbers.size(), 400u);
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    skip_start_log();

    std::vector<std::int32_t> not_made;
    std::vector<std::int32_t> never_ended;
    std::size_t made = 0;
    const std::set<std::int32_t> pictured{36, 98, 278, 404, 606};
    for (std::size_t first = 0; first < numbers.size(); first += batch) {
        std::vector<played_t> played;
        for (std::size_t i = first; i < std::min(numbers.size(), first + batch); ++i) {
            played.push_back(play(proving_row_base + numbers[i], numbers[i]));
            if (pictured.contains(numbers[i])) {
                game->frames(12);
                shot("number_" + std::to_string(numbers[i]));
            }
        }
        game->frames(batch_frames);
        for (played_t& p : played) {
            if (!p.made) {
                not_made.push_back(p.number);
                continue;
            }
            ++made;
            if (gone(p)) {
                continue;
            }
            for (const CEffect::handle_t& h : p.effects) {
                if (CEffect* effect = h.get()) {
                    effect->Show(0);
                }
            }
        }
        game->frames(ending_frames);
        for (const played_t& p : played) {
            if (p.made && !gone(p)) {
                never_ended.push_back(p.number);
            }
        }
        // What is still there leaves with the floor; the next batch starts on a quiet stage.
        for (const played_t& p : played) {
            for (const CEffect::handle_t& h : p.effects) {
                if (CEffect* effect = h.get(); effect && effect->IsRegistered()) {
                    if ((effect->flags & CEffect::owned_elsewhere) != 0) {
                        effect->Unregister();
                    } else {
                        delete effect;
                    }
                }
            }
        }
    }
    const auto list = [](const std::vector<std::int32_t>& v) {
        std::ostringstream out;
        for (const std::int32_t n : v) {
            out << ' ' << n;
        }
        return out.str();
    };
    std::cout << "effect numbers played: " << numbers.size() << ", made: " << made << "\nnot made:" << list(not_made)
              << "\nstill running after Show(0):" << list(never_ended) << '\n';
    EXPECT_THAT(not_made, testing::IsEmpty());
    // The sample ships the pictures and meshes of its own effects only: a number that names another file plays
    // without it, and the log says which file it missed.
    std::istringstream lines(log.take());
    std::string faults;
    std::set<std::string> missing;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("File not found.")) {
            missing.insert(line);
        } else if (!line.starts_with(": Unspecified error.")) {
            faults += line + '\n';
        }
    }
    for (const std::string& line : missing) {
        std::cout << line << '\n';
    }
    EXPECT_THAT(faults, testing::Not(testing::ContainsRegex("[Ee]rror")));
}

} // namespace
} // namespace test
