#pragma once

#include "platform/font/log_font.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The scalable fonts that the system has installed. Any thread may ask.
namespace font {

/// Whether a family has this name, in any of its languages and without regard to case.
[[nodiscard]] bool is_installed(std::u16string_view family);

/// The families that can write the script of a character set, sorted by name.
[[nodiscard]] std::vector<std::u16string> installed_families(std::uint8_t charset);

struct style_t {
    std::u16string name;
    std::int32_t weight = FW_NORMAL;
    bool italic = false;

    friend bool operator==(const style_t&, const style_t&) = default;
};

/// The styles of a family, the upright ones first and each kind from light to heavy.
[[nodiscard]] std::vector<style_t> family_styles(std::u16string_view family);

/// Where one installed face lies.
struct face_file_t {
    std::u16string family;
    std::string path; ///< On the real file system.
    std::int32_t index = 0;
    std::int32_t weight = FW_NORMAL;
    bool italic = false;

    friend bool operator==(const face_file_t&, const face_file_t&) = default;
};

/// The face that stands for a request: the named one, else a substitute that suits its character set, pitch and
/// family. Nothing only when the system has no font at all.
[[nodiscard]] std::optional<face_file_t> find_face(const log_font_t& request);

/// The face closest to the request that has all of these characters, if there is one.
[[nodiscard]] std::optional<face_file_t> find_face_with(const log_font_t& request, std::u32string_view characters);

} // namespace font

/// The first of the names that is installed. The last name is the fallback, and is taken without a test.
[[nodiscard]] std::u16string PickInstalledFontFamily(std::span<const std::u16string> names);
