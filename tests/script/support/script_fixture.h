#pragma once

#include "foundation/support/game_files.h"
#include "script/api.h"
#include "script/hooks.h"

#include <string>
#include <string_view>
#include <vector>

namespace test {

/// A running script host with the given families of script functions and an empty "_global". It writes its scripts
/// through the test's game files, so declare it after those.
class scripts_t {
public:
    explicit scripts_t(const game_files_t& files, std::vector<script::family_t> families = {});
    /// Ends every process and the host, and puts the hooks back.
    ~scripts_t();
    scripts_t(const scripts_t&) = delete;
    scripts_t& operator=(const scripts_t&) = delete;

    /// Runs an expression, or else statements. Gives the results as tracebacks write values, joined by ", ":
    /// `1, "a", {2,3}, nil`; numbers have six digits, so use tostring() for longer ones. An error gives "error: " and
    /// its message, without the position.
    std::string eval(std::string_view code) const;

    /// Writes the script file of this name.
    void write(std::string_view name, std::string_view source) const;

    /// Writes a script whose labels are the functions that the source puts into the table `label`. Each runs as a
    /// coroutine: `coroutine.yield()` waits for the next tick, `coroutine.yield("c", script, label)` and the like pass
    /// a code to the host, and a label that ends returns. A label that is entered again starts from its beginning.
    void write_labels(std::string_view name, std::string_view source) const;

private:
    const game_files_t& files_;
    script_hooks_t previous_hooks_;
};

} // namespace test
