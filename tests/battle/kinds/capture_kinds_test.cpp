/*
 * Follows the capture of a foe from the attempt to the companion record, with its message lines
 * and its result code. The fixture fills the capture table that turns a race into a companion
 * race, and sets the dungeon selectors, without which an attempt is put off. Attempts are counted
 * in the store under the companion race, so they outlive a single use and a single target. In
 * these tests a capture_result of 0 is a failure, 1 a new companion, 2 a kind already owned, 3 a
 * companion taken back and 4 a felled foe that follows.
 */
#include "battle/kinds/capture_kinds.h"
#include "battle/kinds/state_fixture.h"
#include "data/dungeon_selectors.h"
#include "data/tables/companion.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "store/valets/valets.h"

namespace velmora::battle::kinds {
namespace {

using logic::unit_snapshot_t;

constexpr gameid::CONDITION_ID dazed = 0x24000130;

class CaptureKinds : public test::state_kinds_t {
protected:
    CaptureKinds() {
        // Slimes become foxes: certain at the third attempt, and never by chance before it. Statues have no record;
        // a chief becomes a fox at once.
        store.data.put_table(
            info::capture_table,
            {info::captureinf_t{.id = slime, .companion_id = fox, .certain_attempt = 3},
             info::captureinf_t{.id = chief, .companion_id = fox, .certain_attempt = 1, .automatic_chance = 0}});
        // daze() looks this row up by its id, so it has to be in the table before the first call.
        store.data.put_table(info::condition_table, {info::conditioninf_t{.id = dazed}});
        texts(R"({"95": "<unit> cannot be caught", "98": "<unit> got away", "183": "<unit> joined",
                  "220": "<unit> joined for now", "238": "<unit> came back", "240": "learnt <skill>",
                  "242": "<unit> followed", "254": "<unit> is still strong", "255": "not yet"})",
              R"({"256": "Hero", "257": "Fox", "258": "Slime", "259": "Statue", "260": "Chief", "268439808": "Howl"})");
        set_dungeon_mode(dungeon_mode::normal, 0, 0, false);
    }
    // The selectors are not part of the fixture, so they are cleared here lest the next test start
    // with them set.
    ~CaptureKinds() override { clear_dungeon_selectors(); }

    // Pushes the condition straight into the unit's list, which is why the caches have to be
    // dropped by hand; values computed before would otherwise stay in use.
    void daze(unit::unit_t& unit) {
        unit.conditions_for_update().push_back({40, {dazed, 1, &row}, info::find_conditioninf(dazed), 3.0});
        unit.clear_caches();
    }

    // The pushed conditions point at this row, so it has to live as long as any dazed unit.
    info::passiveinf_t row{.id = dazed, .kind = 40};
};

TEST_F(CaptureKinds, TheThirdAttemptOnAKindCapturesForCertain) {
    // The list grows only once the fox is owned, so the kind has to compare it before and after
    // adding the companion. The new entry, 0x10001100, is 268439808 in decimal, the key of "Howl"
    // in the name texts.
    kind_services().deviltry_entries = [] {
        return data::find_valet(fox) ? std::vector<std::int32_t>{7, 0x10001100} : std::vector<std::int32_t>{7};
    };
    std::vector<std::vector<std::u16string>> lines;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        auto made = use(player(), line(11));
        // A new slime for each attempt: the count belongs to the kind, not to one unit, and
        // reaches 3 over three different foes.
        unit_snapshot_t target(enemy());
        // Gives the capture a condition to remove; without it the check for an empty list would
        // prove nothing.
        daze(*target.raw);
        EXPECT_EQ(made.apply(target), attempt == 3);
        lines.push_back(made.lines());
        if (attempt < 3) {
            EXPECT_EQ(data::cvalet_table().at(fox), attempt);
            EXPECT_EQ(made.order->subjects.back().capture_result, 0);
        } else {
            EXPECT_EQ(made.order->subjects.back().capture_result, 1);
            EXPECT_TRUE(target.raw->condition_values().empty());
        }
    }
    EXPECT_EQ(lines[0], (std::vector<std::u16string>{u"[ff8000]Slime[] got away", u"[ff8000]Slime[] is still strong"}));
    EXPECT_EQ(lines[2], (std::vector<std::u16string>{u"learnt [ff80ff]Howl[]", u"[ff8000]Slime[] joined"}));
    EXPECT_NE(data::find_valet(fox), nullptr);
    // A new companion forgets the attempts, and its place is remembered.
    EXPECT_FALSE(data::cvalet_table().contains(fox));
    ASSERT_EQ(data::dung2_record().capture_events.size(), 1u);
    EXPECT_EQ(data::dung2_record().capture_events[0].id, fox);
}

TEST_F(CaptureKinds, ACaptureIsRefusedWhereItCannotBe) {
    struct case_t {
        const char* name;
        std::int32_t race;
        std::uint32_t type;
        bool selectors;
        std::int32_t grade;
        std::u16string line;
    };
    // The rows share one store, and the last leaves an attempt counted for the fox. Placed
    // earlier, it would break the check that the refused rows count none.
    const std::vector<case_t> cases{
        {"before the selectors are set", slime, 0x100, false, 2, u"not yet"},
        {"a boss", chief, 0x300, true, 2, u"[ff8000]Chief[] cannot be caught"},
        {"a race without a record", statue, 0x100, true, 2, u"[ff8000]Statue[] cannot be caught"},
        // The test comes first, and counts the attempt, before the miss is known.
        {"a missed target", chief, 0x100, true, 0, u"[ff8000]Chief[] got away"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.selectors) {
            clear_dungeon_selectors();
        }
        auto made = use(player(), line(11));
        unit_snapshot_t target(enemy(c.race, c.type));
        // The chief is certain to be caught at the first attempt, so in the last row it is grade 0
        // alone that lets it get away.
        EXPECT_FALSE(made.apply(target, c.grade));
        EXPECT_EQ(made.lines(), (std::vector<std::u16string>{c.line}));
        // A missed target ends with grade 1 on the subject, while the refusals keep the 2 they
        // came with.
        EXPECT_EQ(made.order->subjects.back().hit_grade, c.grade == 0 ? 1 : c.grade);
        EXPECT_EQ(data::cvalet_table().contains(fox), c.grade == 0);
        EXPECT_EQ(data::find_valet(fox), nullptr);
        // Undoes the first row's clearing, so that the next row is not refused for the same
        // reason.
        set_dungeon_mode(dungeon_mode::normal, 0, 0, false);
    }
}

TEST_F(CaptureKinds, AKindAlreadyOwnedAndACompanionTakenBack) {
    ASSERT_TRUE(data::add_valet(fox).record);
    std::int32_t darkened = 0;
    kind_services().show_dark_suborder = [&](act::action_t&) { ++darkened; };
    kind_services().deviltry_entries = [] { return std::vector<std::int32_t>{}; };
    auto owned = use(player(), line(11));
    unit_snapshot_t chief_target(enemy(chief));
    // Owning the fox does not make the use fail: it returns true, but prints no line about
    // joining.
    ASSERT_TRUE(owned.apply(chief_target));
    EXPECT_EQ(owned.order->subjects.back().capture_result, 2);
    EXPECT_TRUE(owned.lines().empty());
    EXPECT_EQ(darkened, 0);

    // A target under condition 0x24000028 ends its darkness.
    static const info::passiveinf_t dark_row{.id = 0x24000028, .kind = 41};
    // Declared before the unit that points at it, so it is destroyed after it. It is passed by
    // address and needs no row in the condition table.
    info::conditioninf_t darkness{.id = 0x24000028};
    unit_snapshot_t dark(enemy(chief));
    dark.raw->conditions_for_update().push_back({41, {0x24000028, 1, &dark_row}, &darkness, 3.0});
    dark.raw->clear_caches();
    auto darkened_use = use(player(), line(11));
    ASSERT_TRUE(darkened_use.apply(dark));
    // The two uses together called the hook once, for the target under the condition.
    EXPECT_EQ(darkened, 1);

    auto back = use(player(), line(11));
    unit_snapshot_t taken(companion());
    ASSERT_TRUE(back.apply(taken));
    EXPECT_EQ(back.order->subjects.back().capture_result, 3);
    EXPECT_EQ(back.lines(), (std::vector<std::u16string>{u"[80ffff]Fox[] came back"}));
}

TEST_F(CaptureKinds, AFoeFelledOutrightFollowsOfItsOwnAccord) {
    const auto hero_unit = player();
    const auto user_snapshot = std::make_unique<unit_snapshot_t>(hero_unit);
    auto order = act::make_act_action(act::user_t(*hero_unit, false, false, 0), 0, false, nullptr, 1, line(11), 0);
    logic::footer_ids_t footer_ids;
    // A named variable, because the request is given its address and the line has to last until
    // the final apply.
    const auto definition = line(0);
    logic::level_result_ctx_t request(&definition, 0, std::shared_ptr<unit::unit_t>{}, 0);
    const auto capture = make_auto_capture(*order, *user_snapshot, footer_ids, request, definition, true);

    unit_snapshot_t felled(enemy(chief));
    // Felled outright means damage worth the whole maximum, so the snapshot is given that damage
    // as well as the unit its 0 hit points.
    felled.damage_taken = felled.max_hp;
    (void)felled.raw->set_hp(0, false);
    // The action is not run through use() here, so the test adds the subject itself. Each
    // reference is finished with before the next emplace_back, which may move the elements.
    auto& subject = order->subjects.emplace_back(*felled.raw);
    subject.hit_grade = 2;
    ASSERT_TRUE(capture->apply(subject, felled));
    EXPECT_EQ(subject.capture_result, 4);
    EXPECT_NE(data::find_valet(fox), nullptr);

    // A kind already owned does not follow; neither does a unit still standing.
    unit_snapshot_t second(enemy(chief));
    (void)second.raw->set_hp(0, false);
    auto& other = order->subjects.emplace_back(*second.raw);
    other.hit_grade = 2;
    // The first chief has just made the fox a companion, so this one is turned away although it
    // too is down.
    EXPECT_FALSE(capture->apply(other, second));
    // With the fox gone again, ownership cannot be the reason for the refusal that follows.
    data::erase_valet(fox);
    unit_snapshot_t standing(enemy(chief));
    auto& third = order->subjects.emplace_back(*standing.raw);
    third.hit_grade = 2;
    EXPECT_FALSE(capture->apply(third, standing));
    EXPECT_EQ(data::find_valet(fox), nullptr);
}

} // namespace
} // namespace velmora::battle::kinds
