/*
 * Drives the widget root through probes that write down what they are told, and checks the order
 * of notices, events, focus, pointer placement, balloons and per-frame callbacks. Probes register
 * by being constructed and leave when their last pointer goes, so resetting a pointer is how a
 * test closes a menu. Most expectations read the shared notices list through told, which first
 * refreshes the root and then empties the list.
 */
#include "device/text/text_layout.h"
#include "process/cursor/cursor.h"
#include "settings/settings.h"
#include "ui/menu2/root/advancable.h"
#include "ui/support/probe_widget.h"
#include "ui/support/ui_fixture.h"

#include <gmock/gmock.h>

namespace menu2 {
namespace {

using test::probe_ptr;
using testing::ElementsAre;
using testing::IsEmpty;

class MenuRoot : public test::ui_fixture_t {
protected:
    MenuRoot() : ui_fixture_t({320, 180}) {}

    probe_ptr open(const std::string& name) {
        auto probe = std::make_shared<test::probe_t>();
        // This handler is attached after the constructor has run, so the opening notices are heard
        // only because the root delivers them later, at a refresh.
        probe->on_notice = [this, name](const std::string& what) { notices.push_back(name + " " + what); };
        return probe;
    }

    /// A probe that notes each press with the word that came with it, and adds to that.
    probe_ptr open_answering(const std::string& name, std::uint32_t answer) {
        auto probe = std::make_shared<test::probe_t>();
        probe->on_event = [this, name, answer](const event_t& event, std::uint32_t state) {
            if (event.has(event_t::press)) {
                notices.push_back(name + " " + std::to_string(state));
            }
            return state | answer;
        };
        return probe;
    }

    std::vector<std::string> told() {
        root.Refresh();
        return std::exchange(notices, {});
    }

    CWidgets& root = CWidgets::Instance();
    std::vector<std::string> notices;
};

TEST_F(MenuRoot, WidgetsHearOfTheirPlaceAsMenusOpenRegroupAndClose) {
    const probe_ptr a = open("a");
    EXPECT_THAT(told(), ElementsAre("a front", "a active"));
    const probe_ptr b = open("b");
    EXPECT_THAT(told(), ElementsAre("b front", "a inactive", "b active"));
    EXPECT_FALSE(a->IsFirstOfGroup());

    probe_ptr c = open("c");
    root.BringToFront(*c);
    EXPECT_THAT(told(), ElementsAre("c front", "b behind", "a behind", "b inactive", "c active"));
    // Bringing c forward alone splits it from a and b, which stay together as a group behind it.
    // Activating a then brings b along.
    EXPECT_TRUE(b->IsFirstOfGroup());

    root.Activate(*a);
    EXPECT_THAT(told(), ElementsAre("a front", "b front", "c behind", "c inactive", "a active"));

    root.Activate(*c);
    told();
    c = nullptr;
    // Read without told, and so without a refresh: closing a widget notifies the others at once.
    EXPECT_THAT(notices, ElementsAre("a front", "b front", "a active"));
}

TEST_F(MenuRoot, FocusGoesRoundTheEnabledWidgetsOfTheGroup) {
    EXPECT_EQ(root.FocusNext(), nullptr);
    const probe_ptr below = open("below");
    const probe_ptr a = open("a");
    // This puts a in a group of its own, so below never takes part in the round that follows.
    root.BringToFront(*a);
    EXPECT_EQ(root.FocusNext(), a.get());
    const probe_ptr b = open("b"), disabled = open("disabled"), c = open("c");
    disabled->SetEnabled(false);

    for (const probe_ptr& expected : {a, b, c, a}) {
        EXPECT_EQ(root.FocusNext(), expected.get());
    }
    for (const probe_ptr& expected : {c, b, a}) {
        EXPECT_EQ(root.FocusPrev(), expected.get());
    }
    EXPECT_FALSE(disabled->Raise());
    EXPECT_TRUE(a->IsFront());

    // Enabling any widget lets the first enabled one past a disabled front.
    a->SetEnabled(false);
    disabled->SetEnabled(true);
    EXPECT_TRUE(b->IsFront());
}

TEST_F(MenuRoot, NumberingRestartsWhenNothingIsAlive) {
    probe_ptr a = open("a");
    EXPECT_EQ(open("b")->serial(), 2u);
    // The temporary b is already gone, but a is still alive and keeps the count running.
    EXPECT_EQ(open("c")->serial(), 3u);
    a = nullptr;
    EXPECT_EQ(open("d")->serial(), 1u);
}

TEST_F(MenuRoot, EventsReachTheEnabledVisibleWidgetsOfTheFrontGroupUntilOneStopsThem) {
    const probe_ptr below = open_answering("below", 0);
    const probe_ptr last = open_answering("last", 0);
    root.BringToFront(*last);
    const probe_ptr stopper = open_answering("stopper", dispatch::stop);
    const probe_ptr disabled = open_answering("disabled", 0);
    const probe_ptr hidden = open_answering("hidden", 0);
    const probe_ptr first = open_answering("first", dispatch::consumed);
    disabled->SetEnabled(false);
    hidden->SetVisible(false);
    // A widget must have been on the screen before events reach it, so frames have to pass before
    // the key.
    frames(2);

    tap_key(VK_RETURN);
    // The root adds 4 for widgets after the first, and the answer of first adds 2, hence 6. A
    // consumed event still travels on; only stop keeps it from last.
    EXPECT_THAT(told(), ElementsAre("first 0", "stopper 6"));

    stopper->SetEnabled(false);
    // Being drawn by its owner makes a widget count as shown even though it is set invisible.
    on_draw = [&] { hidden->DrawByOwner(); };
    frames();
    tap_key(VK_RETURN);
    EXPECT_THAT(told(), ElementsAre("first 0", "hidden 6", "last 6"));
}

TEST_F(MenuRoot, AHandlerMayCloseItselfAndOthersAndOpenAnother) {
    const probe_ptr survivor = open_answering("survivor", 0);
    probe_ptr victim = open_answering("victim", 0);
    probe_ptr closer = open("closer");
    probe_ptr opened;
    frames(2);
    told();
    closer->on_event = [&](const event_t&, std::uint32_t state) {
        // The victim stands between closer and survivor in the order, so delivery has to go on
        // past two widgets that vanished during it.
        closer = victim = nullptr;
        opened = open_answering("opened", 0);
        return state;
    };

    tap_key(VK_RETURN);
    EXPECT_THAT(told(), ElementsAre("survivor 4")) << "the new one had not been on the screen";
    EXPECT_TRUE(opened->IsFront());
}

TEST_F(MenuRoot, NotificationsMayCloseWidgetsAndNeverReachOneThatIsEnding) {
    probe_ptr parent = open("parent");
    // Only the parent owns the child, so both end together. The child's end would make the parent
    // active, but a widget that is ending is not told.
    parent->child = open("child");
    told();
    parent = nullptr;
    EXPECT_THAT(told(), IsEmpty());

    const probe_ptr base = open("base");
    probe_ptr popup = open("popup");
    // Replaces the recording handler, so popup adds nothing to the list. It closes itself in the
    // middle of the round of notices, and base must still get its own.
    popup->on_notice = [&](const std::string& what) {
        if (what == "behind") {
            popup = nullptr;
        }
    };
    told();
    root.BringToFront(*base);
    EXPECT_THAT(told(), ElementsAre("base active"));
    EXPECT_EQ(popup, nullptr);
}

TEST_F(MenuRoot, ThePointerGoesToTheFrontWidgetOnceThatHasBeenDrawn) {
    const probe_ptr a = open("a"), b = open("b");
    b->RequestPlacement(placement_t::at_once, true);
    told();
    frames();
    EXPECT_THAT(told(), IsEmpty());
    frames(3);
    EXPECT_THAT(told(), ElementsAre("b place now forced"));

    // A request lapses when its widget is not shown in time.
    a->RequestPlacement(placement_t::glide);
    a->SetVisible(false);
    a->SetEnabled(false);
    frames(2);
    a->SetVisible(true);
    a->SetEnabled(true);
    const probe_ptr c = open("c");
    // Withdraws any request of c itself, so that a notice below could only come from the lapsed
    // one.
    c->CancelPlacement();
    told();
    frames(3);
    EXPECT_THAT(told(), IsEmpty());
}

TEST_F(MenuRoot, ThePointerTakesTheHoverShapeUnlessTheWidgetChoosesOne) {
    probe_ptr probe = open("probe");
    probe->on_event = [](const event_t& event, std::uint32_t state) {
        return event.pointer.x > 100 ? state | dispatch::wants_pointer : state;
    };
    const auto shape_at = [&](int x) {
        window::inject_pointer({x, 5});
        frames(2);
        return cursor_shape();
    };
    frames();
    EXPECT_EQ(shape_at(150), cursor_shape_hover);
    EXPECT_EQ(shape_at(50), cursor_shape_pointer);

    std::vector<bool> calls;
    probe->ChangeMouseCursorFunc = [&](bool entering) {
        calls.push_back(entering);
        SetCursorShape(7);
        return entering;
    };
    EXPECT_EQ(shape_at(150), 7);
    EXPECT_EQ(shape_at(50), cursor_shape_pointer);
    // The function is asked on both frames over the area and once on leaving. Its shape 7 stands
    // while it returns true; on false the ordinary pointer comes back.
    EXPECT_THAT(calls, ElementsAre(true, true, false));

    probe->ChangeMouseCursorFunc = nullptr;
    EXPECT_EQ(shape_at(150), cursor_shape_hover);
    probe = nullptr;
    frames();
    EXPECT_EQ(cursor_shape(), cursor_shape_pointer);
}

TEST_F(MenuRoot, ABalloonShowsAfterTheDelayAndGoesWithAnyChangeOfOrder) {
    const probe_ptr probe = open("probe");
    const std::uint32_t id = root.ShowBalloon(u"one/two", {99.5f, 120.4f});
    root.Update(0.49);
    EXPECT_EQ(root.shown_balloon(), nullptr);
    root.Update(0.02);
    ASSERT_NE(root.shown_balloon(), nullptr);
    EXPECT_EQ(root.shown_balloon()->body, u"one\ntwo");
    EXPECT_EQ(root.shown_balloon()->anchor, (math::point_t{100, 120}));
    frames();
    EXPECT_NE(screenshot(), gfx::image_t({320, 180}, 0xff000000));

    root.ReleaseBalloon(id + 1);
    EXPECT_NE(root.shown_balloon(), nullptr);
    // Opened and closed within this statement. The order ends as it was, yet the balloon goes,
    // while the release with a foreign id before it did nothing.
    open("passing");
    frames();
    EXPECT_EQ(root.shown_balloon(), nullptr);

    root.ReleaseBalloon(root.ShowBalloon(u"withdrawn", {}));
    root.Update(1);
    EXPECT_EQ(root.shown_balloon(), nullptr);

    EXPECT_EQ(root.ShowBalloon(u"", {}), 0u);
    settings::shell().balloon_enable = false;
    EXPECT_EQ(root.ShowBalloon(u"text", {}), 0u);
}

TEST_F(MenuRoot, AdvancablesRunOnceAFrameWhileTheyComeAndGo) {
    struct step_t final : CAdvancable {
        explicit step_t(std::function<void()> action) : run(std::move(action)) {}
        void Advance(double) override { run(); }
        std::function<void()> run;
    };
    const auto noting = [&](const char* name) {
        return std::make_unique<step_t>([=, this] { notices.push_back(name); });
    };

    const auto oldest = noting("oldest");
    auto doomed = noting("doomed");
    std::unique_ptr<step_t> added;
    // Callbacks run from newest to oldest. This one runs second and removes the next in line,
    // which must then be skipped, while the one it adds still gets its turn in the same pass,
    // before the oldest.
    const step_t meddler([&] {
        doomed = nullptr;
        added = noting("added");
    });
    const auto newest = noting("newest");
    root.Update(0.1);
    EXPECT_THAT(notices, ElementsAre("newest", "added", "oldest"));
}

} // namespace
} // namespace menu2
