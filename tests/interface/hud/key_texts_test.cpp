/*
 * Checks what the cells of the key guide table say. Labels and descriptions come from the btText
 * document, while key cells are built from the bindings in KEYCFG, with table text in a few cases.
 * Expected key names are asked from KEYCFG itself, so the tests hold for other default keys.
 * KEYCFG is one shared instance, so the fixture resets it before and after a test to keep changed
 * keys from reaching the next.
 */
#include "data/support/data_folder.h"
#include "data/support/language.h"
#include "device/support/device_fixture.h"
#include "interface/hud/key_texts.h"
#include "platform/window/key_codes.h"
#include "store/keys/key_config.h"
#include "support/sandbox.h"

#include <filesystem>

namespace velmora::Interface {
namespace {

using data::KEYCFG;
using data::side_t;

class GuideTexts : public test::device_fixture_t {
protected:
    // Rows are numbered in decimal while the tests ask in hexadecimal: 0x13C is row 316 and 0x141
    // is row 321. No test expects the cells "k" and "p", so seeing one means the table was read
    // where a binding belongs.
    GuideTexts() {
        KEYCFG::reset_instance();
        data.put_document(u"btText", R"json({"0": {
            "315": ["Action", "What it does", "Keyboard", "Pad"],
            "316": ["Act", "Talk or pick up", "k", "p"],
            "318": ["Sprint", "Run", "k", "p"],
            "320": ["Move", "Walk", "Arrows", "Stick"],
            "321": ["Attack", "Hit", "k", "p"]}})json");
    }
    ~GuideTexts() override { KEYCFG::reset_instance(); }

    static std::u16string key(std::int32_t action) { return KEYCFG::instance().binding_name(side_t::keyboard, action); }

    test::data_folder_t data;
};

TEST(GuideKeyNames, JoinOnceAndCompactToTheFirst) {
    const std::u16string a = u"A", b = u"B", none;
    // Duplicates and empty names drop out before joining, so A, A and nothing leave one name,
    // which gets no brackets even when they are asked for.
    EXPECT_EQ(join_key_names(std::array{a, a, none}, true), u"A");
    EXPECT_EQ(join_key_names(std::array{a, none, b}, true), u"(A / B)");
    EXPECT_EQ(join_key_names(std::array{b, a, b}, false), u"B / A");
    EXPECT_EQ(first_key_only(u"Enter / Space / Z"), u"Enter");
    EXPECT_EQ(first_key_only(u"Enter/Space"), u"Enter");
    EXPECT_EQ(first_key_only(u"Enter /"), u"Enter /") << "nothing after the slash";
    EXPECT_EQ(first_key_only(u"Enter"), u"Enter");
}

TEST_F(GuideTexts, LabelsComeFromTheTableAndUnknownIdsShowADash) {
    EXPECT_EQ(input_key_text(guide_id::header, guide_kind::label, 1, false), u"Action");
    EXPECT_EQ(input_key_text(guide_id::header, guide_kind::pad, 1, false), u"Pad");
    EXPECT_EQ(input_key_text(0x13C, guide_kind::description, 1, false), u"Talk or pick up");
    for (std::int32_t kind = 0; kind < 4; ++kind) {
        EXPECT_EQ(input_key_text(0x149, kind, 1, false), u"-") << kind;
    }
}

TEST_F(GuideTexts, KeyCellsFollowTheConfiguration) {
    EXPECT_EQ(input_key_text(0x13C, guide_kind::keyboard, 0, false), key(2));
    // By default the cell is action 3's key plus the label of row 316; once action 4 is given a
    // key below, it names that key alone.
    EXPECT_EQ(input_key_text(0x13E, guide_kind::keyboard, 0, false), key(3) + u" + Act");
    // Row 327 is not in the table, yet its cell is filled from actions 8 and 9. The last argument
    // cuts the pair to its first key.
    EXPECT_EQ(input_key_text(0x147, guide_kind::keyboard, 0, false), key(8) + u" / " + key(9));
    EXPECT_EQ(input_key_text(0x147, guide_kind::keyboard, 0, true), key(8));
    EXPECT_EQ(input_key_text(guide_id::directions, guide_kind::keyboard, 0, false), u"Arrows")
        << "the arrow keys take the table's text";

    KEYCFG::instance().set_key(4, 'Q');
    KEYCFG::instance().relink();
    EXPECT_EQ(input_key_text(0x13E, guide_kind::keyboard, 0, false), key(4)) << "once the keyboard is changed";
}

TEST_F(GuideTexts, ChangedDirectionKeysAreWrittenOutAndPrefixTheActionRows) {
    KEYCFG::instance().directions[0] = {'A', 'W', 'D', 'S'};
    ASSERT_EQ(key(0x33), u"W");
    // The names are written in slot order 1, 0, 3, 2, so A, W, D, S reads WASD, and single letters
    // run together without slashes.
    EXPECT_EQ(input_key_text(guide_id::directions, guide_kind::keyboard, 0, false), u"WASD");
    EXPECT_EQ(input_key_text(0x141, guide_kind::keyboard, 2, false), u"WASD + " + key(1));
    EXPECT_EQ(input_key_text(0x141, guide_kind::keyboard, 1, false), u"Move + " + key(1))
        << "combine 1 takes the modifier's label";
    EXPECT_EQ(input_key_text(0x141, guide_kind::keyboard, 0, false), key(1));

    KEYCFG::instance().directions[0] = {VK_HOME, VK_PRIOR, VK_END, VK_NEXT};
    const std::u16string spelled =
        u"(" + key(0x33) + u" / " + key(0x32) + u" / " + key(0x35) + u" / " + key(0x34) + u")";
    EXPECT_EQ(input_key_text(0x142, guide_kind::keyboard, 2, false), spelled + u" + " + key(5));
}

TEST_F(GuideTexts, SampleRowsNameTheirOwnBindings) {
    // Wait's cells are the sample's own text for the default keys: the key that waits when tapped. Quick strike's come
    // from the skip binding.
    for (const char* language : {"lang_en-US", "lang_ja-JP"}) {
        const os::bytes_t texts =
            test::read_file(std::filesystem::path(SAMPLE_SOURCE_FOLDER) / language / "data/btText.kdl.json");
        // Takes the place of the fixture's table, and on the second pass of the first language's,
        // so the label of row 316 has to be read again inside the loop.
        data.put_document(u"btText", std::string(texts.begin(), texts.end()));
        const std::u16string act = input_key_text(0x13C, guide_kind::label, 0, false);
        for (const auto& [kind, side] :
             {std::pair{guide_kind::keyboard, side_t::keyboard}, std::pair{guide_kind::pad, side_t::pad}}) {
            const auto name = [side](std::int32_t action) { return KEYCFG::instance().binding_name(side, action); };
            const std::u16string wait = input_key_text(0x13D, kind, 0, false);
            // The sample's text is fixed while the other side follows the binding, so changing a
            // default attack key means changing the sample's texts too.
            EXPECT_EQ(wait, name(data::key_action::attack)) << language << " " << kind;
            EXPECT_EQ(input_key_text(0x13F, kind, 0, false), name(1) + u" + " + act) << language << " " << kind;
            EXPECT_NE(wait, input_key_text(0x13F, kind, 0, false)) << language << " " << kind;
        }
    }
}

} // namespace
} // namespace velmora::Interface
