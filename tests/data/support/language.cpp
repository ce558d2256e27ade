/*
 * Resets the localization around a test, optionally installing one language in between.
 */
#include "data/support/language.h"

#include "data/locale/localize_info.h"
#include "support/sandbox.h"

#include <string>

namespace test {

language_scope_t::language_scope_t() {
    reset_localization();
}

// The description is pasted in unchanged, so it must be a complete JSON object.
language_scope_t::language_scope_t(std::string_view description) : language_scope_t() {
    write_file(game_folder() / "lang_test.json", R"({"1033":)" + std::string(description) + "}");
    apply_localization();
}

language_scope_t::~language_scope_t() {
    reset_localization();
}

} // namespace test
