/*
 * Gives scripts 32-bit integer operations, as two global tables of functions. A call lands in
 * entry, which wraps the Lua stack in arguments_t, hands that to one operation and pushes the
 * result. The operation has its arguments checked and reads them as words. A bad argument raises a
 * Lua error under the function's name, which open_library stored in the closure. No state is kept
 * between calls.
 */
#include "script/library/libraries.h"
#include "script/marshal.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>

namespace script {
namespace {

using word_t = std::uint32_t;

constexpr int word_bits = 32;
constexpr word_t all_ones = ~word_t{0};
constexpr int any_count = std::numeric_limits<int>::max();

/// The arguments of one call. The function's full name is its upvalue.
class arguments_t {
public:
    explicit arguments_t(lua_State* state) : state_(state), count_(lua_gettop(state)) {}

    /// Arguments 2 to last_free may be anything; all others must be numbers.
    void check(int fewest, int most, int last_free = 1) const {
        // Argument 1 must be a number in every case. Numeric text passes too, as lua_isnumber
        // accepts whatever converts to a number.
        bool valid = count_ >= fewest && count_ <= most && lua_isnumber(state_, 1);
        for (int index = last_free + 1; valid && index <= count_; ++index) {
            valid = lua_isnumber(state_, index);
        }
        if (!valid) {
            fail("invalid arguments.");
        }
    }

    [[nodiscard]] word_t word(int index) const { return ToBits32(lua_tonumber(state_, index)); }
    [[nodiscard]] std::int32_t displacement() const { return math::to_int(lua_tonumber(state_, 2)); }
    [[nodiscard]] bool truth(int index) const { return lua_toboolean(state_, index) != 0; }

    template <class Combine = std::bit_or<>>
    [[nodiscard]] word_t fold_from(int first) const {
        word_t result = word(first);
        for (int index = first + 1; index <= count_; ++index) {
            result = Combine()(result, word(index));
        }
        return result;
    }

    /// The bits of the field whose position is at the index, and whose width may follow.
    [[nodiscard]] word_t field_mask(int index) const {
        const word_t position = word(index);
        const word_t width = count_ > index ? word(index + 1) : 1;
        if (position >= word_bits) {
            fail("out of range. field >= 32");
        }
        if (position + width - 1 >= word_bits) {
            fail("out of range. (field + width) >= 32");
        }
        // Position 4 and width 8 give 0xFF << 4, which is 0xFF0. A width of 32 is a case of its
        // own, because C++ leaves the shift of a 32-bit word by 32 undefined.
        return (width >= word_bits ? all_ones : (word_t{1} << width) - 1) << position;
    }

private:
    void fail(const char* reason) const {
        // The upvalue is not on the stack, so the name outlives the clearing. luaL_error does not
        // return, so nothing after a failed check is reached.
        lua_settop(state_, 0);
        luaL_error(state_, "%s: %s", lua_tostring(state_, lua_upvalueindex(1)), reason);
    }

    lua_State* state_;
    int count_;
};

// An operation's result type says whether scripts see the word with a sign.

std::int32_t with_sign(word_t word) {
    return static_cast<std::int32_t>(word);
}

word_t shifted_left(word_t word, std::int64_t distance) {
    // From 32 places on, every bit has left the word, and C++ leaves such a shift undefined, so
    // the 0 is given outright. A negative distance shifts the other way: 0xF0 by -4 gives 0x0F.
    if (distance <= -word_bits || distance >= word_bits) {
        return 0;
    }
    return distance < 0 ? word >> -distance : word << distance;
}

word_t shifted_right(word_t word, std::int64_t distance) {
    // Distances are 64 bits wide so that even the smallest 32-bit one can be negated.
    return shifted_left(word, -distance);
}

word_t shifted_right_with_sign(word_t word, std::int64_t distance) {
    const bool fills_with_ones = distance >= 0 && with_sign(word) < 0;
    // Zeros shifted into the complement become ones when it is turned back. For 0x80000000 by 4,
    // the complement 0x7FFFFFFF becomes 0x07FFFFFF, and turned back 0xF8000000. From 32 places on,
    // a negative word gives all ones. A negative distance is a plain left shift.
    return fills_with_ones ? ~shifted_right(~word, distance) : shifted_right(word, distance);
}

word_t rotated_left(word_t word, std::int64_t distance) {
    // The remainder keeps its sign, and std::rotl turns right for a negative count: -36 becomes
    // -4, four places to the right.
    return std::rotl(word, static_cast<int>(distance % word_bits));
}

word_t rotated_right(word_t word, std::int64_t distance) {
    return rotated_left(word, -distance);
}

std::int32_t bnot(const arguments_t& arguments) {
    arguments.check(1, 1);
    return with_sign(~arguments.word(1));
}

template <class Combine>
word_t combine(const arguments_t& arguments) {
    arguments.check(1, any_count);
    return arguments.fold_from<Combine>(1);
}

bool btest(const arguments_t& arguments) {
    return combine<std::bit_and<>>(arguments) != 0;
}

template <word_t (*move)(word_t, std::int64_t)>
word_t displace(const arguments_t& arguments) {
    arguments.check(2, 2);
    return move(arguments.word(1), arguments.displacement());
}

std::int32_t extract(const arguments_t& arguments) {
    arguments.check(2, 3);
    const word_t mask = arguments.field_mask(2);
    // field_mask raises an error for a position of 32 or more, so this shift is defined. For
    // 0xABCD with position 4 and width 8, the mask 0xFF0 leaves 0xBC0, which moves down to 0xBC.
    return with_sign((arguments.word(1) & mask) >> arguments.word(2));
}

std::int32_t replace(const arguments_t& arguments) {
    arguments.check(3, 4);
    const word_t mask = arguments.field_mask(3);
    // The mask cuts off bits of the new value that do not fit the field. Putting 0x12 into 0xABCD
    // at position 4 with width 8 joins 0x120 and 0xA00D to 0xA12D.
    return with_sign(((arguments.word(2) << arguments.word(3)) & mask) | (arguments.word(1) & ~mask));
}

/// The flags from this argument on. The first of them counts as 0 when it is no number.
word_t checked_flags(const arguments_t& arguments, int first) {
    // With 3 as the last free argument, flags_set may take a value of any type as argument 2,
    // where it reads a truth value.
    arguments.check(first, any_count, first);
    return arguments.fold_from(first);
}

std::int32_t flags_up(const arguments_t& arguments) {
    return with_sign(arguments.word(1) | checked_flags(arguments, 2));
}

std::int32_t flags_down(const arguments_t& arguments) {
    return with_sign(arguments.word(1) & ~checked_flags(arguments, 2));
}

std::int32_t flags_set(const arguments_t& arguments) {
    const word_t flags = checked_flags(arguments, 3);
    // With the word 0b0101, false, and the flags 0b0001 and 0b1000, the flags fold to 0b1001 and
    // 0b0100 is left.
    return with_sign(arguments.truth(2) ? arguments.word(1) | flags : arguments.word(1) & ~flags);
}

bool flags_test(const arguments_t& arguments) {
    // One common bit is enough; the flags need not all be set.
    return (arguments.word(1) & checked_flags(arguments, 2)) != 0;
}

// Makes a plain C function out of each operation, the form that luaL_Reg takes. The operation's
// own result type reaches push.
template <auto operation>
int entry(lua_State* state) {
    return push(state, operation(arguments_t(state)));
}

constexpr luaL_Reg bit32_functions[] = {
    {"bnot", entry<bnot>},
    {"band", entry<combine<std::bit_and<>>>},
    {"bor", entry<combine<std::bit_or<>>>},
    {"bxor", entry<combine<std::bit_xor<>>>},
    {"lrotate", entry<displace<rotated_left>>},
    {"rrotate", entry<displace<rotated_right>>},
    {"lshift", entry<displace<shifted_left>>},
    {"rshift", entry<displace<shifted_right>>},
    {"arshift", entry<displace<shifted_right_with_sign>>},
    {"extract", entry<extract>},
    {"replace", entry<replace>},
    {"btest", entry<btest>},
};

constexpr luaL_Reg flag32_functions[] = {
    {"up", entry<flags_up>},
    {"down", entry<flags_down>},
    {"set", entry<flags_set>},
    {"test", entry<flags_test>},
};

void open_library(lua_State* state, const char* library, std::span<const luaL_Reg> functions) {
    lua_createtable(state, 0, static_cast<int>(functions.size()));
    for (const auto& [name, function] : functions) {
        lua_pushfstring(state, "%s.%s", library, name);
        // The closure takes the name off the stack as its upvalue, which leaves the table at -2
        // for lua_setfield.
        lua_pushcclosure(state, function, 1);
        lua_setfield(state, -2, name);
    }
    lua_setglobal(state, library);
}

} // namespace

void open_bit_libraries(lua_State* state) {
    open_library(state, "bit32", bit32_functions);
    open_library(state, "flag32", flag32_functions);
}

} // namespace script
