#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct lua_State;

/// An argument or result of a script function: nil, a boolean, a number or a UTF-8 string.
class ScriptValue {
public:
    ScriptValue() = default;
    ScriptValue(bool value) : value_(value) {}
    ScriptValue(double number) : value_(number) {}
    ScriptValue(int number) : value_(static_cast<double>(number)) {}
    ScriptValue(std::string text) : value_(std::move(text)) {}
    ScriptValue(std::string_view text) : value_(std::string(text)) {}
    ScriptValue(const char* text) : value_(std::string(text)) {}

    [[nodiscard]] bool is_nil() const { return std::holds_alternative<std::monostate>(value_); }
    [[nodiscard]] bool is_boolean() const { return std::holds_alternative<bool>(value_); }
    [[nodiscard]] bool is_number() const { return std::holds_alternative<double>(value_); }
    [[nodiscard]] bool is_string() const { return std::holds_alternative<std::string>(value_); }

    // A value of another kind reads as false, 0 and the empty text.
    [[nodiscard]] bool boolean() const { return is_boolean() && std::get<bool>(value_); }
    [[nodiscard]] double number() const { return is_number() ? std::get<double>(value_) : 0.0; }
    [[nodiscard]] std::string_view text() const {
        return is_string() ? std::string_view(std::get<std::string>(value_)) : std::string_view();
    }

    bool operator==(const ScriptValue&) const = default;

private:
    std::variant<std::monostate, bool, double, std::string> value_;
};

using script_values_t = std::vector<ScriptValue>;

/// Returns their number. The caller has made room on the stack.
int push_script_values(lua_State* state, const script_values_t& values);
/// The topmost count values, the deepest first; they stay on the stack. A string ends at its first zero byte, and
/// tables, functions and the like come as nil.
[[nodiscard]] script_values_t pop_script_values(lua_State* state, int count);
