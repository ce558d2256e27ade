#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The folders that paths start from. Each ends with a backslash. Any thread may ask.

enum class BASE_FOLDER {
    current = 0, ///< the empty text
    game = 1,    ///< this game's folder below the user's documents: saves, log, screenshots
    temp = 2,
    import = 3, ///< another title's folder below the user's documents
};

/// Where the game's content lies.
[[nodiscard]] std::u16string ProgramFolder();
[[nodiscard]] std::u16string GetBaseFolder(BASE_FOLDER base);

/// What follows the program folder in a path; a relative path as it is. Nothing for a path that lies elsewhere.
[[nodiscard]] std::optional<std::u16string_view> below_program_folder(std::u16string_view path);

/// Names the two folders below the user's documents, and looks all folders up afresh.
void InitFileKinds(std::u16string_view game_sub_folder, std::u16string_view import_sub_folder = {});
void SetImportBaseFolder(std::u16string_view sub_folder);
