/*
 * Finds the difficulty record through a script variable that is read anew on each call.
 */
#include "store/rules/difficulty.h"

#include "script/variables.h"

namespace velmora::data {

std::int32_t chosen_difficulty() {
    return get_named_int("Difficulty");
}

const info::difficultyinf_t& current_difficulty() {
    return info::find_difficultyinf(chosen_difficulty());
}

} // namespace velmora::data
