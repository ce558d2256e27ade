#pragma once

#include <string_view>

namespace test {

/// Makes the language be loaded afresh from the test's own game folder, and leaves nothing of it behind.
class language_scope_t {
public:
    language_scope_t();
    /// Installs one language, given as the JSON object of its description.
    explicit language_scope_t(std::string_view description);
    ~language_scope_t();
    language_scope_t(const language_scope_t&) = delete;
    language_scope_t& operator=(const language_scope_t&) = delete;
};

} // namespace test
