/*
 * Turns an effect number and its parameters into a built effect, and gives the caller a handle to
 * the main object of the numbers that return one. A request goes through the shared-recipe table
 * to pick the number whose recipe runs, then through the recipe lookup, and last through the held
 * ranges, which decide whether the handle reaches the caller or is dropped here. A handle is in
 * one of three states: owning an object, watching one that the effect table owns, or empty. The
 * query functions use the same mapping as the build, so their answers agree with what a build
 * would do.
 */
#include "effect/engine/factory.h"

#include "effect/engine/recipe_builders.h"
#include "effect/engine/recipes.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Both ends are inclusive, so a single number is written with the same value twice, as in {107,
// 107}.
struct range_t {
    std::int32_t first;
    std::int32_t last;
};

// The numbers that return their main object.
constexpr auto held_ranges = std::to_array<range_t>({
    {96, 105},  {107, 107}, {110, 127}, {129, 138}, {141, 147}, {149, 153}, {156, 156}, {158, 158},
    {209, 210}, {213, 214}, {278, 278}, {281, 283}, {332, 332}, {348, 349}, {372, 372}, {402, 402},
    {469, 480}, {598, 599}, {664, 664}, {673, 673}, {685, 685}, {687, 687}, {711, 714}, {721, 721},
});

// Numbers that build exactly what another builds, and the one whose recipe they share.
constexpr auto shared_recipes = std::to_array<std::pair<std::int32_t, std::int32_t>>({
    {12, 161},  {24, 619},  {29, 360},  {30, 361},  {31, 362},  {32, 33},   {39, 355},  {40, 356},  {45, 148},
    {46, 530},  {55, 381},  {56, 380},  {57, 339},  {58, 340},  {74, 225},  {75, 226},  {76, 227},  {96, 142},
    {99, 145},  {106, 108}, {106, 109}, {129, 332}, {130, 150}, {135, 152}, {136, 153}, {146, 147}, {159, 243},
    {159, 376}, {182, 240}, {187, 277}, {188, 258}, {189, 231}, {189, 259}, {191, 232}, {191, 260}, {199, 305},
    {200, 306}, {201, 307}, {203, 250}, {203, 303}, {204, 251}, {204, 304}, {205, 256}, {205, 257}, {224, 374},
    {229, 246}, {230, 378}, {233, 261}, {235, 247}, {235, 262}, {236, 263}, {236, 377}, {237, 327}, {238, 328},
    {239, 329}, {244, 375}, {245, 266}, {245, 325}, {248, 268}, {248, 269}, {248, 270}, {253, 254}, {264, 383},
    {265, 324}, {267, 326}, {267, 379}, {290, 294}, {407, 408}, {481, 487},
});

// Both limits count as valid: 1 and 731 pass, 0 and 732 do not. The subtraction of 1 in
// `effect_recipe_builders` relies on this check to stay inside its array.
bool in_range(std::int32_t number) {
    return number >= first_effect_number && number <= last_effect_number;
}

} // namespace

// Sets at most one of `owned_` and `watched_`, which the other methods rely on when they test
// `owned_` first. An object that has already registered itself is turned into a watched one; a
// null pointer gives an empty handle, for which `ended` is true.
held_effect_t held_effect_t::owned(std::unique_ptr<CEffect> effect) {
    held_effect_t held;
    if (effect != nullptr && effect->IsRegistered()) {
        // The handle has to be taken before the pointer is given up. The release then leaves the
        // object to the table; without it, the `unique_ptr` would delete a registered object on
        // return.
        held.watched_ = effect->Handle();
        (void)effect.release();
        return held;
    }
    // Not in the table yet, so `entered_` stays false until `enter_table` succeeds.
    held.owned_ = std::move(effect);
    return held;
}

// Keeps a `CEffect` handle instead of the raw pointer, so a later deletion by the table shows up
// as null in `get`. Null input gives an empty handle.
held_effect_t held_effect_t::watched(CEffect* effect) {
    held_effect_t held;
    if (effect != nullptr) {
        held.watched_ = effect->Handle();
    }
    return held;
}

// The object this handle owned is deleted first, while one it only watched is let go and runs on.
// The self-assignment test matters because `end_owned` would otherwise delete the very object
// being moved.
held_effect_t& held_effect_t::operator=(held_effect_t&& other) noexcept {
    if (this != &other) {
        end_owned();
        owned_ = std::move(other.owned_);
        // The flag travels with the object: an object already in the table must not be entered a
        // second time by its new holder, and the source no longer has anything that entered.
        entered_ = std::exchange(other.entered_, false);
        watched_ = std::move(other.watched_);
    }
    return *this;
}

// Only an owned object is deleted here; a watched one stays with the table.
held_effect_t::~held_effect_t() {
    end_owned();
}

// Shared by the destructor, the move assignment and `end`. It leaves `watched_` alone, so each
// caller decides what becomes of a watched object.
void held_effect_t::end_owned() {
    if (owned_ != nullptr) {
        // Leaves the table before the memory is freed, so that the table does not keep a pointer
        // to a deleted object. This also runs for an object that never entered.
        owned_->Unregister();
        owned_.reset();
    }
    entered_ = false;
}

// For an owned object, null does not mean that the memory is gone: once the table has let go of
// it, the object is hidden from callers but stays allocated until the handle is dropped,
// reassigned or ended.
CEffect* held_effect_t::get() const {
    if (owned_ != nullptr) {
        return ended() ? nullptr : owned_.get();
    }
    return watched_.get();
}

// An owned object that has not entered the table counts as alive although it is unregistered,
// which is why `entered_` is tested as well. An empty handle falls through to the watched test and
// reports true.
bool held_effect_t::ended() const {
    if (owned_ != nullptr) {
        return entered_ && !owned_->IsRegistered();
    }
    return watched_.get() == nullptr;
}

// Does nothing for a watched or empty handle, or after a successful entry. An object whose run in
// the table is over therefore cannot be entered again through this handle.
void held_effect_t::enter_table(std::int32_t mode) {
    if (owned_ == nullptr || entered_) {
        return;
    }
    // Set before registering, so the object is already marked as belonging to someone else when
    // the table first sees it. The table must only let go of it, since this handle will delete it.
    owned_->flags |= CEffect::owned_elsewhere;
    owned_->Register(mode);
    // Read back instead of assumed: if registration did not take, the flag stays false, `get`
    // still returns the object and a later call can try again.
    entered_ = owned_->IsRegistered();
}

// Covers both kinds of handle and leaves it empty, so a second call finds nothing to delete.
void held_effect_t::end() {
    end_owned();
    // Asks the handle at this moment, because the table may have deleted the object since it was
    // first watched; null then skips the delete.
    if (CEffect* effect = watched_.get()) {
        delete effect;
    }
    watched_ = {};
}

// Scans the inclusive ranges: 127 lies in {110, 127} and is held, 128 falls in the gap before
// {129, 138} and is not. Numbers outside 1 to 731 match no range.
bool is_held_effect(std::int32_t number) {
    return std::ranges::any_of(held_ranges,
                               [number](const range_t& r) { return number >= r.first && number <= r.last; });
}

// Maps a number to the one whose recipe is run. The lookup is a single step and does not look up
// its own result: 109 gives 106, 325 gives 245, and 74, which is listed only as a model, gives
// itself.
std::int32_t shared_recipe(std::int32_t number) {
    if (!in_range(number)) {
        // The default smoke for numbers out of range: 0 and 732 both end up with the recipe of
        // 106.
        return 106;
    }
    // The second value of each pair is the key. A model may appear in several pairs, as 248 does
    // for 268, 269 and 270, but a number should appear only once as a copy, since the first match
    // wins.
    for (const auto& [model, copy] : shared_recipes) {
        if (copy == number) {
            return model;
        }
    }
    return number;
}

// Tests the recipe that would really run, so a copy is ready exactly when its model is. A number
// out of range is answered for 106.
bool effect_recipe_ready(std::int32_t number) {
    return efEffect::recipes::find_recipe(shared_recipe(number)) != nullptr;
}

// Entry 0 belongs to number 1, hence the subtraction: 731 reads entry 730. The text comes back as
// stored, so 142 gives "recipe of 96" and not the builders of 96.
std::string_view effect_recipe_builders(std::int32_t number) {
    return in_range(number) ? efEffect::recipes::builder_names[static_cast<std::size_t>(number - 1)]
                            : std::string_view("SpawnSmokeTest");
}

// Goes through the numbers in rising order, so the list is sorted, and it is empty once every
// recipe is found. Copies are listed beside their model: without a recipe for 74, both 74 and 225
// appear.
std::vector<std::int32_t> waiting_effect_numbers() {
    std::vector<std::int32_t> waiting;
    for (std::int32_t number = first_effect_number; number <= last_effect_number; ++number) {
        if (!effect_recipe_ready(number)) {
            waiting.push_back(number);
        }
    }
    return waiting;
}

// Picks the recipe by the shared number but tests for a held number with the requested one. A copy
// that should return its object therefore needs its own place in `held_ranges`: 142 runs the
// recipe of 96, and both numbers are listed there.
held_effect_t CreateEffect(const EffectParam& param) {
    const efEffect::recipes::recipe_fn recipe = efEffect::recipes::find_recipe(shared_recipe(param.number));
    if (recipe == nullptr) {
        // Its classes do not exist yet: it makes nothing rather than something else.
        return {};
    }
    // The parameters are passed on unchanged, so the recipe still sees the requested number: a
    // request for 225 runs the recipe of 74 with `param.number` at 225.
    held_effect_t held = recipe(param);
    // Returning early destroys `held`. An object it still owned is deleted with it, while one in
    // the table is only unwatched and keeps running.
    if (!is_held_effect(param.number)) {
        // A number that is not held hands nothing back, whatever its builders returned.
        return {};
    }
    return held;
}

// Fields not set here keep the defaults of `EffectParam`, so the effect starts without a delay.
held_effect_t CreateEffectAt(std::int32_t number, const math::vec3_t& position) {
    EffectParam param;
    param.number = number;
    param.position = position;
    return CreateEffect(param);
}

// The target is copied during the call, so the pointer need not outlive it.
held_effect_t CreateEffectTo(std::int32_t number, const math::vec3_t& position, const math::vec3_t* target,
                             float scale) {
    EffectParam param;
    param.number = number;
    param.position = position;
    if (target != nullptr) {
        param.target = *target;
    }
    // The one factor fills all three parts of the scale.
    param.scale = {scale, scale, scale};
    return CreateEffect(param);
}
