/*
 * Checks that a body built by the effect factory makes its effect on the first advance, at the
 * place and scale of the body, and not again afterwards. The fixture installs the factory in a
 * global hook and counts the results in the global effect table.
 */
#include "effect/classes/standing_emitters.h"
#include "effect/effect.h"
#include "puppet/effect_body.h"
#include "puppet/implement.h"
#include "puppet/support/stage_fixture.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using namespace velmora;

class FactoryEffectBodies : public puppet_stage_t {
protected:
    FactoryEffectBodies() { puppet::effect_body_hook() = puppet::make_effect_body; }
    ~FactoryEffectBodies() override {
        // Hook and effect table outlive the fixture, so both are cleared for the next test.
        puppet::effect_body_hook() = nullptr;
        CEffect::ClearAll();
    }

    static std::vector<efEffect::CSmokeTest*> smoke() {
        std::vector<efEffect::CSmokeTest*> found;
        for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
            // The cast gives null for an empty slot as well as for another class of effect, so
            // both are skipped.
            if (auto* effect = dynamic_cast<efEffect::CSmokeTest*>(CEffect::TableEntry(slot))) {
                found.push_back(effect);
            }
        }
        return found;
    }
};

TEST_F(FactoryEffectBodies, MakeTheirNumberWhereTheBodyIsFirstPlaced) {
    // Number 0 has no recipe of its own: the factory's grey smoke, at the body's scale.
    const auto body = std::make_shared<puppet::puppet_t>(layer(), 0, 1, u"", 2.0f, 0.0f, 0.0f, false);
    EXPECT_TRUE(smoke().empty()) << "nothing is made before the body has a place";
    puppet::implement_t& implement = body->implementation();
    implement.position = {3, 0, 4};
    implement.advance(0.1);
    const std::vector<efEffect::CSmokeTest*> made = smoke();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->position(), (math::vec3_t{3, 0, 4}));
    EXPECT_EQ(made[0]->size(), 2.0f);
    // The body moves before the second advance, so a new place alone must not make another effect.
    implement.position = {5, 0, 4};
    implement.advance(0.1);
    EXPECT_EQ(smoke().size(), 1u) << "a body makes its effect once";
}

} // namespace
} // namespace test
