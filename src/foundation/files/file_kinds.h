#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

/// What the game reads, below the program folder. A star marks the kinds that language folders can replace.
enum class FILE_KIND : std::int32_t {
    plain = 0,            ///< NAME
    music = 1,            ///< music\bgmNNa.wav, by number
    movie = 2,            ///< movie\NAME.avi
    doc = 3,              ///< * doc\NAME
    data = 4,             ///< * data\NAME.dat
    sprite = 5,           ///< * sprite\NAME.spr
    compiled_script = 6,  ///< * script\NAME.scb
    script = 7,           ///< * script\NAME.lua
    sound = 8,            ///< sound\NAME.ogg, else .wav
    sound_wav = 9,        ///< sound\NAME.wav
    voice = 10,           ///< * voice\NAME.ogg, else .wav
    voice_wav = 11,       ///< * voice\NAME.wav
    shader = 12,          ///< shader\NAME.fxo, else .fx
    shader_source = 13,   ///< shader\NAME.fx
    articulated = 14,     ///< * articulated\NAME.sspj, else .bpj
    articulated_bpj = 15, ///< * articulated\NAME.bpj
    layered_model = 16,   ///< * model\NAME.model3.json
    image = 17,           ///< * bmp\NAME.png, else .jpg
    image_jpg = 18,       ///< * bmp\NAME.jpg
    effect_image = 19,    ///< * bmp\effect\NAME.png
    mesh = 20,            ///< * mesh\NAME.x
    map_mesh = 21,        ///< mesh\map\NAME.x
    map_way_mesh = 22,    ///< mesh\map\NAMEway.x
    map_plane_mesh = 23,  ///< mesh\map\NAMEplane.x
    object_mesh = 24,     ///< * mesh\obj\NAME.x
    enemy_mesh = 25,      ///< * mesh\enemy\NAME.x
    effect_mesh = 26,     ///< mesh\effect\NAME.x
    bmd_mesh = 27,        ///< mesh\bmd\NAME.bmd
};

/// What the game writes.
enum class WRITE_KIND : std::int32_t {
    plain = 0,       ///< NAME, in the game's documents folder
    save = 1,        ///< save\saveNNN.dat there, by number
    import_save = 2, ///< the same in the folder that saves are imported from
    temporary = 3,   ///< FOLDER\NAME.tmp in the temporary folder
    edit = 4,        ///< edit\NAME in the game's documents folder
};

// The full path of a file. A name with an extension of its own keeps it. The path is empty for an unknown kind, and,
// with a line in the log, when it is too long or would lead out of its base folder.
//
// A read path may hold the localisation point, so it is for the functions of file_lookup.h, not for the disk.

[[nodiscard]] std::u16string CreateFileName(FILE_KIND kind, std::u16string_view name);
[[nodiscard]] std::u16string CreateFileName(FILE_KIND kind, std::int32_t number);

[[nodiscard]] std::u16string CreateWriteFileName(WRITE_KIND kind, std::u16string_view name);
[[nodiscard]] std::u16string CreateWriteFileName(WRITE_KIND kind, std::int32_t number);
[[nodiscard]] std::u16string CreateWriteFileName(WRITE_KIND kind, std::u16string_view folder, std::u16string_view name);

/// The wide form of a file name in the ANSI code page, in an array of its own; null when it cannot be converted.
[[nodiscard]] std::unique_ptr<char16_t[]> TransCode(std::string_view name);

/// For a name in the thread code page.
[[nodiscard]] std::u16string CreateFileNameA(FILE_KIND kind, std::string_view name);
