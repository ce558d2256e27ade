/*
 * Checks the registry that leads from an effect kind number to a class description and to the
 * function that builds the effect. The descriptions are fixed rows, while builders are connected
 * at run time and looked up through a definition. Kinds that resolution builds itself have no row
 * and use a separate set of slots. Connected builders outlive the call that set them, so each test
 * that connects one removes it again.
 */
#include "battle/resolve/factory.h"

#include "data/tables/skill.h"
#include "foundation/support/log_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle::logic {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

info::skillinf_t definition_of(std::int32_t kind) {
    info::skillinf_t definition;
    // The log message prints this id in hexadecimal without a prefix, which is the 10800005
    // expected below.
    definition.id = 0x10800005;
    definition.kind = kind;
    return definition;
}

// The tests only compare the address of this function and never call it; it has to match the
// builder signature exactly to be accepted.
std::unique_ptr<action_t> build_nothing(act::action_t&, unit_snapshot_t&, footer_ids_t&, level_result_ctx_t&,
                                        const info::skillinf_t&, const info::skillinf_t*) {
    return nullptr;
}

TEST(EffectKinds, SeventyFourNumbersHaveAClass) {
    std::vector<std::int32_t> without;
    std::int32_t with = 0;
    // The scan starts below the first kind and ends above the last, so a row outside the range
    // would raise the count. The 74 rows and 16 gaps account for 90 numbers.
    for (std::int32_t id = -1; id <= 93; ++id) {
        if (effect_kind_row(id)) {
            ++with;
        } else if (id >= first_effect_kind && id <= last_effect_kind) {
            without.push_back(id);
        }
    }
    EXPECT_EQ(with, 74);
    EXPECT_EQ(without, (std::vector<std::int32_t>{10, 33, 39, 40, 43, 44, 46, 48, 50, 53, 54, 57, 60, 64, 74, 85}));
    EXPECT_FALSE(effect_kind_row(header_kind));
}

TEST(EffectKinds, RowsNameTheClassItsBasesAndItsCapabilitiesInOrder) {
    struct case_t {
        std::int32_t id;
        std::string_view name;
        std::string_view bases;
        // The order matters, since arrays compare by position: attack_t lists is_hit before
        // before, warp_t the other way round. Unused places hold none.
        std::array<mixin_t, 2> mixins;
    };
    const case_t cases[] = {
        {2, "attack_t", "", {mixin_t::is_hit, mixin_t::before}},
        {7, "warp_t", "", {mixin_t::before, mixin_t::is_hit}},
        {9, "curse_t", "", {mixin_t::is_hit, mixin_t::none}},
        {11, "capture_t", "", {mixin_t::is_hit, mixin_t::none}},
        {55, "repos_valet_t", "", {mixin_t::before, mixin_t::after}},
        {59, "add_trap_t", "", {mixin_t::before, mixin_t::none}},
        {81, "anacoustic_t", "alert_like_t, global_bad_t", {mixin_t::before, mixin_t::none}},
        {84, "handover_t", "", {mixin_t::after, mixin_t::none}},
        {86, "ensuite_t", "", {mixin_t::after, mixin_t::none}},
        {90, "add_trap_eff_t", "add_trap_b_t", {mixin_t::before, mixin_t::none}},
        {91, "nothing_t", "", {mixin_t::none, mixin_t::none}},
    };
    for (const auto& c : cases) {
        const auto row = effect_kind_row(c.id);
        // The row is dereferenced next, so a missing one has to end the test here.
        ASSERT_TRUE(row) << c.id;
        EXPECT_EQ(row->class_name, c.name);
        EXPECT_EQ(row->bases, c.bases) << c.id;
        EXPECT_EQ(row->mixins, c.mixins) << c.id;
    }
}

TEST(EffectKinds, AKindNotConnectedRefusesItsLineOnceInTheLog) {
    test::log_capture_t log;
    // Kind 36 has a row but no builder, which is reported as an error. The second call is refused
    // just the same but stays silent, and take() empties the capture, so the later check sees only
    // new text.
    EXPECT_EQ(effect_kind_builder(definition_of(36)), nullptr);
    EXPECT_THAT(log.take(), HasSubstr("effect kind 36 (appraise_t) is not available; skill 10800005"));
    EXPECT_EQ(effect_kind_builder(definition_of(36)), nullptr);
    EXPECT_THAT(log.take(), IsEmpty());
    // Numbers without a class are not an error.
    EXPECT_EQ(effect_kind_builder(definition_of(85)), nullptr);
    EXPECT_EQ(effect_kind_builder(definition_of(1)), nullptr);
    EXPECT_EQ(effect_kind_builder(definition_of(92)), nullptr);
    EXPECT_THAT(log.take(), IsEmpty());
}

TEST(EffectKinds, AConnectedKindIsBuiltByItsNumber) {
    // Connecting needs a row. Kind 85 has none, so the call returns false and stores nothing.
    EXPECT_FALSE(set_effect_kind(85, build_nothing));
    EXPECT_FALSE(effect_kind_built(85));
    ASSERT_TRUE(set_effect_kind(91, build_nothing));
    EXPECT_TRUE(effect_kind_built(91));
    EXPECT_EQ(effect_kind_builder(definition_of(91)), &build_nothing);
    // Passing null disconnects the kind, which keeps the builder from leaking into other tests.
    set_effect_kind(91, nullptr);
    EXPECT_FALSE(effect_kind_built(91));
}

TEST(EffectKinds, TheKindsResolutionBuildsItselfHaveNoRowButASlot) {
    // The two setters accept different kinds: 60 has no row and is refused here, while 59 has one
    // and is refused as a resolution kind.
    EXPECT_FALSE(set_effect_kind(60, build_nothing));
    EXPECT_FALSE(set_resolution_kind(59, build_nothing));
    ASSERT_TRUE(set_resolution_kind(74, build_nothing));
    EXPECT_EQ(resolution_kind_builder(definition_of(74)), &build_nothing);
    // A definition of kind 74 in the data still makes nothing.
    EXPECT_EQ(effect_kind_builder(definition_of(74)), nullptr);
    set_resolution_kind(74, nullptr);
    // Nothing is connected for 64, so the lookup gives null.
    EXPECT_EQ(resolution_kind_builder(definition_of(64)), nullptr);
}

} // namespace
} // namespace velmora::battle::logic
