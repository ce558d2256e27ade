#pragma once

#include "core/world/has_3d.h"
#include "platform/math/matrix.h"
#include "stratum/layout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CFieldMap;
struct SFieldExtend;

/// The scenery of a floor: one small mesh a cell, chosen so that walls, floors and passage mouths fit together, a frame
/// of solid pieces around the grid, and tiles of water under everything.
///
/// A field "DIR\NAME" has its files in the map meshes' folder: "DIR\NAME_env.txt" for its settings, pieces
/// "DIR\NAME_NNx" (NN 00 to 14, x the variant from "a"), passage pieces "DIR\NAME_bgNNx" and the water tile
/// "DIR\NAME_water01a", each with its material text beside it.
namespace velmora::stratum {

class stratum_t;

/// The piece indices of the cells.
namespace piece {
inline constexpr int floor = 5;
inline constexpr int solid = 14;
inline constexpr int count = 15;
} // namespace piece

/// One piece to place.
struct placement_t {
    std::u16string name; ///< Without folder and extension: "DIR\NAME_05a".
    math::vec3_t at;
    bool passage = false;

    friend bool operator==(const placement_t&, const placement_t&) = default;
};

/// What lies in the field's folder.
struct piece_files_t {
    std::array<int, piece::count> variants{}; ///< Consecutive letters from "a".
    bool passages = false;                    ///< bg05a
    bool oriented_passages = false;           ///< bg01a too
    bool water = false;
};

[[nodiscard]] piece_files_t find_piece_files(std::u16string_view dir, std::u16string_view name);

/// Where each piece goes, in the order they are loaded. `failed` is set for a cell that gets none.
[[nodiscard]] std::vector<placement_t> place_pieces(const stratum_t& floor, const piece_files_t& files,
                                                    std::u16string_view dir, std::u16string_view name,
                                                    const floor_seed_t& seeds, std::int32_t variant_mode,
                                                    std::uint32_t field_flags, bool& failed);

/// DIR and NAME of a field path; a path without a backslash is both.
[[nodiscard]] std::pair<std::u16string, std::u16string> split_field_path(std::u16string_view path);
/// "DIR\NAME" of a field name in the thread's code page, by which the field's record is found; empty for an empty name.
[[nodiscard]] std::string field_path_string(std::u16string_view name);

/// Reads the field's settings into `settings`, copies its field record into the floor and loads its pieces into
/// `objects`. True when the settings were read and every piece loaded.
bool load_field(stratum_t& floor, SFieldExtend& settings, std::vector<std::shared_ptr<CFieldMap>>& objects,
                const floor_seed_t& seeds, std::int32_t variant_mode, std::u16string_view path);

/// The same as field work of a scene's 3D world, which takes the settings as the field's.
[[nodiscard]] core::has_3d_t::loader_fn field_loader(stratum_t& floor, const floor_seed_t& seeds,
                                                     std::int32_t variant_mode, std::u16string path);

} // namespace velmora::stratum
