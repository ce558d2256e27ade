/*
 * Records the calls that a process gets and lets a test step in: each call is noted before a hook
 * runs or a preset answer is given, so a test sets the fields first and reads the notes after some
 * frames.
 */
#pragma once

#include "process/process.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace test {

/// A process that notes what is done to it.
class probe_process_t : public CProcess {
public:
    explicit probe_process_t(std::string name = "Probe") : CProcess(std::move(name)) {}

    bool update(double seconds) override {
        times.push_back(seconds);
        // The task is taken out before it is called, so it runs once and may itself set another
        // for the update after.
        if (const auto task = std::exchange(in_next_update, {})) {
            task();
        }
        return lets_others_run;
    }

    void draw() override {
        ++draws;
        if (paint) {
            paint();
        }
    }

    bool message(std::uint32_t id, std::uintptr_t, std::intptr_t) override {
        messages.push_back(id);
        return id == consumed_message;
    }

    /// The times of the updates since the last call.
    std::vector<double> take_times() { return std::exchange(times, {}); }

    std::vector<double> times;
    std::vector<std::uint32_t> messages;
    int draws = 0;

    std::function<void()> in_next_update;
    std::function<void()> paint;
    bool lets_others_run = true;
    std::uint32_t consumed_message = 0xffff;
};

} // namespace test
