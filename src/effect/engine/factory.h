#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

/// What the effect factory builds an effect number from.
struct EffectParam {
    /// 1 to 731; any other number builds the default grey smoke.
    std::int32_t number = 0;
    /// The elapsed time the effects that take it start with: a negative one is a start delay.
    double start_time = 0;
    /// Where the effect happens; y is the height.
    math::vec3_t position;
    /// Where a flying, pointing or reaching effect goes.
    math::vec3_t target;
    /// The first is the heading, the turn about the vertical.
    math::vec3_t rotation;
    /// Only the first is read.
    math::vec3_t scale{1, 1, 1};
    /// The colour index of the numbers that have a colour table, else handed on.
    std::int32_t variant = 0;
    /// Raw 32 bits each: a float for most numbers, an integer for some (`first_int`).
    std::uint32_t param1 = 0;
    std::uint32_t param2 = 0;

    [[nodiscard]] float first() const { return std::bit_cast<float>(param1); }
    [[nodiscard]] float second() const { return std::bit_cast<float>(param2); }
    [[nodiscard]] std::int32_t first_int() const { return std::bit_cast<std::int32_t>(param1); }
    [[nodiscard]] std::int32_t second_int() const { return std::bit_cast<std::int32_t>(param2); }
    void set_first(float value) { param1 = std::bit_cast<std::uint32_t>(value); }
    void set_second(float value) { param2 = std::bit_cast<std::uint32_t>(value); }
    void set_first_int(std::int32_t value) { param1 = std::bit_cast<std::uint32_t>(value); }
    void set_second_int(std::int32_t value) { param2 = std::bit_cast<std::uint32_t>(value); }
};

/// The main object of a held effect number, as its caller keeps it.
///
/// An object the factory built outside the effect table belongs to the handle: it is deleted with the handle, and
/// `enter_table` lets the table update and draw it meanwhile (the table then only lets go of it when it ends, or on
/// `CEffect::ClearAll`). An object the table owns is only watched: `get` is null once it has ended, and dropping the
/// handle leaves it to run its course; `end` deletes it now.
class held_effect_t {
public:
    held_effect_t() = default;
    /// Takes an object that is not in the table.
    [[nodiscard]] static held_effect_t owned(std::unique_ptr<CEffect> effect);
    /// Watches an object that the table owns.
    [[nodiscard]] static held_effect_t watched(CEffect* effect);

    held_effect_t(held_effect_t&&) noexcept = default;
    held_effect_t& operator=(held_effect_t&& other) noexcept;
    held_effect_t(const held_effect_t&) = delete;
    held_effect_t& operator=(const held_effect_t&) = delete;
    ~held_effect_t();

    /// The object while it lives; null once it has ended or was never there.
    [[nodiscard]] CEffect* get() const;
    CEffect* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// True once an object that ran in the table has left it, or a watched one was deleted.
    [[nodiscard]] bool ended() const;
    [[nodiscard]] bool is_owned() const { return owned_ != nullptr; }

    /// Lets the table update and draw an owned object (registration mode, as `CEffect::Register`). Watched objects
    /// are in the table already.
    void enter_table(std::int32_t mode = CEffect::newest_free_slot);
    /// Deletes the object now, in or out of the table.
    void end();

private:
    void end_owned();

    std::unique_ptr<CEffect> owned_;
    bool entered_ = false;
    CEffect::handle_t watched_;
};

/// Builds the recipe of `param.number`. Non-null only for the held numbers, whose main object comes back.
held_effect_t CreateEffect(const EffectParam& param);
/// `number` at `position`, scale 1, every other value zero.
held_effect_t CreateEffectAt(std::int32_t number, const math::vec3_t& position);
/// As CreateEffectAt, with a target (zero when null) and a scale.
held_effect_t CreateEffectTo(std::int32_t number, const math::vec3_t& position, const math::vec3_t* target,
                             float scale);

inline constexpr std::int32_t first_effect_number = 1;
inline constexpr std::int32_t last_effect_number = 731;

/// Whether a number returns its main object.
[[nodiscard]] bool is_held_effect(std::int32_t number);
/// The number whose recipe a number shares, or the number itself.
[[nodiscard]] std::int32_t shared_recipe(std::int32_t number);
/// Whether a number's recipe can be built yet: false while one of its classes or spawn functions is still missing,
/// and then the number makes nothing.
[[nodiscard]] bool effect_recipe_ready(std::int32_t number);
/// The builders a number's recipe calls, as the recipes name them (see docs/effects.md), space separated.
[[nodiscard]] std::string_view effect_recipe_builders(std::int32_t number);
/// The numbers 1 to 731 that still make nothing, in order.
[[nodiscard]] std::vector<std::int32_t> waiting_effect_numbers();
