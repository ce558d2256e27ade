/*
 * Tests the table that holds all running effects: how they enter and leave it, how time reaches
 * them and which draw pass visits them. The probes write their updates, draws and deletion into a
 * shared record, which can still be read after the table has deleted the probe. An effect normally
 * belongs to the table, which deletes it when its update returns false or the table is cleared;
 * one flagged as owned elsewhere is only let go. Slots, free slots and group counts must agree
 * after every such change, so most cases check several of them together.
 */
#include "effect/support/effect_fixtures.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using testing::ElementsAre;

class EffectTable : public effect_state_t {};

TEST_F(EffectTable, StartDelayRunsOutBeforeAFirstUpdateOfNoTime) {
    auto record = std::make_shared<probe_record_t>();
    // The last argument is the starting elapsed time; below zero it is a delay. The first 0.3 s
    // brings -0.5 to -0.2, and no update is made yet.
    auto* probe = new probe_t(record, 16, 1, -0.5);
    CEffect::UpdateAll(0.3);
    EXPECT_THAT(record->updates, ElementsAre());
    EXPECT_DOUBLE_EQ(probe->elapsed, -0.2);
    // The 0.1 s overshoot is dropped: every effect's first update gets 0 s.
    CEffect::UpdateAll(0.3);
    EXPECT_THAT(record->updates, ElementsAre(0.0));
    EXPECT_EQ(probe->elapsed, 0);
    CEffect::UpdateAll(0.25);
    EXPECT_THAT(record->updates, ElementsAre(0.0, 0.25));
    EXPECT_EQ(probe->flags & CEffect::updated, CEffect::updated);
}

TEST_F(EffectTable, EffectsOutsideTheUpdateMaskStandStill) {
    auto record = std::make_shared<probe_record_t>();
    new probe_t(record, 16, 2);
    // Clears just the bit that the probe has as its mask.
    CEffect::UpdateMask = ~2u;
    CEffect::UpdateAll(0.1);
    CEffect::UpdateAll(0.1);
    // The first 0 is what every effect gets at its first update. The second shows the mask at
    // work: the effect is still updated, but no time passes for it.
    EXPECT_THAT(record->updates, ElementsAre(0.0, 0.0));
}

/// Makes a child in its first update.
class parent_t : public probe_t {
public:
    using probe_t::probe_t;
    bool Update(double seconds) override {
        // Update runs again every frame, so the test for null keeps the parent to one pair of
        // children.
        if (!child) {
            child = new probe_t(std::make_shared<probe_record_t>(), 16, 1);
            all_bits = new probe_t(std::make_shared<probe_record_t>(), 16, 0xffffffff);
        }
        return probe_t::Update(seconds);
    }
    CEffect* child = nullptr;
    CEffect* all_bits = nullptr;
};

TEST_F(EffectTable, EffectsMadeByAStageEffectBelongToTheStage) {
    auto* parent = new parent_t(std::make_shared<probe_record_t>(), 16, 2);
    CEffect::UpdateAll(0.1);
    // The child asked for mask 1 but was made during the update of an effect with mask 2, and
    // takes that one. A mask with all bits set is left alone.
    EXPECT_EQ(parent->child->updateMask, 2u);
    EXPECT_EQ(parent->all_bits->updateMask, 0xffffffffu);
    // The flag must be down again after the updates, or effects made later from outside would be
    // taken for the stage's.
    EXPECT_FALSE(CEffect::StageFlag);
}

TEST_F(EffectTable, FreedSlotsAreReusedNewestFirst) {
    std::vector<probe_t*> probes;
    for (int i = 0; i < 9; ++i) {
        probes.push_back(new probe_t(std::make_shared<probe_record_t>()));
    }
    // Slot 3 is freed before slot 7, so 7 is handed out first. Reuse keeps the table at nine
    // entries.
    delete probes[3];
    delete probes[7];
    EXPECT_EQ(CEffect::TableEntry(3), nullptr);
    EXPECT_EQ((new probe_t(std::make_shared<probe_record_t>()))->index, 7);
    EXPECT_EQ((new probe_t(std::make_shared<probe_record_t>()))->index, 3);
    EXPECT_EQ(CEffect::TableSize(), 9u);
    EXPECT_EQ(CEffect::GroupCount(16), 9);
}

TEST_F(EffectTable, LayeredGroupsKeepTheirOrder) {
    auto* first = new probe_t(std::make_shared<probe_record_t>(), 16);
    auto* second = new probe_t(std::make_shared<probe_record_t>(), 16);
    // Leaves slot 0 free and second in slot 1.
    delete first;
    // Mode 5 in group 1 appends even with a free slot.
    auto* appended = new probe_t(std::make_shared<probe_record_t>(), 1, 1, 0, CEffect::back_for_layered);
    EXPECT_EQ(appended->index, 2);
    // Mode 4 in group 2 goes first; the others' indices and the free slot move with them.
    auto* front = new probe_t(std::make_shared<probe_record_t>(), 2, 1, 0, CEffect::front_for_layered);
    EXPECT_EQ(front->index, 0);
    EXPECT_EQ(second->index, 2);
    EXPECT_EQ(appended->index, 3);
    EXPECT_EQ(CEffect::TableEntry(2), second);
    EXPECT_EQ(CEffect::TableEntry(1), nullptr);
    auto* reuse = new probe_t(std::make_shared<probe_record_t>(), 16);
    EXPECT_EQ(reuse->index, 1);
}

TEST_F(EffectTable, AnUnknownModeOrGroupChangesNothing) {
    new probe_t(std::make_shared<probe_record_t>(), 16);
    // Modes 0, 6 and -1 and groups 17, -1 and 100 are all outside the ranges. The last pair shows
    // that a valid mode does not help a wrong group.
    for (const auto& [group, mode] : {std::pair{16, 0}, {16, 6}, {16, -1}, {17, 1}, {-1, 1}, {100, 5}}) {
        auto record = std::make_shared<probe_record_t>();
        auto* outside = new probe_t(record, group, 1, 0, mode);
        EXPECT_FALSE(outside->IsRegistered());
        EXPECT_EQ(outside->index, -1);
        EXPECT_EQ(CEffect::TableSize(), 1u);
        EXPECT_EQ(CEffect::GroupCount(16), 1);
        // An effect that never entered must not free a slot or lower a count when it is deleted.
        delete outside;
        EXPECT_EQ(CEffect::TableSize(), 1u);
        EXPECT_EQ(CEffect::FreeSlotCount(), 0u);
        EXPECT_EQ(CEffect::GroupCount(16), 1);
    }
}

TEST_F(EffectTable, AnEffectLeavesTheCountOfTheGroupItEnteredIn) {
    auto* moved = new probe_t(std::make_shared<probe_record_t>(), 4);
    // group can be written to after entry, so the table has to remember the group it counted the
    // effect in. Going by the new value, it would leave group 4 at 1 and reach for the count of
    // group 100, which it does not accept.
    moved->group = 100;
    delete moved;
    EXPECT_EQ(CEffect::GroupCount(4), 0);
    auto* kept = new probe_t(std::make_shared<probe_record_t>(), 4);
    kept->group = 7;
    // Emptying the table follows the same rule. It does not delete the effects, so kept is still
    // deleted by hand below.
    CEffect::FreeTable();
    EXPECT_EQ(CEffect::GroupCount(4), 0);
    EXPECT_EQ(CEffect::GroupCount(7), 0);
    delete kept;
}

TEST_F(EffectTable, AnEffectOwnedElsewhereOnlyLeavesTheTable) {
    auto record = std::make_shared<probe_record_t>();
    auto owned = std::make_unique<probe_t>(record);
    owned->flags |= CEffect::owned_elsewhere;
    // Makes the next update return false, which would delete an effect that the table owns.
    owned->keep = false;
    CEffect::UpdateAll(0.1);
    EXPECT_FALSE(record->deleted);
    EXPECT_FALSE(owned->IsRegistered());
    EXPECT_EQ(CEffect::GroupCount(16), 0);
    owned->keep = true;
    // An effect that was let go can enter again, and is counted again.
    owned->Register(CEffect::newest_free_slot);
    EXPECT_EQ(CEffect::TableEntry(static_cast<std::size_t>(owned->index)), owned.get());
    EXPECT_EQ(CEffect::GroupCount(16), 1);
}

TEST_F(EffectTable, ClearingSparesWhatOthersOwnAndHandlesSeeTheRestGo) {
    auto owned_record = std::make_shared<probe_record_t>();
    auto owned = std::make_unique<probe_t>(owned_record);
    owned->flags |= CEffect::owned_elsewhere;
    auto plain_record = std::make_shared<probe_record_t>();
    const CEffect::handle_t plain = (new probe_t(plain_record))->Handle();
    const CEffect::handle_t kept = owned->Handle();
    // Any value other than 100 will do here, to show that clearing also resets the volume.
    CEffect::VolumePercent = 40;
    CEffect::ClearAll();
    EXPECT_TRUE(plain_record->deleted);
    // A handle turns empty when its effect is deleted, not when the effect leaves the table: kept
    // below still leads to its effect until owned is reset.
    EXPECT_FALSE(plain);
    EXPECT_FALSE(owned_record->deleted);
    EXPECT_EQ(kept.get(), owned.get());
    EXPECT_FALSE(owned->IsRegistered());
    EXPECT_EQ(CEffect::TableSize(), 0u);
    EXPECT_EQ(CEffect::GroupCount(16), 0);
    EXPECT_EQ(CEffect::VolumePercent, 100);
    owned.reset();
    EXPECT_FALSE(kept);
}

TEST_F(EffectTable, ClearingAlsoEndsWhatDestructorsMakeInFreedSlots) {
    // The last fade of a scene, made as the effect that darkened it goes.
    class leaves_a_fade_t : public probe_t {
    public:
        leaves_a_fade_t(std::shared_ptr<probe_record_t> record, std::shared_ptr<probe_record_t> fade)
            : probe_t(std::move(record)), fade_(std::move(fade)) {}
        // This body runs before the base destructor, so the fade enters the table while its maker
        // is still being taken down.
        ~leaves_a_fade_t() override { new probe_t(fade_); }

    private:
        std::shared_ptr<probe_record_t> fade_;
    };
    // Clearing lets this one go and so frees its slot. The fade can land in a slot that the
    // clearing has already gone by, where a single pass would miss it.
    auto owned = std::make_unique<probe_t>(std::make_shared<probe_record_t>());
    owned->flags |= CEffect::owned_elsewhere;
    auto fade = std::make_shared<probe_record_t>();
    new leaves_a_fade_t(std::make_shared<probe_record_t>(), fade);
    CEffect::ClearAll();
    EXPECT_TRUE(fade->deleted);
    EXPECT_EQ(CEffect::GroupCount(16), 0);
}

TEST_F(EffectTable, AnEffectEndsWhenItsUpdateSaysSo) {
    auto record = std::make_shared<probe_record_t>();
    const auto handle = (new probe_t(record))->Handle();
    // The handle gives a plain CEffect, and keep belongs to the probe.
    static_cast<probe_t*>(handle.get())->keep = false;
    CEffect::UpdateAll(0.1);
    EXPECT_TRUE(record->deleted);
    EXPECT_FALSE(handle);
    EXPECT_EQ(CEffect::FreeSlotCount(), 1u);
}

class EffectGroups : public effect_view_fixture_t {};

TEST_F(EffectGroups, DrawPassesVisitTheirGroups) {
    auto one = std::make_shared<probe_record_t>();
    auto two = std::make_shared<probe_record_t>();
    auto three = std::make_shared<probe_record_t>();
    auto four = std::make_shared<probe_record_t>();
    new probe_t(one, 1);
    new probe_t(two, 2);
    new probe_t(three, 3);
    new probe_t(four, 4);
    // Without a first update none of the probes would draw, and every count below would stay 0.
    CEffect::UpdateAll(0);
    CEffect::DrawGroup(1, 1);
    // One call of pass 1 draws group 1 twice, and pass 4 does the same with group 4.
    EXPECT_EQ(one->draws, 2);
    CEffect::DrawGroup(2, 1);
    // Pass 2 covers groups 2 and 3, once each. Group 3 is also drawn by passes 3 and 5, so its
    // count runs on from 1 to 2 to 3.
    EXPECT_EQ(two->draws, 1);
    EXPECT_EQ(three->draws, 1);
    CEffect::DrawGroup(3, 1);
    EXPECT_EQ(three->draws, 2);
    CEffect::DrawGroup(4, 1);
    EXPECT_EQ(four->draws, 2);
    CEffect::DrawGroup(5, 1);
    EXPECT_EQ(three->draws, 3);
    // A mask that the effects do not share draws nothing.
    CEffect::DrawGroup(1, 2);
    EXPECT_EQ(one->draws, 2);
}

TEST_F(EffectGroups, NothingDrawsBeforeItsFirstUpdate) {
    auto record = std::make_shared<probe_record_t>();
    new probe_t(record, 2);
    CEffect::DrawGroup(2, 1);
    EXPECT_EQ(record->draws, 0);
}

} // namespace
} // namespace test
