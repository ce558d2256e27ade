#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class http_client;

/// The update check: the update server names a newer version and its files; with the player's leave they are
/// downloaded into a private folder, each checked against its announced size, and the named program is started.
namespace app::network {

enum class update_key_t { name, major, minor, revision, file, exec };
inline constexpr std::size_t update_key_count = 6;

struct update_list_t {
    std::vector<std::pair<update_key_t, std::string>> entries;
    /// By key: the first "name" and "exec", the last of the others.
    std::array<std::optional<std::string>, update_key_count> values;

    [[nodiscard]] std::vector<std::string> files() const;
};

/// The lines after the status code; lines are separated by LF, and a key is matched without regard to case.
[[nodiscard]] update_list_t parse_update_list(std::string_view text);

/// A blank for revision 0, else "a" for 1, "b" for 2 and so on.
[[nodiscard]] char16_t version_letter(std::uint16_t revision);

/// The server's answer, when it is no longer than update_list_size and its status is 101.
[[nodiscard]] std::optional<std::string> RequestUpdateList(http_client& client);
inline constexpr std::size_t update_list_size = 2084;

/// A name that the server chose may become a file name only when it is a plain one: letters, digits, ".", "-" and
/// "_", and not beginning with a dot.
[[nodiscard]] bool is_plain_file_name(std::string_view name);
/// The last path component of an address, without its query.
[[nodiscard]] std::string last_component(std::string_view address);

/// The folder of the downloads, which only this user may enter; empty when it cannot be made so.
[[nodiscard]] std::u16string update_folder();
/// Removes the files in the update folder; links are removed, not followed.
void DeleteUpdateFiles();

/// True when the downloaded program was started and the run must end.
[[nodiscard]] bool RunUpdateCheck();

} // namespace app::network
