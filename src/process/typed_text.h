#pragma once

#include <string>
#include <string_view>

/// The last characters typed into the main window, in which the debug commands look for their words.
class typed_text_t {
public:
    static constexpr std::size_t capacity = 79;

    /// The oldest character makes room.
    void append(char character);
    void clear() { text_.clear(); }
    [[nodiscard]] const std::string& text() const { return text_; }

    /// Without regard to case.
    [[nodiscard]] bool ends_with(std::string_view word) const;
    /// The same, but a match empties the text, so that a command fires once.
    bool take(std::string_view word);

private:
    std::string text_;
};

[[nodiscard]] typed_text_t& typed_text();
