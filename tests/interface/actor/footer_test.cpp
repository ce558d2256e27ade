// The footer under an actor: its gauge and number, which kinds show what while footers are revealed, and how the
// gauge eases to a new value.

#include "core/scene/skip_input.h"
#include "data/support/data_folder.h"
#include "foundation/util/grid.h"
#include "interface/actor/actor.h"
#include "interface/actor/footer.h"
#include "interface/implement.h"
#include "platform/window/input.h"
#include "puppet/support/stage_fixture.h"
#include "settings/options.h"
#include "ui/widget/font_text.h"
#include "ui/widget/image_box.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace velmora;
using namespace velmora::Interface;

// Offers two records that differ in one flag: record 1 gives an ordinary footer, record 2 one that
// shows text instead of a gauge. Values go in through footer_hp or footer_text, and the widgets
// follow on the next frame.
class Footers : public test::puppet_stage_t {
protected:
    Footers() {
        set_floor_grid_size(12, 10);
        actorinf_t record;
        record.id = 1;
        record.kind = body_kind_t::sprite;
        record.number = 1;
        actorinf_t texts = record;
        texts.id = 2;
        texts.flags = fld_flags_t<actor_flag_t, 0x80, 2>({actor_flag_t::text_footer});
        data.put_table(actor_table, {record, texts});
        // With the option off, footers are revealed just by what a test does itself. A test that
        // turns it on has to turn it off again.
        settings::set(settings::option_t::BtlTextVisible, 0);
    }

    std::shared_ptr<actor_t> add(gameid::UNIT_ID unit, std::int32_t kind, std::int32_t record = 1) {
        unit_actor_init_t init;
        init.unit = unit;
        init.record_id = record;
        init.kind = kind;
        init.cell_x = 4;
        init.cell_y = 5;
        return stage.add_actor(&init);
    }
    // The drawer can exist without widgets: it keeps the values while the footer is hidden, and
    // its frame and gauge come and go with the visibility. Before the first known value there is
    // no drawer at all.
    static bool gauge_shown(const actor_t& actor) {
        const auto* hp = actor.footer()->hp_drawer();
        return hp && hp->frame && hp->gauge;
    }
    static bool text_shown(const actor_t& actor) {
        const auto* text = actor.footer()->text_drawer();
        return text && text->widget;
    }

    test::data_folder_t data;
    implement_t stage{layer()};
};

// The current value is held to the maximum, so 5 of 0 counts as 1 of 1 and fills the gauge. The
// percentage is taken before the number is cut to a whole one: 7.9 of 8 gives 98, where 7 of 8
// would give 87. Below one hit point both show 0, although 0.5 of 10 would be 5 percent.
TEST_F(Footers, TheGaugeIsAPercentAndTheNumberAWholeHitPoint) {
    const auto actor = add(1, 7);
    // (current, maximum) -> (gauge percent, number): a maximum below 1 counts as 1; below 1 hit point shows 0.
    const std::tuple<double, double, std::int32_t, std::u16string> rows[] = {
        {5, 0, 100, u"1"}, {0.5, 10, 0, u"0"}, {25, 200, 12, u"25"}, {7.9, 8, 98, u"7"}, {1.5, 0.5, 100, u"1"}};
    for (const auto& [current, maximum, percent, number] : rows) {
        // Each row needs a new actor, because a footer's first value lands at once while later
        // ones ease in.
        const auto fresh = add(2, 7);
        fresh->footer_hp(current, maximum, 0);
        EXPECT_EQ(fresh->footer()->hp_drawer()->tracker.target(), percent) << current << " of " << maximum;
        EXPECT_DOUBLE_EQ(fresh->footer()->hp_drawer()->tracker.shown(), percent) << "a first value lands at once";
        EXPECT_EQ(fresh->footer()->text_drawer()->text.str(), number) << current << " of " << maximum;
        EXPECT_TRUE(fresh->footer()->text_drawer()->small);
    }
    actor->footer_hp(5, 10, 1);
    EXPECT_EQ(actor->footer()->text_drawer()->color, 0xFFFF952Bu) << "the alternate set";

    // A value not known yet changes nothing; one beyond any count shows the largest number.
    const double unknown = std::numeric_limits<double>::quiet_NaN();
    // NaN stands for the unknown value. As either the current value or the maximum it leaves the
    // earlier 50 percent and the 5 in place, and on a new footer it does not even create the
    // gauge's drawer.
    actor->footer_hp(unknown, 10, 0);
    actor->footer_hp(5, unknown, 0);
    EXPECT_EQ(actor->footer()->hp_drawer()->tracker.target(), 50);
    EXPECT_EQ(actor->footer()->text_drawer()->text.str(), u"5");
    const auto untouched = add(3, 7);
    untouched->footer_hp(unknown, 10, 0);
    EXPECT_EQ(untouched->footer()->hp_drawer(), nullptr);
    // The number is capped at the largest 32-bit integer, while the percentage still comes from
    // the uncapped values.
    actor->footer_hp(1e12, 1e12, 0);
    EXPECT_EQ(actor->footer()->hp_drawer()->tracker.target(), 100);
    EXPECT_EQ(actor->footer()->text_drawer()->text.str(), u"2147483647");
    // In these pairs the second image lies ten above the first. For kind 7 the alternate set lies
    // five above the normal one, 1214 becoming 1219.
    EXPECT_EQ(footer_images(7, false), (std::pair{1214, 1224}));
    EXPECT_EQ(footer_images(7, true), (std::pair{1219, 1229}));
    EXPECT_EQ(footer_images(8, false), (std::pair{1215, 1225}));
    EXPECT_EQ(footer_images(10, false), (std::pair{1216, 1226}));
    EXPECT_EQ(footer_images(12, false), (std::pair{1213, 1223}));
    EXPECT_EQ(footer_images(13, true), (std::pair{1217, 1227}));

    // A unit of kind 1 has no number; a text footer's record shows its text and no gauge.
    const auto plain = add(3, 1);
    plain->footer_hp(5, 10, 0);
    EXPECT_EQ(plain->footer()->text_drawer(), nullptr);
    const auto sign = add(4, 1, 2);
    // Hit points are passed along with the text, yet the flag of record 2 keeps the gauge from
    // being made.
    sign->footer(u"Shop", 0, 5, 10);
    EXPECT_EQ(sign->footer()->hp_drawer(), nullptr);
    EXPECT_EQ(sign->footer()->text_drawer()->text.str(), u"Shop");
}

// Goes through the ways to reveal footers one after another: a token, the option and a held key.
// Between them the test returns to the hidden state, so that one way cannot cover for another.
TEST_F(Footers, KindsShowTheirGaugeAndTextWhileRevealed) {
    const auto seven = add(1, 7);
    const auto one = add(2, 1);
    const auto two = add(3, 2);
    for (const auto& actor : {seven, one, two}) {
        // Kind 1 gets no number from footer_hp, so its text comes from footer_text, and the second
        // footer_hp must leave that text in place.
        actor->footer_hp(5, 10, 0);
        actor->footer_text(u"name");
        actor->footer_hp(5, 10, 0);
    }
    frame();
    EXPECT_TRUE(gauge_shown(*seven)) << "kinds 6 to 13 always show their gauge";
    EXPECT_FALSE(text_shown(*seven));
    EXPECT_FALSE(gauge_shown(*one));
    EXPECT_FALSE(text_shown(*one));

    auto token = std::make_shared<int>();
    // Revealing is not tied to one actor: the single token acts on the footers of all three, and
    // lasts until it is released.
    footer_t::reveal(token);
    frame();
    EXPECT_TRUE(text_shown(*seven));
    EXPECT_TRUE(gauge_shown(*one));
    EXPECT_TRUE(text_shown(*one));
    EXPECT_FALSE(gauge_shown(*two)) << "kind 2 also needs bit 5 of the reveal mask";
    // 0x20 is bit 5. Kind 2 needs it together with the reveal, so with the token still alive the
    // gauge appears on the next frame.
    stage.reveal_mask = 0x20;
    frame();
    EXPECT_TRUE(gauge_shown(*two));
    token.reset();
    frame();
    EXPECT_FALSE(text_shown(*seven));
    EXPECT_FALSE(gauge_shown(*one)) << "a hidden footer holds no widgets";

    settings::set(settings::option_t::BtlTextVisible, 1);
    frame();
    EXPECT_TRUE(text_shown(*one)) << "the option reveals them too";
    settings::set(settings::option_t::BtlTextVisible, 0);

    // So does the reveal modifier while it is held: either Control key without a skip binding, else that binding's
    // key or its twin on the other side.
    frame();
    // Makes sure that the option no longer reveals anything before the keys are tried.
    ASSERT_FALSE(gauge_shown(*one));
    window::inject_key(VK_RCONTROL, true);
    frame();
    EXPECT_TRUE(gauge_shown(*one));
    EXPECT_TRUE(text_shown(*one));
    window::inject_key(VK_RCONTROL, false);
    frame();
    EXPECT_FALSE(gauge_shown(*one));
    // The binding names the left Shift key while the test presses the right one, which shows that
    // the twin counts as well.
    const auto binding = core::skip_bindings().add([] { return core::skip_binding_t{VK_LSHIFT, 0}; });
    window::inject_key(VK_RSHIFT, true);
    frame();
    EXPECT_TRUE(gauge_shown(*one));
    // Key state and bindings are reached through free functions and are not members of the
    // fixture, so the test undoes both itself.
    window::inject_key(VK_RSHIFT, false);
    core::skip_bindings().remove(binding);
    frame();
    EXPECT_FALSE(gauge_shown(*one));
}

// The token is held by the stage's side of the footers, not by the actors present when it was
// given, so an actor of kind 12 added later is hidden too. Kind 7 keeps its gauge throughout.
TEST_F(Footers, AHideTokenTakesTheGaugeOfKinds12And13UntilItDies) {
    const auto twelve = add(1, 12);
    const auto seven = add(2, 7);
    twelve->footer_hp(5, 10, 0);
    seven->footer_hp(5, 10, 0);
    frame();
    ASSERT_TRUE(gauge_shown(*twelve));
    auto token = std::make_shared<int>();
    stage.hide_hp_gauges(token);
    frame();
    EXPECT_FALSE(gauge_shown(*twelve));
    EXPECT_TRUE(gauge_shown(*seven));
    // One that comes meanwhile hides its gauge too.
    const auto late = add(3, 12);
    late->footer_hp(5, 10, 0);
    frame();
    EXPECT_FALSE(gauge_shown(*late));
    token.reset();
    frame();
    EXPECT_TRUE(gauge_shown(*twelve)) << "back on the next frame";
    EXPECT_TRUE(gauge_shown(*late));

    // A mode change remakes the images from the alternate set.
    twelve->footer_hp(5, 10, 1);
    frame();
    EXPECT_TRUE(gauge_shown(*twelve));
    EXPECT_TRUE(twelve->footer()->hp_drawer()->alternate);
}

// The first value of 10 percent lands at once; the second sets the target to 90 and leaves the
// shown value at 10 until a frame runs.
TEST_F(Footers, ANewValueEasesIntoTheGauge) {
    const auto actor = add(1, 7);
    actor->footer_hp(1, 10, 0);
    actor->footer_hp(9, 10, 0);
    const auto& tracker = actor->footer()->hp_drawer()->tracker;
    EXPECT_DOUBLE_EQ(tracker.shown(), 10);
    frame();
    // 15 x 80^0.75 / 60 = 6.687 of the way in the first frame.
    EXPECT_NEAR(tracker.shown(), 16.687, 0.01);
    // The shown value must end exactly on 90 and stop moving, not creep toward it without
    // arriving.
    for (int i = 0; i < 60; ++i) {
        frame();
    }
    EXPECT_DOUBLE_EQ(tracker.shown(), 90);
    EXPECT_FALSE(tracker.moving());

    // Setting the target it already shows must not start a movement, even when easing is asked
    // for.
    value_tracker_t near;
    near.set(50, true);
    near.set(50, false);
    EXPECT_FALSE(near.moving());
}

// The last argument of transform is the new kind, 8. By the time the next value has been set, the
// old footer has been let go and another made for that kind. The weak pointers watch both without
// keeping them alive.
TEST_F(Footers, AFooterFollowsItsKindAndLetsGoWithItsActor) {
    auto actor = add(1, 7);
    actor->footer_hp(5, 10, 0);
    const std::weak_ptr<footer_t> first = actor->footer();
    actor->transform(1, 2, 1, 8);
    actor->footer_hp(5, 10, 0);
    EXPECT_TRUE(first.expired()) << "a new kind, a new footer";
    EXPECT_EQ(actor->footer()->kind(), 8);
    const std::weak_ptr<footer_t> second = actor->footer();
    // The test's own reference goes first, since it would keep the actor, and with it the footer,
    // alive after erase_actor.
    actor.reset();
    stage.erase_actor(1);
    frame();
    EXPECT_TRUE(second.expired());
}

} // namespace
