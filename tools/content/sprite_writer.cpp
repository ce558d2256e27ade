/*
 * Checks a sprite sheet against its version and serialises it in one pass: header, textures, point
 * lists, pieces, transforms, patterns. The order of the writes is the file's layout. In version 5
 * the header also reserves a table of section offsets, which is patched as each section is
 * reached; the other versions have no such table. A value that does not fit its field throws
 * instead of being cut.
 */
#include "content/sprite_writer.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace content {
namespace {

using os::byte_writer_t;

// Four characters of tag and version, then four 16-bit counts: 4 + 4 * 2.
constexpr std::size_t header_size = 12;
// Six 32-bit words: the spare word 0 and one for each value of section_t.
constexpr std::size_t section_table_size = 24;
// Must stay pattern_name_size plus the two 16-bit words that write_patterns adds, or the script
// offsets come out wrong.
constexpr std::size_t pattern_entry_size = 36;
constexpr std::size_t points_in_version_3 = 2;

/// The words of the section table. The first is spare.
enum section_t : std::size_t { textures = 1, point_lists, pieces, transforms, patterns };

void require(bool condition, const char* what) {
    if (!condition) {
        throw std::runtime_error(std::string("a sprite sheet cannot hold ") + what);
    }
}

template <class Field>
Field narrow(auto value, const char* what) {
    // Compares by value whatever the two types are, so 40000 for an int16_t throws and does not
    // wrap to -25536.
    require(std::in_range<Field>(value), what);
    return static_cast<Field>(value);
}

void write_name(byte_writer_t& out, const std::string& name, std::size_t field_size) {
    // Strictly shorter, so at least one byte of the field is left after the name.
    require(name.size() < field_size, "so long a name");
    out.fixed_text(name, field_size);
}

void write_point(byte_writer_t& out, math::point_t point) {
    out.i16(narrow<std::int16_t>(point.x, "so large an x")).i16(narrow<std::int16_t>(point.y, "so large a y"));
}

void write_header(byte_writer_t& out, const sprite_file_t& sheet) {
    require(is_sprite_version(sheet.family, sheet.version), "this version");
    require(sheet.textures.size() <= sprite_file_t::max_textures, "so many textures");
    require(sheet.point_lists.empty() || sheet.version >= 3, "point lists before version 3");
    require(sheet.transforms.empty() || sheet.version == 5, "transforms before version 5");
    out.text(sheet.family == sprite_family_t::spx ? "SPX" : "SPA").u8(static_cast<std::uint8_t>('0' + sheet.version));
    // Pieces are counted before point lists, though their sections come in the opposite order.
    // Transforms carry a count of their own.
    for (const std::size_t count :
         {sheet.textures.size(), sheet.pieces.size(), sheet.point_lists.size(), sheet.patterns.size()}) {
        out.i16(narrow<std::int16_t>(count, "so many entries"));
    }
    out.zeros(sheet.version == 5 ? section_table_size : 0);
}

// Takes a copy, because version 3 has two fixed slots and no count: a list of one point is filled
// up with no_point. Later versions write the count and then just the points.
void write_point_list(byte_writer_t& out, std::vector<math::point_t> points, int version) {
    if (version == 3) {
        require(points.size() <= points_in_version_3, "more than two points a list in version 3");
        points.resize(points_in_version_3, sprite_file_t::no_point);
    } else {
        out.u32(static_cast<std::uint32_t>(points.size()));
    }
    for (const math::point_t point : points) {
        write_point(out, point);
    }
}

void write_piece(byte_writer_t& out, const sprite_file_t::piece_t& piece, std::size_t texture_count) {
    require(piece.texture < texture_count, "a piece of a texture that it lacks");
    out.u16(piece.texture).u16(piece.cell);
    write_point(out, piece.source.origin());
    write_point(out, {piece.source.width(), piece.source.height()});
    write_point(out, piece.offset);
}

void write_transforms(byte_writer_t& out, const std::vector<sprite_file_t::transform_t>& table) {
    out.u32(static_cast<std::uint32_t>(table.size()));
    for (const sprite_file_t::transform_t& transform : table) {
        out.u16(transform.cell).u16(transform.piece);
        for (const math::vec3_t vector : {transform.rotation, transform.scale}) {
            out.f32(vector.x).f32(vector.y).f32(vector.z);
        }
    }
}

/// The scripts follow the table.
void write_patterns(byte_writer_t& out, const std::vector<sprite_file_t::pattern_t>& table) {
    // Offsets count from the start of the file, and the first script begins where the table ends.
    // With the table at 1000 and two patterns, the first script is at 1000 + 2 * 36 = 1072; if it
    // has 50 bytes, the second is at 1122.
    std::size_t offset = out.size() + table.size() * pattern_entry_size;
    for (const sprite_file_t::pattern_t& pattern : table) {
        write_name(out, pattern.name, sprite_file_t::pattern_name_size);
        out.u16(narrow<std::uint16_t>(offset, "a script beyond its first 64 KiB"));
        out.u16(narrow<std::uint16_t>(pattern.script.size(), "so long a script"));
        offset += pattern.script.size();
    }
    for (const sprite_file_t::pattern_t& pattern : table) {
        out.text(pattern.script);
    }
}

} // namespace

os::bytes_t write_sprite_sheet(const sprite_file_t& sheet) {
    byte_writer_t out;
    // Records the current size as the section's offset, so it must be called just before the
    // section's first byte. For pieces, word 3, it patches the bytes at 12 + 3 * 4 = 24.
    const auto begin = [&](section_t section) {
        if (sheet.version == 5) {
            out.patch(header_size + section * sizeof(std::uint32_t), static_cast<std::uint32_t>(out.size()));
        }
    };
    write_header(out, sheet);
    begin(textures);
    for (const sprite_file_t::texture_t& texture : sheet.textures) {
        write_name(out, texture.name, sprite_file_t::texture_name_size);
        out.u32(texture.blend_mode);
    }
    begin(point_lists);
    for (const std::vector<math::point_t>& points : sheet.point_lists) {
        write_point_list(out, points, sheet.version);
    }
    begin(pieces);
    for (const sprite_file_t::piece_t& piece : sheet.pieces) {
        write_piece(out, piece, sheet.textures.size());
    }
    // Without transforms not even their count is written, and in version 5 their word of the table
    // stays zero.
    if (!sheet.transforms.empty()) {
        begin(transforms);
        write_transforms(out, sheet.transforms);
    }
    begin(patterns);
    write_patterns(out, sheet.patterns);
    return out.take();
}

} // namespace content
