/*
 * Checks what the content sources turn into by building small texts in memory and comparing the
 * resulting bytes, or by reading them back with the readers for configs, sprites and meshes. Tests
 * of built files go through build(), which maps source paths and texts to output paths and bytes;
 * the tune player and the battle table check are called directly. Expected offsets are written out
 * by hand, so a change to a binary layout shows up here.
 */
#include "content/sources/sources.h"

#include "content/sources/battle_tables.h"
#include "content/sources/tune.h"
#include "data/config.h"
#include "device/sprite/sprite_file.h"
#include "klib/kdl_reader.h"
#include "platform/xfile/document.h"
#include "platform/xfile/hierarchy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Key;
using testing::ThrowsMessage;

// The result is keyed by UTF-8 path and so sorted, which lets a test list the paths in order; if
// two outputs had one path, the later would win.
std::map<std::string, os::bytes_t> build(const std::map<std::u16string, std::string>& texts) {
    std::vector<content::archive_file_t> sources;
    for (const auto& [path, text] : texts) {
        sources.push_back({path, {text.begin(), text.end()}, {}});
    }
    std::map<std::string, os::bytes_t> files;
    for (const content::archive_file_t& file : content::build_sources(sources)) {
        files[os::to_utf8(file.path)] = file.bytes;
    }
    return files;
}

TEST(Sources, LaysRecordsOutOnceForEachLanguage) {
    auto files = build({{u"data\\a.records.json", R"({"size": 10,
        "columns": {"pair": [0, "i16"], "name": ["0x06", "wide", 2]},
        "rows": [{"pair": [1, -2], "name": {"en-US": "A", "ja-JP": "あ"}}]})"}});

    EXPECT_THAT(files, ElementsAre(Key("lang_en-US\\data\\a.dat"), Key("lang_ja-JP\\data\\a.dat")));
    // The name's offset is given in hex, and its two wide characters take 4 bytes, so the record
    // ends at 6 + 4 = 10. Bytes 4 and 5 belong to no column and are zero; -2 is 0xfffe with the
    // low byte first.
    EXPECT_THAT(files["lang_en-US\\data\\a.dat"], ElementsAre(1, 0, 0xfe, 0xff, 0, 0, 'A', 0, 0, 0));
    EXPECT_THAT(files["lang_ja-JP\\data\\a.dat"], ElementsAre(1, 0, 0xfe, 0xff, 0, 0, 0x42, 0x30, 0, 0));
}

TEST(Sources, GivesATableItsHeader) {
    auto files = build({{u"t.table.json", R"({"size": 1, "columns": {"n": [0, "u8"]}, "rows": [{"n": 7}, {}]})"}});

    // After the four letters come three little-endian 32-bit numbers: the whole size, 16 + 2 * 1 =
    // 18, the record size 1 and the row count 2. The empty second row is a zero byte.
    EXPECT_THAT(files["t.dat"], ElementsAre('F', 'L', 'D', '1', 18, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 7, 0));
}

TEST(Sources, LeavesAnUnsetFloatColumnThatARowLeavesOutAtNaN) {
    auto files = build({{u"t.table.json", R"({"size": 16,
        "columns": {"scale": [0, "f32", "unset"], "shift": [4, "f32"], "time": [8, "f64", "unset"]},
        "rows": [{"scale": 0.5, "time": 2}, {"shift": 1}]})"}});

    const os::bytes_t& table = files["t.dat"];
    ASSERT_EQ(table.size(), 16U + 2 * 16U);
    // Offsets count from the end of the 16-byte header, so the second row starts at 16. Copying
    // the bytes out avoids reading a float through a pointer that may be misaligned.
    const auto f32_at = [&](std::size_t at) {
        float value = 0;
        std::memcpy(&value, table.data() + 16 + at, sizeof value);
        return value;
    };
    const auto f64_at = [&](std::size_t at) {
        double value = 0;
        std::memcpy(&value, table.data() + 16 + at, sizeof value);
        return value;
    };
    EXPECT_EQ(f32_at(0), 0.5F);
    EXPECT_EQ(f32_at(4), 0.0F) << "a plain column left out is zero";
    EXPECT_EQ(f64_at(8), 2.0);
    // NaN equals nothing, itself included, so an equality check could not pass.
    EXPECT_TRUE(std::isnan(f32_at(16))) << "the second row leaves the scale out";
    EXPECT_EQ(f32_at(20), 1.0F);
    EXPECT_TRUE(std::isnan(f64_at(24)));
}

TEST(Sources, TypesTuningCellsAndKeepsTheSentinels) {
    auto files = build({{u"c.config.json", R"({"cells": {"3": {"value": 2, "why": "a"}, "5": {"value": 0.9, "why": "b"},
        "6": {"value": 0.5, "why": "c"}, "7": {"value": true, "why": "d"}}})"}});

    const velmora::kdl_value_t root = velmora::kdl_deserialize(files["c.dat"]);
    const auto cells = root.elements();
    // The table has its full length though only four cells are given, and a cell's id is its
    // index.
    ASSERT_EQ(cells.size(), 248U);
    EXPECT_EQ(cells[3].type(), velmora::kdl_type_t::signed_int);
    // 0.9 is no float, and stays a double; 0.5 is one.
    EXPECT_EQ(cells[5].type(), velmora::kdl_type_t::real);
    EXPECT_DOUBLE_EQ(cells[5].to_double(), 0.9);
    EXPECT_FLOAT_EQ(cells[6].to_float(), 0.5F);
    EXPECT_EQ(cells[7].type(), velmora::kdl_type_t::bool_true);
    // Cell 84 holds the sentinel without being given; cell 4, which is not given either, reads as
    // 0.
    EXPECT_EQ(cells[84].to_uint(), velmora::config_sentinel);
    EXPECT_EQ(cells[4].to_int(), 0);
    // A floor size that is not given takes its rule's default, as 0 would make the table damaged.
    EXPECT_EQ(std::tuple(cells[87].to_int(), cells[90].to_int(), cells[91].to_int(), cells[237].to_int()),
              std::tuple(10, 20, 5, 9));
}

TEST(Sources, NumbersTheCellsOfASheet) {
    auto files = build({{u"s.sprite.json", R"({"texture": "s.png", "patterns": {"BLINK": "s90 p0-1"},
        "cells": [{"source": [0, 0, 8, 8]}, {"source": [8, 0, 4, 6], "at": [-2, 3], "pattern": "OPEN"}]})"}});

    const sprite_file_t sheet = read_sprite_file(files["s.spr"]).value();
    // The source is given as x, y, width and height but read back as edges: 8 + 4 = 12 and 0 + 6 =
    // 6.
    EXPECT_EQ(sheet.pieces.at(1), (sprite_file_t::piece_t{.cell = 1, .source = {8, 0, 12, 6}, .offset = {-2, 3}}));
    // A pattern named on a cell is made from that cell's number, here p1, and comes before the
    // sheet's own.
    EXPECT_THAT(sheet.patterns,
                ElementsAre(sprite_file_t::pattern_t{"OPEN", "p1"}, sprite_file_t::pattern_t{"BLINK", "s90 p0-1"}));
}

TEST(Sources, PlaysATuneAtItsPitchAndTempo) {
    const audio::pcm_t sound = content::play_tune("tempo 120 loop voice flute 0.3 A3:4 | ; 220 Hz for two seconds");

    std::vector<std::int16_t> samples(sound.samples.size() / 2);
    std::memcpy(samples.data(), sound.samples.data(), sound.samples.size());
    // Four beats at 120 a minute last 2 seconds, which is 44100 samples at 22050 a second.
    ASSERT_EQ(samples.size(), 2 * 22050);
    int rises = 0;
    // A rise through zero happens once a period, so counting them over the last second gives the
    // pitch in hertz. A period cut at either end can shift the count by one.
    for (std::size_t i = 22050; i < samples.size(); ++i) {
        rises += samples[i - 1] < 0 && samples[i] >= 0;
    }
    EXPECT_NEAR(rises, 220, 1);
}

TEST(Sources, NamesTheSourceAndItsFault) {
    // Records of 2 bytes with the number at offset 1, so a second number would lie at offset 2,
    // past the end.
    const std::string columns = R"({"size": 2, "columns": {"n": [1, "u8"], "t": [0, "text", 2]}, "rows": )";
    const std::tuple<std::u16string, std::string, std::string> faults[] = {
        {u"a.tune", "bar 3\nC4 D4 |", "a.tune: line 2: a bar has the wrong length"},
        {u"a.tune", "H4", "\"H4\" is no note"},
        {u"a.tune", "tempo 0", "no positive number"},
        {u"a.tune", "; silence", "is empty"},
        {u"a.svg", "<?part gone?>", "no part \"gone\""},
        {u"a.svg", "<?part loop?>", "contains itself"},
        {u"a.records.json", columns + R"([{"n": 256}]})", "fits its column"},
        {u"a.records.json", columns + R"([{"n": [1, 2]}]})", "within the record"},
        {u"a.records.json", columns + R"([{"t": "ab"}]})", "shorter than 2"},
        {u"a.records.json", columns + R"([{"m": 1}]})", "type of \"m\""},
        {u"a.records.json", R"({"size": 4, "columns": {"n": [0, "i32", "unset"]}, "rows": []})", "f32 or f64"},
        {u"a.records.json", R"({"size": 4, "columns": {"n": [0, "f32", "unsett"]}, "rows": []})", "or \"unset\""},
        {u"a.title.json", R"({"items": [{"lable": "x"}]})", "no member \"lable\""},
        {u"a.staff.json", R"([{"name": {"en-US": "a"}}, {"name": {"ja-JP": "b"}}])", "a value for en-US"},
        {u"a.meshes.json", R"({"materials": {}, "meshes": {"m": [["stone", 0, 0, 0, 1, 1, 1]]}})", "unknown material"},
        {u"a.meshes.json", R"({"materials": {"s": {}}, "meshes": {"m": [["s", 0, 0, 0, 1]]}})", "six numbers"},
        {u"a.config.json", R"({"cells": {"3": {"value": 1}}})", "a reason under \"why\""},
        {u"a.config.json", R"({"cells": {"84": {"value": 1, "why": "x"}}})", "sentinel cell 84"},
        {u"a.config.json", R"({"cells": {"-1": {"value": 1, "why": "x"}}})", "an id of 0 or more"},
    };
    for (const auto& [path, text, message] : faults) {
        // The part that includes itself is present each time, but only the case that asks for it
        // by name meets the loop.
        const auto attempt = [&] { build({{path, text}, {u"parts\\loop.svg", "<?part loop?>"}}); };
        EXPECT_THAT(attempt, ThrowsMessage<std::runtime_error>(HasSubstr(message)));
    }
}

TEST(Sources, BuildsAMeshOfBoxesForEachName) {
    const auto files = build({{u"map\\D\\N.meshes.json",
                               R"({"materials": {"stone": {"color": [1, 0, 0, 1], "texture": "stone.png"}},
                                   "meshes": {"N_05a": [["stone", -2.5, -1, -2.5, 2.5, 0, 2.5]],
                                              "N_14a": [["stone", -2.5, -1, -2.5, 2.5, 4, 2.5],
                                                        ["stone", -1, 4, -1, 1, 5, 1]]}})"}});
    // Each mesh gets a file of its own next to the source, named after the mesh rather than the
    // source.
    EXPECT_THAT(files, ElementsAre(Key("map\\D\\N_05a.x"), Key("map\\D\\N_14a.x")));
    const xfile::document_t document(files.at("map\\D\\N_14a.x"));
    const xfile::mesh_data_t mesh = xfile::flatten(xfile::read_hierarchy(document));
    // Two boxes of five faces each, two triangles a face.
    EXPECT_EQ(mesh.mesh.face_count(), 20u);
    ASSERT_EQ(mesh.materials.size(), 1u);
    EXPECT_EQ(mesh.materials[0].texture_file, "stone.png");
}

} // namespace

namespace {

std::vector<content::archive_file_t> game_of(std::initializer_list<std::pair<std::u16string, std::string>> files) {
    std::vector<content::archive_file_t> game;
    for (const auto& [path, text] : files) {
        game.push_back({path, {text.begin(), text.end()}, {}});
    }
    return game;
}

} // namespace

// A game whose scripts lay a floor out cannot play it without its units and skills.
TEST(Sources, RefusesAGameThatStartsABattleWithoutItsTables) {
    const std::string battle = "if not _BTL_Initialize(false) then return end";
    // Tables of four bytes pass, so the check does not need any rows.
    const std::pair<std::u16string, std::string> units{u"data\\btUnit.dat", "FLD0"};
    const std::pair<std::u16string, std::string> skills{u"data\\btSkill.dat", "FLD0"};
    EXPECT_NO_THROW(content::require_battle_tables(game_of({{u"script/cellars.lua", battle}, units, skills})));
    EXPECT_NO_THROW(content::require_battle_tables(game_of({{u"script/title.lua", "exec('story')"}})))
        << "a game without battles needs neither";
    EXPECT_THAT(
        [&] {
            // The table's path is given with a backslash, yet the message names it with a forward
            // slash.
            content::require_battle_tables(game_of({{u"script/cellars.lua", battle}, units}));
        },
        ThrowsMessage<std::runtime_error>(HasSubstr("data/btSkill.dat")));
    EXPECT_THAT(
        [&] {
            content::require_battle_tables(game_of({{u"script\\cellars.lua", battle}, skills}));
        },
        ThrowsMessage<std::runtime_error>(HasSubstr("cellars.lua starts a battle")));
}
