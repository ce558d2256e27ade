/*
 * Tests two ownership helpers: lists that own nodes which can end themselves, and shared pointers
 * that already work inside a constructor. A node logs its notice and its destructor, so the log
 * shows both how it ended and in which order. The family type combines the two by adopting itself
 * into a list while it is being built.
 */
#include "core/node/pre_shared.h"
#include "core/node/suicider.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using namespace velmora;

struct mortal_t : suicider::node_t, suicider::has_on_suicide {
    mortal_t(std::string& log, char name) : log(log), name(name) {}
    ~mortal_t() override { log += {'~', name, ' '}; }
    void on_suicide(bool with_core) override { log += {name, with_core ? '!' : '.', ' '}; }

    std::string& log;
    char name;
};

TEST(Suicider, TellsANodeHowItEndedBeforeLettingGo) {
    std::string log;
    {
        suicider::list_t list;
        list.adopt(std::make_shared<mortal_t>(log, 'a'));
        // Only a raw pointer is kept, so the list is the sole owner and suicide() destroys the
        // node before it returns. The pointer must not be used after that.
        mortal_t* const b = suicider_adopt(list, std::make_shared<mortal_t>(log, 'b')).get();
        list.adopt(std::make_shared<mortal_t>(log, 'c'));
        EXPECT_TRUE(b->suicide());
    }
    // The dot marks a node that ended itself, the exclamation mark one whose list was destroyed.
    // The list lets go of the last adopted first, and each notice precedes its destructor.
    EXPECT_EQ(log, "b. ~b c! ~c a! ~a ");
}

TEST(Suicider, MovesANodeBetweenListsWithoutNotice) {
    std::string log;
    suicider::list_t first;
    suicider::list_t second;
    const auto node = suicider_adopt(first, std::make_shared<mortal_t>(log, 'a'));
    // Adopting a node again into the same list neither doubles the entry nor sends a notice.
    first.adopt(node);
    EXPECT_EQ(first.size(), 1u);
    second.adopt(node);
    EXPECT_EQ(first.size(), 0u);
    EXPECT_TRUE(node->suicide());
    EXPECT_FALSE(node->suicide());
    // The local pointer still holds the node, so the log has the notice but no destructor.
    EXPECT_EQ(log, "a. ");
}

struct family_t : suicider::node_t, pre_shared::enable_pre_shared_from_this<family_t> {
    family_t(suicider::list_t& list, std::vector<std::weak_ptr<family_t>>& seen, int generations) {
        // Works only for objects built by pre_shared::make; otherwise shared_from_this() throws
        // std::bad_weak_ptr.
        list.adopt(shared_from_this());
        seen.push_back(weak_from_this());
        if (generations == 0) {
            throw std::runtime_error("no heir");
        }
        if (generations > 1) {
            // A nested make runs while the parent is still under construction, so the two pending
            // pointers must not be mixed up. The parent is already in seen, hence index 0 for it
            // and 1 for the child.
            child = pre_shared::make<family_t>(list, seen, generations - 1);
        }
    }

    std::shared_ptr<family_t> child;
};

TEST(PreShared, GivesEachConstructorItsOwnPointer) {
    suicider::list_t list;
    std::vector<std::weak_ptr<family_t>> seen;
    auto parent = pre_shared::make<family_t>(list, seen, 2);
    EXPECT_EQ(seen[0].lock(), parent);
    EXPECT_EQ(seen[1].lock(), parent->child);

    const auto child = parent->child;
    parent->suicide();
    parent.reset();
    EXPECT_TRUE(seen[0].expired());
    EXPECT_FALSE(seen[1].expired());
}

TEST(PreShared, LeavesNothingBehindWhenTheConstructorThrows) {
    suicider::list_t list;
    std::vector<std::weak_ptr<family_t>> seen;
    EXPECT_THROW(pre_shared::make<family_t>(list, seen, 0), std::runtime_error);
    EXPECT_TRUE(seen.at(0).expired());
    // The constructor had already adopted the object before it threw, so the list must have given
    // it up again.
    EXPECT_EQ(list.size(), 0u);
    EXPECT_THROW(family_t(list, seen, 1), std::bad_weak_ptr);
}

} // namespace
