/*
 * Tests the order and the robustness of the node containers for advancing, drawing, rendering and
 * input. Nodes append letters to one string, which pass() returns and empties. The containers do
 * not keep their nodes alive, so each test holds the pointers that insert returns. Several nodes
 * change the container from inside a running pass.
 */
#include "core/node/render.h"
#include "core/support/function_nodes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using namespace velmora;

class Containers : public testing::Test {
protected:
    auto note(char letter) {
        return [this, letter](const auto&) { calls += letter; };
    }

    std::string pass() {
        advancers.advance({});
        return std::exchange(calls, {});
    }

    advancer::container_t advancers;
    std::string calls;
};

TEST_F(Containers, RunLowerPrioritiesFirstAndEqualOnesAsInserted) {
    const auto a = advancers.insert(test::on_advance(note('a'), 5));
    const auto b = advancers.insert(test::on_advance(note('b'), 5));
    // The returned pointer is dropped here, so the node is gone before the pass and no x appears.
    advancers.insert(test::on_advance(note('x')));
    const auto c = advancers.insert(test::on_advance(note('c'), INT32_MIN));
    EXPECT_EQ(pass(), "cab");
    // A new priority moves the node at once: c goes from the front to behind the two nodes of
    // priority 5.
    c->set_advance_priority(6);
    EXPECT_EQ(pass(), "abc");
}

TEST_F(Containers, DrawByPriorityThenFromDeepToShallow) {
    draw::container_t drawers;
    const auto a = drawers.insert(test::on_draw(note('a'), 0, 0.25f));
    const auto b = drawers.insert(test::on_draw(note('b'), 0, 0.75f));
    const auto c = drawers.insert(test::on_draw(note('c'), -1, 0));
    drawers.draw_nodes({});
    a->set_order(0, 1);
    drawers.draw_nodes({}, {.lowest = 0});
    // The first draw gives "cba": c has the lowest priority, and b at 0.75 is deeper than a at
    // 0.25. Then a moves to depth 1 and the limit leaves out c, which gives "ab".
    EXPECT_EQ(calls, "cbaab");
}

TEST_F(Containers, RenderFromDeepToShallow) {
    struct logger_t : render::node_t {
        logger_t(std::string& log, char letter) : log(log), letter(letter) {}
        void render(const render::render_param_t&) override { log += letter; }
        std::string& log;
        char letter;
    };
    render::container_t renderers;
    const auto a = renderers.insert(std::make_shared<logger_t>(calls, 'a'));
    const auto b = renderers.insert(std::make_shared<logger_t>(calls, 'b'));
    renderers.render({});
    b->set_render_depth(2);
    renderers.render({});
    // Equal depths keep the order of insertion, "ab"; at depth 2 b comes first, "ba".
    EXPECT_EQ(calls, "abba");
}

TEST_F(Containers, ReachANodeAddedDuringThePassUnlessTheLastOneAddedIt) {
    std::shared_ptr<void> b;
    std::shared_ptr<void> c;
    const auto a = advancers.insert(test::on_advance([&](const auto&) {
        b = b ? b : advancers.insert(test::on_advance([&](const auto&) {
            calls += 'b';
            // Priority -1 places c ahead of the nodes already passed, so it first runs in the
            // second pass. The node b was appended behind z and is still reached in the first.
            c = c ? c : advancers.insert(test::on_advance(note('c'), -1));
        }));
    }));
    const auto z = advancers.insert(test::on_advance(note('z')));
    EXPECT_EQ(pass(), "zb");
    EXPECT_EQ(pass(), "czb");
}

TEST_F(Containers, LetANodeDestroyItselfAndItsSuccessorAndWalkAgainFromInside) {
    std::shared_ptr<void> a;
    std::shared_ptr<void> b;
    a = advancers.insert(test::on_advance([&](const auto&) {
        // Exchanging b destroys the successor and also makes this branch run only once, however
        // often the callback is entered.
        if (std::exchange(b, nullptr)) {
            a.reset();
            // The letters of the inner pass are returned and dropped, so the c in the outer result
            // comes from the outer walk going on.
            pass();
            EXPECT_EQ(advancers.entry_count(), 3u) << "the inner pass must not unlink";
            calls += 'a';
        }
    }));
    b = advancers.insert(test::on_advance(note('b')));
    const auto c = advancers.insert(test::on_advance(note('c')));
    EXPECT_EQ(pass(), "ac");
    EXPECT_EQ(pass(), "c");
    // Only c is left: the entries of a and b were kept while the walk was nested and have been
    // unlinked since.
    EXPECT_EQ(advancers.entry_count(), 1u);
}

TEST_F(Containers, CanBeClearedDuringAPassAndRecoverFromAThrow) {
    const auto a = advancers.insert(test::on_advance([&](const auto&) { advancers.clear(); }));
    const auto b = advancers.insert(test::on_advance(note('b')));
    EXPECT_EQ(pass(), "");

    const auto thrower = advancers.insert(test::on_advance([](const auto&) { throw std::runtime_error("no"); }));
    EXPECT_THROW(pass(), std::runtime_error);
    advancers.remove(*thrower);
    EXPECT_EQ(advancers.insert(std::shared_ptr<advancer::node_t>()), nullptr);
    // The count is zero right after the removal, so the pass that was cut short by the throw no
    // longer delays unlinking.
    EXPECT_EQ(advancers.entry_count(), 0u);
}

TEST_F(Containers, OfferInputFirstToTheNodeThatCapturedThePointer) {
    inputter::container_t inputters;
    bool capture = true;
    const auto b = inputters.insert(test::on_input([&](test::state_t& state) {
        calls += 'b';
        capture ? state.capture_pointer() : state.release_pointer();
    }));
    const auto a = inputters.insert(test::on_input(
        [&](test::state_t& state) {
            calls += 'a';
            state.release_pointer();
        },
        -1));
    test::state_t state;
    state.inputters = &inputters;
    // In the first round a goes first by priority and b captures. The next two rounds start with
    // b, even though a calls release in between, so a release by another node does not count. In
    // the third b lets go, and the fourth is back to "ab".
    for (const bool hold : {true, true, false, false}) {
        capture = hold;
        inputters.input(state);
        calls += ' ';
    }
    EXPECT_EQ(calls, "ab ba ba ab ");
    EXPECT_TRUE(state.current_node.expired());
}

} // namespace
