/*
 * Checks the directive texts that go with models and fields, from single tokens up to finished
 * settings. CTextLoader cuts a text into tokens; CXFileExtend turns them into material entries,
 * and CFieldExtend into camera, light and effect values. Texts are parsed from a buffer or from
 * files in the game folder, and the captured log tells why one was refused.
 */
#include "field/directives/field_extend.h"
#include "field/directives/material_extend.h"
#include "field/directives/material_states.h"

#include "foundation/support/game_files.h"
#include "foundation/support/log_capture.h"
#include "platform/support/near.h"
#include "support/damage.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace flag = material_flag;
using test::IsAt;
using testing::EndsWith;

// Mixes the line endings \r, \n and \r\n. The @clip stands behind a comment and must have no
// effect, while the // inside moss//.png belongs to the name.
constexpr std::string_view materials = "// a pond\r@Texture \"still pond.png\"@blend ALPHA @layer 15x\n"
                                       "@water 0.5,0 @zbias 20 @cull ccw_cw @caster 0 // and no more @clip\r\n"
                                       "@material roof @trans 2 51 @multi moss//.png +.5 @anime 3 1.5 @trace 1 0 -.5\n"
                                       "@material ROOF @poket // last line";

constexpr std::string_view field_text = "@title pond 1 2 3 4 5 6 7 8 9 10 11 12 dropped\n"
                                        "@bg_color 300 0 -1 @bg_image hills 2 3 @bg_form landscape\n"
                                        "@camera 1 2 3 90 45 50 @camera_axis 300 60 @perspective 30 5 500\n"
                                        "@light 510 0 51 90 -30 @fog 10 20 1 2 3 @shadowmap @glare 0.5";

/// Collects the tokens of a text, reading each one a second time after pushing it back.
class token_list_t final : public CTextLoader {
public:
    token_list_t() : CTextLoader("token_list_t") {}

    std::vector<std::string> tokens;
    // Counts the calls of Parse, so a load that gives up earlier can be told from a text without
    // tokens.
    int parses = 0;

private:
    bool Parse() override {
        ++parses;
        // The loop ends at a missing token, not at an empty one, so an empty quoted token is
        // collected too.
        while (const token_t token = NextToken()) {
            PushBack();
            EXPECT_EQ(NextToken().value_or("(none)"), *token);
            tokens.emplace_back(*token);
        }
        return true;
    }
};

class Directives : public testing::Test {
protected:
    test::game_files_t files;
    test::log_capture_t log;
};

TEST_F(Directives, MaterialsAreFoundByNameAndThenByTexture) {
    files.write("pond.txt", materials);
    // The model's name leads to the text beside it, pond.txt.
    const CXFileExtend reader = CXFileExtend::for_model(u"pond.x");
    EXPECT_EQ(log.take(), "");
    ASSERT_EQ(reader.entries.size(), 3u);

    // No material is called "unlisted", so the texture decides. Its folder and its upper or lower
    // case do not count.
    const SXFileMaterialExtend& pond = reader.entry_for("unlisted", u"map\\Still Pond.PNG");
    EXPECT_EQ(static_cast<int>(pond.blend), 9);
    // Written as 15x; the leading number counts.
    EXPECT_EQ(pond.layer, 15);
    EXPECT_EQ(pond.flags, flag::plain | flag::water | flag::receiver);
    EXPECT_EQ(pond.common.water_value1, 0.5f);
    // The text says 20, which is limited to 16.
    EXPECT_EQ(pond.common.zbias, 16);
    EXPECT_EQ(pond.common.cull, material_cull_t::ccw_cw);
    EXPECT_FALSE(pond.common.zwrite);

    // The name wins although the texture would lead to the pond. Of the two entries that spell
    // roof differently, the first is returned.
    const SXFileMaterialExtend& roof = reader.entry_for("Roof", u"still pond.png");
    EXPECT_EQ(roof.flags, flag::trans | flag::multi | flag::caster | flag::receiver | flag::trace_pitch);
    // Written as 51 of 255.
    EXPECT_EQ(roof.common.trans_value2, 0.2f);
    EXPECT_EQ(roof.common.multi_texture, u"moss//.png");
    EXPECT_EQ(roof.common.multi_value1, 0.5f);
    EXPECT_EQ(roof.common.multi_value2, 1);
    EXPECT_EQ(roof.common.anime_textures.size(), 3u);

    // A texture called roof does not match the material entry of that name, so the fallback is
    // returned.
    EXPECT_EQ(reader.entry_for("other", u"roof").kind, SXFileMaterialExtend::fallback);
}

TEST_F(Directives, AFieldTextSetsCameraLightAndEffects) {
    files.write("field.txt", field_text);
    const auto field = load_field_settings(u"field.txt");
    ASSERT_TRUE(field) << log.take();
    // Colour parts wrap instead of being limited: 300 - 256 is 44, or 0x2c, and -1 becomes 0xff.
    EXPECT_EQ(field->bg_color, 0xff2c00ff);
    EXPECT_EQ(field->bg_form, background_form_t::landscape);
    EXPECT_NEAR(field->camera.azimuth, math::pi / 2, 1e-6);
    // The range runs from 300 to 60 degrees. The upper end is lifted by a turn to 420 degrees,
    // about 7.330 radians, so that it lies above the lower one.
    EXPECT_NEAR(field->camera_max.azimuth, 7.330, 1e-3);
    EXPECT_FLOAT_EQ(field->perspective.aspect, 16.0f / 9);
    EXPECT_EQ(field->perspective.near_z, 5);
    // Light colours are divided by 255 without an upper limit, so 510 gives 2.
    EXPECT_EQ(field->lights[0].specular, (gfx::color_value_t{2, 0, 0.2f, 1}));
    EXPECT_THAT(field->lights[0].direction, IsAt(0, -0.5, 0.866));
    EXPECT_EQ(field->fog_color, 0xff010203);
    // Values that the text leaves out keep their defaults: @shadowmap has no number at all, and
    // @glare gives just its first.
    EXPECT_EQ(field->shadowmap_value1, 0.7f);
    EXPECT_EQ(field->glare_value1, 0.5f);
    EXPECT_EQ(field->glare_value4, 4);
}

TEST_F(Directives, AnglesOfManyTurnsComeToTheirAngleWithinOne) {
    // 1,080,090 degrees are three thousand turns and 90 degrees; 2^100 degrees come to 16, as 2^100 leaves 16 by 45
    // and nothing by 8.
    files.write("field.txt", "@camera 0 0 0 1080090 -720045 10 @camera_axis 1267650600228229401496703205376 -5\n"
                             "@light_dir -1267650600228229401496703205376 0 @camera_angle 0 360");
    const auto field = load_field_settings(u"field.txt");
    ASSERT_TRUE(field) << log.take();
    EXPECT_NEAR(field->camera.azimuth, 90 * radians_per_degree, 1e-6);
    EXPECT_NEAR(field->camera.elevation, -45 * radians_per_degree, 1e-6);
    EXPECT_NEAR(field->camera_min.azimuth, 16 * radians_per_degree, 1e-6);
    // The -5 is moved up to 355 so that the upper end stays above the lower end of 16.
    EXPECT_NEAR(field->camera_max.azimuth, 355 * radians_per_degree, 1e-5);
    EXPECT_THAT(field->lights[0].direction, IsAt(0.961, 0, -0.276));
    // A range of exactly one turn stays whole; if 360 were reduced to 0, the range would be empty.
    EXPECT_NEAR(field->camera_max.elevation, 2 * math::pi, 1e-6);
}

TEST_F(Directives, TextsAreCutAtDelimitersAndQuotesAndLoseTheirComments) {
    // Delimiters in a row make no empty token, but a pair of quotes with nothing between does. A
    // // starts a comment only at the start of a token, so d//e survives.
    const std::pair<std::string_view, std::vector<std::string>> texts[] = {
        {"@a 1,2\t3,,4", {"@a", "1", "2", "3", "4"}},
        {"\"x, y\"z \"\"", {"x, y", "z", ""}},
        {"a // b c\rd//e\r\nf // last", {"a", "d//e", "f"}},
        // A comment ends with the line that it starts in, even inside quotes.
        {"\"// quoted\n\"q \"unclosed, text", {"q ", "unclosed", "text"}},
        {"a \"unclosed, text", {"a", "unclosed, text"}},
        {" ,\r\n// only a comment", {}},
    };
    for (const auto& [text, tokens] : texts) {
        token_list_t reader;
        EXPECT_TRUE(reader.ParseBuffer(os::as_bytes(text)));
        EXPECT_EQ(reader.tokens, tokens) << text;
    }

    files.write("empty.txt", "");
    token_list_t empty;
    // A file without content fails before Parse is reached, whereas the texts below, which hold
    // just a comment, are accepted.
    EXPECT_FALSE(empty.Load(u"empty.txt"));
    EXPECT_EQ(empty.parses, 0);

    SFieldExtend field;
    EXPECT_TRUE(CFieldExtend(field).ParseBuffer(os::as_bytes(std::string_view("// nothing\n"))));
    EXPECT_TRUE(CXFileExtend().ParseBuffer(os::as_bytes(std::string_view("\t// nothing"))));
    EXPECT_EQ(log.take(), "");
}

TEST_F(Directives, NumbersAreReadFromTheirLeadingPart) {
    // Reading stops at the first character that does not fit, as at the second point of .25.5.
    // Hexadecimal counts too: -0x1.8p1 is -1.5 * 2. A number too small for a float becomes 0.
    const std::pair<std::string_view, float> reals[] = {
        {"2.5kg", 2.5f}, {"+3", 3},        {"-.5", -0.5f}, {".25.5", 0.25f},
        {"1e-50", 0},    {"-0x1.8p1", -3}, {"0x10", 16},   {"0xg", 0},
    };
    for (const auto& [number, value] : reals) {
        CXFileExtend reader;
        const std::string text = "@texture a @normalmap n.png " + std::string(number);
        ASSERT_TRUE(reader.ParseBuffer(os::as_bytes(text))) << text << log.take();
        EXPECT_EQ(reader.entries.at(0).common.normal_value, value) << text;
    }
    // Text without leading digits reads as 0 here and is not refused.
    const std::pair<std::string_view, std::int32_t> integers[] = {{"12abc", 12}, {"-.5", 0}, {"+-5", 0}, {"+7", 7}};
    for (const auto& [number, value] : integers) {
        CXFileExtend reader;
        const std::string text = "@texture a @bump n.png " + std::string(number);
        ASSERT_TRUE(reader.ParseBuffer(os::as_bytes(text))) << text << log.take();
        EXPECT_EQ(reader.entries.at(0).common.bump_value, value) << text;
    }
}

TEST_F(Directives, AnErrorNamesItsLineAndToken) {
    const std::pair<std::string_view, std::string> wrong_materials[] = {
        {"@blend add", "line(1): 拡張データの記述が間違ってます。@blend"},
        {"@texture a\r\n\r@fog", "line(3): 拡張データの記述が間違ってます。@fog"},
        {"@texture\n", "line(2): 名前の指定がありません。"},
        {"@texture a @layer 16", "レイヤーの指定が間違ってます。16"},
        {"@texture a @layer .5", "レイヤーの指定が間違ってます。.5"},
        {"@texture a @bump\n\n", "line(3): バンプの指定が間違ってます。null"},
        {"@texture a @anime 2000000000 1", "アニメーションの指定が間違ってます。2000000000"},
        {"@texture a @anime 2 0", "アニメーションの指定が間違ってます。0"},
    };
    for (const auto& [text, message] : wrong_materials) {
        EXPECT_FALSE(CXFileExtend().ParseBuffer(os::as_bytes(text)));
        EXPECT_THAT(log.take(), EndsWith(message + "\n"));
    }

    // 1e39 is written correctly but is beyond the range of a float, so it is refused; -inf is not
    // taken as a number for a range either. In the last @glare the 16 passes and the 17 after it
    // is the token named.
    const std::pair<std::string_view, std::string> wrong_fields[] = {
        {"@title t 1 2 3 4 5 @fog", "タイトルの指定が間違ってます。@fog"},
        {"@light_dir 0 1e39", "ライトの方向の指定が間違ってます。1e39"},
        {"@camera_zoom 1 -inf", "カメラズーム範囲の指定が間違ってます。-inf"},
        {"@glare 1 1 1 99999", "グレアの指定が間違ってます。99999"},
        {"@glare 1 1 1 16 17", "グレアの指定が間違ってます。17"},
        {"@ambient 1 2 3 @blend add", "拡張データの記述が間違ってます。@blend"},
        {"@bg_form flat flat", "拡張データの記述が間違ってます。flat"},
    };
    // The file is named as this system spells the one that was opened.
    const std::string opened = (test::game_folder() / "lang_en-US/Map/field.txt").string();
    for (const auto& [text, message] : wrong_fields) {
        // The path below has a marker, backslashes and another case, yet it must lead to this file
        // in the language folder.
        files.write("lang_en-US/Map/field.txt", text);
        EXPECT_FALSE(load_field_settings(u"@LOCALIZAE_POINT@|\\map\\field.txt"));
        // The whole log is compared, so one refused text must give exactly one message.
        EXPECT_EQ(log.take(), "CFieldExtend: error: file(" + opened + "): line(1): " + message + "\n");
    }
}

TEST_F(Directives, SurviveDamage) {
    // The result is ignored: damaged text may be refused or accepted, as long as reading it ends
    // without a crash.
    test::feed_damaged(os::as_bytes(materials), [](os::byte_view_t bytes) { CXFileExtend().ParseBuffer(bytes); });
    test::feed_damaged(os::as_bytes(field_text), [](os::byte_view_t bytes) {
        SFieldExtend field;
        CFieldExtend(field).ParseBuffer(bytes);
    });
}

TEST(SiblingPath, TakesTheFolderOfOneAndTheNameOfTheOther) {
    EXPECT_EQ(MakeSiblingPath(u"C:\\map\\stone\\wall.png", u"sky\\cube.dds"), u"C:\\map\\stone\\cube.dds");
    // The first path has no folder, so the bare file name is left.
    EXPECT_EQ(MakeSiblingPath(u"wall.png", u"sky\\cube.dds"), u"cube.dds");
}

TEST(ScrollMatrix, KeepsTheFractionOfTheWayTravelled) {
    // After 2.5 seconds the way is (2.5, -2.5). Whole units are dropped and the sign is kept,
    // which leaves (0.5, -0.5) in the row that shifts the texture.
    EXPECT_THAT(MakeScrollMatrix(false, {1, -1}, false, 2.5).row(2), IsAt(0.5, -0.5, 1));
    // Even at time 0 and without a speed this is not the identity: the row has a length of 0.6 and
    // is turned by about 3.6 degrees.
    EXPECT_THAT(MakeScrollMatrix(true, {}, false, 0).row(0), IsAt(0.5988, 0.0377, 0));
}

} // namespace
