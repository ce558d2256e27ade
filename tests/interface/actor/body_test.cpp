// The bodies of presentation records, the bodies held ready for actors, the lights a model changes while it draws,
// and the presentation tables as they are read.

#include "content/fld_writer.h"
#include "content/kdl_json.h"
#include "data/support/data_folder.h"
#include "interface/actor/body.h"
#include "interface/implement.h"
#include "puppet/implement.h"
#include "puppet/support/stage_fixture.h"
#include "support/damage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

using namespace velmora;
using namespace velmora::Interface;

// The id is left unset, since model_path needs none; the Bodies fixture fills it in before the
// record goes into a table.
actorinf_t model_named(const char* name, float a) {
    actorinf_t record;
    record.kind = body_kind_t::model;
    record.name = name;
    record.parameter_a = a;
    return record;
}

// The sign of the parameter picks the folder: -0.5 gives OBJ, while 0, 1 and NaN give ENEMY. The
// folder and the name are then upper-cased and resolved as one path. A step up with nothing left
// to remove is dropped, so ENEMY\..\..\..\..\SAVE\X comes out as SAVE\X instead of climbing out of
// the game folder.
TEST(ModelPath, PicksTheFolderAndStaysInsideTheGameFolder) {
    // Comparisons with NaN are false, so a record with a NaN parameter must land in the same
    // folder as one with 0.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        float a;
        const char16_t* path;
    } cases[] = {
        {"rat", 0, u"ENEMY\\RAT"},
        {"Barrel", -0.5f, u"OBJ\\BARREL"},
        {"rat", nan, u"ENEMY\\RAT"},
        {"..\\party\\mira", 1, u"PARTY\\MIRA"},
        {"..\\..\\..\\..\\save\\x", 1, u"SAVE\\X"},
        {"..\\.\\obj\\..\\..\\..\\rat", -1, u"RAT"},
        {"..", 1, u"ENEMY\\.."},
        {"old\\..\\..\\..\\..\\x", 1, u"X"},
    };
    for (const auto& [name, a, path] : cases) {
        EXPECT_EQ(model_path(model_named(name, a)), path) << name;
    }
}

// Supplies two records whose looks exist in the catalogue: record 1 is a model that resolves to
// ENEMY\WALKER, record 2 a sprite that resolves to UNIT\CH001. The names in the catalogue text
// have to match what model_path and the sprite numbering produce.
class Bodies : public test::puppet_stage_t {
protected:
    Bodies() {
        files.write("data/btPuppet.dat", content::kdl_from_json(R"({
            "ENEMY\\WALKER": {"kind": "M", "file": "walker", "scale": 1,
                "animations": {"Slide": {"keys": {"0": "begin", "1": "end"}, "timing": [0, 0.3, 0.4, 0.8, 1]}}},
            "UNIT\\CH001": {"kind": "S",
                "animations": {"STAND": {"keys": {"0": "begin", "0.2": "end"}, "timing": [0, 0.05, 0.1, 0.2, 0.2]}}}
        })"));
        // The reset follows the writing of the file, so that a catalogue kept from an earlier test
        // does not stand in for this one.
        puppet::reset_catalogue();
        actorinf_t model = model_named("walker", 0);
        model.id = 1;
        model.scale = 2;
        actorinf_t sprite;
        sprite.id = 2;
        sprite.number = 1;
        data.put_table(actor_table, {model, sprite});
    }
    // The light test installs callbacks that capture its local variables by reference. Those
    // locals are gone once the test body returns, so the callbacks are cleared here and cannot be
    // called by a later test.
    ~Bodies() override { stage_lights() = {}; }

    test::data_folder_t data;
};

// The number is padded to three digits, so 7 becomes CH007, and -1 falls back to the common item
// sprite. The catalogue of the fixture has no entry for either name; the body still reports the
// name it was asked for.
TEST_F(Bodies, SpritesAreNamedByTheirNumber) {
    actorinf_t sprite;
    sprite.number = 7;
    EXPECT_EQ(make_body(layer(), sprite, 1, 1, 1, 0, true).body->implementation().name(), u"UNIT\\CH007");
    sprite.number = -1;
    EXPECT_EQ(make_body(layer(), sprite, 1, 1, 1, 0, true).body->implementation().name(), u"BATTLE\\ITEM");
}

// The fifth argument is the alpha. At 1 no opacity token is made; at 0 the returned alpha token
// accompanies an opacity of 0. Such a body is invisible but not parked, which sets it apart from a
// preloaded one.
TEST_F(Bodies, ScaleAndOpacityComeWithTheBody) {
    const made_body_t plain = make_body(layer(), *find_actorinf(1), 1, 1.5f, 1, 0, true);
    EXPECT_FALSE(plain.alpha) << "no token at alpha 1";
    EXPECT_EQ(plain.body->implementation().kind(), 'M');
    const made_body_t hidden = make_body(layer(), *find_actorinf(2), 1, 1, 0, 0, true);
    ASSERT_TRUE(hidden.alpha);
    EXPECT_DOUBLE_EQ(hidden.body->implementation().opacity(), 0);
    EXPECT_FALSE(hidden.body->implementation().parked());
}

// The list holds a duplicate and an id without a record. The duplicate must not make a second
// body, and 99 must be passed over without leaving an entry.
TEST_F(Bodies, PreloadingParksOneBodyARecord) {
    implement_t stage{layer()};
    stage.preload_all({1, 1, 99});
    const made_body_t* parked = stage.preloaded(1);
    ASSERT_NE(parked, nullptr);
    const puppet::implement_t& body = parked->body->implementation();
    EXPECT_TRUE(body.parked());
    EXPECT_EQ(body.position, (math::vec3_t{0, -1000, 0}));
    EXPECT_DOUBLE_EQ(body.opacity(), 0);
    // Comparing the pointers shows that a repeated preload neither replaces nor moves the entry,
    // so the pointer taken above still holds.
    stage.preload(1);
    EXPECT_EQ(stage.preloaded(1), parked) << "an entry is never refreshed";
    EXPECT_EQ(stage.preloaded(99), nullptr);
}

// Drives override_lights by hand against a recorded device first, then lets a real actor draw
// through the same callbacks. With true the override is applied, with false it is undone.
TEST_F(Bodies, ModelsSwitchTheOverriddenLightOffWhileTheyDraw) {
    struct device_t {
        bool light_on = true;
        std::uint32_t ambient = 0x404040;
        std::vector<std::string> calls;
    } device;
    std::optional<light_override_t> wanted;
    stage_lights() = {
        .light_override = [&] { return wanted; },
        .light_enabled = [&](std::int32_t) -> std::optional<bool> { return device.light_on; },
        .enable_light =
            [&](std::int32_t light, bool on) {
                device.light_on = on;
                device.calls.push_back("light " + std::to_string(light) + (on ? " on" : " off"));
            },
        .ambient = [&]() -> std::optional<std::uint32_t> { return device.ambient; },
        .set_ambient =
            [&](std::uint32_t colour) {
                device.ambient = colour;
                device.calls.push_back("ambient " + std::to_string(colour));
            },
    };
    // The state carries what was changed from the applying call to the undoing one, so the same
    // object has to be passed to both.
    light_state_t state;
    EXPECT_FALSE(override_lights(state, true));
    EXPECT_FALSE(override_lights(state, false));
    EXPECT_TRUE(device.calls.empty()) << "not active";

    wanted = light_override_t{2, 0x101010};
    EXPECT_FALSE(override_lights(state, true));
    EXPECT_EQ(device.calls, (std::vector<std::string>{"light 2 off", "ambient 1052688"}));
    // Undoing runs in reverse order: the ambient goes back to 0x404040, which is 4210752, before
    // light 2 comes on again.
    EXPECT_FALSE(override_lights(state, false));
    EXPECT_EQ(device.calls,
              (std::vector<std::string>{"light 2 off", "ambient 1052688", "ambient 4210752", "light 2 on"}));
    device.calls.clear();
    // Light and ambient now already have the wanted values. If the undoing call switched the light
    // on regardless, it would change something the override had not touched.
    device.light_on = false;
    device.ambient = 0x101010;
    (void)override_lights(state, true);
    (void)override_lights(state, false);
    EXPECT_TRUE(device.calls.empty()) << "what is already as asked is neither changed nor restored";

    // The actor of a model draws through the override.
    device.light_on = true;
    unit_actor_init_t init;
    init.unit = 1;
    init.record_id = 1;
    ASSERT_TRUE(load_floor());
    implement_t stage{layer()};
    const auto actor = stage.add_actor(&init);
    frame();
    draw();
    // Each pass that draws the body turns the light off before and on again after.
    ASSERT_FALSE(device.calls.empty());
    // The device's ambient is still the wanted 0x101010, so drawing records no ambient calls. That
    // leaves two light calls for a pass, and an odd count would mean a light left switched off.
    ASSERT_EQ(device.calls.size() % 2, 0u);
    for (std::size_t i = 0; i < device.calls.size(); i += 2) {
        EXPECT_EQ(device.calls[i], "light 2 off");
        EXPECT_EQ(device.calls[i + 1], "light 2 on");
    }
    EXPECT_TRUE(device.light_on);
}

// Text fields have a fixed size, and the reader must stop at their end even when no terminator is
// there. The neighbouring fields show whether it ran over.
TEST(PresentationTables, ReadWholeRecordsAndBoundTheirTexts) {
    test::data_folder_t data;
    actorinf_t record;
    record.id = 5;
    // 31 characters and a terminator fill the 32 bytes of the name, just as 11 and a terminator
    // fill the 12 bytes of the pose.
    record.name = std::string(31, 'N');
    record.pose = std::string(11, 'P');
    record.width = 2;
    const os::bytes_t file = content::write_fld(std::vector{record});
    // Fill the texts to their last byte and add a part of a record.
    os::bytes_t records(file.end() - 132, file.end());
    // The name covers bytes 12 to 43 and the pose bytes 44 to 55 of the 132-byte record. Filling
    // them whole overwrites both terminators, yet the texts must still read back as 31 and 11
    // characters.
    std::memset(records.data() + 12, 'X', 32);
    std::memset(records.data() + 44, 'Y', 12);
    // The data grows to 192 bytes, one whole record and 60 bytes of another. The remainder must
    // not become a record.
    records.resize(records.size() + 60, 0x41);
    data.put_file(u"btActor", content::wrap_fld(records, 132, content::fld_version_t::fld1));
    const actorinf_t* read = find_actorinf(5);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->name, std::string(31, 'X'));
    EXPECT_EQ(read->pose, std::string(11, 'Y'));
    EXPECT_EQ(read->width, 2);
    EXPECT_EQ(find_actorinf(4), nullptr);
    EXPECT_EQ(find_actorinf(6), nullptr);
}

// The reads discard their results, because a damaged file may or may not still yield the record.
// What counts is that the lookup returns. Two records with the same id also take the reader
// through a repeated key.
TEST(PresentationTables, ReadDamagedFilesSafely) {
    actorinf_t actor;
    actor.id = 3;
    actor.name = "rat";
    actor.pose = "STAND";
    singlyinf_t singly;
    singly.id = 4;
    effectinf_t effect;
    effect.id = 5;
    const struct {
        std::u16string name;
        os::bytes_t file;
        std::function<void()> read;
    } tables[] = {
        {u"btActor", content::write_fld(std::vector{actor, actor}), [] { (void)find_actorinf(3); }},
        {u"btSingly", content::write_fld(std::vector{singly, singly}), [] { (void)find_singlyinf(4); }},
        {u"btEffect", content::write_fld(std::vector{effect, effect}), [] { (void)find_effectinf(5); }},
    };
    for (const auto& table : tables) {
        test::feed_damaged(table.file, [&](os::byte_view_t damaged) {
            // A new data folder for each damaged copy keeps a table read from the previous copy
            // out of this lookup.
            test::data_folder_t data;
            data.put_file(table.name, damaged);
            table.read();
        });
    }
}

} // namespace
