/*
 * Loads sprite sheets and shares the living ones by name. Acquire looks for a sheet in a map of
 * weak pointers and otherwise has Load parse the file, build the pieces with their textures and
 * compile the patterns, which ask for their sounds through load_sound. The pieces end up sorted by
 * cell, and the binary search in cell() depends on that. If the file, a texture or a pattern
 * fails, Load returns null and the half-built sheet is dropped.
 */
#include "device/sprite/sprite_sheet.h"

#include "device/sound/direct_sound.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/system/log.h"
#include "platform/os/code_page.h"
#include "platform/os/path.h"
#include "platform/os/unicode.h"
#include "settings/settings.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::uint32_t sound_flags = 0x88;
constexpr std::size_t max_key_length = 32767;

// Keeps no sheet alive: a sheet goes when its last holder lets go, and its entry stays behind as
// expired.
std::map<std::u16string, std::weak_ptr<const SpriteSheet>> living_sheets;

// Folds only a to z and leaves other bytes as they are, so lookups ignore case in ASCII alone.
std::string pattern_key(std::string_view name) {
    std::string key(name);
    for (char& c : key) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return key;
}

/// The pieces are still in the file's order. A transform that misses its cell is ignored.
void apply_transforms(std::span<SpritePiece> pieces, std::span<const sprite_file_t::transform_t> transforms) {
    for (const sprite_file_t::transform_t& transform : transforms) {
        const std::span from_first(std::ranges::find(pieces, transform.cell, &SpritePiece::cell), pieces.end());
        // The span runs on to the end of the pieces, so the cell is compared too. With cells 1, 1,
        // 2, 2, piece 2 of cell 1 lands on a piece of cell 2 and is ignored. An unknown cell gives
        // an empty span.
        if (transform.piece < from_first.size() && from_first[transform.piece].cell == transform.cell) {
            from_first[transform.piece].rotation = transform.rotation;
            from_first[transform.piece].scale = transform.scale;
        }
    }
}

std::nullptr_t refuse(std::u16string_view path) {
    DebugPrintW(u"Damaged sprite sheet \"%s\"", ShownPath(path));
    return nullptr;
}

} // namespace

// The key leaves out mip_levels, so a sheet that is still alive is returned with the levels of its
// first load.
std::shared_ptr<const SpriteSheet> SpriteSheet::Acquire(std::u16string_view name, int mip_levels) {
    const std::u16string key = MakeSpriteSheetKey(name);
    if (const auto found = living_sheets.find(key); found != living_sheets.end() && !found->second.expired()) {
        return found->second.lock();
    }
    std::erase_if(living_sheets, [](const auto& entry) { return entry.second.expired(); });
    std::shared_ptr<const SpriteSheet> sheet = Load(CreateFileName(FILE_KIND::sprite, name), mip_levels, name);
    // A failed load stores an empty pointer, which counts as expired, so the next call tries the
    // file again.
    living_sheets[key] = sheet;
    return sheet;
}

std::shared_ptr<const SpriteSheet> SpriteSheet::Load(std::u16string_view path, int mip_levels,
                                                     std::u16string_view name) {
    const std::optional<os::bytes_t> bytes = LoadFile(path);
    if (!bytes) {
        return nullptr;
    }
    const std::optional<sprite_file_t> file = read_sprite_file(*bytes);
    if (!file) {
        return refuse(path);
    }
    const auto sheet = std::make_shared<SpriteSheet>();
    sheet->name_ = name;
    // Must be set before compile_patterns, which hands it to the compiler.
    sheet->family_ = file->family;
    sheet->point_lists_ = file->point_lists;
    if (!sheet->load_pieces(*file, os::folder_of(path), mip_levels)) {
        return nullptr;
    }
    return sheet->compile_patterns(*file) ? sheet : refuse(path);
}

bool SpriteSheet::load_pieces(const sprite_file_t& file, std::u16string_view folder, int mip_levels) {
    // Needs its name: a temporary would be gone before the first texture is loaded.
    const texture_load_scope_t levels({settings::graphics().mip_map ? mip_levels : 1, texture_load_settings().divisor});
    std::vector<texture_ptr> textures;
    for (const sprite_file_t::texture_t& entry : file.textures) {
        textures.push_back(D3D_LoadTexture(std::u16string(folder) + os::to_wide(entry.name, os::us_ascii)).object);
        if (!textures.back()) {
            return false;
        }
    }
    for (const sprite_file_t::piece_t& piece : file.pieces) {
        pieces_.push_back(
            {piece.cell, textures[piece.texture], file.textures[piece.texture].blend_mode, piece.source, piece.offset});
    }
    // Goes before the sort, as a transform counts pieces in the file's order. The stable sort then
    // keeps that order within each cell.
    apply_transforms(pieces_, file.transforms);
    std::ranges::stable_sort(pieces_, {}, &SpritePiece::cell);
    return true;
}

bool SpriteSheet::compile_patterns(const sprite_file_t& file) {
    pattern_compiler_t compiler(family_, [this](std::string_view sound) { return load_sound(sound); });
    for (const sprite_file_t::pattern_t& entry : file.patterns) {
        std::optional<SpritePattern> pattern = compiler.compile(entry.name, entry.script);
        if (!pattern) {
            return false;
        }
        // The size before the push is the index of the new pattern. A repeated name does not
        // replace the earlier entry, so the first pattern keeps it.
        pattern_indexes_.emplace(pattern_key(entry.name), static_cast<std::int32_t>(patterns_.size()));
        patterns_.push_back(std::move(*pattern));
    }
    return true;
}

std::optional<std::uint16_t> SpriteSheet::load_sound(std::string_view name) {
    std::shared_ptr<DSSound> sound;
    if (sounds_.size() == max_sounds || !DirectSound::Get() ||
        FAILED(DirectSound::CreateWaveBuffer(CreateFileNameA(FILE_KIND::sound, name), sound, sound_flags))) {
        return std::nullopt;
    }
    sounds_.push_back(std::move(sound));
    // The index of the sound just added, by which the player finds it in sounds().
    return static_cast<std::uint16_t>(sounds_.size() - 1);
}

std::span<const SpritePiece> SpriteSheet::cell(std::int32_t number) const {
    // Cells are compared as int, so -1, which a sprite holds before its first cell, gives an empty
    // span.
    return std::ranges::equal_range(pieces_, number, {}, [](const SpritePiece& piece) { return int{piece.cell}; });
}

std::int32_t SpriteSheet::find_pattern(std::string_view name) const {
    const auto found = pattern_indexes_.find(pattern_key(name));
    return found != pattern_indexes_.end() ? found->second : -1;
}

std::span<const math::point_t> SpriteSheet::point_list(std::int32_t index) const {
    if (index < 0 || index >= std::ssize(point_lists_)) {
        return {};
    }
    return point_lists_[static_cast<std::size_t>(index)];
}

std::u16string MakeSpriteSheetKey(std::u16string_view name) {
    return os::to_upper(name.substr(0, max_key_length));
}

// Sheets in use live on with their holders, but the next Acquire of such a name loads a second
// copy.
void forget_sprite_sheets() {
    living_sheets.clear();
}
