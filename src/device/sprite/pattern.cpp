/*
 * Compiles the text scripts of sprite patterns into groups of a wait, a list and a move, while
 * counting the 16-bit words they take. A reader hands out characters and numbers; the script
 * compiler switches on each command letter and fills a pattern that it holds by reference. Reading
 * ends early once the script is malformed or over the limit. compile() adds up the words over its
 * calls, so the patterns of one compiler share a single allowance.
 */
#include "device/sprite/pattern.h"

#include "platform/math/convert.h"

#include <utility>

namespace {

using kind_t = pattern_item_t::kind_t;

// The format measures a sheet's patterns in 16-bit words, and keeps the words from 0xFF00 on for commands.
constexpr std::size_t max_words = 0x8000;
constexpr std::int32_t cell_limit = 0xff00;
constexpr std::size_t max_sound_name = 63;

class script_reader_t {
public:
    explicit script_reader_t(std::string_view text) : text_(text) {}

    [[nodiscard]] bool at_end() const { return text_.empty(); }

    /// In lower case; 0 at the end.
    [[nodiscard]] unsigned char peek() const {
        const auto c = static_cast<unsigned char>(at_end() ? 0 : text_[0]);
        return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
    }

    [[nodiscard]] bool at_digit() const { return peek() >= '0' && peek() <= '9'; }

    unsigned char next() {
        const unsigned char c = peek();
        text_.remove_prefix(at_end() ? 0 : 1);
        return c;
    }

    bool take(char c) { return peek() == c && next(); }

    void skip_separators() {
        while (take(',') || take(' ')) {
        }
    }

    /// No digits make 0.
    float number() {
        // The digits are gathered as a whole number and divided at the end: "-1.25" gives 125 over
        // 100, negated. A second dot changes nothing.
        const float sign = take('-') ? -1 : 1;
        float digits = 0;
        float divisor = 1;
        for (bool fraction = false; at_digit() || peek() == '.';) {
            if (take('.')) {
                fraction = true;
            } else {
                digits = digits * 10 + static_cast<float>(next() - '0');
                divisor *= fraction ? 10 : 1;
            }
        }
        return digits / divisor * sign;
    }

    /// The text up to a mark, which is taken too.
    std::optional<std::string_view> until(char mark) {
        const std::size_t end = text_.find(mark);
        if (end == text_.npos) {
            return std::nullopt;
        }
        // Case is kept here, unlike in peek(). From "Bell.wav)3" this returns "Bell.wav" and
        // leaves "3".
        return std::exchange(text_, text_.substr(end + 1)).substr(0, end);
    }

private:
    std::string_view text_;
};

class script_compiler_t {
public:
    script_compiler_t(sprite_family_t family, const pattern_compiler_t::sound_loader_t& load_sound,
                      SpritePattern& pattern, std::string_view script)
        : family_(family), load_sound_(load_sound), pattern_(pattern), in_(script) {}

    /// The words that the commands take; nothing when they break a limit.
    std::optional<std::size_t> run() {
        while (!in_.at_end() && !broken()) {
            const unsigned char command = in_.next();
            if (command == 's') {
                read_wait();
            } else if (command == 'p') {
                read_list();
            } else if (command == 'm') {
                read_move();
            } else if (command > ' ' && command != ',') {
                // An unknown command is not a failure: the pattern compiles, but with no groups at
                // all.
                pattern_.groups.clear();
                return 0;
            }
        }
        // A wait at the very end has nothing to act on.
        if (!pattern_.groups.empty() && !last().list && !last().move) {
            pattern_.groups.pop_back();
        }
        return broken() ? std::nullopt : std::optional(words_);
    }

private:
    [[nodiscard]] bool broken() const { return malformed_ || words_ > max_words; }
    [[nodiscard]] pattern_group_t& last() { return pattern_.groups.back(); }

    /// A group is a wait, a list and a move in this order. A command that comes too late for it starts the next.
    pattern_group_t& group_for(bool is_move) {
        // In "s3p1m2,0p4" the first three commands share a group and the second p opens another.
        // In "s3s5" both waits go to one group, and the 5 replaces the 3.
        if (pattern_.groups.empty() || last().move || (last().list && !is_move)) {
            pattern_.groups.emplace_back();
        }
        return last();
    }

    void read_wait() {
        wait_ = static_cast<std::uint16_t>(math::to_int(in_.number()));
        group_for(false).wait = wait_;
        words_ += 2;
    }

    void read_move() {
        const bool in_space = family_ == sprite_family_t::spx;
        const auto operand = [&](bool first) {
            if (!first) {
                in_.skip_separators();
            }
            const float value = in_.number();
            words_ += in_space ? 2 : 1;
            return in_space ? value : static_cast<std::int16_t>(math::to_int(value));
        };
        // Braces make the operands run from left to right, which the order of reading depends on.
        // The first must follow the m directly, as a separator before it would make it 0. The spx
        // family takes three floats, 7 words with the command; otherwise there are two 16-bit
        // numbers, 3 words.
        group_for(true).move = math::vec3_t{operand(true), operand(false), in_space ? operand(false) : 0};
        ++words_;
    }

    void read_list() {
        group_for(false).list.emplace();
        words_ += 2;
        previous_cell_ = 0;
        do {
            in_.skip_separators();
        } while (read_item() && !broken());
    }

    bool read_item() {
        // These letters end the list, and stay unread for run() to take. The other letters are
        // events, numbered from a as 0.
        constexpr std::string_view not_events = "spmn";
        const char c = static_cast<char>(in_.peek());
        if (in_.at_digit()) {
            previous_cell_ = math::to_int(in_.number());
            add_cell(static_cast<std::uint16_t>(previous_cell_));
        } else if (in_.take('-')) {
            read_range();
        } else if (in_.take('(')) {
            read_sound();
        } else if (c >= 'a' && c <= 'z' && not_events.find(c) == not_events.npos) {
            add_item(kind_t::event, in_.next() - 'a');
        } else {
            return false;
        }
        return true;
    }

    void read_range() {
        const std::int32_t last_cell = math::to_int(in_.number());
        // The cell before the dash is already in the list, so "3-6" adds 4, 5 and 6. An end that
        // is not higher adds nothing. Checking broken() in each round stops a huge range soon
        // after it passes the limit.
        for (std::int32_t cell = previous_cell_; cell < last_cell && !broken();) {
            add_cell(static_cast<std::uint16_t>(++cell));
        }
        previous_cell_ = last_cell;
    }

    void read_sound() {
        const std::optional<std::string_view> name = in_.until(')');
        // A missing bracket or too long a name spoils the script, but a sound that the loader
        // gives no slot for is just left out.
        if (!name || name->size() > max_sound_name) {
            malformed_ = true;
        } else if (const std::optional<std::uint16_t> slot = load_sound_(*name)) {
            add_item(kind_t::sound, *slot);
        }
    }

    void add_cell(std::uint16_t cell) {
        malformed_ |= cell >= cell_limit;
        add_item(kind_t::cell, cell);
        ++last().steps;
        ++pattern_.step_count;
        // wait_ stays in force until the next s, so "s4p1-3" makes 3 steps and adds 12 to the
        // duration.
        pattern_.duration += wait_;
    }

    void add_item(kind_t kind, int value) {
        last().list->push_back({kind, static_cast<std::uint16_t>(value)});
        words_ += kind == kind_t::cell ? 1 : 2;
    }

    sprite_family_t family_;
    const pattern_compiler_t::sound_loader_t& load_sound_;
    SpritePattern& pattern_;
    script_reader_t in_;
    std::uint16_t wait_ = SpritePattern::default_wait;
    std::int32_t previous_cell_ = 0;
    std::size_t words_ = 0;
    bool malformed_ = false;
};

} // namespace

pattern_compiler_t::pattern_compiler_t(sprite_family_t family, sound_loader_t load_sound)
    : family_(family), load_sound_(std::move(load_sound)) {}

std::optional<SpritePattern> pattern_compiler_t::compile(std::string_view name, std::string_view script) {
    SpritePattern pattern{std::string(name)};
    const std::optional<std::size_t> words = script_compiler_t(family_, load_sound_, pattern, script).run();
    if (!words) {
        return std::nullopt;
    }
    // Room for the characters and at least one byte more: 4 characters take 3 words, and 3 take 2.
    const std::size_t name_words = name.size() / 2 + 1;
    constexpr std::size_t length_and_end_words = 2;
    // Added before the check and not taken back, so once the total is over the limit, later calls
    // fail too. A script that fails in run() adds nothing.
    words_used_ += *words + name_words + length_and_end_words;
    return words_used_ <= max_words ? std::optional(std::move(pattern)) : std::nullopt;
}
