// Each builder of the status clouds, blasts, traps, charges and large attacks loads the pictures and starts the sounds
// that make it what it is. Every number below is run to its end on a drawing device with those pictures present.

#include "device/d3d/texture.h"
#include "device/support/device_fixture.h"
#include "effect/effect.h"
#include "effect/engine/factory.h"
#include "effect/sound.h"
#include "effect/view.h"
#include "foundation/files/file_kinds.h"
#include "platform/graphics/picture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace test {
namespace {

// One builder and the least it must load and play. Numbers 64, 430 and 456 have two rows each,
// because two builders answer to them; each row runs the whole number again and looks for its own
// builder's share. Anything beyond the lists passes, and a row with both lists empty checks only
// that the number can be created and run.
struct builder_row_t {
    std::int32_t number;
    // Used only in the trace of a failing row; the builder itself is reached through the number,
    // so a misspelt name here changes no result.
    const char* builder;
    // Names without folder or extension. They serve twice: to write the picture files before the
    // effect is created, and to look up the loaded textures while it runs.
    std::vector<std::u16string> pictures;
    std::vector<std::string> sounds;
};

// "crush_break" is the rock's model, which carries its own picture.
const std::vector<builder_row_t> builder_rows{
    {400,
     "SpawnByakoFor400",
     {u"hit2", u"shine_00", u"ball_03", u"circle_11", u"circle_04"},
     {"ef044", "ef082", "ef933"}},
    {440, "SpawnFireSpearFor440", {u"spear_n", u"sword_n"}, {"ef075", "ef109b", "ef060", "ef061", "ef803", "sb022"}},
    {590, "SpawnCircleBurstFor590", {u"circle_11", u"cross_00", u"cross_01", u"circle_01"}, {"ef906", "se070"}},
    {594, "SpawnSakuraFor594", {u"maple"}, {}},
    {595, "SpawnFireStormFor595", {u"maple", u"effect06", u"smoke_00"}, {"ef048", "ef075", "ef063", "ef064", "ef704"}},
    {34, "efEffect::CBatPoison", {}, {}},
    {29, "SpawnBatPoisonFor29", {u"smoke_00"}, {"ef072", "ef807z"}},
    {7, "SpawnComboFlash", {u"ball_02"}, {}},
    {30, "SpawnBatPoisonFor30", {u"smoke_00", u"ball_02"}, {"ef098", "ef072", "ef807z"}},
    {32, "SpawnBatPoisonFor32", {u"smoke_00", u"smoke", u"ball_02"}, {"ef098", "ef072", "ef807z"}},
    {395,
     "SpawnBatPoisonFor395",
     {u"ball_03", u"ball_02", u"hit1", u"hit2", u"smoke_00", u"smoke"},
     {"sb020", "sb023", "ef098", "ef072", "ef807z"}},
    {363, "SpawnBubbleBurstFor363", {u"bubble_00", u"smoke"}, {"ef072", "ef807z"}},
    {31, "SpawnBubbleBurstFor31", {u"bubble_00", u"smoke"}, {"ef072", "ef807z", "ef098", "ef077b"}},
    {35, "SpawnWindBurstFor35", {u"wind_00"}, {"ef073", "ef810", "ef098"}},
    {37, "efEffect::CBatFailItem", {}, {}},
    {38, "efEffect::CDowner", {}, {"ef064", "ef098"}},
    {39, "SpawnDownerFor39", {}, {"ef064", "ef098"}},
    {391, "SpawnDownerFor391", {u"cross_01"}, {"ef064", "ef098"}},
    {40, "SpawnDownerFor40", {}, {"ef064", "ef098"}},
    {93, "SpawnSpiderwebBurstFor93", {u"s_spiderweb"}, {"ef044", "ef048"}},
    {94, "SpawnBatPoisonFor94", {u"smoke_00"}, {"ef807z", "ef063", "ef064", "ef098", "ef103", "sb022", "sb023"}},
    {726, "SpawnBatPoisonFor726", {u"smoke_00"}, {"ef807z", "ef063", "ef064", "ef098", "ef103", "sb022", "sb023"}},
    {388, "SpawnCircleBurstFor388", {u"circle_17"}, {"ef075", "ef075b", "ef098", "ef103"}},
    {653, "SpawnCircleBurstFor653", {u"circle_17", u"circle_11"}, {"ef098", "ef103"}},
    {663, "SpawnCircleBurstFor663", {u"circle_17", u"circle_11"}, {"ef098", "se027"}},
    {89, "efEffect::CCureBadStatus", {}, {"ef109"}},
    {27, "SpawnCureBadStatusFor27", {u"ball_03", u"cross_00"}, {"ef109"}},
    {28, "SpawnCureBadStatusFor28", {u"ball_02", u"ball_03", u"cross_00"}, {"ef109"}},
    {25, "efEffect::CRevival", {}, {"ef107"}},
    {728, "SpawnFortune", {}, {}},
    {211, "efEffect::CLimeBomb", {}, {}},
    {212, "efEffect::CSheenaBomb", {}, {}},
    {345, "efEffect::CDarkMagic", {}, {"ef075", "ef109", "ef104"}},
    {678, "SpawnCircleBurstFor678", {u"circle_11", u"circle_02", u"circle_04", u"circle_30", u"ball_02", u"hit2"}, {}},
    {330, "SpawnFatalHit", {u"ball_03", u"circle_11", u"hit1", u"hit2"}, {"sb021", "sb023"}},
    {409, "SpawnBallBurst2", {u"ball_05", u"circle_02", u"ball_02", u"circle_04"}, {}},
    {456, "SpawnBallBurstFor456", {u"ball_05", u"circle_02", u"ball_02", u"circle_04"}, {}},
    {723, "SpawnBallBurstFor723", {u"ball_05", u"circle_02", u"ball_02", u"circle_04"}, {}},
    {55,
     "SpawnRotateHitFor55",
     {u"ball_05", u"circle_02", u"ball_02", u"circle_04", u"effect01"},
     {"ef060", "ef061", "ef073", "ef810"}},
    {410, "SpawnCrushFor410", {u"circle_18", u"effect09", u"crush_break", u"ball_05", u"circle_02", u"ball_02"}, {}},
    {411, "SpawnCrushFor411", {u"circle_18", u"effect09", u"crush_break"}, {"ef073", "ef810", "ef803", "ef806"}},
    {56, "SpawnCrushFor56", {u"circle_18", u"effect09", u"crush_break"}, {"ef077", "ef073", "ef810", "ef803", "ef806"}},
    {48,
     "SpawnIceBurstFor48",
     {u"ice_00", u"ball_02", u"cross_01", u"circle_01", u"wind_00"},
     {"ef376", "ef051", "ef095"}},
    {50,
     "SpawnIceBurstFor50",
     {u"ice_00", u"ball_02", u"cross_01", u"circle_01", u"wind_00"},
     {"ef806", "ef803", "ef376", "ef051", "ef095"}},
    {412, "SpawnThunderBurstFor412", {u"thunder_04", u"circle_11"}, {}},
    {51, "SpawnThunderBurstFor51", {u"thunder_04", u"circle_11"}, {"ef153", "ef931", "ef930b"}},
    {53, "SpawnThunderBurstFor53", {u"thunder_04", u"circle_11"}, {"ef153", "ef931", "ef930", "ef803"}},
    {730, "SpawnFireStormFor730", {u"smoke_00"}, {"ef063", "ef064", "ef704"}},
    {601, "SpawnFireStormFor601", {u"effect06", u"smoke_00"}, {"ef048", "ef075", "ef063", "ef064", "ef704"}},
    {4, "SpawnReppa", {u"smoke_00", u"circle_11", u"circle_04"}, {"ef072"}},
    {64, "efEffect::CReppa", {}, {}},
    {64, "SpawnWindBurstFor64", {u"wind_00"}, {}},
    {63,
     "SpawnCircleBurstFor63",
     {u"circle_11", u"circle_30", u"spark_ball", u"hit1", u"circle_04", u"hit2"},
     {"ef061", "ef044", "sb020", "ef907", "ef909", "ef060", "ef933", "ef063"}},
    {627,
     "SpawnCircleBurstFor627",
     {u"circle_11", u"circle_30", u"spark_ball", u"hit1", u"circle_04", u"hit2"},
     {"ef061", "ef044", "sb020", "ef907", "ef909", "ef060", "ef933", "ef063"}},
    {724, "SpawnKnifeSkillFor724", {u"hit1", u"hit2"}, {"ef908"}},
    {588,
     "SpawnRotateBlowFor588",
     {u"circle_11", u"circle_04", u"sakura", u"effect01", u"effect06", u"smoke"},
     {"ef909", "ef933", "ef044", "ef703", "ef061", "ef810"}},
    {589, "SpawnKnifeSkillFor589", {u"hit1", u"sakura", u"hit2"}, {"ef908"}},
    {592,
     "SpawnSakuraBurst",
     {u"hit2", u"shine_00", u"ball_03", u"maple", u"circle_11", u"circle_30"},
     {"ef048", "ef075", "ef063", "ef064", "ef704"}},
    {597, "SpawnCircleBurstFor597", {u"circle_11", u"ball_03", u"hit1", u"hit2"}, {"ef908", "ef703"}},
    {456,
     "SpawnConcentrateFor456",
     {u"circle_04", u"circle_30", u"ball_02", u"ball_03", u"ball_05", u"shine_00"},
     {"ef909", "ef933", "ef044", "ef703", "sb022"}},
    {87,
     "SpawnConcentrateFor87",
     {u"circle_04", u"circle_30", u"ball_02", u"ball_03", u"ball_05", u"shine_00"},
     {"ef909", "ef933", "ef044", "ef703", "sb022"}},
    {387,
     "SpawnConcentrateFor387",
     {u"circle_04", u"hit2", u"ball_03", u"ball_05", u"circle_30", u"ball_02"},
     {"ef909", "ef933", "ef044", "ef703", "sb022"}},
    {492, "SpawnConcentrateFor492", {u"circle_04", u"hit2", u"ball_03", u"ball_05"}, {"ef026", "ef300"}},
    {77, "SpawnExplosionFor77", {u"circle_11", u"circle_04"}, {}},
    {674, "SpawnFireFor674", {u"shine_00", u"ball_03", u"smoke", u"smoke_00"}, {"ef063", "ef064", "ef704", "ef703"}},
    {78, "SpawnFireFor78", {u"shine_00", u"ball_03", u"smoke", u"smoke_00"}, {"ef063", "ef064", "ef704", "ef703"}},
    {79, "SpawnFireFor79", {u"shine_00", u"ball_03", u"smoke", u"smoke_00"}, {"ef063", "ef064", "ef704", "ef703"}},
    {80, "SpawnHeartBurst", {u"heart_01", u"shine_00", u"ball_03"}, {}},
    {430, "SpawnBallBurstFor430", {u"ball_03", u"ball_02", u"hit1", u"hit2", u"circle_11", u"circle_30"}, {"ef014"}},
    {430, "SpawnRotateHitFor430", {u"effect01"}, {"ef810", "ef061"}},
    {95, "efEffect::CMorningShot", {}, {}},
    {401,
     "SpawnBallBurstFor401",
     {u"ball_03", u"ball_02", u"hit1", u"hit2", u"circle_11", u"circle_30"},
     {"ef044", "sb001", "sb022", "ef703"}},
    {404, "SpawnKyperBurst", {u"kyper0"}, {}},
    {405, "SpawnBallBurstFor405", {u"ball_03"}, {}},
    {466, "SpawnWindBurstFor466", {u"wind_00", u"kyper0"}, {"ef073", "ef810", "ef098", "ef703"}},
    {436, "efEffect::CFireSpear", {}, {}},
    {439, "SpawnFireSpearFor439", {u"spear_f"}, {"ef075", "ef109b"}},
    {448, "SpawnFireSpearFor448", {}, {}},
    {438, "SpawnFireSpearFor438", {u"spear_n", u"sword_n"}, {"ef075", "ef109b", "ef060", "ef061", "ef803"}},
    {444,
     "SpawnConcentrateFor444",
     {u"circle_11", u"circle_04", u"effect01", u"ball_03", u"ball_05", u"effect06"},
     {"ef044", "ef061", "ef703", "ef908", "ef933"}},
    {447, "efEffect::CHakutoGourai", {}, {}},
    {450, "efEffect::CHakutoAttack", {}, {}},
    {445, "efEffect::CHakutoHold", {}, {}},
    {446,
     "SpawnHakutoSexy",
     {u"fuda", u"heart_01", u"shine_00", u"ball_03"},
     {"ef037", "ef044", "ef071", "ef075", "ef108", "ef112"}},
};

// Cuts a sound's path down to the bare name used in the rows, in lower case: a path ending in
// \EF044.WAV gives ef044. Each character is narrowed to one byte, which holds for plain ASCII
// names only.
std::string lower_name(std::u16string_view path) {
    std::string name;
    // Either kind of slash ends the folder part. Without one, find_last_of returns npos, and
    // adding 1 wraps it to 0, so the whole string is taken.
    for (const char16_t c : path.substr(path.find_last_of(u"\\/") + 1)) {
        // Stops at the first dot, not the last, so a name with a dot inside it would be cut short
        // there.
        if (c == u'.') {
            break;
        }
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

// Replaces the global sound player with one that notes the names it is asked for. They go into a
// set, so order and repeats are lost and a row can ask only whether a sound was started at all.
class BuilderRows : public device_fixture_t {
protected:
    BuilderRows() : device_fixture_t({64, 64}) {
        // The player keeps a pointer to this fixture, so it must not stay installed after the
        // fixture is gone; the destructor puts the saved player back while heard_ still exists.
        SoundEffectPlayer() = [this](std::u16string_view path, std::int32_t) { heard_.insert(lower_name(path)); };
    }
    ~BuilderRows() override {
        CEffect::ClearAll();
        // Hold-offs are kept outside the fixture, so those started here would otherwise still be
        // counting in the next test.
        ClearSoundHoldOffs();
        SoundEffectPlayer() = saved_player_;
    }

    std::set<std::string> heard_;

private:
    // Copied before the constructor's body installs the recording player, so this holds the
    // earlier one.
    std::function<void(std::u16string_view, std::int32_t)> saved_player_ = SoundEffectPlayer();
};

// For each row it writes the pictures, creates the number and steps the table until it is empty,
// collecting along the way which pictures were held and which sounds were asked for. The lists are
// compared only after the run, because many pieces come late and some are gone before the end.
TEST_F(BuilderRows, EachBuilderUsesThePicturesAndSoundsOfItsRow) {
    constexpr double frame = 1.0 / 30;
    for (const builder_row_t& row : builder_rows) {
        SCOPED_TRACE(std::to_string(row.number) + " " + row.builder);
        heard_.clear();
        // Both the names heard and the hold-offs are reset, so a row neither passes on a sound of
        // the row before nor misses one that is still being held off.
        ClearSoundHoldOffs();
        std::vector<std::u16string> pictures;
        for (const std::u16string& picture : row.pictures) {
            // With no file written and the name not added to pictures, this entry is left out of
            // the lookups and of the final check as well.
            if (picture == u"crush_break") {
                continue;
            }
            // The picture only has to load, so four by four white texels are enough. Copying the
            // name character by character into a narrow string works because the picture names in
            // the rows are ASCII.
            files.write("bmp/effect/" + std::string(picture.begin(), picture.end()) + ".png",
                        gfx::encode_image(gfx::image_t({4, 4}, 0xffffffff), gfx::picture_kind_t::png));
            pictures.push_back(picture);
        }
        EffectParam param;
        // One set of values serves all the rows, with the first and second values and the variant
        // all non-zero. Builders may choose their pieces by these, so changing one can change what
        // a row finds.
        param.number = row.number;
        param.scale = {8, 8, 8};
        param.target = {20, 0, 0};
        param.set_first(1.0f);
        param.set_second(1.0f);
        param.variant = 1;
        held_effect_t held = CreateEffect(param);
        // Some numbers hand the effect back instead of running it themselves. If the handle owns
        // it, it has to be entered in the table here, since the loop below steps only what the
        // table holds. The empty handle is ruled out first.
        if (held && held.is_owned()) {
            held.enter_table();
        }
        // A picture counts once something holds it; short-lived pieces let theirs go again.
        std::set<std::u16string> used;
        // The table is empty when its free slots equal its size, and that ends the run early.
        // Otherwise 240 steps of 1/30 stop it after 8 seconds, so an effect that never ends by
        // itself cannot hang the test.
        for (int step = 0; step < 240 && CEffect::FreeSlotCount() < CEffect::TableSize(); ++step) {
            // The lookup comes before the update, so pictures taken at creation are seen even if
            // the first step lets them go. What is taken during a step is seen at the start of the
            // next one, provided something is still in the table then.
            for (const std::u16string& picture : pictures) {
                // The path is built from the file kind and the bare name, so it has to come out
                // the same as the one the effect loaded the picture under.
                if (D3D_FindTexture(CreateFileName(FILE_KIND::effect_image, picture))) {
                    used.insert(picture);
                }
            }
            CEffectView::Capture();
            CEffect::UpdateAll(frame);
            // Hold-offs count down by the same step as the effects, so a sound that is due again
            // later in the run is treated as it would be in real time.
            CountDownSoundHoldOffs(frame);
        }
        // Goes through the list without crush_break, not through row.pictures, so that the model's
        // own picture is not asked for.
        for (const std::u16string& picture : pictures) {
            EXPECT_TRUE(used.contains(picture)) << std::string(picture.begin(), picture.end());
        }
        for (const std::string& sound : row.sounds) {
            std::string name = sound;
            for (char& c : name) {
                // The names heard are already in lower case, so the expected one must be too. The
                // cast to unsigned char is needed because tolower is undefined for negative values
                // other than EOF.
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            EXPECT_TRUE(heard_.contains(name)) << sound;
        }
        // Lets go of the handle, then clears whatever is still running after 240 steps, so that
        // the next row starts with an empty table and its early stop works.
        held = {};
        CEffect::ClearAll();
    }
}

} // namespace
} // namespace test
