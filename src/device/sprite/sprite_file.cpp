/*
 * Turns the bytes of a sprite file into a sprite_file_t, or into nothing if a check fails. One
 * reader goes through the signature, the four counts and the tables; a broken rule marks it as
 * failed, and read_sprite_file turns that mark into an empty result at the end. Before version 5
 * the tables lie end to end, so the order of the reads is part of the format, while version 5
 * gives offsets. Scripts are fetched through a second reader, which leaves the first at its place
 * in the pattern table.
 */
#include "device/sprite/sprite_file.h"

#include <algorithm>
#include <string_view>

namespace {

using os::byte_reader_t;

// Bytes that an entry takes in the file. A transform, for one, is two 16-bit numbers and two
// vectors of three floats: 4 + 24 = 28.
constexpr std::size_t texture_entry_size = 256;
constexpr std::size_t point_size = 4;
constexpr std::size_t piece_entry_size = 16;
constexpr std::size_t transform_entry_size = 28;
constexpr std::size_t pattern_entry_size = 36;
constexpr std::size_t points_in_version_3 = 2;

/// Where the tables of version 5 start. Each is 0 in older files, whose tables follow one another.
struct sections_t {
    std::uint32_t textures = 0;
    std::uint32_t point_lists = 0;
    std::uint32_t pieces = 0;
    std::uint32_t transforms = 0;
    std::uint32_t patterns = 0;
};

void require(byte_reader_t& in, bool condition) {
    if (!condition) {
        in.fail();
    }
}

/// A negative count becomes one that no file can meet.
std::size_t read_count(byte_reader_t& in) {
    return static_cast<std::size_t>(in.i16());
}

template <class Read>
auto read_table(byte_reader_t& in, std::size_t count, std::size_t least_entry_size, Read read_entry) {
    std::vector<decltype(read_entry(in))> table;
    if (in.expect(count, least_entry_size)) {
        while (table.size() < count && in.ok()) {
            table.push_back(read_entry(in));
        }
    }
    return table;
}

std::string read_name(byte_reader_t& in, std::size_t field_size) {
    std::string name = in.fixed_text(field_size);
    require(in, name.size() < field_size);
    return name;
}

math::point_t read_point(byte_reader_t& in) {
    // Elements in braces are evaluated from left to right, which keeps the reads in file order;
    // function arguments in parentheses have no such order.
    return {in.i16(), in.i16()};
}

math::vec3_t read_vector(byte_reader_t& in) {
    return {in.f32(), in.f32(), in.f32()};
}

sprite_file_t::texture_t read_texture(byte_reader_t& in) {
    return {read_name(in, sprite_file_t::texture_name_size), in.u32()};
}

std::vector<math::point_t> read_point_pair(byte_reader_t& in) {
    // Both points are read even if the first is no_point, so that the next list starts in the
    // right place.
    auto points = read_table(in, points_in_version_3, point_size, read_point);
    points.erase(std::ranges::find(points, sprite_file_t::no_point), points.end());
    return points;
}

std::vector<math::point_t> read_counted_points(byte_reader_t& in) {
    return read_table(in, in.u32(), point_size, read_point);
}

sprite_file_t::piece_t read_piece(byte_reader_t& in) {
    sprite_file_t::piece_t piece{in.u16(), in.u16()};
    const math::point_t corner = read_point(in);
    piece.source = math::rect_t::at(corner, {in.i16(), in.i16()});
    piece.offset = read_point(in);
    return piece;
}

sprite_file_t::transform_t read_transform(byte_reader_t& in) {
    return {in.u16(), in.u16(), read_vector(in), read_vector(in)};
}

sprite_file_t::pattern_t read_pattern(byte_reader_t& in, os::byte_view_t file) {
    sprite_file_t::pattern_t pattern{read_name(in, sprite_file_t::pattern_name_size)};
    // Counts from the start of the file, and is ignored when the length is 0.
    const std::size_t offset = in.u16();
    if (const std::size_t length = in.u16(); length > 0) {
        byte_reader_t script(file);
        script.seek(offset);
        pattern.script = os::as_text(script.bytes(length));
        require(in, script.ok());
    }
    return pattern;
}

sprite_file_t read_signature(byte_reader_t& in) {
    const std::string_view family = os::as_text(in.bytes(3));
    // The version is a digit in text: '5' gives 53 - 48 = 5. An unknown family passes for SPA here
    // and is refused by the next statement.
    sprite_file_t file{family == "SPX" ? sprite_family_t::spx : sprite_family_t::spa, in.u8() - '0'};
    require(in, (family == "SPA" || family == "SPX") && is_sprite_version(file.family, file.version));
    return file;
}

} // namespace

std::optional<sprite_file_t> read_sprite_file(os::byte_view_t bytes) {
    byte_reader_t in(bytes);
    sprite_file_t file = read_signature(in);
    const std::size_t texture_count = read_count(in);
    const std::size_t piece_count = read_count(in);
    const std::size_t list_count = read_count(in);
    const std::size_t pattern_count = read_count(in);
    require(in, texture_count <= sprite_file_t::max_textures);

    sections_t sections;
    if (file.version == 5) {
        in.skip(sizeof(std::uint32_t));
        sections = {in.u32(), in.u32(), in.u32(), in.u32(), in.u32()};
    }
    const auto table = [&](std::uint32_t offset, std::size_t count, std::size_t entry_size, auto read_entry) {
        // The offset of an empty table is not followed, so its value does not matter.
        if (file.version == 5 && count > 0) {
            in.seek(offset);
        }
        return read_table(in, count, entry_size, read_entry);
    };

    file.textures = table(sections.textures, texture_count, texture_entry_size, read_texture);
    if (file.version >= 3) {
        // A list takes two points, 8 bytes, in version 3 and a 4-byte count with its points later,
        // so point_size is a lower bound for both.
        file.point_lists = table(sections.point_lists, list_count, point_size,
                                 file.version == 3 ? read_point_pair : read_counted_points);
    }
    file.pieces = table(sections.pieces, piece_count, piece_entry_size, read_piece);
    // Stays 0 before version 5. The table carries its own count in its first four bytes.
    if (sections.transforms != 0) {
        in.seek(sections.transforms);
        file.transforms = read_table(in, in.u32(), transform_entry_size, read_transform);
    }
    file.patterns = table(sections.patterns, pattern_count, pattern_entry_size,
                          [&](byte_reader_t& entry) { return read_pattern(entry, bytes); });

    // SpriteSheet::load_pieces indexes its textures without a check and relies on this.
    require(in, std::ranges::all_of(file.pieces, [&](const auto& piece) { return piece.texture < texture_count; }));
    return in.ok() ? std::optional(std::move(file)) : std::nullopt;
}
