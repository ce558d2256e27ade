/*
 * Translates a line of text into calls on drive_t. The first word picks the step and the trimmed
 * rest is its argument, which is passed on whole or read as numbers. Views into the caller's line
 * are used throughout, so nothing is copied on the way.
 */
#include "drive/steps.h"

#include "drive/drive.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

namespace {

constexpr std::string_view blanks = " \t\r";

std::string_view trimmed(std::string_view text) {
    // For a blank text the search gives npos, which min cuts to the size; in the line below, npos
    // + 1 then wraps to 0 and the result is empty.
    text.remove_prefix(std::min(text.find_first_not_of(blanks), text.size()));
    return text.substr(0, text.find_last_not_of(blanks) + 1);
}

/// Takes the first word off the text.
std::string_view take_word(std::string_view& text) {
    // From "click 10 20" this returns "click" and leaves "10 20". A text without blanks is taken
    // whole and leaves nothing.
    text = trimmed(text);
    const std::string_view word = text.substr(0, text.find_first_of(blanks));
    text = trimmed(text.substr(word.size()));
    return word;
}

int number_of(std::string_view text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    // The check of the end refuses "12a", which from_chars would read as 12. An empty text or one
    // too large for an int comes back as an error.
    if (error != std::errc() || end != text.end() || number < 0) {
        throw std::runtime_error("\"" + std::string(text) + "\" is not a whole number from 0 on");
    }
    return number;
}

} // namespace

void run_step(drive_t& drive, std::string_view line) {
    const std::string_view step = take_word(line);
    if (step == "frames") {
        drive.frames(number_of(line));
    } else if (step == "key") {
        drive.key(line);
    } else if (step == "hold") {
        // Held keys stay down over the steps that follow, as the Application key does while a word is typed.
        drive.hold(line);
        drive.frames();
    } else if (step == "release") {
        drive.release(line);
        drive.frames();
    } else if (step == "type") {
        drive.type(line);
    } else if (step == "click") {
        // What is left after x must be y alone: "click 10 20 30" throws, because "20 30" is not a
        // number.
        const int x = number_of(take_word(line));
        drive.click({x, number_of(line)});
    } else if (step == "point") {
        const int x = number_of(take_word(line));
        drive.point({x, number_of(line)});
    } else if (step == "pad") {
        drive.pad(line);
    } else if (step == "lua") {
        drive.lua(line);
    } else if (step == "shot") {
        drive.shot(line);
    } else if (!step.empty() && !step.starts_with('#')) {
        throw std::runtime_error("there is no step \"" + std::string(step) + '"');
    }
}
