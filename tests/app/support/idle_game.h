#pragma once

#include "app/support/game_fixture.h"
#include "app/support/probe_process.h"

#include <memory>

namespace test {

/// A running game whose script only waits, with a probe as its top process.
class idle_game_t : public game_fixture_t {
protected:
    idle_game_t() {
        write_script("start", "local labels = script('start') function labels.top() while true do yield() end end");
        start().frames();
        probe = StartProcess<probe_process_t>();
        log.take();
    }

    std::shared_ptr<probe_process_t> probe;
};

} // namespace test
