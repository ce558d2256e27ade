/*
 * Turns the cell grid of a floor into a list of mesh names with positions, then loads those meshes
 * as scene objects. load_field reads the settings or falls back to defaults, and asks
 * find_piece_files which variants the folder holds. place_pieces then walks the inner cells, picks
 * a piece for them from their neighbours and takes its letter from a chooser with its own engine;
 * the solid frame and the water follow. Letters are drawn in walking order, so a change of that
 * order changes the look of a floor for the same seed.
 */
#include "stratum/field_pieces.h"

#include "data/random/draws.h"
#include "device/model/model.h"
#include "field/directives/field_extend.h"
#include "field/directives/material_extend.h"
#include "field/map/field_map.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "platform/os/code_page.h"
#include "platform/os/format.h"
#include "stratum/stratum.h"

#include <algorithm>
#include <optional>

namespace velmora::stratum {
namespace {

constexpr float piece_depth = -0.05f;
// A variant is a single letter, so counting ends with z.
constexpr int most_variants = 26;

// Without a settings text the camera looks down at 50 degrees from 70 units through a lens of 25 degrees.
constexpr float default_elevation = 0.8726646f;
constexpr float default_distance = 70.0f;
constexpr float default_field_of_view = 0.4363323f;

// load_field sets these two bits from the field record's flags. place_pieces tests the widest one
// first, so it wins when both are set.
constexpr std::uint32_t widest_frame_bit = 1u << 4;
constexpr std::uint32_t wide_frame_bit = 1u << 2;

// Widths of the solid frame in cells. Each one includes the grid's own outermost row or column, so
// a bottom of 1 adds nothing outside the grid.
struct margins_t {
    int left, top, right, bottom;
};

// With dir A, name B, kind bg, index 5 and letter a this gives A\B_bg05a. The ordinary numbered
// pieces pass an empty kind.
std::u16string piece_name(std::u16string_view dir, std::u16string_view name, std::u16string_view kind, int index,
                          char16_t letter) {
    return os::format(u"%s\\%s_%s%02d%c", std::u16string(dir), std::u16string(name), std::u16string(kind), index,
                      static_cast<std::int32_t>(letter));
}

std::u16string mesh_path(std::u16string_view name) {
    return CreateFileName(FILE_KIND::map_mesh, name);
}

bool exists(std::u16string_view name) {
    const std::u16string path = mesh_path(name);
    return !path.empty() && ResolveFilePath(path);
}

/// Uniform below n, from one output or more; with one choice it still takes one.
std::uint32_t uniform_below(Xorshift::xorshift_t<128>& engine, std::uint32_t n) {
    constexpr std::uint32_t most = 0xffffffff;
    while (true) {
        const std::uint32_t r = engine.next();
        // Outputs beyond the last full run of n are drawn again, since keeping them would favour
        // the low remainders. For n = 3 only 4294967295 is refused: its quotient 1431655765 equals
        // most / n, and most % 3 is 0. For n = 2 the range divides evenly, so the second test
        // accepts every output. n must not be 0.
        if (r / n < most / n || most % n == n - 1) {
            return r % n;
        }
    }
}

/// The letter of a piece with n variants.
class variant_chooser_t {
public:
    // The engine starts from the floor's seed and belongs to this chooser, so the letters do not
    // depend on draws made elsewhere.
    variant_chooser_t(const floor_seed_t& seeds, std::int32_t mode) : engine_(seeds), mode_(mode) {}

    // Mode 2 and up favours a, mode 1 tries not to repeat the last letter of the same index, and
    // other modes draw evenly. put returns before this call when a piece has no variant, so n is
    // at least 1 there.
    char16_t choose(int index, int n) {
        if (n <= 0) {
            return u'a';
        }
        if (mode_ >= 2) {
            // About half of the pieces are a and the other letters share the rest: with n = 4, b,
            // c and d get one sixth each. A single variant takes no draw here, unlike in the modes
            // below.
            if (n < 2 || uniform_real_53(engine_) < 0.5) {
                return u'a';
            }
            return n == 2 ? u'b'
                          : static_cast<char16_t>(u'b' + uniform_below(engine_, static_cast<std::uint32_t>(n - 1)));
        }
        auto letter = static_cast<char16_t>(u'a' + uniform_below(engine_, static_cast<std::uint32_t>(n)));
        if (mode_ == 1 && n >= 2) {
            char16_t& last = last_[static_cast<std::size_t>(index)];
            // With at most three redraws a repeat can still come through: for n = 2 the old letter
            // stays with a chance of 1 in 16.
            for (int again = 0; again < 3 && letter == last; ++again) {
                letter = static_cast<char16_t>(u'a' + uniform_below(engine_, static_cast<std::uint32_t>(n)));
            }
            last = letter;
        }
        return letter;
    }

private:
    Xorshift::xorshift_t<128> engine_;
    std::int32_t mode_;
    // Every entry starts as a, so in mode 1 even the first piece of an index tends away from a.
    // The list needs piece::count letters, because an entry left out would be 0 and match no
    // letter.
    std::array<char16_t, piece::count> last_{u'a', u'a', u'a', u'a', u'a', u'a', u'a', u'a',
                                             u'a', u'a', u'a', u'a', u'a', u'a', u'a'};
};

/// The wall piece from the ground around it; 14 when no rule fits.
int wall_piece(bool up, bool right, bool down, bool left, bool down_right, bool down_left, bool up_right,
               bool up_left) {
    // Pieces 1 to 9 stand around floor piece 5 like a square of three by three read row by row: 1
    // is the wall up and left of the ground, 8 the wall below it. One open side therefore gives a
    // straight wall.
    const int open = up + right + down + left;
    if (open == 1) {
        return down ? 2 : right ? 4 : left ? 6 : 8;
    }
    // Two adjacent open sides make a corner that juts into the ground. Opposite sides match none
    // of these tests and end as solid, as do three or four open sides.
    if (open == 2) {
        if (right && down)
            return 10;
        if (left && down)
            return 11;
        if (up && right)
            return 12;
        if (left && up)
            return 13;
    }
    // Only the diagonals are left, and the first match wins: ground at both down_right and up_left
    // gives 1.
    if (open == 0) {
        if (down_right)
            return 1;
        if (down_left)
            return 3;
        if (up_right)
            return 7;
        if (up_left)
            return 9;
    }
    return piece::solid;
}

} // namespace

// The last backslash divides the path, so A\B\C gives A\B and C.
std::pair<std::u16string, std::u16string> split_field_path(std::u16string_view path) {
    const std::size_t slash = path.find_last_of(u'\\');
    if (slash == std::u16string_view::npos) {
        return {std::u16string(path), std::u16string(path)};
    }
    return {std::u16string(path.substr(0, slash)), std::u16string(path.substr(slash + 1))};
}

// Splitting and joining again expands the short form: NAME becomes NAME\NAME, the same form that
// load_field uses as the key of the settings text.
std::string field_path_string(std::u16string_view name) {
    if (name.empty()) {
        return {};
    }
    const auto [dir, file] = split_field_path(name);
    return os::to_narrow(dir + u"\\" + file);
}

piece_files_t find_piece_files(std::u16string_view dir, std::u16string_view name) {
    piece_files_t files;
    for (int index = 0; index < piece::count; ++index) {
        int& n = files.variants[static_cast<std::size_t>(index)];
        // Counting ends at the first missing letter: with files a, b and d the count is 2 and d is
        // not used. The chooser relies on this, since it may return any letter below the count.
        while (n < most_variants && exists(piece_name(dir, name, u"", index, static_cast<char16_t>(u'a' + n)))) {
            ++n;
        }
    }
    files.passages = exists(piece_name(dir, name, u"bg", 5, u'a'));
    // Only one oriented piece is looked for. If another of the set does not load, load_field puts
    // bg05a in its place.
    files.oriented_passages = files.passages && exists(piece_name(dir, name, u"bg", 1, u'a'));
    files.water = exists(piece_name(dir, name, u"water", 1, u'a'));
    return files;
}

// failed is set here but not cleared, so the caller has to start it as false.
std::vector<placement_t> place_pieces(const stratum_t& floor, const piece_files_t& files, std::u16string_view dir,
                                      std::u16string_view name, const floor_seed_t& seeds, std::int32_t variant_mode,
                                      std::uint32_t field_flags, bool& failed) {
    std::vector<placement_t> placed;
    // A folder without numbered pieces gives an empty list and leaves failed alone, even when it
    // has passage or water files.
    if (std::ranges::all_of(files.variants, [](int n) { return n == 0; })) {
        return placed;
    }
    const std::int32_t w = floor.width();
    const std::int32_t h = floor.height();
    const auto world = [&](std::int32_t x, std::int32_t y, float height) {
        // A cell is 5 units wide and the grid is centred on the origin. With w = h = 20, cell 10,
        // 9 lands at 0, 0 and cell 0, 0 at -50, 45: the third coordinate falls as y grows.
        return math::vec3_t{(static_cast<float>(x) - static_cast<float>(w) * 0.5f) * 5.0f, height,
                            (static_cast<float>(y) - (static_cast<float>(h) * 0.5f - 1.0f)) * -5.0f};
    };
    variant_chooser_t chooser(seeds, variant_mode);
    const auto put = [&](int index, std::int32_t x, std::int32_t y) {
        // The index is replaced before the letter is chosen, so both the variant count and the
        // letter history are those of the solid piece.
        if (files.variants[static_cast<std::size_t>(index)] == 0) {
            index = piece::solid;
        }
        const int n = files.variants[static_cast<std::size_t>(index)];
        if (n == 0) {
            failed = true;
            return;
        }
        placed.push_back({piece_name(dir, name, u"", index, chooser.choose(index, n)), world(x, y, piece_depth)});
    };
    const auto ground = [&](std::int32_t x, std::int32_t y) { return floor.cell(math::point_t{x, y}).ground != 0; };
    const auto passage = [&](std::int32_t x, std::int32_t y) {
        const floor_cell_t& cell = floor.cell(math::point_t{x, y});
        return cell.is_passage() && !cell.is_room();
    };

    // The outermost ring is left to the frame further down, which also keeps the neighbour lookups
    // inside the grid.
    for (std::int32_t y = 1; y <= h - 2; ++y) {
        for (std::int32_t x = 1; x <= w - 2; ++x) {
            const bool u = ground(x, y - 1), r = ground(x + 1, y), d = ground(x, y + 1), l = ground(x - 1, y);
            if (ground(x, y)) {
                if (!(files.passages && passage(x, y))) {
                    put(piece::floor, x, y);
                    continue;
                }
                // The letter of a passage piece tells its shape and is no random variant, so these
                // pieces bypass the chooser and take no draw. 05a serves crossings, dead ends and
                // folders without oriented pieces.
                int index = 5;
                char16_t letter = u'a';
                if (files.oriented_passages) {
                    const int open = u + r + d + l;
                    const auto ends = [&](bool first_end, bool second_end) {
                        // The letter tells which end goes on as passage: b when only the second
                        // does, c when only the first does, and a when both or neither do.
                        return first_end && second_end ? u'a' : second_end ? u'b' : first_end ? u'c' : u'a';
                    };
                    if (open == 2 && u && d) {
                        index = 2, letter = ends(passage(x, y - 1), passage(x, y + 1));
                    } else if (open == 2 && l && r) {
                        index = 1, letter = ends(passage(x - 1, y), passage(x + 1, y));
                    } else if (open == 2) {
                        // A bend is lettered by the sides it joins: a right and down, b left and
                        // down, c up and right, d up and left.
                        index = 3, letter = u && r ? u'c' : u && l ? u'd' : r && d ? u'a' : u'b';
                    } else if (open == 3) {
                        // A junction is lettered by its one closed side: b left, a right, d down,
                        // c up.
                        index = 4, letter = !l ? u'b' : !r ? u'a' : !d ? u'd' : u'c';
                    }
                }
                placed.push_back({piece_name(dir, name, u"bg", index, letter), world(x, y, piece_depth), true});
                continue;
            }
            bool near_passage = false;
            for (std::int32_t dy = -1; dy <= 1; ++dy) {
                for (std::int32_t dx = -1; dx <= 1; ++dx) {
                    near_passage = near_passage || ((dx || dy) && passage(x + dx, y + dy));
                }
            }
            if (files.passages && near_passage) {
                const auto g = ground;
                const auto p = passage;
                // Near a passage a wall is solid unless it flanks the passage's mouth, where it
                // has to stay straight along the room.
                int index = piece::solid;
                // Take ground at the left, passage below and room ground below left: wall_piece
                // would see two open sides and give corner 11, but here the wall stays straight as
                // 6. The other branches turn the same test to the right, up and down, and the
                // first match wins.
                if (l && ((g(x, y + 1) && g(x - 1, y + 1) && p(x, y + 1) && !p(x - 1, y + 1)) ||
                          (g(x, y - 1) && g(x - 1, y - 1) && p(x, y - 1) && !p(x - 1, y - 1)))) {
                    index = 6;
                } else if (r && ((g(x, y + 1) && g(x + 1, y + 1) && p(x, y + 1) && !p(x + 1, y + 1)) ||
                                 (g(x, y - 1) && g(x + 1, y - 1) && p(x, y - 1) && !p(x + 1, y - 1)))) {
                    index = 4;
                } else if (u && ((g(x + 1, y) && g(x + 1, y - 1) && p(x + 1, y) && !p(x + 1, y - 1)) ||
                                 (g(x - 1, y) && g(x - 1, y - 1) && p(x - 1, y) && !p(x - 1, y - 1)))) {
                    index = 8;
                } else if (d && ((g(x + 1, y) && g(x + 1, y + 1) && p(x + 1, y) && !p(x + 1, y + 1)) ||
                                 (g(x - 1, y) && g(x - 1, y + 1) && p(x - 1, y) && !p(x - 1, y + 1)))) {
                    index = 2;
                }
                put(index, x, y);
                continue;
            }
            put(wall_piece(u, r, d, l, ground(x + 1, y + 1), ground(x - 1, y + 1), ground(x + 1, y - 1),
                           ground(x - 1, y - 1)),
                x, y);
        }
    }

    const margins_t m = field_flags & widest_frame_bit ? margins_t{7, 8, 7, 1}
                        : field_flags & wide_frame_bit ? margins_t{6, 7, 6, 1}
                                                       : margins_t{6, 5, 6, 2};
    // Without a solid piece the frame is skipped, because put would set failed for its cells.
    if (files.variants[piece::solid] > 0) {
        const auto band = [&](std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1) {
            for (std::int32_t y = y0; y < y1; ++y) {
                for (std::int32_t x = x0; x < x1; ++x) {
                    put(piece::solid, x, y);
                }
            }
        };
        // With margins 6, 5, 6, 2 and w = 20 this band fills x from -5 to 24 and y from -4 to 0,
        // which takes in row 0 of the grid.
        band(1 - m.left, w - 1 + m.right, 1 - m.top, 1);
        band(1 - m.left, w - 1 + m.right, h - 1, h - 1 + m.bottom);
        band(1 - m.left, 1, 2 - m.top, h - 2 + m.bottom);
        band(w - 1, w - 1 + m.right, 2 - m.top, h - 2 + m.bottom);
    }
    if (files.water) {
        const std::int32_t x_cells = w + m.left + m.right;
        const std::int32_t z_cells = h + m.top + m.bottom;
        const std::u16string tile = piece_name(dir, name, u"water", 1, u'a');
        // Tiles stand 6 cells apart, and their number is rounded up to reach across the frame too:
        // w = 20 with side margins of 6 makes 32 cells, so 6 tiles.
        for (std::int32_t j = 0; j < (z_cells + 5) / 6; ++j) {
            for (std::int32_t i = 0; i < (x_cells + 5) / 6; ++i) {
                placed.push_back({tile,
                                  {(static_cast<float>(i * 6) - static_cast<float>(x_cells) * 0.5f) * 5.0f, 0,
                                   (static_cast<float>(j * 6) - (static_cast<float>(z_cells) * 0.5f - 1.0f)) * -5.0f}});
            }
        }
    }
    return placed;
}

// A false result does not mean an empty field: after missing settings or a failed piece the rest
// is still loaded. New objects are appended to those already in the list.
bool load_field(stratum_t& floor, SFieldExtend& settings, std::vector<std::shared_ptr<CFieldMap>>& objects,
                const floor_seed_t& seeds, std::int32_t variant_mode, std::u16string_view path) {
    const auto [dir, name] = split_field_path(path);
    const std::u16string key = dir + u"\\" + name;
    // This has to come before place_pieces is called, because the frame flags passed to it are
    // read from the floor's field record.
    floor.set_field(find_fieldinf(field_path_string(path)));

    bool ok = true;
    const std::u16string env = mesh_path(key + u"_env.txt");
    std::optional<SFieldExtend> loaded = env.empty() ? std::nullopt : load_field_settings(env);
    if (loaded) {
        settings = *loaded;
    } else {
        // The whole record is reset first, so that nothing of the caller's earlier settings stays
        // beside the default camera.
        settings = SFieldExtend();
        settings.camera.elevation = default_elevation;
        settings.camera.distance = default_distance;
        settings.perspective.fov_y = default_field_of_view;
        ok = false;
    }

    const piece_files_t files = find_piece_files(dir, name);
    bool failed = false;
    const std::vector<placement_t> placed =
        place_pieces(floor, files, dir, name, seeds, variant_mode,
                     (floor.field().has(field_flag_t::widest_frame) ? widest_frame_bit : 0) |
                         (floor.field().has(field_flag_t::wide_frame) ? wide_frame_bit : 0),
                     failed);
    ok = ok && !failed;
    std::optional<CXFileExtend> water_text;
    // The layers' order is worked out once, after the last piece.
    const layer_table_hold_t loading;
    for (const placement_t& piece : placed) {
        const std::u16string full = mesh_path(piece.name);
        // All water tiles come from one file, so its material text is read at the first tile and
        // reused for the others.
        const bool is_water = piece.name.ends_with(u"_water01a");
        if (is_water && !water_text) {
            water_text = CXFileExtend::for_model(full);
        }
        std::shared_ptr<CFieldMap> map = CFieldMap::Create();
        const math::matrix_t at = math::matrix_t::translation(piece.at);
        const CXFileExtend own_text = is_water ? CXFileExtend{} : CXFileExtend::for_model(full);
        const CXFileExtend& text = is_water ? *water_text : own_text;
        // The pieces of one file share their materials, and a fading material fades for the one piece that stands
        // between the camera and what it looks at: such a piece keeps materials of its own.
        const bool fades = std::ranges::any_of(
            text.entries, [](const SXFileMaterialExtend& entry) { return (entry.flags & material_flag::trans) != 0; });
        if (!full.empty() && map->Load(full, text, at, fades)) {
            objects.push_back(std::move(map));
            continue;
        }
        // A water tile that does not load is left out without changing the result.
        if (is_water) {
            continue;
        }
        ok = false;
        // bg05a can stand in because find_piece_files must have found it before any passage piece
        // was placed. The result stays false even when the replacement loads.
        if (piece.passage) {
            const std::u16string fallback = mesh_path(piece_name(dir, name, u"bg", 5, u'a'));
            std::shared_ptr<CFieldMap> plain = CFieldMap::Create();
            if (plain->Load(fallback, CXFileExtend::for_model(fallback), at)) {
                objects.push_back(std::move(plain));
            }
        }
    }
    return ok;
}

// The seeds and the path are kept by value but the floor by reference, so the floor must outlive
// the returned function.
core::has_3d_t::loader_fn field_loader(stratum_t& floor, const floor_seed_t& seeds, std::int32_t variant_mode,
                                       std::u16string path) {
    return [&floor, seeds, variant_mode, path = std::move(path)](const core::has_3d_t::loading_t& loading) {
        return load_field(floor, loading.scene.loaded, loading.objects, seeds, variant_mode, path);
    };
}

} // namespace velmora::stratum
