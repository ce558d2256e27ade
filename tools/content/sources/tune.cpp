/*
 * Synthesizes a tune from a small text notation. read_score feeds the lines to one score_reader_t,
 * which gathers notes timed in beats. play_tune then turns beats into seconds by the tempo, lets
 * add_note sum each note into a mix of doubles, and converts that to 16-bit samples. Voices are
 * written one after another but sound together, as each starts again at beat 0. The tempo applies
 * to the whole tune, so the last one given counts.
 */
#include "content/sources/tune.h"

#include "content/wave_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace content {
namespace {

constexpr std::uint32_t rate = 22050;
constexpr double longest_tune_seconds = 600;

struct instrument_t {
    std::string_view name;
    /// The loudness of each harmonic.
    std::array<double, 4> harmonics;
    /// In seconds: to full loudness, and from the note's end to silence.
    double attack;
    double release;
    /// How fast a held note dies away. Higher harmonics go sooner.
    double decay;
};

constexpr instrument_t instruments[] = {
    {"bell", {1, 0.08, 0, 0.2}, 0.003, 0.5, 2.2},
    {"harp", {1, 0.4, 0.18, 0.08}, 0.005, 0.4, 3},
    {"flute", {1, 0.22, 0.07, 0}, 0.06, 0.15, 0.25},
    {"pad", {1, 0.3, 0.1, 0}, 0.4, 0.6, 0.1},
};

struct note_t {
    // Points into the instruments table, which outlives the notes.
    const instrument_t* instrument;
    double loudness;
    double hertz;
    /// In beats.
    double start;
    double length;
};

struct score_t {
    double tempo = 120;
    bool loops = false;
    double beats = 0;
    std::vector<note_t> notes;
};

// The test for the end rejects trailing characters, as in "3x". A word missing at the end of a
// line arrives empty and fails here too.
double positive_number(const std::string& word) {
    std::istringstream in(word);
    double number = 0;
    if (!(in >> number) || !in.eof() || number <= 0) {
        throw std::runtime_error("\"" + word + "\" is no positive number");
    }
    return number;
}

double hertz_of(const std::string& name) {
    // The position of a letter is its distance from C in semitones, with dots for the keys
    // between: E is at 4, A at 9.
    constexpr std::string_view scale = "C.D.EF.G.A.B";
    constexpr int concert_a = 4 * 12 + 9;
    const std::size_t step = name.size() < 2 || name[0] == '.' ? scale.npos : scale.find(name[0]);
    const std::string sign = step == scale.npos ? "" : name.substr(1, name.size() - 2);
    if (step == scale.npos || name.back() < '0' || name.back() > '8' || (sign != "" && sign != "#" && sign != "b")) {
        throw std::runtime_error("\"" + name + "\" is no note");
    }
    // Counts semitones from C0. A4 is 4 * 12 + 9 = 57 and gives 440 Hz exactly; C4 is 48, nine
    // semitones lower, and gives about 261.6 Hz.
    const int key = (name.back() - '0') * 12 + static_cast<int>(step) + (sign == "#") - (sign == "b");
    return 440 * std::exp2((key - concert_a) / 12.0);
}

// Keeps its state from line to line, so a voice may run over several lines. A new voice resets the
// beat and sets the loudness, but the last note length stays in force.
class score_reader_t {
public:
    void read_line(const std::string& line) {
        // A semicolon starts a comment that runs to the end of the line.
        std::istringstream words(line.substr(0, line.find(';')));
        const auto next = [&] {
            std::string word;
            words >> word;
            return word;
        };
        for (std::string word; !(word = next()).empty();) {
            if (word == "tempo") {
                score.tempo = positive_number(next());
            } else if (word == "bar") {
                bar_ = positive_number(next());
            } else if (word == "loop") {
                score.loops = true;
            } else if (word == "voice") {
                begin_voice(next());
                loudness_ = positive_number(next());
            } else if (word != "|") {
                add_chord(word);
            } else if (std::abs(std::remainder(beat_, bar_)) > 0.01) {
                throw std::runtime_error("a bar has the wrong length");
            }
        }
    }

    score_t score;

private:
    void begin_voice(const std::string& name) {
        instrument_ = std::ranges::find(instruments, name, &instrument_t::name);
        if (instrument_ == std::end(instruments)) {
            throw std::runtime_error("\"" + name + "\" is no instrument");
        }
        beat_ = 0;
    }

    // "C4+E4:2" starts two notes on the same beat, each two beats long. Without a colon the
    // previous length is used again, and "r" adds no note but still moves the beat on.
    void add_chord(const std::string& word) {
        const std::size_t colon = word.find(':');
        if (colon != word.npos) {
            length_ = positive_number(word.substr(colon + 1));
        }
        std::istringstream names(word.substr(0, colon));
        for (std::string name; std::getline(names, name, '+');) {
            if (name != "r") {
                score.notes.push_back({instrument_, loudness_, hertz_of(name), beat_, length_});
            }
        }
        beat_ += length_;
        // The longest voice sets the length of the tune.
        score.beats = std::max(score.beats, beat_);
    }

    const instrument_t* instrument_ = instruments;
    double loudness_ = 0.3;
    double bar_ = 4;
    double beat_ = 0;
    double length_ = 1;
};

score_t read_score(std::string_view text) {
    score_reader_t reader;
    std::istringstream lines{std::string(text)};
    int number = 1;
    for (std::string line; std::getline(lines, line); ++number) {
        try {
            reader.read_line(line);
        } catch (const std::runtime_error& error) {
            throw std::runtime_error("line " + std::to_string(number) + ": " + error.what());
        }
    }
    return reader.score;
}

std::size_t samples_in(double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * rate));
}

/// The mix grows when the note rings past its end.
void add_note(std::vector<double>& mix, const note_t& note, double beat_seconds) {
    const instrument_t& instrument = *note.instrument;
    // The release comes on top of the written length, so a note rings into the one after it.
    const double seconds = note.length * beat_seconds + instrument.release;
    const std::size_t first = samples_in(note.start * beat_seconds);
    const std::size_t count = samples_in(seconds);
    mix.resize(std::max(mix.size(), first + count));
    double order = 0;
    for (const double harmonic : instrument.harmonics) {
        const double hertz = note.hertz * ++order;
        // The factor for one sample, so that the level falls by multiplication in the loop. The
        // first harmonic of a bell is down to exp(-2.2), about 0.11, after one second.
        const double fading = std::exp(-instrument.decay * order / rate);
        double level = note.loudness * harmonic;
        // Harmonics from half the sample rate (11025 Hz) upwards are left out, because they would
        // come back as false lower tones.
        for (std::size_t i = 0; i < count && harmonic > 0 && hertz < rate / 2.0; ++i, level *= fading) {
            const double time = static_cast<double>(i) / rate;
            // The smallest of the rising line, the falling line and 1. A note too short to reach
            // full loudness simply turns around where the lines cross.
            const double envelope = std::min({time / instrument.attack, (seconds - time) / instrument.release, 1.0});
            mix[first + i] += level * envelope * std::sin(2 * std::numbers::pi * hertz * time);
        }
    }
}

} // namespace

audio::pcm_t play_tune(std::string_view text) {
    const score_t score = read_score(text);
    const double beat_seconds = 60 / score.tempo;
    const double seconds = score.beats * beat_seconds;
    // Checked before the mix is allocated. Eight beats at tempo 120 last 4 seconds, or 88200
    // samples.
    if (seconds > longest_tune_seconds || samples_in(seconds) == 0) {
        throw std::runtime_error("the tune is empty, or longer than ten minutes");
    }
    const std::size_t length = samples_in(seconds);
    std::vector<double> mix(length);
    for (const note_t& note : score.notes) {
        add_note(mix, note, beat_seconds);
    }
    // For a loop, what rings past the end is added to the beginning, so that the repeat joins
    // smoothly and the length stays exact. The remainder also handles a tail longer than the tune.
    // Without a loop the tail stays and the sound is longer than its beats.
    for (; score.loops && mix.size() > length; mix.pop_back()) {
        mix[(mix.size() - 1) % length] += mix.back();
    }
    // Loud chords are rounded off rather than clipped.
    std::vector<std::int16_t> samples(mix.size());
    // tanh stays within -1 and 1, so the product fits 16 bits however many notes add up. Quiet
    // levels pass almost unchanged, while a level of 1 comes out at about 0.76.
    std::ranges::transform(mix, samples.begin(),
                           [](double level) { return static_cast<std::int16_t>(std::tanh(level) * 32767); });
    return make_sound(samples, 1, rate);
}

} // namespace content
