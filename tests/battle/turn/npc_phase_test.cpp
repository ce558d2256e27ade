#include "battle/logic/use_request.h"
#include "battle/support/act_facade.h"
#include "battle/system/event_serial.h"
#include "battle/turn/display_serial.h"
#include "battle/turn/npc_order.h"
#include "battle/turn/npc_phase.h"
#include "battle/turn/order_makers.h"
#include "battle/turn/phase_fixture.h"
#include "battle/turn/phase_services.h"
#include "battle/turn/step_callbacks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace velmora::battle::turn {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

std::u16string wide(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

/// A floor of 8 x 5 cells where every npc walks along x, then y, toward its nearest foe and strikes it once beside
/// it; the turn starts and the player's cell events show as log lines.
class NpcPhase : public testing::Test {
protected:
    NpcPhase() {
        npc_phase_services() = {};
        phase_service_hooks() = {};
        event_serial() = 1;
        npc_phase_services().think_npc = [this](order_list_t& orders, const std::shared_ptr<unit::unit_t>& unit,
                                                std::int32_t action_number, unit::unit_t*, std::int32_t pass,
                                                std::int32_t, std::int32_t, bool) {
            thinks.push_back(name(unit->id()) + " pass " + std::to_string(pass) + " action " +
                             std::to_string(action_number));
            return walk_or_strike(orders, *unit);
        };
        npc_phase_services().valet_turn_start = [this](order_list_t& orders, unit::unit_t& valet,
                                                       const std::shared_ptr<unit::unit_t>&, std::int32_t, bool full) {
            orders.push_back(make_log_order_plain(wide(name(valet.id()) + (full ? " starts" : " starts short"))));
        };
        npc_phase_services().enemy_turn_start = [this](order_list_t& orders, unit::unit_t& enemy,
                                                       const std::shared_ptr<unit::unit_t>&, std::int32_t) {
            orders.push_back(make_log_order_plain(wide(name(enemy.id()) + " starts")));
        };
        // After a step that made an action the event joins that action, which this floor does not show.
        phase_service_hooks().player_cell_event = [](order_list_t* orders, act::action_t*, unit::player_unit_t&,
                                                     std::int32_t cell) {
            if (orders != nullptr) {
                orders->push_back(make_log_order_plain(wide("cell event " + std::to_string(cell))));
            }
        };
    }
    ~NpcPhase() override {
        npc_phase_services() = {};
        phase_service_hooks() = {};
    }

    std::string name(gameid::UNIT_ID id) const { return test::name_of(names, id); }

    template <class Unit>
    std::shared_ptr<Unit> place(std::shared_ptr<Unit> unit, const std::string& shown) {
        names[unit->id()] = shown;
        host.add(unit);
        return unit;
    }

    bool occupied(math::point_t cell) const {
        for (const auto& [id, object] : host.unit_map) {
            if (object->area().left == cell.x && object->area().top == cell.y) {
                return true;
            }
        }
        return false;
    }

    std::int32_t walk_or_strike(order_list_t& orders, unit::unit_t& unit) {
        const bool enemy = (unit.type & 0x3u) == 0;
        unit::unit_t* foe = nullptr;
        std::int32_t best = std::numeric_limits<std::int32_t>::max();
        for (const auto& [id, object] : host.unit_map) {
            auto* other = dynamic_cast<unit::unit_t*>(object.get());
            if (other == nullptr || other == &unit || ((other->type & 0x3u) == 0) == enemy) {
                continue;
            }
            const std::int32_t d =
                std::max(std::abs(other->rect.left - unit.rect.left), std::abs(other->rect.top - unit.rect.top));
            if (d < best) {
                best = d;
                foe = other;
            }
        }
        if (foe == nullptr) {
            return -1;
        }
        if (best <= 1) {
            orders.push_back(make_log_order_plain(wide(name(unit.id()) + " strikes " + name(foe->id()))));
            return 1;
        }
        math::point_t to = unit.position();
        if (foe->rect.left != to.x) {
            to.x += foe->rect.left > to.x ? 1 : -1;
        } else {
            to.y += foe->rect.top > to.y ? 1 : -1;
        }
        if (occupied(to)) {
            return -1;
        }
        unit.rect = {to.x, to.y, to.x + 1, to.y + 1};
        orders.push_back(make_log_order_plain(
            wide(name(unit.id()) + " steps to " + std::to_string(to.x) + "," + std::to_string(to.y))));
        return 1;
    }

    test::phase_cast_t cast;
    test::phase_host_t host;
    std::map<gameid::UNIT_ID, std::string> names;
    std::vector<std::string> thinks;
};

// The player stands at (1, 2), its companion V at (1, 3), slimes at (6, 2) and (4, 2), the far one made first. With
// no action of its own, V takes its turn start and steps once toward the near slime; then both slimes start, and the
// near one (sorted first by its distance from the player, though made later) steps toward V, then the far one.
// Every npc step owes the player's cell event (cell 1 + 2 x 8). The alert that had one turn left ends, and the step
// counts as a step and a turn.
TEST_F(NpcPhase, ASmallFloorActsInTheOrderOfTheSteps) {
    host.hero = place(cast.player({1, 2}), "P");
    place(cast.valet({1, 3}), "V");
    place(cast.enemy({6, 2}), "far");
    place(cast.enemy({4, 2}), "near");
    host.floor.alert = global_state_t::alert_t{1, 0, 0};

    const order_list_t orders = run_npc_phase(host, *host.hero, {}, false, false);

    EXPECT_THAT(test::describe(orders),
                ElementsAre("log V starts", "log V steps to 2,3", "log cell event 17", "log far starts",
                            "log near starts", "log near steps to 3,2", "log cell event 17", "log far steps to 5,2",
                            "log cell event 17", "alert end", "log ", "turnend counted reset"));
    EXPECT_THAT(thinks, ElementsAre("V pass 1 action 0", "near pass 1 action 0", "far pass 1 action 0"));
    EXPECT_EQ(host.phase_state.step_count, 2);
    EXPECT_EQ(host.phase_state.turn_count, 2);
    EXPECT_FALSE(host.floor.alert);

    // The recorder holds only what a stage would: the list plays and drains. The closing line waits for nothing, so
    // the stage shows it beside the chain of lines that wait for one another.
    test::act_facade_t facade;
    act::run_orders(facade, orders);
    ASSERT_TRUE(facade.drain());
    std::vector<std::string> logged;
    for (const std::string& line : facade.shown) {
        if (line.rfind("push_log", 0) == 0) {
            logged.push_back(line.substr(0, line.find(" @")));
        }
    }
    EXPECT_THAT(logged, ElementsAre("push_log 1 V starts", "push_log 1 ", "push_log 1 V steps to 2,3",
                                    "push_log 1 cell event 17", "push_log 1 far starts", "push_log 1 near starts",
                                    "push_log 1 near steps to 3,2", "push_log 1 cell event 17",
                                    "push_log 1 far steps to 5,2", "push_log 1 cell event 17"));
}

// A companion join that the dungeon holds is performed by the first npc to think, into the phase's orders ahead of
// that npc's own, and only once.
TEST_F(NpcPhase, ThePendingCompanionJoinComesBeforeTheFirstThink) {
    host.hero = place(cast.player({1, 2}), "P");
    place(cast.valet({1, 3}), "V");
    bool pending = true;
    std::int32_t joins = 0;
    npc_phase_services().join_pending = [&] { return pending; };
    npc_phase_services().perform_join = [&](order_list_t& orders) -> std::shared_ptr<unit::unit_t> {
        pending = false;
        ++joins;
        orders.push_back(make_log_order_plain(u"W joins"));
        return nullptr;
    };

    const order_list_t orders = run_npc_phase(host, *host.hero, {}, false, false);

    EXPECT_THAT(test::describe(orders), ElementsAre("log V starts", "log W joins", "turnend counted reset"));
    EXPECT_EQ(joins, 1);
}

// A step that produced an order runs again: the near slime strikes V every time it is asked, but it acts once a
// phase, so the band moves on after one strike, and the slime who cannot move passes.
TEST_F(NpcPhase, EachNpcActsOnceAndAPassIsRemembered) {
    host.hero = place(cast.player({0, 0}), "P");
    place(cast.valet({3, 2}), "V");
    const auto blocked = place(cast.enemy({5, 2}), "blocked");
    place(cast.enemy({4, 2}), "beside");

    const order_list_t orders = run_npc_phase(host, *host.hero, {}, false, false);

    EXPECT_THAT(test::describe(orders),
                ElementsAre("log V starts", "log V strikes beside", "log blocked starts", "log beside starts",
                            "log beside strikes V", "turnend counted reset"));
    EXPECT_TRUE(blocked->ai->passed);
    EXPECT_TRUE(blocked->ai->passed_mark);
}

TEST_F(NpcPhase, ACallbackActsFirstAndItsPlayerIsNeverAnActor) {
    host.hero = place(cast.player({1, 2}), "P");
    place(cast.enemy({6, 0}), "E");
    bool called = false;
    const step_callback_t callback = [&](order_list_t& orders, std::shared_ptr<act::action_t>&,
                                         logic::FLICK_WEAPON& flick) {
        called = true;
        EXPECT_EQ(flick, logic::flick_none);
        orders.push_back(make_log_order_plain(u"P waits"));
        return true;
    };

    const order_list_t orders = run_npc_phase(host, *host.hero, callback, false, false);

    EXPECT_TRUE(called);
    EXPECT_EQ(test::describe(orders).front(), "log P waits");
    EXPECT_THAT(thinks, ElementsAre("E pass 1 action 0"));
}

TEST_F(NpcPhase, AShortPhaseRunsOnlyTheCompanionsTurnStartAndNoTurnEnds) {
    host.hero = place(cast.player({1, 2}), "P");
    place(cast.valet({1, 4}), "V");
    place(cast.enemy({6, 2}), "E");

    const order_list_t orders = run_npc_phase(host, *host.hero, {}, true, false);

    EXPECT_THAT(test::describe(orders),
                ElementsAre("log V starts short", "log V steps to 2,4", "log cell event 17", "turnend counted reset"));
    EXPECT_TRUE(host.phase_state.enemies_fresh);
}

// The player's own move that picks something up cuts the phase short: only the companions' opening entry runs, and
// the step ends no turn. An enemy's reaction that the move set off is played right after it.
TEST_F(NpcPhase, APickUpCutsThePhaseShortAfterTheReactionItSetOff) {
    host.hero = place(cast.player({1, 2}), "P");
    place(cast.valet({1, 4}), "V");
    const auto enemy = place(cast.enemy({6, 2}), "E");
    static const info::skillinf_t counter{.id = 0x13000002};
    std::vector<std::string> events;
    phase_service_hooks().player_move_step = [&](order_list_t*, act::action_t*, unit::player_unit_t&, std::int32_t from,
                                                 std::int32_t to) {
        events.push_back("moved " + std::to_string(from) + " to " + std::to_string(to));
    };
    npc_phase_services().pick_up_under = [&](order_list_t&, unit::unit_t&) {
        events.push_back("pick up");
        return true;
    };
    npc_phase_services().reaction_choice = [](unit::unit_t&, unit::unit_t&, const info::skillinf_t* skill,
                                              std::int32_t) {
        return reaction_choice_t{skill, 6};
    };
    npc_phase_services().npc_act = [&](order_list_t& orders, unit::unit_t& unit, logic::level_result_ctx_t& request,
                                       bool turned) {
        orders.push_back(make_log_order_plain(wide(name(unit.id()) + " reacts" + (turned ? " turned" : ""))));
        EXPECT_EQ(request.skill, &counter);
        EXPECT_EQ(request.caller_value, 7) << "the entry's value";
        EXPECT_EQ(request.force, 0) << "an unforced reaction stays unforced in its use";
    };
    const step_callback_t callback = [&](order_list_t& orders, std::shared_ptr<act::action_t>&, logic::FLICK_WEAPON&) {
        host.hero->rect = {2, 2, 3, 3};
        orders.push_back(make_log_order_plain(u"P steps"));
        host.queue.push_back({enemy, host.hero, 0, &counter, 7});
        return true;
    };

    const order_list_t orders = run_npc_phase(host, *host.hero, callback, false, false);

    EXPECT_THAT(events, ElementsAre("moved 17 to 18", "pick up"));
    EXPECT_THAT(test::describe(orders), ElementsAre("log P steps", "log E reacts turned", "log V starts short",
                                                    "log V steps to 2,4", "log cell event 18", "turnend counted"));
    EXPECT_EQ(enemy->dir, 6);
    EXPECT_EQ(host.phase_state.turn_count, 1);
}

// An npc that drags the player onto a trap stops the phase at once: nobody after it acts, and no turn ends.
TEST_F(NpcPhase, APlayerMovedOntoATrapStopsThePhase) {
    host.hero = place(cast.player({1, 2}), "P");
    place(cast.enemy({4, 2}), "puller");
    place(cast.enemy({7, 4}), "later");
    static const info::unitinf_t pit{.id = 0x03000001, .kind = info::unit_kind_t::trap};
    host.objects.push_back({2 + 2 * 8, unit::make_ltrap(nullptr, 0x20000500, &pit, {2, 2}, false, 0, 0)});
    host.player_cell = 1 + 2 * 8;
    npc_phase_services().think_npc = [this](order_list_t& orders, const std::shared_ptr<unit::unit_t>& unit,
                                            std::int32_t, unit::unit_t*, std::int32_t, std::int32_t, std::int32_t,
                                            bool) {
        thinks.push_back(name(unit->id()));
        host.hero->rect = {2, 2, 3, 3};
        orders.push_back(make_log_order_plain(wide(name(unit->id()) + " pulls")));
        return 1;
    };

    const order_list_t orders = run_npc_phase(host, *host.hero, {}, false, false);

    EXPECT_THAT(thinks, ElementsAre("puller"));
    EXPECT_EQ(test::describe(orders).back(), "turnend counted");
    EXPECT_EQ(host.phase_state.turn_count, 1);
    EXPECT_EQ(host.phase_state.step_count, 2);
}

// A halted floor run keeps only the callback's orders and ends with a step that counts nothing; a held-back support
// waits for a phase that runs.
TEST_F(NpcPhase, AHaltedPhaseActsNobody) {
    host.hero = place(cast.player({1, 2}), "P");
    const auto enemy = place(cast.enemy({3, 2}), "E");
    host.halt = true;
    static const info::skillinf_t support{.id = 0x13000003};
    host.held.push_back({enemy, host.hero, 0, &support, 0});
    npc_phase_services().reaction_choice = [](unit::unit_t& reactor, unit::unit_t&, const info::skillinf_t* skill,
                                              std::int32_t) {
        return reaction_choice_t{skill, reactor.dir};
    };
    npc_phase_services().npc_act = [](order_list_t& orders, unit::unit_t&, logic::level_result_ctx_t&, bool) {
        orders.push_back(make_log_order_plain(u"E supports"));
    };
    const step_callback_t callback = [](order_list_t& orders, std::shared_ptr<act::action_t>&, logic::FLICK_WEAPON&) {
        orders.push_back(make_log_order_plain(u"P acts"));
        return true;
    };

    const order_list_t orders = run_npc_phase(host, *host.hero, callback, false, false);

    EXPECT_THAT(test::describe(orders), ElementsAre("log P acts", "turnend"));
    EXPECT_TRUE(thinks.empty());
    EXPECT_EQ(host.held.size(), 1u);
    EXPECT_EQ(host.phase_state.step_count, 1);
    EXPECT_EQ(host.phase_state.turn_count, 1);
}

// A companion with a second action (passive 27 at a value of 0) acts again in the second-action band.
TEST_F(NpcPhase, ASecondActionRefreshesTheCompanionAndAdvancesTheDisplaySerial) {
    static const info::passiveinf_t quick{.id = 0x24000300, .kind = 27, .values = {0, 0, 0}};
    static const info::conditioninf_t origin{.id = 0x24000300};
    host.hero = place(cast.player({0, 0}), "P");
    const auto valet = place(cast.valet({0, 4}), "V");
    valet->conditions_for_update().push_back({quick.kind, {quick.id, 1, &quick}, &origin, 1.0});
    valet->clear_caches();
    place(cast.enemy({7, 4}), "E");
    ASSERT_EQ(valet->pair_state_27_28(), 1);

    const std::uint64_t before = display_serial();
    const order_list_t orders = run_npc_phase(host, *host.hero, {}, false, false);

    EXPECT_THAT(thinks, ElementsAre("V pass 1 action 1", "V pass 2 action 2", "E pass 1 action 0"));
    EXPECT_EQ(display_serial(), before + 1);
    EXPECT_THAT(test::describe(orders),
                ElementsAre("log V starts", "log V steps to 1,4", "log cell event 0", "log V starts",
                            "log V steps to 2,4", "log cell event 0", "log E starts", "log E steps to 6,4",
                            "log cell event 0", "turnend counted reset"));
}

// An enemy that answers the attached unit's act is not answering in a companions' band: the companion that thinks
// next is not told of a reaction, and the enemy keeps its mark of having answered.
TEST_F(NpcPhase, AReactionInTheAttachedUnitsStepChangesNoFlag) {
    host.hero = place(cast.player({1, 2}), "P");
    place(cast.valet({1, 4}), "V");
    const auto enemy = place(cast.enemy({6, 2}), "E");
    const std::shared_ptr<unit::unit_t> attached = cast.valet({0, 0});
    names[attached->id()] = "A";
    host.phase_state.attached = attached;
    logic::ai_of(*enemy).reacted = true;
    static const info::skillinf_t counter{.id = 0x13000002};
    npc_phase_services().reaction_choice = [](unit::unit_t& reactor, unit::unit_t&, const info::skillinf_t* skill,
                                              std::int32_t) {
        return reaction_choice_t{skill, reactor.dir};
    };
    npc_phase_services().npc_act = [&](order_list_t& orders, unit::unit_t& unit, logic::level_result_ctx_t&, bool) {
        orders.push_back(make_log_order_plain(wide(name(unit.id()) + " reacts")));
    };
    npc_phase_services().think_npc = [&](order_list_t& orders, const std::shared_ptr<unit::unit_t>& unit, std::int32_t,
                                         unit::unit_t*, std::int32_t, std::int32_t, std::int32_t, bool reacted) {
        thinks.push_back(name(unit->id()) + (reacted ? " told" : ""));
        if (unit == attached) {
            host.queue.push_back({enemy, host.hero, 0, &counter, 0});
        }
        orders.push_back(make_log_order_plain(wide(name(unit->id()) + " acts")));
        return 1;
    };

    const order_list_t orders = run_npc_phase(host, *host.hero, {}, false, false);

    EXPECT_THAT(thinks, ElementsAre("A", "V", "E"));
    EXPECT_TRUE(logic::ai_of(*enemy).reacted);
    EXPECT_THAT(test::describe(orders), testing::Contains("log E reacts"));
}

// A unit that acted is still asked at its band's later collections, and the question clears a slow counter that
// its passive no longer backs: A acts first while it holds passive 28, then B's act takes the passive from it.
TEST_F(NpcPhase, AnNpcThatActedLosesASlowCounterThatItsPassiveNoLongerBacks) {
    static const info::passiveinf_t slow{.id = 0x24000301, .kind = 28, .values = {0, 0, 0}};
    static const info::conditioninf_t origin{.id = 0x24000301};
    host.hero = place(cast.player({0, 0}), "P");
    const auto a = place(cast.enemy({2, 0}), "A");
    const auto b = place(cast.enemy({5, 3}), "B");
    a->conditions_for_update().push_back({slow.kind, {slow.id, 1, &slow}, &origin, 1.0});
    a->clear_caches();
    ASSERT_TRUE(a->has_passive(28));
    logic::ai_of(*a).passive28_state = 1;
    npc_phase_services().think_npc = [&](order_list_t& orders, const std::shared_ptr<unit::unit_t>& unit, std::int32_t,
                                         unit::unit_t*, std::int32_t, std::int32_t, std::int32_t, bool) {
        thinks.push_back(name(unit->id()));
        if (unit == b) {
            a->conditions_for_update().clear();
            a->clear_caches();
        }
        orders.push_back(make_log_order_plain(wide(name(unit->id()) + " acts")));
        return 1;
    };

    (void)run_npc_phase(host, *host.hero, {}, false, false);

    EXPECT_THAT(thinks, ElementsAre("A", "B"));
    EXPECT_EQ(logic::ai_of(*a).passive28_state, 0);
}

// A unit that leaves the unit map while another acts is still followed while it lives: the act that carried it off
// its cell gives its move step, as for any unit that moved.
TEST_F(NpcPhase, AUnitThatLeftTheMapDuringAnActStillMovedInIt) {
    host.hero = place(cast.player({0, 0}), "P");
    const auto pushed = place(cast.valet({3, 3}), "V");
    const auto pusher = place(cast.enemy({4, 3}), "E");
    std::vector<std::string> steps;
    phase_service_hooks().npc_move_step = [&](order_list_t*, act::action_t*, unit::unit_t& npc, std::int32_t previous) {
        steps.push_back(name(npc.id()) + " from " + std::to_string(previous));
    };
    npc_phase_services().think_npc = [&](order_list_t& orders, const std::shared_ptr<unit::unit_t>& unit, std::int32_t,
                                         unit::unit_t*, std::int32_t, std::int32_t, std::int32_t, bool) {
        if (unit == pusher) {
            pushed->rect = {2, 3, 3, 4};
            host.unit_map.erase(pushed->id());
            orders.push_back(make_log_order_plain(u"E pushes V off the floor"));
            return 1;
        }
        return -1;
    };

    (void)run_npc_phase(host, *host.hero, {}, false, false);

    EXPECT_THAT(steps, ElementsAre("V from 27"));
}

// The enemies' band runs again after every act and sees what that act did to the others. The player stands at
// (0, 0); A at (2, 0) is nearest and acts first, C at (5, 3) comes before B at (7, 4) by distance. While A thinks,
// one thing changes: B steps beside the player and now comes before C; B is given the phase-done flag, which with
// its mark keeps it from acting; or a new enemy N at (3, 3) joins and, nearer than both, acts next.
TEST_F(NpcPhase, TheBandSeesWhatAnActChangedOfTheOthers) {
    struct change_case_t {
        const char* what;
        std::function<void(unit::unit_t& b)> change;
        std::vector<std::string> thinks;
    };
    const std::vector<change_case_t> cases{
        {"nothing", [](unit::unit_t&) {}, {"A", "C", "B"}},
        {"B moves",
         [](unit::unit_t& b) {
             b.rect = {1, 1, 2, 2};
         },
         {"A", "B", "C"}},
        {"B is done", [](unit::unit_t& b) { logic::ai_of(b).phase_done = true; }, {"A", "C"}},
        {"N joins",
         [this](unit::unit_t&) {
             place(cast.enemy({3, 3}, 0, 0x100), "N");
         },
         {"A", "N", "C", "B"}},
    };
    for (const change_case_t& c : cases) {
        host.unit_map.clear();
        names.clear();
        thinks.clear();
        host.hero = place(cast.player({0, 0}), "P");
        const auto a = place(cast.enemy({2, 0}, 0, 0x100), "A");
        const auto b = place(cast.enemy({7, 4}, 0, 0x100), "B");
        place(cast.enemy({5, 3}, 0, 0x100), "C");
        bool changed = false;
        npc_phase_services().think_npc = [&](order_list_t& orders, const std::shared_ptr<unit::unit_t>& unit,
                                             std::int32_t, unit::unit_t*, std::int32_t, std::int32_t, std::int32_t,
                                             bool) {
            thinks.push_back(name(unit->id()));
            if (unit == a && !changed) {
                changed = true;
                c.change(*b);
            }
            orders.push_back(make_log_order_plain(wide(name(unit->id()) + " waits")));
            return 1;
        };

        (void)run_npc_phase(host, *host.hero, {}, false, false);

        EXPECT_EQ(thinks, c.thinks) << c.what;
    }
}

// The period times the alert's factor is saturated: NaN counts as 0 and gives the period 1 (a spawn every turn), and
// a factor beyond the int range never divides a turn number.
TEST_F(NpcPhase, ReinforcementsSaturateThePeriodAndSpawnWithTheEntryEffect) {
    host.hero = place(cast.player({0, 0}), "P");
    host.spawn = spawn_record_t{3, 1, 1};
    host.spawner = [this] { return place(cast.enemy({7, 4}), "new"); };
    const struct {
        float level;
        int spawns;
    } cases[] = {{std::numeric_limits<float>::quiet_NaN(), 1}, {3.0e9f, 0}, {0.0f, 0}};
    for (const auto& c : cases) {
        host.spawn_calls = 0;
        host.phase_state.turn_count = 1;
        host.floor.alert = global_state_t::alert_t{5, c.level, 0};
        const order_list_t orders = run_npc_phase(host, *host.hero, {}, false, false);
        EXPECT_EQ(host.spawn_calls, c.spawns) << c.level;
        if (c.spawns == 1) {
            EXPECT_EQ(test::describe(orders)[0], "add actor mode 1");
        }
        host.unit_map.clear();
        host.add(host.hero);
    }
}

// The step entry with a choice records the choice in the player's controller and no other unit's: an enemy that
// the floor run steps has no player controller made for it.
TEST_F(NpcPhase, OnlyThePlayerKeepsTheChoiceOfItsStep) {
    host.hero = place(cast.player({0, 0}), "P");
    const auto enemy = place(cast.enemy({7, 4}), "E");
    static const info::skillinf_t skill{.id = 0x13000001, .range_id = 0};
    std::int32_t seen = 0;
    npc_phase_services().enemy_turn_start = [&](order_list_t&, unit::unit_t&, const std::shared_ptr<unit::unit_t>&,
                                                std::int32_t) { seen = logic::pc_of(*host.hero).last_skill_id; };

    const logic::level_result_ctx_t choice(&skill, 0, nullptr, 0);
    (void)run_npc_phase_step(host, *host.hero, false, choice);
    EXPECT_EQ(seen, skill.id);
    EXPECT_EQ(logic::pc_of(*host.hero).last_skill_id, 0x10000080);

    (void)run_npc_phase_step(host, *enemy, false, choice);
    EXPECT_EQ(enemy->pc, nullptr);
}

// A chosen use is the player's step even when its area holds nobody: a bun eaten, a call, a swing at an empty cell.
// The phase is handed the use's order, and the cell event of the step joins it.
TEST_F(NpcPhase, AChosenUseThatReachesNobodyIsStillThePlayersStep) {
    host.hero = place(cast.player({0, 0}), "P");
    static const info::skillinf_t skill{.id = 0x02000001, .range_id = 0};
    const logic::level_result_ctx_t choice(&skill, 0, nullptr, 0);

    const order_list_t orders = run_npc_phase_step(host, *host.hero, false, choice);
    const auto made = std::ranges::find_if(orders, [&](const std::shared_ptr<act::order_t>& order) {
        const auto* use = dynamic_cast<const act::action_t*>(order.get());
        return use != nullptr && use->user.id == host.hero->id();
    });
    EXPECT_NE(made, orders.end()) << "the use's order is played";
}

// A crowded floor: a party of three on the left edge of a room (x up to 4), twenty enemies packed around it and in
// the corridor beyond, touching one another, with both marks and none, one big slime, corridor queues facing along x
// and every third enemy engaged. Three whole phases, made in a scrambled order of ids; who acts when, and the orders,
// are the ones the acting order gave before its collection and sorting were made incremental.
TEST_F(NpcPhase, ACrowdedFloorKeepsItsActingOrder) {
    host.rooms = [](math::point_t cell) { return cell.x <= 4 ? 0 : -1; };
    engagement_rule() = [](unit::unit_t& unit, unit::unit_t&) { return unit.id() % 3 == 0; };
    host.hero = place(cast.player({0, 2}), "P");
    place(cast.valet({0, 1}), "V");
    const auto second = place(cast.valet({0, 3}), "W");
    host.keys[second->id()] = {1, false};
    const math::point_t cells[] = {{3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {3, 1}, {4, 1}, {6, 1}, {7, 1}, {3, 2},
                                   {5, 2}, {6, 2}, {7, 2}, {2, 3}, {4, 3}, {5, 3}, {7, 3}, {1, 4}, {3, 4}, {6, 4}};
    constexpr std::size_t count = std::size(cells);
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t i = n * 7 % count;
        const std::int32_t dir = cells[i].x >= 5 ? (i % 2 == 0 ? 2 : 6) : static_cast<std::int32_t>(i % 4) * 2;
        const std::uint32_t type = i % 5 == 0 ? 0x100 : (i % 7 == 3 ? 0x000 : 0x200);
        place(cast.enemy(cells[i], dir, type), "e" + std::to_string(i));
    }
    place(cast.enemy({1, 0}, 4, 0x200, test::phase_cast_t::big_slime), "big");

    // Per phase: who thought, in order (every one in pass 1 as a first action), and what each did: "e5>2,1" steps
    // to (2, 1), "W*e17" strikes e17. Units that are blocked think and pass without an order.
    std::vector<std::string> acting;
    std::vector<std::string> acts;
    for (int phase = 0; phase < 3; ++phase) {
        thinks.clear();
        const order_list_t orders = run_npc_phase(host, *host.hero, {}, false, false);
        std::string who;
        for (const std::string& think : thinks) {
            const std::size_t end = think.find(" pass 1 action 0");
            ASSERT_NE(end, std::string::npos) << think;
            who += (who.empty() ? "" : " ") + think.substr(0, end);
        }
        acting.push_back(who);
        std::string did;
        for (const std::string& line : test::describe(orders)) {
            for (const auto& [word, mark] :
                 {std::pair<std::string, std::string>{" steps to ", ">"}, {" strikes ", "*"}}) {
                if (const std::size_t at = line.find(word); at != std::string::npos) {
                    did += (did.empty() ? "" : " ") + line.substr(4, at - 4) + mark + line.substr(at + word.size());
                }
            }
        }
        acts.push_back(did);
    }
    engagement_rule() = {};

    EXPECT_THAT(acting, ElementsAre("W V e17 e5 e0 e10 e15 e13 e9 e18 e14 e6 e1 e2 e11 e7 e3 e19 e12 e8 e16 e4 big",
                                    "W V e0 e10 e15 e9 e17 e5 e13 e18 e14 e6 e1 e2 e11 e7 e3 e19 e12 e8 e16 e4 big",
                                    "W V e5 e0 e10 e15 e9 e13 e14 e17 e6 e18 e1 e11 e2 e7 e19 e12 e8 e16 e3 e4 big"));
    EXPECT_THAT(acts, ElementsAre("W*e17 V*big e17*W e5>2,1 e0>2,0 e10>4,2 e13>1,3 e9>2,2 e18>2,4 e14>3,3 e6>3,1 "
                                  "e1>3,0 e2>4,0 e11>5,2 e7>5,1 e3>5,0 e19>5,4 e12>6,2 e8>6,1 e16>6,3 e4>6,0 big*V",
                                  "W*e17 V*big e10>3,2 e15>4,3 e9>1,2 e17*W e5>1,1 e13*P e14>2,3 e6>2,1 e11>4,2 "
                                  "e7>4,1 e19>4,4 e12>5,2 e8>5,1 e16>5,3 big*V",
                                  "W*e9 V*e9 e5*P e10>2,2 e15>3,3 e9*P e13*P e17*W e11>3,2 e7>3,1 e19>3,4 e12>4,2 "
                                  "e8>4,1 e16>4,3 big*V"));
}

} // namespace
} // namespace velmora::battle::turn
