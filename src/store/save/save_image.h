#pragma once

#include "platform/os/byte_io.h"
#include "platform/os/code_page.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The content of a save file. docs/save-format.md has its bytes.
namespace velmora::data {

struct save_header_t {
    static constexpr std::uint32_t stored_size = 272;
    static constexpr std::uint32_t current_format = 6;
    static constexpr std::size_t max_title_length = 63;
    /// Of the script and of the label, in bytes.
    static constexpr std::size_t max_name_length = 31;

    bool filled = false;       ///< False in a blank header, which is no save to the slot list.
    std::uint32_t version = 0; ///< The program's: major << 24 | minor << 16 | revision.
    std::string product_id;
    std::u16string title;
    std::string script; ///< Where the game resumes. Both are UTF-8.
    std::string label;

    [[nodiscard]] bool names_fit() const { return script.size() <= max_name_length && label.size() <= max_name_length; }

    friend bool operator==(const save_header_t&, const save_header_t&) = default;
};

struct save_image_t {
    save_header_t header;
    os::bytes_t chunks; ///< The script variables, then the store.
    os::bytes_t tail;   ///< A save point.

    friend bool operator==(const save_image_t&, const save_image_t&) = default;
};

/// The way from the header's label to the page that the player was reading.
struct save_point_t {
    struct choice_t {
        std::int32_t result = 0;
        std::int32_t code = 0;

        friend bool operator==(const choice_t&, const choice_t&) = default;
    };

    std::int32_t page = 0;
    std::vector<choice_t> choices;

    friend bool operator==(const save_point_t&, const save_point_t&) = default;
};

[[nodiscard]] os::bytes_t encode_save_point(const save_point_t& point);
/// Nothing for a tail that is cut short.
[[nodiscard]] std::optional<save_point_t> decode_save_point(os::byte_view_t tail);

/// Always in the current format. The header's names must fit.
[[nodiscard]] os::bytes_t encode_save_image(const save_image_t& image);

// The code page is that of the title in the previous format. Nothing for an unknown format or a content cut short.
[[nodiscard]] std::optional<save_header_t> decode_save_header(os::byte_view_t content,
                                                              os::code_page_t code_page = CP_THREAD_ACP);
[[nodiscard]] std::optional<save_image_t> decode_save_image(os::byte_view_t content,
                                                            os::code_page_t code_page = CP_THREAD_ACP);

/// A file's unpacked content. A failure is logged.
[[nodiscard]] std::optional<os::bytes_t> load_zipped_file(std::u16string_view path);

[[nodiscard]] std::optional<save_image_t> read_save_file(std::u16string_view path,
                                                         os::code_page_t code_page = CP_THREAD_ACP);
/// The file is on the disk on return. A failure leaves the old one whole.
[[nodiscard]] bool write_save_file(std::u16string_view path, const save_image_t& image);

/// The start of a text, without half of a character at its end.
[[nodiscard]] std::u16string_view cut_title(std::u16string_view title, std::size_t max_length);

} // namespace velmora::data
