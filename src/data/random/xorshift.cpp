/*
 * Fills engine states from the seed source, skips ahead one step at a time, and derives further
 * nonzero seed words from a given state.
 */
#include "data/random/xorshift.h"

#include "foundation/system/seed_source.h"

#include <bit>

namespace velmora::Xorshift {
namespace {

template <class Engine>
void advance(Engine& engine, std::uint64_t steps) {
    for (; steps != 0; --steps) {
        engine.next();
    }
}

} // namespace

void xorshift_t<32>::seed() {
    x_ = seed_source()[0];
}

void xorshift_t<64>::seed() {
    // Word 0 becomes the high half of the state and word 1 the low half.
    const seed_record_t words = seed_source();
    *this = from_words(words[1], words[0]);
}

void xorshift_t<128>::seed() {
    words_ = seed_source();
}

void xorshift_t<32>::discard(std::uint64_t steps) {
    advance(*this, steps);
}

void xorshift_t<64>::discard(std::uint64_t steps) {
    advance(*this, steps);
}

void xorshift_t<128>::discard(std::uint64_t steps) {
    advance(*this, steps);
}

std::uint32_t xorshift_seed_step(seed_words_t& state) {
    state = {std::rotl(state[0] - 1, 1), state[1] + 1, state[2] - 1, std::rotr(state[3] + 1, 1)};
    for (std::size_t i = 0; i < state.size(); ++i) {
        // A word that reaches zero, as the first does from 1, becomes the xor of the other three,
        // or its standard word if that is zero too.
        if (state[i] == 0) {
            const std::uint32_t others = state[0] ^ state[1] ^ state[2] ^ state[3];
            state[i] = others != 0 ? others : standard_seed_words[i];
        }
    }
    return state[0];
}

} // namespace velmora::Xorshift
