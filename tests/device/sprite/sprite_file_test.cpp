/*
 * Checks the sheet reader against bytes laid out by hand, against the writer for every supported
 * version, and against files with one field spoilt or with general damage. The hand-made file
 * fixes the format on its own, since a round trip alone would miss a mistake that reader and
 * writer share.
 */
#include "device/sprite/sprite_file.h"

#include "content/sprite_writer.h"
#include "device/sprite/pattern.h"
#include "support/damage.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using content::write_sprite_sheet;
using enum sprite_family_t;

// Fills in only what the version can store: point lists from 3 on, transforms in 5. Otherwise
// writing would fail or the round trip would not compare equal.
sprite_file_t sample(sprite_family_t family, int version) {
    sprite_file_t sheet{.family = family,
                        .version = version,
                        .textures = {{"a.png", 0}, {"glow.png", 2}},
                        .pieces = {{0, 1, {1, 2, 9, 18}, {-4, -16}}, {1, 7, {0, 0, 3, 3}}},
                        .patterns = {{"Walk", "s40p1-3a(step)m8,0,0"}, {"None", ""}}};
    if (version >= 3) {
        sheet.point_lists = {{}, {{1, -2}}, {{3, 4}, {5, 6}}};
    }
    if (version == 5) {
        sheet.transforms = {{7, 0, {0, 0, 1.5f}, {2, 2, 1}}};
    }
    return sheet;
}

constexpr std::pair<sprite_family_t, int> versions[] = {{spa, 2}, {spa, 3}, {spa, 4}, {spa, 5},
                                                        {spx, 0}, {spx, 3}, {spx, 4}, {spx, 5}};

TEST(SpriteFile, ReadsAFileLaidOutByHand) {
    // The header takes 36 bytes and ends in table offsets: textures at 132, point lists at 88,
    // pieces at 72, transforms at 100, patterns at 36. The first offset is junk that the reader
    // must ignore. The one pattern ends at 36 + 36 = 72, where the piece starts, and its script
    // lies last, at 388. A piece stores its size, not its far corner: 1 + 30 = 31 and 2 + 40 = 42.
    os::byte_writer_t out;
    out.text("SPX5").i16(1).i16(1).i16(1).i16(1);
    out.u32(0xdeadbeef).u32(132).u32(88).u32(72).u32(100).u32(36);
    out.fixed_text("Idle", 32).u16(388).u16(2);
    out.u16(0).u16(9).i16(1).i16(2).i16(30).i16(40).i16(-5).i16(-6);
    out.u32(2).i16(7).i16(8).i16(-1).i16(0x7fff);
    out.u32(1).u16(9).u16(0).f32(1).f32(2).f32(3).f32(4).f32(5).f32(6);
    out.fixed_text("t.png", 252).u32(3).text("p9");
    EXPECT_EQ(read_sprite_file(out.view()), (sprite_file_t{spx,
                                                           5,
                                                           {{"t.png", 3}},
                                                           {{{7, 8}, {-1, 0x7fff}}},
                                                           {{0, 9, {1, 2, 31, 42}, {-5, -6}}},
                                                           {{9, 0, {1, 2, 3}, {4, 5, 6}}},
                                                           {{"Idle", "p9"}}}));
}

TEST(SpriteFile, EveryVersionReadsBackAsItWasWritten) {
    for (const auto& [family, version] : versions) {
        EXPECT_EQ(read_sprite_file(write_sprite_sheet(sample(family, version))), sample(family, version)) << version;
    }
    sprite_file_t too_old = sample(spa, 5);
    // Version 4 has no place for transforms, so writing throws instead of dropping them.
    too_old.version = 4;
    EXPECT_THROW((void)write_sprite_sheet(too_old), std::runtime_error);
}

TEST(SpriteFile, RefusesWhatPointsOutsideIt) {
    // A version 2 file has a 12-byte header, textures of 256 bytes, pieces of 16, then patterns
    // that begin with a 32-byte name, followed by the script's offset and length. Numbers are
    // little-endian, so 0x7f at patterns + 33 is the high byte of an offset.
    constexpr std::size_t pieces = 12 + 2 * 256, patterns = pieces + 2 * 16;
    const std::tuple<const char*, std::size_t, std::string> faults[] = {
        {"family", 2, "B"},
        {"SPA0", 3, "0"},
        {"SPX2", 2, "X"},
        {"257 textures", 4, "\x01\x01"},
        {"negative count", 6, "\xff\xff"},
        {"too many patterns", 10, "\x09"},
        {"texture name without an end", 12, std::string(252, 'x')},
        {"texture index", pieces, "\x02"},
        {"pattern name without an end", patterns, std::string(32, 'x')},
        {"script offset", patterns + 33, "\x7f"},
        {"script length", patterns + 34, "\x7f"},
    };
    for (const auto& [what, position, bytes] : faults) {
        os::bytes_t file = write_sprite_sheet(sample(spa, 2));
        std::ranges::copy(bytes, file.begin() + position);
        EXPECT_FALSE(read_sprite_file(file)) << what;
    }

    // The tables of the newest version are found through offsets, and a count may lie in the table itself.
    const os::bytes_t newest = write_sprite_sheet(sample(spx, 5));
    os::byte_reader_t header(newest);
    // The header keeps the offset of the transform table at byte 28, and that table begins with
    // its count.
    header.seek(28);
    const std::uint32_t transforms = header.u32();
    const std::tuple<const char*, std::size_t, std::uint32_t> section_faults[] = {
        {"texture table", 16, 0x7fff0000},
        {"point-list table", 20, 0x7fff0000},
        {"piece table", 24, 0x7fff0000},
        {"transform table", 28, 0x7fff0000},
        {"pattern table", 32, 0x7fff0000},
        {"pieces past the end", 24, static_cast<std::uint32_t>(newest.size() - 8)},
        {"transform count", transforms, 0x10000000},
    };
    for (const auto& [what, position, value] : section_faults) {
        os::bytes_t file = newest;
        os::byte_writer_t patched;
        patched.u32(value);
        std::ranges::copy(patched.view(), file.begin() + static_cast<std::ptrdiff_t>(position));
        EXPECT_FALSE(read_sprite_file(file)) << what;
    }
}

TEST(SpriteFile, SurvivesDamage) {
    for (const auto& [family, version] : versions) {
        test::feed_damaged(write_sprite_sheet(sample(family, version)), [](os::byte_view_t bytes) {
            // A refused file becomes an empty sheet with no scripts to compile. Nothing is
            // compared here: the test passes if reading and compiling get through the damage.
            const sprite_file_t file = read_sprite_file(bytes).value_or(sprite_file_t{});
            pattern_compiler_t compiler(file.family, [](std::string_view) { return 0; });
            for (const auto& [name, script] : file.patterns) {
                (void)compiler.compile(name, script);
            }
        });
    }
}

} // namespace
