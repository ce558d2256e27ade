/*
 * Draws numbers and weighted lots through the script functions and checks the range and share of
 * what comes out. The constructor defines the Lua helper span once, and both tests measure with
 * it.
 */
#include "bindings/families.h"
#include "script/support/script_test_base.h"

namespace {

struct RandomBindings : test::script_test_t {
    RandomBindings() : script_test_t({bindings::bind_random}) {
        // Starting from the infinities lets the first draw set both ends; without a, draw is
        // called with no arguments.
        scripts.eval(R"(
            function span(draw, a, b)
                local low, high = math.huge, -math.huge
                for i = 1, 2000 do
                    local value = a and draw(a, b) or draw()
                    low, high = math.min(low, value), math.max(high, value)
                end
                return math.floor(low), math.floor(high)
            end)");
    }
};

TEST_F(RandomBindings, EqualBoundsMeanBelowThat) {
    expect_results({
        {"span(_random, 5, 5)", "0, 4"},
        {"span(_random, -5, -5)", "0, 4"},
        {"span(_random, 0, 0)", "0, 0"},
        {"span(_random, 3, -1)", "-1, 3"},
        {"_random(-2^31, 2^31 - 1) == -2^31", "true"},
        {"span(_frandom, 3, 3)", "0, 2"},
        // A draw at the top of the 32 bits rounds to 1 in single precision, so the upper bound itself can come out.
        {"local low, high = span(_frandom, 6, 4) return low == 4 and (high == 5 or high == 6)", "true"},
    });
}

TEST_F(RandomBindings, ALotIsDrawnByWeight) {
    // The rows share one lot, so their order matters: weights 3 and 1 total 4, making 9 due about
    // 1000 times in 4000, and adding -4 brings the total to 0, where the draw gives -1.
    expect_results({
        {"_clearlot() return _getlot()", "-1"},
        {"_setlot(1, 0) return _getlot()", "-1"},
        {"_setlot(7, 3) return span(_getlot)", "7, 7"},
        {"_setlot(9, 1) return _totallot(), span(_getlot)", "4, 7, 9"},
        {"local n = 0 for i = 1, 4000 do n = n + (_getlot() == 9 and 1 or 0) end return n > 800 and n < 1200", "true"},
        {"_setlot(2, -4) return _getlot()", "-1"},
    });
}

} // namespace
