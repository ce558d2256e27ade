/*
 * Builds the balloon's descriptions of skills, passives, items and companions from small tables
 * and texts, and checks what is drawn and where. A test puts in its tables and texts, asks a
 * builder for a description and holds the returned handle while drawn() runs two frames and
 * collects the texts that the balloon built. Where drawing doesn't matter, a test opens an entry
 * itself and reads its parts. Expected places are written with at() as a column and a line, the
 * units that the builders use. The item and companion fixtures add their own tables to the common
 * one, which clears the store and the cached texts around each test.
 */
#include "camp/facility/facilities.h"
#include "camp/scene/balloon_viewer.h"
#include "camp/scene/camp_process.h"
#include "camp/scene/system.h"
#include "camp/support/camp_fixture.h"
#include "camp/text/description_item.h"
#include "camp/text/description_skill.h"
#include "camp/text/description_valet.h"
#include "camp/viewer/connect_viewers.h"
#include "data/support/data_folder.h"
#include "data/tables/condition.h"
#include "data/tables/difficulty.h"
#include "data/tables/master.h"
#include "data/tables/passive.h"
#include "data/tables/passive_kinds.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "script/variables.h"
#include "store/items/item.h"
#include "store/items/prices.h"
#include "store/state/reset.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/valets/valets.h"
#include "ui/support/menu_art.h"
#include "ui/widget/font_text.h"
#include "ui/widget/line_segment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace velmora;
using testing::ElementsAre;
using testing::IsEmpty;

/// A text that the balloon drew, where it stands in logical pixels.
struct drawn_t {
    // Equality compares the coordinates exactly. That works because at() rounds x to a whole
    // pixel, and y is a whole number too.
    float x = 0;
    float y = 0;
    std::u16string text;

    friend bool operator==(const drawn_t&, const drawn_t&) = default;
};

// gtest finds this by the argument's namespace and uses it in failure messages. Each UTF-16 unit
// is narrowed to a char, which keeps the ASCII texts compared here readable.
std::ostream& operator<<(std::ostream& out, const drawn_t& drawn) {
    return out << "(" << drawn.x << ", " << drawn.y << ") " << std::string(drawn.text.begin(), drawn.text.end());
}

/// At a column and a line of the balloon, as the rules place them.
drawn_t at(double column, std::int32_t line, std::u16string text) {
    return {static_cast<float>(std::nearbyint(static_cast<float>(column * 10))), static_cast<float>(7 * line + 16),
            std::move(text)};
}

struct Descriptions : test::camp_fixture_t {
    explicit Descriptions(math::extent_t screen = {1280, 720}) : camp_fixture_t(screen) {
        // The store is shared by the whole program, so it is emptied here as well as in the
        // destructor.
        data::clear_store();
        camp::connect_camp_viewers();
    }
    ~Descriptions() override {
        data::clear_store();
        camp::reset_strip_marks();
        reset_bt_text();
    }

    void texts(std::string_view json) {
        data.put_document(u"btText", json);
        // Both resets follow the new document, so that nothing read from the former texts is used
        // again. Tests on the derived fixtures rely on this when they replace the fixture's texts.
        reset_bt_text();
        camp::reset_strip_marks();
    }

    camp::balloon_viewer_t& balloon() {
        // The scene starts on first use, which gives a test time to put in its tables and texts;
        // later calls return the same balloon. The handle from show() is kept in the fixture along
        // with the scene.
        if (!scene) {
            camp::start_camp_process(io(), camp::make_shop(0, {}));
            scene = camp::current_camp();
            shown = scene->balloon_viewer()->show();
        }
        return *scene->balloon_viewer();
    }

    /// What the balloon draws once a description has settled.
    std::vector<drawn_t> drawn() {
        frame();
        frame();
        std::vector<drawn_t> out;
        // Texts come out in the order in which the balloon built them, so an ElementsAre check
        // covers that order as well as the places.
        for (const auto& token : balloon().built()) {
            if (const auto* text = dynamic_cast<const widget::font_text_t*>(token.get())) {
                out.push_back(
                    {text->position().x, text->position().y, std::u16string(std::u16string_view(text->text()))});
            }
        }
        return out;
    }

    // The pointers belong to the balloon's tokens, so tests read them before they have another
    // description drawn.
    std::vector<const widget::line_segment_t*> lines() {
        std::vector<const widget::line_segment_t*> out;
        for (const auto& token : balloon().built()) {
            if (const auto* line = dynamic_cast<const widget::line_segment_t*>(token.get())) {
                out.push_back(line);
            }
        }
        return out;
    }

    /// The texts that an entry holds, with their places.
    static std::vector<drawn_t> parts(const camp::entry_handle_t& handle) {
        // Reads the entry directly, without running a frame. at() gives the parts the same pixel
        // places that drawn() reports, and parts other than texts are passed over.
        std::vector<drawn_t> out;
        for (const auto& part : *handle.parts) {
            if (const auto* text = dynamic_cast<const camp::balloon_text_part_t*>(part.get())) {
                out.push_back(at(text->column, text->line, std::u16string(std::u16string_view(text->text))));
            }
        }
        return out;
    }

    test::data_folder_t data;
    std::shared_ptr<camp::system_t> scene;
    std::shared_ptr<void> shown;
};

// Skills and passives.

constexpr std::int32_t slash = 0x10000010;
// The texts in group "1" are keyed by such ids in decimal: 0x10000010 is "268435472" and
// 0x13000005 is "318767109".
constexpr std::int32_t spell = 0x10000011;
constexpr std::int32_t twice = 0x10000012;
constexpr std::int32_t shared = 0x13000005;
constexpr std::int32_t lone = 0x13000006;

// An effect line has its owner's id with one more bit set and is listed right after the owner's
// own record. The defaults are neutral: an addend of 0 and an outer factor of 1 add nothing to the
// text.
info::skillinf_t row(std::int32_t owner, std::int32_t kind, std::int32_t word, float rate, float addend = 0,
                     float outer = 1) {
    return {.id = owner | info::effect_line_bit,
            .kind = kind,
            .params = {{word, 0, 0, 0, 0}},
            .scale = rate,
            .bias = addend,
            .ratio = outer};
}

constexpr std::int32_t flags(std::uint8_t first, std::uint8_t second = 0, std::uint8_t third = 0) {
    // Packs three bytes with the first lowest: flags(0, 0x08) is 0x000800 and flags(0, 0, 0x80) is
    // 0x800000.
    return first | second << 8 | third << 16;
}

TEST_F(Descriptions, EffectValuesShowRateAddendAndFactor) {
    texts(R"json({"0": {"291": "If"}, "1": {}})json");
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct case_t {
        // A rate that is not a number reads as 1. A rate of 1 is dropped beside an addend but
        // shown when there is none, and a rate of 0 leaves the bare addend without its label.
        double addend, rate, outer;
        // always keeps the x100% that an addend would otherwise drop. factor writes 1.25 as x1.25
        // instead of a percentage. marked puts the value in brackets behind the "If" text and sets
        // the outer factor after them, so 2 and 1.5 give x200% inside and x150% outside.
        bool always, factor, marked;
        std::u16string_view text;
    } const cases[] = {
        {10, 1.5, 1, false, false, false, u"[c]Atk[]x150%+10"},
        {10, 1, 1, false, false, false, u"[c]Atk[]+10"},
        {10, 1, 1, true, false, false, u"[c]Atk[]x100%+10"},
        {0, 1.25, 1, false, true, false, u"[c]Atk[]x1.25"},
        {0, nan, nan, false, false, false, u"[c]Atk[]x100%"},
        {0, nan, nan, false, true, false, u"[c]Atk[]x1"},
        {-4, 0, 1, false, false, false, u"-4"},
        {0, 2, 1.5, false, false, true, u"([037251]If[]x[c]Atk[]x200%)x150%"},
        {0, 1.125, 1, false, false, false, u"[c]Atk[]x112%"}, // 112.5 rounds to the even 112
    };
    for (const case_t& c : cases) {
        EXPECT_EQ(camp::effect_value_text(u"Atk", u"[c]", c.addend, c.rate, c.outer, c.always, c.factor, c.marked),
                  c.text);
    }
}

TEST_F(Descriptions, EffectLinesChooseTheirLabelByFlagsOrIndex) {
    texts(
        R"json({"0": {"288": "Lv", "292": "HP", "293": "Atk", "294": "Str", "295": "Def", "296": "Mag"}, "1": {}})json");
    struct case_t {
        // For kind 2 the flag bits choose the label, or suppress the line, as 0x10 in the first
        // byte and 0x08 in the second do. The 0x80 in the third byte writes the rate as a factor.
        // Kind 84 gives no line of its own, whatever its rate.
        info::skillinf_t row;
        std::u16string_view text;
    } const cases[] = {
        {row(slash, 2, flags(0, 0x08), 2), u""},
        {row(slash, 2, flags(0x10), 2), u""},
        {row(slash, 2, flags(0, 0x10), 2), u"[3f7f3f]Lv[]x200%"},
        {row(slash, 2, flags(0x04), 2), u"[3f7f3f]HP[]x200%"},
        {row(slash, 2, flags(0x02), 1, 5), u"[4020ff]Mag[]x100%+5"},
        {row(slash, 2, flags(0, 0, 0x80), 1.5), u"[ff4020]Str[]x1.5"},
        {row(slash, 3, 0, 2), u""},
        {row(slash, 84, 0, 2), u""},
    };
    for (const case_t& c : cases) {
        EXPECT_EQ(camp::effect_line_text(false, c.row), c.text);
    }
    // Kind 3 takes its label from params[2] instead of from flags: the 0 in the table above gave
    // no line, and 3 gives "Def".
    info::skillinf_t by_index = row(slash, 3, 0, 2, 7);
    by_index.params[2] = 3;
    EXPECT_EQ(camp::effect_line_text(false, by_index), u"[3f7f3f]Def[]x200%+7");
    // With the first argument true, neither the rate of 2 nor the addend of 7 shows, and the line
    // reads x100%.
    EXPECT_EQ(camp::effect_line_text(true, by_index), u"[3f7f3f]Def[]x100%");
}

TEST_F(Descriptions, TheSummaryTakesTheCalledSkillsLineThenItsOwnAndCountsRepeats) {
    texts(R"json({"0": {"294": "Str"}, "1": {}})json");
    info::skillinf_t strikes_twice{.id = twice, .flags = {info::skill_flag_t::strikes_twice}};
    // Rows are read in table order, so each skill's lines have to follow its own record. Kind 86
    // makes slash call spell, named in its first parameter.
    data.put_table(info::skill_table, {{.id = slash},
                                       row(slash, 86, spell, 0),
                                       row(slash, 2, 0, 2),
                                       row(slash, 2, 0, 3), // An equal line lets the walk go on to this one.
                                       {.id = spell},
                                       row(spell, 2, 0, 2),
                                       row(spell, 2, 0, 5),
                                       strikes_twice,
                                       row(twice, 2, 0, 1.5)});
    const auto summary = [&](std::int32_t id) {
        // A fresh entry for each skill keeps one summary's parts out of the next.
        const camp::entry_handle_t handle = balloon().open_entry();
        camp::effect_summary(balloon(), handle, *info::skillinf_lookup(id), false);
        return parts(handle);
    };
    // The called skill's line and the skill's own are equal: one line, counted twice; the next differs and ends it.
    EXPECT_THAT(summary(slash), ElementsAre(at(89, 1, u"([ff4020]Str[]x200%)x2"), at(89, 5, u"[ff4020]Str[]x300%")));
    // A single line is counted twice here because the skill itself is flagged as striking twice,
    // not because a line repeats.
    EXPECT_THAT(summary(twice), ElementsAre(at(89, 1, u"([ff4020]Str[]x150%)x2")));
    // Called on its own, spell has no earlier line for its first one to equal, so the walk ends
    // there and the x500% line is left out.
    EXPECT_THAT(summary(spell), ElementsAre(at(89, 1, u"[ff4020]Str[]x200%")));
}

TEST_F(Descriptions, CalledAndOwnLinesThatDifferStandOnLinesOfTheirOwn) {
    texts(R"json({"0": {"293": "Atk", "294": "Str"}, "1": {}})json");
    data.put_table(
        info::skill_table,
        {{.id = slash}, row(slash, 84, spell, 0), row(slash, 2, flags(0x08), 2), {.id = spell}, row(spell, 2, 0, 3)});
    const camp::entry_handle_t handle = balloon().open_entry();
    camp::effect_summary(balloon(), handle, *info::skillinf_lookup(slash), false);
    EXPECT_THAT(parts(handle), ElementsAre(at(89, 1, u"[ff4020]Str[]x300%"), at(89, 5, u"[3f7f3f]Atk[]x200%")));
}

TEST_F(Descriptions, ASkillShowsNameNoteKeysDescriptionAndEffects) {
    texts(R"json({"0": {"139": " <%s>", "138": " [%s]", "294": "Str"},
                  "1": {"268435472": ["Slash", "Cuts/deep.", "edge"]}})json");
    data.put_table(info::skill_table, {{.id = slash}, row(slash, 2, 0, 2)});
    // The key shown is the column plus one, so column 3 reads "[4]".
    data::edit_shortcut_table()[0][3] = {slash, 0};
    data::set_ivalue(data::ivalue::player_id, 10);
    const auto description = camp::skill_description(balloon(), slash, {slash, 0}, info::skillinf_lookup(slash));
    EXPECT_THAT(drawn(), ElementsAre(at(0, 1, u"Slash <edge> [4]"), at(2, 5, u"Cuts"), at(2, 9, u"deep."),
                                     at(89, 1, u"[ff4020]Str[]x200%")));
}

TEST_F(Descriptions, APassiveNamesTheSkillThatSharesIt) {
    texts(R"json({"0": {"140": "from %s", "195": "everyone"},
                  "1": {"318767109": ["Warmth", "Keeps warm."], "318767110": "Lone", "268435473": "Spell"}})json");
    // Two records point at the shared passive. The note drawn comes from the second, whose last
    // parameter is a skill id; the 0x7FFF in the first adds nothing to it.
    data.put_table(info::passive_table,
                   {{.id = info::passive_set::party, .serial = 1, .kind = 145, .params = {{shared, 0, 0, 0x7FFF}}},
                    {.id = info::passive_set::party, .serial = 2, .kind = 145, .params = {{shared, 0, 0, spell}}}});
    const auto warmth = camp::skill_description(balloon(), shared, {}, nullptr);
    EXPECT_THAT(drawn(), ElementsAre(at(0, 1, u"Warmth"), at(40, 1, u"from Spell"), at(2, 5, u"Keeps warm.")));
    // The first handle is still held at this point, yet just the newer description is drawn.
    const auto alone = camp::skill_description(balloon(), lone, {}, nullptr);
    // No source record, no note; an empty description adds nothing.
    EXPECT_THAT(drawn(), ElementsAre(at(0, 1, u"Lone")));
}

// Items.

constexpr std::int32_t sword = 0x03000010;
constexpr std::int32_t cloak = 0x03000011;
constexpr std::int32_t oil = 0x02000010;
constexpr std::int32_t ring = 0x03000012;
constexpr std::int32_t bun = 0x02000011;

// Texts 267 and 268 are lists of phrases, one list for each condition. The sword's records use
// entry 7 of each, and the empty entries are there to keep that position.
constexpr char item_texts[] = R"json({"0": {
        "139": " <%s>", "209": "Stacks to %d", "211": "%d (%d, %s%d)", "212": "%s%d[] (%d, %d) %s%+d[]",
        "213": "Atk ", "214": "Def ", "215": "Mag ", "216": " res", "222": "Has ", "223": ", ", "224": "Price",
        "239": "Up %s", "226": "Drains", "229": "Heavy", "293": "HP", "294": "AT",
        "267": ["p", "", "", "", "", "", "", "[ff8080]Poison[] on hit", "", "", "", "", "Poison ward"],
        "268": ["s", "", "", "", "", "", "", "[8080ff]Sleep[] on [x]hit"]},
    "1": {"50331664": ["Sword", "A plain blade.", "Old sword"], "33554448": ["Oil", "Burns."], "50331665": ["Cloak", "Warm."],
          "50331666": ["Ring", "Shiny."], "33554449": ["Bun", "Soft."]},
    "3": {"0": "Fire", "1": "Ice", "2": "Bolt"}})json";

struct ItemDescriptions : Descriptions {
    ItemDescriptions() {
        texts(item_texts);
        using info::unit_flag_t;
        using info::unit_kind_t;
        // The flag lets view() show the unit in full without being told that it is identified. The
        // cloak below lacks it, so its drawing test passes the mode explicitly.
        info::unitinf_t blade{.id = sword, .kind = unit_kind_t::weapon, .flags = {unit_flag_t::identified_by_default}};
        blade.item.price_word = 20;
        blade.item.level_base = 12;
        info::unitinf_t wrap{.id = cloak, .kind = unit_kind_t::protector, .flags = {unit_flag_t::dungeon_only}};
        wrap.item.level_base = 4;
        // Two points of attack and five percent of hit points.
        wrap.item.parameter_descriptor = 0x09 | 0x0C << 4;
        // The first value goes with the low four bits of the descriptor and the second with the
        // next four: 0x09 takes 2 and 0x0C takes 0.05, which read as AT+2 and HP+5%.
        wrap.item.parameter_values = {2, 0.05F, 0, 0};
        info::unitinf_t fuel{.id = oil, .kind = unit_kind_t::consumable, .flags = {unit_flag_t::identified_by_default}};
        fuel.item.price_word = 5;
        fuel.item.stack_limit = 3;
        fuel.item.level_base = 7;
        info::unitinf_t band{.id = ring, .kind = unit_kind_t::accessory, .flags = {unit_flag_t::identified_by_default}};
        // Copies the consumable, stack limit and price included, and then removes its level base,
        // so that the two differ in whether they have an attack line.
        info::unitinf_t bread = fuel;
        bread.id = bun;
        bread.item.level_base = 0;
        // The rows stand in ascending order of id; new ones should be put in at their place.
        data.put_table(info::unit_table, {fuel, bread, blade, wrap, band});
        // The target is the number of an element in text group "3", and the rate of 0.1 shows as
        // +10%.
        const auto resist = [](std::int32_t id, std::int32_t serial, std::int32_t target) {
            return info::passiveinf_t{
                .id = id, .serial = serial, .kind = 5, .params = {{target, 1, 0, 0}}, .values = {0, 0.1F, 0}};
        };
        // The two poison records are kept apart by the sleep record, which checks that equal
        // phrases are brought together in the result.
        data.put_table(info::passive_table,
                       {{.id = sword, .serial = 1, .kind = 8, .params = {{0, 1, 0, 0}}, .values = {5, 0.1F, 0}},
                        {.id = sword, .serial = 2, .kind = 2, .params = {{0x24000001, 0, 0, 0}}},
                        {.id = sword, .serial = 3, .kind = 62, .params = {{0x24000002, 0, 0, 0}}},
                        {.id = sword, .serial = 4, .kind = 2, .params = {{0x24000001, 0, 0, 0}}},
                        {.id = sword, .serial = 5, .kind = 19},
                        resist(cloak, 1, 0),
                        resist(cloak, 2, 1),
                        resist(cloak, 3, 2),
                        resist(ring, 1, 0),
                        resist(ring, 2, 1),
                        resist(ring, 3, 2)});
    }

    static data::item_record_t view(std::int32_t id, data::identification_t mode = data::identification_t::undecided) {
        // The unit is dereferenced unchecked, so its id has to be in the table that the test put
        // in.
        return data::make_item_view(*info::find_unitinf(id), mode);
    }
};

TEST_F(ItemDescriptions, AWeaponShowsPriceStatsAndItsPassivePhrases) {
    data::item_record_t blade = view(sword);
    // Level 3 and the base of 12 make the 15 of the stat line. Text 211 takes the total, the
    // level, a sign and the base in that order.
    blade.level = 3;
    const auto description = camp::item_description(balloon(), blade);
    // Asking the store for the price ties the test to where the figure stands, not to how it is
    // reckoned.
    const std::u16string price = os::format(u"%d", data::item_scaled_price(*blade.info, &blade));
    // Up 10%5 from a rate of 0.1 and an amount of 5; the poison phrase twice, the sleep phrase with red tags.
    EXPECT_THAT(drawn(), ElementsAre(at(0, 1, u"Sword <Old sword>"), at(2, 5, u"A plain blade."),
                                     at(81, 17, u"[3f7f3f]Price"), at(89, 17, price), at(2, 13, u"Atk 15 (3, +12)"),
                                     at(2, 17,
                                        u"Has [ff8080]Poison[] on hit, [ff8080]Poison[] on hit, [ff0000]Sleep[] on "
                                        u"[ff0000]hit, Drains, Up 10%5")));
}

TEST_F(ItemDescriptions, AComparisonColoursTheStatLine) {
    data::item_record_t blade = view(sword);
    blade.level = 3;
    const camp::entry_handle_t handle = balloon().open_entry();
    EXPECT_EQ(camp::equipment_stat_line(balloon(), handle, blade, -2), 17);
    EXPECT_EQ(camp::equipment_stat_line(balloon(), handle, blade, 4), 17);
    EXPECT_THAT(parts(handle), ElementsAre(at(2, 13, u"Atk [ff3f3f]13[] (3, 12) [ff3f3f]-2[]"),
                                           at(2, 13, u"Atk [3f7fff]19[] (3, 12) [3f7fff]+4[]")));
}

TEST_F(ItemDescriptions, EqualResistancesJoinOnlyBesideAParameterBonus) {
    EXPECT_EQ(camp::parameter_bonus_text(view(cloak)), u"HP+5% AT+2 FireIceBolt res+10% ");
    // The ring has the same three resistances as the cloak but no parameter bonus, so each is
    // written out by itself.
    EXPECT_EQ(camp::parameter_bonus_text(view(ring)), u"Fire res+10% Ice res+10% Bolt res+10% ");
    const auto description = camp::item_description(balloon(), view(cloak, data::identification_t::identified));
    const auto shown = drawn();
    // Dashes stand in the price's column for the cloak, which is a dungeon-only item.
    EXPECT_THAT(shown, testing::Contains(at(89, 17, u"----")));
    EXPECT_THAT(shown, testing::Contains(at(2, 13, u"Def 4 (0, +4)HP+5% AT+2 FireIceBolt res+10% ")));
}

TEST_F(ItemDescriptions, AnUnidentifiedItemShowsItsNameAndTheFooterOnly) {
    texts(R"json({"0": {"105": "Something", "80": "Bring it back.", "138": " [%s]"},
                  "1": {"50331664": ["Sword", "A plain blade."]}})json");
    // The item has a key and text 138 could show it, so the missing "[1]" proves that an
    // unidentified item keeps its key back as well as its name.
    data::edit_shortcut_table()[0][0] = {sword, 0};
    data::set_ivalue(data::ivalue::player_id, 10);
    const auto description =
        camp::item_description(balloon(), view(sword, data::identification_t::unidentified), 0, 80);
    EXPECT_THAT(drawn(), ElementsAre(at(0, 1, u"Something"), at(2, 17, u"Bring it back.")));
}

TEST_F(ItemDescriptions, AStackNoteTakesTheLineBelowTheStats) {
    const auto description = camp::item_description(balloon(), view(oil));
    // The price's amount is left open; its match checks just the column, 89 * 10 = 890 pixels.
    EXPECT_THAT(drawn(),
                ElementsAre(at(0, 1, u"Oil"), at(2, 5, u"Burns."), at(81, 17, u"[3f7f3f]Price"),
                            testing::Field(&drawn_t::x, 890.0F), at(2, 13, u"Atk 7"), at(2, 17, u"Stacks to 3")));
    // A supply that does not strike has no attack line, and its stack note moves up to the stat line.
    const auto plain = camp::item_description(balloon(), view(bun));
    EXPECT_THAT(drawn(), ElementsAre(at(0, 1, u"Bun"), at(2, 5, u"Soft."), at(81, 17, u"[3f7f3f]Price"),
                                     testing::Field(&drawn_t::x, 890.0F), at(2, 13, u"Stacks to 3")));
}

TEST_F(ItemDescriptions, ItemCommandsAddWhatTheItemDoes) {
    // Text 168 is the pattern for marks to take out. A match leaves one space behind, so "Worn
    // {m}for" becomes "Worn  for" with two.
    texts(R"json({"0": {"86": ["Use", "Use it."], "87": ["Drop", "Let it go."], "99": "Worn {m}for luck.",
                        "168": "\\{[^}]*\\}", "213": "Atk "}, "1": {}})json");
    const auto ring_use = camp::command_description(balloon(), 86, view(ring));
    EXPECT_THAT(drawn(), ElementsAre(at(0, 1, u"Use"), at(0, 5, u"Use it."), at(2, 13, u"Worn  for luck.")));
    const auto oil_drop = camp::command_description(balloon(), 87, view(oil));
    EXPECT_THAT(drawn(), ElementsAre(at(0, 1, u"Drop"), at(0, 5, u"Let it go."), at(2, 13, u"Atk 7")));
    // An unidentified ring gets the command's own two lines but not the one that would tell what
    // it does.
    const auto not_known = camp::command_description(balloon(), 86, view(ring, data::identification_t::unidentified));
    EXPECT_THAT(drawn(), ElementsAre(at(0, 1, u"Use"), at(0, 5, u"Use it.")));
}

TEST_F(ItemDescriptions, TextsWhoseMarkersDoNotFitTheirNumbersStillShow) {
    // These texts ask for more arguments, or for other kinds, than the builders pass. A line must
    // still be drawn for each of them.
    texts(R"json({"0": {"139": "%d%d", "211": "%s%s%n%p", "213": "%d", "222": "%s", "239": "%d %f %s %s",
                        "224": "%n"},
                  "1": {"50331664": ["Sword", "A plain blade.", "", "Edge"]}})json");
    data::item_record_t blade = view(sword);
    blade.level = 3;
    const auto description = camp::item_description(balloon(), blade);
    const auto shown = drawn();
    // The six are the name, the description, the price label, the price, the stat line and the
    // phrases. The stat line is therefore shown[4], and its label from text 213 appears as
    // written, with no number put in.
    ASSERT_EQ(shown.size(), 6U);
    EXPECT_TRUE(shown[0].text.starts_with(u"Sword"));
    EXPECT_TRUE(shown[4].text.starts_with(u"%d")) << "the label is no format";
}

TEST_F(ItemDescriptions, SupplyCommandsSayWhatTheSupplyDoes) {
    texts(R"json({"0": {"88": ["Throw", "Away it goes."], "100": "It burns.", "101": "Gives {x}%s.",
                        "102": "Puts to sleep.", "168": "\\{[^}]*\\}"},
                  "1": {"603979777": "poison", "83886081": ["Dust", "Dusty."]}})json");
    constexpr std::int32_t sleepy = 0x05000001;
    // The supply's number leads to the skill that tells its effect: 1 goes to 0x10000041, and 0x42
    // without bit 6 is 2, which goes to 0x10000042.
    constexpr std::int32_t venom = 0x05000042; // Bit 6 of its number does not count.
    constexpr std::int32_t tinder = 0x05000003;
    // The sub-kind decides where the note comes from. With 0x21000062 it is text 100 and no skill
    // is needed; with 0x21000063 the skill's condition decides.
    const auto supply = [](std::int32_t id, std::int32_t sub_kind) {
        info::unitinf_t unit{
            .id = id, .kind = info::unit_kind_t::material, .flags = {info::unit_flag_t::identified_by_default}};
        unit.item.sub_kind = sub_kind;
        return unit;
    };
    data.put_table(info::unit_table,
                   {supply(sleepy, 0x21000063), supply(tinder, 0x21000062), supply(venom, 0x21000063)});
    // Condition 0x24000014 has a sentence of its own, text 102. The other one puts its name,
    // listed under 603979777, into text 101.
    data.put_table(info::skill_table, {{.id = 0x10000041, .kind = 4, .params = {{0x24000014, 0, 0, 0, 0}}},
                                       {.id = 0x10000042, .kind = 4, .params = {{0x24000001, 0, 0, 0, 0}}}});
    const auto note = [&](std::int32_t id) {
        const auto description = camp::command_description(balloon(), 88, view(id));
        const auto shown = drawn();
        // Any other number of texts gives an empty result, so a missing note fails the comparison
        // instead of reading past the end.
        return shown.size() == 3 ? shown[2] : drawn_t{};
    };
    EXPECT_EQ(note(sleepy), at(2, 13, u"Puts to sleep."));
    EXPECT_EQ(note(venom), at(2, 13, u"Gives  poison."));
    EXPECT_EQ(note(tinder), at(2, 13, u"It burns."));
}

TEST_F(ItemDescriptions, PhrasesThatRepeatAreWrittenEachTime) {
    camp::tally_text_t phrases;
    // Repeats are gathered where the phrase first came, so a, b, a is written as a, a, b. With no
    // phrases the opening "Has" is left out too.
    phrases.add(u"a");
    phrases.add(u"b");
    phrases.add(u"a");
    EXPECT_EQ(camp::join_phrases(phrases), u"Has a, a, b");
    EXPECT_EQ(camp::join_phrases({}), u"");
}

// Companions.

TEST(Affinity, ClassesRoundTheirRates) {
    struct case_t {
        // The first rate is the gain and the second the loss. Both are rounded before they are
        // classed: 0.795 counts as 0.8 and so gives 2. When both are set the gain decides, so 0.2
        // with -0.9 gives 1.
        camp::affinity_pair_t pair;
        std::int32_t affinity;
    } const cases[] = {{{1.0, 0}, 3}, {{0.8, 0}, 2},    {{0.795, 0}, 2}, {{0.01, 0}, 1},
                       {{0, 0}, 0},   {{0, -0.01}, -1}, {{0, -0.8}, -2}, {{0.2, -0.9}, 1}};
    for (const case_t& c : cases) {
        EXPECT_EQ(camp::affinity_class(c.pair).affinity, c.affinity) << c.pair.first << " " << c.pair.second;
    }
    // After the class come the colour and the number of the text. In the companion's sheet below,
    // 0xFF0000F0 with 260 appears as "[0000f0]Good" and 0xFFA0A0A0 with 264 as "[a0a0a0]Even".
    EXPECT_EQ(camp::affinity_class({0.8, 0}), (camp::affinity_t{2, 0xFF0000F0, 260}));
    EXPECT_EQ(camp::affinity_class({0, 0}), (camp::affinity_t{0, 0xFFA0A0A0, 264}));
}

constexpr std::int32_t pip = 0x01000010;
constexpr std::int32_t keen = 0x10000020;
constexpr std::int32_t wise = 0x10000021;
constexpr std::int32_t poison = 0x24000001;

constexpr char valet_texts[] = R"json({"0": {"4": ">", "17": "??", "105": "???", "149": "Pts", "150": "Build",
        "163": "Grade", "201": "Lv", "202": "Exp Lv", "203": "Next", "204": "HP", "205": "AT", "206": "DF",
        "207": "MG", "208": "Grid", "260": "Good", "259": "Best", "264": "Even", "300": "Brave"},
    "1": {"16777232": "Pip", "268435488": "Keen", "268435489": "Wise", "603979777": ["Poison", "", "Psn"]},
    "3": {"0": "Fire"}})json";

struct ValetDescriptions : Descriptions {
    ValetDescriptions() {
        texts(valet_texts);
        info::unitinf_t unit{.id = pip, .kind = info::unit_kind_t::unit};
        data.put_table(info::unit_table, {unit});
        info::masterinf_t master{.id = pip};
        master.entries[0] = {.id = keen, .from = 1, .to = 100};
        master.entries[1] = {.id = wise, .from = 10, .to = 100};
        data.put_table(info::master_table, {master});
        data.put_table(info::skill_table, {{.id = keen}, {.id = wise}});
        // Just the flagged condition gets a place in the grid; the second record is there to be
        // left out.
        data.put_table(
            info::condition_table,
            {{.id = poison, .flags = {info::condition_flag_t::shown_in_companion_sheet}}, {.id = 0x24000002}});
        // The first ward against poison holds from the start. The second comes from the skill
        // learnt at level 10, so a preview of that level lifts the class from "Good" (0.8) to
        // "Best" (1.0). The last record names text 300, "Brave".
        data.put_table(info::passive_table,
                       {{.id = pip, .serial = 1, .kind = 3, .params = {{poison, 0, 0, 0}}, .values = {0, 0.8F, 0}},
                        {.id = pip,
                         .serial = 2,
                         .source_id = wise,
                         .kind = 3,
                         .params = {{poison, 0, 0, 0}},
                         .values = {0, 1.0F, 0}},
                        {.id = pip, .serial = 3, .kind = 138, .params = {{300, 0, 0, 0}}}});
        auto& valet = data::edit_dvalet_table()[pip];
        valet.unit_id = pip;
        valet.level.level = 5;
        // The allotments add up to 0 + 2 + 1 + 0 = 3, the number of points that the sheet shows as
        // spent.
        valet.youkon = {0, 2, 1, 0};
    }

    static std::vector<drawn_t> on_line(const std::vector<drawn_t>& all, std::int32_t line) {
        std::vector<drawn_t> out;
        for (const drawn_t& drawn : all) {
            // Uses the same formula as at(), so the exact comparison of floats holds.
            if (drawn.y == static_cast<float>(7 * line + 16)) {
                out.push_back(drawn);
            }
        }
        return out;
    }
};

TEST_F(ValetDescriptions, TheSheetPlacesEachBlock) {
    const auto sheet = camp::describe_valet(balloon(), pip);
    const auto shown = drawn();
    // Matches in drawing order. The figure for hit points is checked by its place alone, x 270.
    EXPECT_THAT(on_line(shown, 1),
                ElementsAre(at(0, 1, u"Pip"), at(75, 1, u"Build"), at(89, 1, u"[3f7f3f]Pts[] 3[] / 50"),
                            at(57, 1, u"[3f7f3f]Grade"), at(66.9, 1, u"0[] /"), at(71, 1, u"0"),
                            at(18, 1, u"[3f7f3f]HP"), testing::Field(&drawn_t::x, 270.0F)));
    // The grid: poison is good now and best at no other level shown; the fire resistance is even.
    EXPECT_THAT(on_line(shown, 17),
                ElementsAre(at(18, 17, u"[3f7f3f]Grid"), at(23.5, 17, u"[3f7f3f]Psn"), at(25.55, 17, u"[0000f0]Good"),
                            at(29.8, 17, u"[3f7f3f]Fire"), at(31.85, 17, u"[a0a0a0]Even"), at(89, 17, u" Brave"),
                            at(15, 17, u"0")));
    EXPECT_THAT(on_line(shown, 5), testing::IsSupersetOf({at(2, 5, u"[3f7f3f]Lv"), at(15, 5, u"5"),
                                                          at(35.5, 5, u"Keen"), at(18, 5, u"[3f7f3f]AT")}));
    EXPECT_THAT(on_line(shown, 9), testing::IsSupersetOf({at(4, 9, u"[3f7f3f]Exp Lv"), at(35.5, 9, u"???")}));
    // A sheet without a focus draws no line segments, unlike the previews in the tests that
    // follow.
    EXPECT_THAT(lines(), IsEmpty());
}

TEST_F(ValetDescriptions, ExtraLevelsPreviewTheLevelAndARisingClass) {
    // The extra levels are counted from the experience level, 1 here, and not from the level of 5
    // set by the fixture: 1 + 9 = 10.
    const auto sheet = camp::describe_valet_levels(balloon(), pip, 9, camp::valet_focus_t::level);
    const auto shown = drawn();
    // From the level that no experience gives (1) to 10, where the power that wards off poison is known.
    EXPECT_THAT(shown, testing::IsSupersetOf({at(3, 13, u"[3f7fff]>[]"), at(15, 13, u"[3f7fff]10[]"),
                                              at(25.55, 17, u"[6ab5ff]Best"), at(35.5, 9, u"[3f7fff]Wise")}));
    ASSERT_EQ(lines().size(), 1U);
    // The level focus adds one segment from column 2 to column 15, across the level block.
    EXPECT_EQ(lines()[0]->start, (math::vec2_t{20, 83}));
    EXPECT_EQ(lines()[0]->end, (math::vec2_t{150, 83}));
}

TEST_F(ValetDescriptions, BuildPreviewsCountFromTheResetOrFromTheAllotments) {
    // Four points go to allotment 2 on top of the three already spent, so the sheet shows 7, and
    // the segment starts at column 75, under "Build".
    const auto added = camp::describe_valet_build(balloon(), pip, 4, 2, 1);
    EXPECT_THAT(drawn(), testing::Contains(at(89, 1, u"[3f7f3f]Pts[] [3f7fff]7[] / 50")));
    ASSERT_EQ(lines().size(), 1U);
    EXPECT_EQ(lines()[0]->start.x, 750);
    // A reset forgets the three points spent and counts the two given here from zero, so the sheet
    // shows 2 of 50.
    const auto reset = camp::describe_valet_reset(balloon(), pip, 2, camp::valet_focus_t::grade);
    EXPECT_THAT(drawn(), testing::Contains(at(89, 1, u"[3f7f3f]Pts[] 2[] / 50")));
    ASSERT_EQ(lines().size(), 1U);
    EXPECT_EQ(lines()[0]->start.x, 570);
    // The preview changed nothing that stays.
    EXPECT_EQ(data::find_valet(pip)->youkon, (data::youkon_t{0, 2, 1, 0}));
}

TEST_F(ValetDescriptions, NoExperienceIsNeededOnADifficultyThatSaysSo) {
    std::vector<info::levelinf_t> levels;
    for (std::int32_t level = 0; level <= 10; ++level) {
        // Levels 0 and 1 need no experience, and each later level needs 100 more: level 5 starts
        // at 400 and level 6 at 500. With 430 the companion is therefore 70 short of the next
        // level.
        levels.push_back({.experience = std::max(level - 1, 0) * 100});
    }
    data.put_table(info::level_table, levels);
    data::edit_dvalet_table()[pip].level.experience = 430;
    const auto needed = camp::describe_valet(balloon(), pip);
    EXPECT_THAT(drawn(), testing::IsSupersetOf({at(2, 13, u"[3f7f3f]Next"), at(15, 17, u"70")}));
    // The experience is still 430, so the 0 drawn next comes from the difficulty's flag and not
    // from the companion's record.
    data.put_table(info::difficulty_table, {{.id = 0, .flags = {info::difficulty_flag_t::no_experience}}});
    const auto none = camp::describe_valet(balloon(), pip);
    EXPECT_THAT(drawn(), testing::IsSupersetOf({at(2, 13, u"[3f7f3f]Next"), at(15, 17, u"0")}));
}

TEST_F(ValetDescriptions, UnderAPreviewingMenuTheSheetStandsAtTheBestLevel) {
    std::vector<info::levelinf_t> levels;
    for (std::int32_t level = 0; level <= 10; ++level) {
        levels.push_back({.experience = std::max(level - 1, 0) * 100});
    }
    data.put_table(info::level_table, levels);
    data::valet_record_t& valet = data::edit_dvalet_table()[pip];
    valet.level = {.level = 1, .max_level = 5, .experience = 0};
    // The best experience is kept apart from the record, which stays at level 1 with none. Its 430
    // gives level 5 and leaves 70 to the next.
    data::edit_bexp_table()[pip] = 430;
    // A copy, because valet refers to the record in the table, and a change made by the preview
    // would show through it.
    const data::valet_record_t before = valet;

    const auto flag = std::make_shared<bool>(true);
    // The builder looks at the flag's value for each description, so clearing it below is enough
    // to bring back the plain sheet: level 1 and 100 still needed.
    camp::valet_preview_flags().push_back(flag);
    const auto previewed = camp::describe_valet(balloon(), pip);
    // The level held, then the best level and what its experience still needs.
    EXPECT_THAT(drawn(), testing::IsSupersetOf({at(15, 5, u"1"), at(15, 9, u"5"), at(15, 17, u"70")}));
    EXPECT_EQ(*data::find_valet(pip), before);
    EXPECT_EQ(data::best_exp(pip), 430);

    *flag = false;
    const auto plain = camp::describe_valet(balloon(), pip);
    EXPECT_THAT(drawn(), testing::IsSupersetOf({at(15, 5, u"1"), at(15, 9, u"1"), at(15, 17, u"100")}));
}

TEST_F(ValetDescriptions, PointsAboutToBeSpentPreviewTheParameters) {
    // Each point of the second allotment from the third on adds 5 to the attack.
    const auto listed = info::passive_table.records();
    // Copied first, because put_table replaces the whole table and the fixture's own passives have
    // to stay.
    std::vector<info::passiveinf_t> passives(listed.begin(), listed.end());
    // Goes one point further than the preview, which reaches 1 + 4 = 5. If point 6 were counted as
    // well, the sheet would show 20 instead of 15.
    for (std::int32_t point = 3; point <= 6; ++point) {
        passives.push_back({.id = info::passive_set::youkon(2, point),
                            .kind = info::passive::parameter,
                            .params = {{1, 0, 0, 0}},
                            .values = {5, 0, 0}});
    }
    // The added rows have to be brought into the order of ids before the table is put in.
    std::ranges::sort(passives, {}, &info::passiveinf_t::id);
    data.put_table(info::passive_table, passives);
    const auto added = camp::describe_valet_build(balloon(), pip, 4, 2, 1);
    // The one point there now gives nothing; with four more, points 3 to 5 give 15.
    EXPECT_THAT(on_line(drawn(), 5), testing::IsSupersetOf({at(15, 5, u"5"), at(27, 5, u"0"),
                                                            at(27.5, 5, u"[3f7fff]>[]"), at(34, 5, u"[3f7fff]15[]")}));
    const auto none = camp::describe_valet(balloon(), pip);
    // Column 34 holds the previewed attack, so nothing may stand at x 340 when no points are about
    // to be spent.
    EXPECT_THAT(on_line(drawn(), 5), testing::Not(testing::Contains(testing::Field(&drawn_t::x, 340.0F))));
}

TEST_F(ValetDescriptions, ARankAboutToBeBoughtRaisesTheGrade) {
    // The 30 of entry 188 takes the place of the usual 50 after the points, and the 250 of entry
    // 201 is the figure shown beside the raised grade.
    data.put_config(
        {{188, std::int32_t{30}}, {198, std::int32_t{2}}, {199, std::int32_t{100}}, {201, std::int32_t{250}}});
    data::edit_ryriki_table()[pip] = 1;
    // A negative amount asks for a rank and not for experience. The companion holds rank 1, so the
    // sheet previews 2 in the grade's place.
    const std::int32_t amount = -1;
    const auto sheet = camp::describe_valet_exp(balloon(), pip, amount, camp::valet_focus_t::grade);
    EXPECT_THAT(on_line(drawn(), 1), testing::IsSupersetOf({at(66.9, 1, u"[3f7fff]2[] /"), at(71, 1, u"250"),
                                                            at(89, 1, u"[3f7f3f]Pts[] 3[] / 30")}));
    ASSERT_EQ(lines().size(), 1U);
    EXPECT_EQ(lines()[0]->start.x, 570);
    EXPECT_EQ(lines()[0]->end.x, 710);
}

TEST_F(ValetDescriptions, NoSheetForAnUnknownCompanion) {
    EXPECT_EQ(camp::describe_valet(balloon(), 0), nullptr);
    // This id has the form of a companion's, but no unit and no record stand behind it. The
    // builder answers with null, as it does for 0, so callers have to check the handle.
    EXPECT_EQ(camp::describe_valet(balloon(), 0x01000099), nullptr);
}

} // namespace

namespace {

using DescriptionShots = ValetDescriptions;

TEST_F(DescriptionShots, TheBalloonShowsACompanionSheetAndAnItem) {
    // The picture has to be in place before balloon() is first called, since that call starts the
    // scene.
    write_picture("bmp/balloon.png", test::menu_art::balloon());
    const auto sheet = camp::describe_valet_levels(balloon(), pip, 9, camp::valet_focus_t::level);
    // Besides checking for text, drawn() runs the two frames that the description needs, so the
    // picture taken next shows it settled.
    ASSERT_FALSE(drawn().empty());
    keep_screenshot("camp_description_companion");
    // The Japanese text 211 keeps the order of its arguments and changes just the punctuation, so
    // the stat line again takes 15, 3 and +12.
    texts(R"json({"0": {"213": "攻撃 ", "211": "%d（%d、%s%d）", "224": "売値", "222": "効果：", "223": "、",
                        "226": "吸収"},
                  "1": {"50331664": ["ランタンの剣", "灯りをともす古い剣。/夜道を照らす。"]}})json");
    info::unitinf_t blade{
        .id = sword, .kind = info::unit_kind_t::weapon, .flags = {info::unit_flag_t::identified_by_default}};
    blade.item.level_base = 12;
    // The companion fixture has no items, so the sword and its one passive are put in here,
    // replacing the companion's rows.
    data.put_table(info::unit_table, {blade});
    data.put_table(info::passive_table, {{.id = sword, .serial = 1, .kind = 19}});
    data::item_record_t item = data::make_item_view(*info::find_unitinf(sword));
    item.level = 3;
    const auto description = camp::item_description(balloon(), item);
    ASSERT_FALSE(drawn().empty());
    keep_screenshot("camp_description_item_ja");
}

} // namespace
