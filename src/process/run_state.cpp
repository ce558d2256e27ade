/*
 * Holds three records as function-local statics, made on first use. A reset assigns fresh defaults
 * in place, so references taken earlier stay valid.
 */
#include "process/run_state.h"

#include "process/disguise.h"

run_state_t& run_state() {
    static run_state_t state;
    return state;
}

frame_requests_t& frame_requests() {
    static frame_requests_t requests;
    return requests;
}

frame_counters_t& frame_counters() {
    static frame_counters_t counters;
    return counters;
}

void resume_game() {
    if (!running_disguise()) {
        run_state().paused = false;
    }
}

void reset_run_state() {
    run_state() = {};
    frame_requests() = {};
    frame_counters() = {};
}
