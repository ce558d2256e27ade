#pragma once

#include "platform/os/byte_io.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

/// What a POST sends. Narrow texts are in the thread code page.
struct http_form {
    struct parameter_t {
        std::string name;
        std::string value;
    };

    struct file_t {
        std::string field;
        /// A loose or packed file. The server learns only its last component.
        std::u16string path;
        /// When there are any, these are sent in place of a file's. Without a path they go under the field's name.
        os::bytes_t bytes;
    };

    std::vector<parameter_t> parameters;
    std::vector<file_t> files;
};

struct encoded_form_t {
    std::string content_type;
    std::string body;
};

/// URL-encoded, or multipart when the form has files. Nothing when a file cannot be read, or a URL-encoded body would
/// be longer than an address may be.
[[nodiscard]] std::optional<encoded_form_t> encode_form(const http_form& form);

inline constexpr std::size_t max_url_length = 2083;
