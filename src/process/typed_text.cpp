/*
 * Keeps a rolling buffer of typed characters and matches words against its end, folding ASCII
 * letters only.
 */
#include "process/typed_text.h"

#include <algorithm>

namespace {

char lower(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

} // namespace

void typed_text_t::append(char character) {
    if (text_.size() == capacity) {
        text_.erase(0, 1);
    }
    text_ += character;
}

bool typed_text_t::ends_with(std::string_view word) const {
    // The size test guards the subtraction below, which would wrap round for a word longer than
    // the text. An empty word matches.
    return word.size() <= text_.size() &&
           std::ranges::equal(std::string_view(text_).substr(text_.size() - word.size()), word, {}, lower, lower);
}

bool typed_text_t::take(std::string_view word) {
    const bool matched = ends_with(word);
    if (matched) {
        clear();
    }
    return matched;
}

typed_text_t& typed_text() {
    static typed_text_t text;
    return text;
}
