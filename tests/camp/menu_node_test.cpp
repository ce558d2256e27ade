/*
 * Tests how camp screens form a chain from the command menu down, and how a numeric result from
 * the newest screen closes part of it. Each screen is made with the chain of its parent and then
 * attached, after which the scene keeps it alive. Chains and the focus list only refer to screens,
 * so a closed one drops out of both. The last test covers the arithmetic that turns a stored
 * cursor preset into a cell of a row.
 */
#include "camp/facility/facilities.h"
#include "camp/menu/node.h"
#include "camp/menu/position.h"
#include "camp/scene/camp_process.h"
#include "camp/support/camp_fixture.h"
#include "core/node/state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace velmora;

// A screen without a widget that counts its rebuilds and cursor announcements, so a test can tell
// which node was reached.
class screen_t : public camp::node_t {
public:
    screen_t(camp::system_t& scene, const chain_t& parent, bool command = false)
        : camp::node_t(scene, parent), command_(command) {}

    [[nodiscard]] bool is_command_menu() const override { return command_; }
    void rebuild() override { ++rebuilds; }
    void announce_cursor() override { ++announcements; }

    std::int32_t rebuilds = 0;
    std::int32_t announcements = 0;

private:
    bool command_;
};

struct CampMenuNode : test::camp_fixture_t {
    CampMenuNode() {
        camp::start_camp_process(io(), std::make_shared<camp::storage_t>());
        scene = camp::current_camp().get();
        open_chain();
    }

    void open_chain() {
        command = open({}, true);
        a = open(command->chain());
        b = open(a->chain());
        self = open(b->chain());
    }

    // Attaching is a separate step after construction; adopted() is what later tells whether the
    // node is still open.
    std::shared_ptr<screen_t> open(const camp::node_t::chain_t& parent, bool is_command = false) {
        auto node = pre_shared::make<screen_t>(*scene, parent, is_command);
        node->attach(true);
        return node;
    }

    /// Which of command, A, B and self are still open.
    [[nodiscard]] std::vector<bool> open_ones() const {
        return {command->adopted(), a->adopted(), b->adopted(), self->adopted()};
    }

    camp::system_t* scene = nullptr;
    std::shared_ptr<screen_t> command, a, b, self;
};

// Results rise in reach: 0 changes nothing, 1 rebuilds the newest screen, 2 and 3 close it, 4
// closes its parent too, 5 leaves only the command menu and 6 leaves nothing.
TEST_F(CampMenuNode, ResultsCloseAsFarAsTheySay) {
    const std::pair<std::int32_t, std::vector<bool>> cases[] = {
        {0, {true, true, true, true}},     {1, {true, true, true, true}},   {2, {true, true, true, false}},
        {3, {true, true, true, false}},    {4, {true, true, false, false}}, {5, {true, false, false, false}},
        {6, {false, false, false, false}},
    };
    for (const auto& [result, expected] : cases) {
        // Clears the chain of the previous case, newest first. Some of these nodes were already
        // closed by the result, so close() has to bear being called again.
        for (const auto& node : {self, b, a, command}) {
            node->close();
        }
        open_chain();
        inputter::state_t state;
        state.fresh_input = true;
        EXPECT_TRUE(self->apply_result(result, state)) << result;
        // An accepted result uses up the input, even 0, so the same key press cannot act on
        // another screen.
        EXPECT_FALSE(state.fresh_input) << result;
        EXPECT_EQ(open_ones(), expected) << result;
        EXPECT_EQ(self->rebuilds, result == 1 ? 1 : 0);
    }
}

TEST_F(CampMenuNode, RefusesOtherResultsAndLeavesTheInputAlone) {
    for (const std::int32_t result : {-1, 7, 100}) {
        inputter::state_t state;
        state.fresh_input = true;
        EXPECT_FALSE(self->apply_result(result, state));
        EXPECT_TRUE(state.fresh_input);
    }
    EXPECT_EQ(open_ones(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(CampMenuNode, ChainsSkipClosedScreensAndFocusFollowsTheNewest) {
    b->close();
    b.reset();
    auto child = open(self->chain());
    EXPECT_EQ(child->chain().size(), 4u); // command, A, self and the child: B has gone
    camp::focus(a);
    camp::focus(child);
    EXPECT_EQ(camp::focused_node(), child);
    const std::weak_ptr<screen_t> gone = child;
    child->close();
    // The test's own pointer has to go first, or it alone would keep the screen alive and the next
    // check would prove nothing.
    child.reset();
    EXPECT_TRUE(gone.expired()); // the scene let go of it, and the chains and the focus list do not hold it
    EXPECT_EQ(camp::focused_node(), a);
    camp::announce_focused();
    EXPECT_EQ(a->announcements, 1);
}

TEST(CampMenuPosition, CapturesTheCursorWithinItsRow) {
    using camp::position_restorer_t;
    struct case_t {
        std::int32_t preset, column, cells, index;
    };
    // A preset counted from the end stays inside the row, however far back it reaches.
    const case_t cases[] = {{3, 1, 5, 3}, {INT_MIN, 2, 5, 2}, {-1, 0, 5, 4}, {-5, 0, 5, 0}, {-9, 0, 5, 0}};
    for (const case_t& c : cases) {
        EXPECT_EQ(position_restorer_t::captured_index(c.preset, c.column, c.cells), c.index) << c.preset;
    }
    // A stored position can be restored only once it has a scroll of 0 or more; the default and
    // the widgetless one do not.
    EXPECT_FALSE(position_restorer_t::store_t{}.restorable());
    EXPECT_FALSE(position_restorer_t::widgetless().restorable());
    EXPECT_EQ(position_restorer_t::widgetless().index, -1);
    EXPECT_TRUE((position_restorer_t::store_t{.scroll = 0}.restorable()));
    EXPECT_FALSE((position_restorer_t::store_t{.scroll = -1}.restorable()));
}

} // namespace
