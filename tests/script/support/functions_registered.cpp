/*
 * Asks the scripts for the type of each name and gathers those that are no function, so that a
 * single failure lists them together.
 */
#include "script/support/functions_registered.h"

#include <span>
#include <string>

namespace test {

testing::AssertionResult functions_registered(const scripts_t& scripts, std::span<const std::string_view> names) {
    std::string missing;
    for (const std::string_view name : names) {
        // eval() writes texts with their quotes, hence the quoted comparison.
        if (scripts.eval("return type(" + std::string(name) + ")") != "\"function\"") {
            missing += (missing.empty() ? "" : ", ") + std::string(name);
        }
    }
    if (missing.empty()) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "not registered: " << missing;
}

} // namespace test
