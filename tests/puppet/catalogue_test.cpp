/*
 * Feeds JSON text through the same path as game data, from KDL bytes to document to catalogue, and
 * checks what comes out. Correct input must arrive complete and without a log message. Wrong input
 * must leave a message that names the fault, and the faulty part must not stay in the body. The
 * last test repeats the reading on damaged bytes, where the one thing checked is the rule that an
 * animation with a length is not timed all at zero.
 */
#include "puppet/catalogue.h"

#include "content/kdl_json.h"
#include "foundation/support/log_capture.h"
#include "klib/kdl_reader.h"
#include "support/damage.h"

#include <gmock/gmock.h>

namespace {

using namespace velmora;
using puppet::catalogue_t;
using puppet::timing_t;
using testing::HasSubstr;

// The document is destroyed when this returns, so the tests rely on the catalogue keeping no
// references into it.
catalogue_t read(std::string_view json) {
    const kdl_document_t document(content::kdl_from_json(json));
    return catalogue_t::read(document.root());
}

TEST(PuppetCatalogue, ReadsABodyWithItsPartsAndTimedAnimations) {
    test::log_capture_t log;
    const catalogue_t catalogue = read(R"({"party\\MIRA": {
        "kind": "M", "file": "party\\mira", "scale": 1.5, "flip": true,
        "shadow": {"size": 1.2, "texture": "shadow_soft"},
        "locators": [{"frame": "Hand", "offset": [0, 0.5, 0], "name": "SUPPORT"}],
        "accessories": {"LANTERN": {"file": "obj\\lantern", "locator": 0}},
        "faces": {"0": {"material": "face", "texture": "mira_face0.png"}},
        "animations": {"ATTACK0": {"keys": {"0": "begin", "0.35": "hit", "0.9": "end"},
                                   "timing": [0.05, 0.3, 0.35, 0.7, 0.9]},
                       "STAND": {"keys": {"0": "begin", "1.6": "end"}}}}})");
    // An empty log matters as much as the values below: it shows that the reader turned down
    // nothing in a fully filled entry.
    EXPECT_EQ(log.take(), "");
    const puppet::body_entry_t* mira = catalogue.find(u"PARTY/mira");
    ASSERT_NE(mira, nullptr) << "either slash, any case";
    EXPECT_EQ(mira->kind, 'M');
    EXPECT_EQ(mira->file, u"party\\mira");
    EXPECT_FLOAT_EQ(mira->scale, 1.5f);
    EXPECT_TRUE(mira->flip);
    ASSERT_TRUE(mira->shadow);
    EXPECT_FLOAT_EQ(mira->shadow->size, 1.2f);
    EXPECT_EQ(mira->shadow->texture, u"shadow_soft");
    ASSERT_EQ(mira->locators.size(), 1u);
    EXPECT_EQ(mira->locators[0].frame, "Hand");
    EXPECT_FLOAT_EQ(mira->locators[0].offset.y, 0.5f);
    EXPECT_EQ(mira->locators[0].name, "SUPPORT");
    // The JSON spells this LANTERN, so accessory names ignore case on lookup just as body names
    // do; the animations below are looked up the same way.
    EXPECT_EQ(mira->accessories.at("lantern").file, u"obj\\lantern");
    EXPECT_EQ(mira->faces.at(0).material, "face");

    const puppet::animation_t& attack = mira->animations.at("attack0");
    // The five numbers run in the order begin, contact, impact, end, tail, and are taken over as
    // written instead of being worked out from the length.
    EXPECT_EQ(attack.timing, (timing_t{0.05, 0.3, 0.35, 0.7, 0.9}));
    EXPECT_DOUBLE_EQ(attack.length(), 0.9);
    EXPECT_EQ(attack.keys.at(0.35), "hit");
    // Without a timing block the blow falls by the length: 40 % and half of 1.6 seconds.
    const timing_t stand = mira->animations.at("STAND").timing;
    EXPECT_EQ(stand.at_begin, 0);
    // 0.4 * 1.6 and 0.5 * 1.6 are rounded products, hence the tolerance; begin, end and tail are 0
    // or the length itself and can be compared exactly.
    EXPECT_NEAR(stand.at_contact, 0.64, 1e-12);
    EXPECT_NEAR(stand.at_impact, 0.8, 1e-12);
    EXPECT_EQ(stand.at_end, 1.6);
    EXPECT_EQ(stand.at_tail, 1.6);
}

TEST(PuppetCatalogue, LeavesOutWhatIsWrongAndSaysWhy) {
    struct case_t {
        const char* json;
        const char* message;
    };
    // A timing block of the wrong size or with a negative number is reported, unlike a missing
    // one, which is filled in from the length.
    const case_t cases[] = {
        {R"({"A": 5})", "body \"A\": the entry is no object"},
        {R"({"A": {"kind": "X"}})", "the kind \"X\" is none of M, S and E"},
        {R"({"A": {"animations": {"RUN": {"timing": [0, 1, 2]}}}})", "has no timing of five numbers"},
        {R"({"A": {"animations": {"RUN": {"timing": [0, 1, -2, 3, 4]}}}})", "has no timing of five numbers"},
        {R"({"A": {"animations": {"RUN": {"keys": {"-1": "x"}}}}})", "has a key at -1"},
        {R"({"A": {"accessories": {"HAT": {"locator": 2}}}})", "the accessory \"HAT\" names no file"},
        {R"({"A": {"faces": {"1": {"material": "face"}}}})", "the face 1 names no material or no texture"},
        {R"({"A": {"scale": 0}})", "the scale is no number above 0"},
    };
    for (const auto& [json, message] : cases) {
        test::log_capture_t log;
        const catalogue_t catalogue = read(json);
        EXPECT_THAT(log.take(), HasSubstr(message)) << json;
        // Either outcome passes: the body may be missing altogether, or be there without its
        // faulty part. For the kind and scale cases only the message tells, since their JSON has
        // no parts to begin with.
        if (const puppet::body_entry_t* body = catalogue.find(u"A")) {
            EXPECT_TRUE(body->animations.empty() && body->accessories.empty() && body->faces.empty()) << json;
        }
    }
}

TEST(PuppetCatalogue, NeverTimesARealAnimationAllAtZero) {
    test::log_capture_t log;
    const catalogue_t catalogue =
        read(R"({"A": {"animations": {"DEAD": {"keys": {"0": "begin", "2": "end"}, "timing": [0, 0, 0, 0, 0]}}}})");
    EXPECT_THAT(log.take(), HasSubstr("the animation \"DEAD\" is timed all at 0"));
    // Five zeros are a well-formed block, yet the last key is at 2, so the fallback steps in: 0.4
    // * 2 = 0.8 for contact, 0.5 * 2 = 1 for impact, and 2 for end and tail.
    EXPECT_EQ(catalogue.find(u"a")->animations.at("DEAD").timing, (timing_t{0, 0.8, 1, 2, 2}));
}

TEST(PuppetCatalogue, SurvivesDamagedDocuments) {
    const os::bytes_t valid = content::kdl_from_json(R"({"M": {"kind": "S", "file": "unit\\ch002", "scale": 2,
        "shadow": {"size": 1}, "locators": [{"frame": "a", "offset": [1, 2, 3]}],
        "accessories": {"B": {"file": "b", "locator": 0}}, "faces": {"2": {"material": "m", "texture": "t"}},
        "animations": {"RUN": {"keys": {"0": "a", "0.5": "b"}, "timing": [0, 0.1, 0.2, 0.4, 0.5]}}}})");
    test::log_capture_t log;
    test::feed_damaged(valid, [](os::byte_view_t bytes) {
        const kdl_document_t document(os::bytes_t(bytes.begin(), bytes.end()));
        const catalogue_t catalogue = catalogue_t::read(document.root());
        // Damage can cost the document this body or its name, so a missing body is no failure.
        if (const puppet::body_entry_t* body = catalogue.find(u"M")) {
            for (const auto& [name, animation] : body->animations) {
                EXPECT_FALSE(animation.timing.all_zero() && animation.length() > 0) << name;
            }
        }
    });
    // The result is dropped on purpose: what gets logged depends on the damage, so nothing is
    // expected of it.
    log.take();
}

} // namespace
