#pragma once

#include <any>
#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace any {

/// The value that a menu cell or row carries: nothing, an integer, a text, a list or a dictionary of further values,
/// or an object of any copyable type. Menus copy it without knowing what it is; copies are deep.
class CAny {
public:
    enum class kind_t : std::uint32_t {
        empty = 0,
        unsigned_integer = 2,
        integer = 3,
        text = 5,
        list = 6,
        dictionary = 7,
        object = 8,
    };

    using list_t = std::vector<CAny>;
    using dictionary_t = std::map<std::u16string, CAny>;

    CAny() = default;
    CAny(std::int32_t value) : value_(value) {}
    CAny(std::uint32_t value) : value_(value) {}
    CAny(std::u16string text) : value_(std::move(text)) {}
    explicit CAny(list_t list) : value_(std::move(list)) {}
    explicit CAny(dictionary_t dictionary) : value_(std::move(dictionary)) {}

    template <std::copy_constructible T>
    [[nodiscard]] static CAny from_object(T object) {
        CAny result;
        result.value_.emplace<object_t>(object_t{std::move(object)});
        return result;
    }

    [[nodiscard]] kind_t kind() const;
    [[nodiscard]] bool empty() const { return kind() == kind_t::empty; }
    void destroy() { value_ = std::monostate{}; }

    /// The 32 bits of either integer kind; 0 for any other kind.
    [[nodiscard]] std::int32_t to_int() const;
    /// Replaces the content. An integer keeps its kind.
    void set_int(std::int32_t value);

    // Each of these is null for a value of another kind.
    [[nodiscard]] const std::u16string* text() const { return std::get_if<std::u16string>(&value_); }
    [[nodiscard]] const list_t* list() const { return std::get_if<list_t>(&value_); }
    [[nodiscard]] list_t* list() { return std::get_if<list_t>(&value_); }
    [[nodiscard]] const dictionary_t* dictionary() const { return std::get_if<dictionary_t>(&value_); }
    [[nodiscard]] dictionary_t* dictionary() { return std::get_if<dictionary_t>(&value_); }

    /// Null unless the value holds an object of exactly this type.
    template <class T>
    [[nodiscard]] const T* object() const {
        const object_t* held = std::get_if<object_t>(&value_);
        return held ? std::any_cast<T>(&held->body) : nullptr;
    }
    template <class T>
    [[nodiscard]] T* object() {
        return const_cast<T*>(std::as_const(*this).object<T>());
    }

private:
    /// Wrapped, because a bare std::any would accept every other alternative too.
    struct object_t {
        std::any body;
    };

    std::variant<std::monostate, std::uint32_t, std::int32_t, std::u16string, list_t, dictionary_t, object_t> value_;
};

} // namespace any
