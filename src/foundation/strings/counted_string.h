#pragma once

#include "platform/os/format.h"

#include <algorithm>
#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

namespace string_detail {
template <class Char>
class TStringWriter;
} // namespace string_detail

/// An immutable text that is cheap to copy: copies share one counted block, and the empty string has none.
/// Copies may be made and dropped on several threads at once. It converts to and from views and standard strings.
template <class Char>
class basic_string_t {
public:
    using value_type = Char;
    using view_t = std::basic_string_view<Char>;

    basic_string_t() = default;
    basic_string_t(view_t text) : basic_string_t(text, {}) {}
    basic_string_t(const std::basic_string<Char>& text) : basic_string_t(view_t(text)) {}
    /// A null pointer is the empty text.
    basic_string_t(const Char* text) : basic_string_t(text ? view_t(text) : view_t()) {}

    /// The two texts, one after the other.
    basic_string_t(view_t first, view_t second) : rep_(allocate_string_rep(first.size() + second.size())) {
        if (rep_) {
            *std::ranges::copy(second, std::ranges::copy(first, rep_->characters()).out).out = Char();
        }
    }

    basic_string_t(const basic_string_t& other) noexcept : rep_(other.rep_) {
        if (rep_) {
            rep_->references.fetch_add(1, std::memory_order_relaxed);
        }
    }

    basic_string_t(basic_string_t&& other) noexcept : rep_(std::exchange(other.rep_, nullptr)) {}

    basic_string_t& operator=(basic_string_t other) noexcept {
        std::swap(rep_, other.rep_);
        return *this;
    }

    ~basic_string_t() { release_string_rep(rep_); }

    /// Never null, and followed by a NUL.
    [[nodiscard]] const Char* c_str() const { return rep_ ? rep_->characters() : no_characters; }
    [[nodiscard]] const Char* data() const { return c_str(); }
    [[nodiscard]] std::size_t size() const { return rep_ ? rep_->length : 0; }
    [[nodiscard]] std::size_t length() const { return size(); }
    [[nodiscard]] bool empty() const { return !rep_; }
    [[nodiscard]] const Char* begin() const { return c_str(); }
    [[nodiscard]] const Char* end() const { return c_str() + size(); }

    [[nodiscard]] view_t view() const { return {c_str(), size()}; }
    [[nodiscard]] std::basic_string<Char> str() const { return {c_str(), size()}; }
    operator view_t() const { return view(); }

    void clear() { *this = basic_string_t(); }
    basic_string_t& operator+=(view_t text) { return text.empty() ? *this : *this = basic_string_t(view(), text); }

    /// Texts are compared up to their first NUL.
    template <class Text>
    requires std::convertible_to<const Text&, view_t>
    [[nodiscard]] bool operator==(const Text& other) const {
        const view_t text = other;
        return view_t(c_str()) == text.substr(0, text.find(Char()));
    }

    [[nodiscard]] basic_string_t operator+(view_t text) const { return {view(), text}; }

private:
    template <class>
    friend class string_detail::TStringWriter;

    /// Replaces the text by an empty block with room for so many characters, for a writer to fill.
    Char* make_room(std::size_t length) {
        basic_string_t room;
        room.rep_ = allocate_string_rep(std::max<std::size_t>(length, 1));
        room.rep_->characters()[0] = Char();
        room.rep_->characters()[room.rep_->length] = Char();
        *this = std::move(room);
        return rep_->characters();
    }

    /// Ends a text that a writer filled, before anyone else holds it. It is no longer than the room.
    void set_length(std::size_t length) {
        if (!rep_) {
            return;
        }
        rep_->length = static_cast<std::uint32_t>(std::min<std::size_t>(length, rep_->length));
        if (rep_->length == 0) {
            clear();
        } else {
            rep_->characters()[rep_->length] = Char();
        }
    }

    /// The head of a block; the characters follow it.
    struct rep_t {
        std::atomic<std::int32_t> references;
        std::uint32_t length;

        Char* characters() { return reinterpret_cast<Char*>(this + 1); }
    };

    static rep_t* allocate_string_rep(std::size_t length) {
        if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw std::length_error("basic_string_t is too long");
        }
        if (length == 0) {
            return nullptr;
        }
        void* const block = ::operator new(sizeof(rep_t) + (length + 1) * sizeof(Char));
        return new (block) rep_t{1, static_cast<std::uint32_t>(length)};
    }

    // Out of line, or the compiler takes the release of a shared block for a use after free.
    [[gnu::noinline]] static void release_string_rep(rep_t* rep) noexcept {
        if (rep && rep->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            ::operator delete(rep);
        }
    }

    static constexpr Char no_characters[1] = {};

    rep_t* rep_ = nullptr;
};

using wstring_t = basic_string_t<char16_t>;
using u8string_t = basic_string_t<char8_t>;
/// Text in the thread code page.
using string_t = basic_string_t<char>;

} // namespace velmora

[[nodiscard]] inline velmora::wstring_t make_wide_string(std::u16string_view text) {
    return text;
}

[[nodiscard]] inline velmora::wstring_t concat_wide(std::u16string_view first, std::u16string_view second) {
    return {first, second};
}

/// Replaces the string by the formatted text.
template <class... Args>
void format_wstring(velmora::wstring_t& string, std::u16string_view format, const Args&... args) {
    string = os::format(format, args...);
}

template <class... Args>
void format_wstring(velmora::u8string_t& string, std::string_view format, const Args&... args) {
    string = os::to_u8string(os::format_utf8(format, args...));
}

template <class... Args>
void append_format_wstring(velmora::wstring_t& string, std::u16string_view format, const Args&... args) {
    string += os::format(format, args...);
}

/// Upper-cases the ASCII letters.
void make_upper(velmora::u8string_t& string);
