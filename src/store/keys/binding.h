#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace velmora::data {

enum class side_t : std::int32_t { both = -1, keyboard = 1, pad = 2 };

/// The devices that a test may look at. One that is off counts as untouched.
struct sources_t {
    /// Both or neither, except that a held trigger takes the pad out: its buttons then mean something else.
    explicit sources_t(bool enabled);
    sources_t(bool keyboard_on, bool pad_on) : keyboard(keyboard_on), pad(pad_on) {}

    [[nodiscard]] bool allows(side_t side) const { return side == side_t::keyboard ? keyboard : pad; }

    bool keyboard;
    bool pad;
};

struct binding_result_t {
    bool fired = false;
    bool by_release = false;

    friend bool operator==(binding_result_t, binding_result_t) = default;
};

// The state of one key (either of a left and right pair will do), or of one pad button by its number plus 1, at the
// last poll. Code 0 is never down.
[[nodiscard]] bool input_held(side_t side, std::int32_t code);
[[nodiscard]] bool input_triggered(side_t side, std::int32_t code);
[[nodiscard]] bool input_released(side_t side, std::int32_t code);

/// What one action is bound to: at most a key and a pad button.
///
/// A key may serve two actions, one that is tapped and one that is held. Their bindings then share an overlap record,
/// and fire when the key comes up, unless something has consumed the record meanwhile. Any other binding fires when
/// its key goes down.
class keycfg_binding_t {
public:
    struct overlap_t {
        enum class state_t : std::uint16_t { idle, armed, consumed };

        std::int32_t code = 0;
        state_t state = state_t::idle;
    };

    /// A virtual key; 0 for none.
    std::uint8_t key = 0;
    /// The button's number plus 1; 0 for none.
    std::int8_t pad = 0;

    [[nodiscard]] std::int32_t code(side_t side) const { return side == side_t::keyboard ? key : pad; }

    /// Whether the action happens now. Ask once a frame: asking is what arms the overlap records.
    binding_result_t binding_state(sources_t sources, bool force = false);
    /// The two halves of that, for one device. The first changes nothing; with overlap records its `by_release` is
    /// set whether it fired or not.
    [[nodiscard]] binding_result_t side_state(side_t side, bool enabled) const;
    void arm_states(side_t side, bool enabled, binding_result_t result);

    // These take no notice of overlaps, but when they answer false they consume the records that are held.
    bool is_pressed(sources_t sources);
    bool is_held(sources_t sources, bool force = false) { return is_held_on(side_t::both, sources, force); }
    bool is_held_on(side_t side, sources_t sources, bool force = false);

    /// Keeps a key that is down now from firing when it comes up, and disarms the others.
    void update_states(sources_t sources);
    void set_states(side_t side, overlap_t::state_t state);
    void consume_held(side_t side, bool skip = false);

    /// Gives the two bindings a record for each code that they have in common.
    void link_pair(keycfg_binding_t& other);
    void clear_overlaps() { overlaps_ = {}; }

private:
    using overlaps_t = std::vector<std::shared_ptr<overlap_t>>;

    [[nodiscard]] const overlaps_t& overlaps(side_t side) const { return overlaps_[side == side_t::pad]; }
    [[nodiscard]] overlaps_t& overlaps(side_t side) { return overlaps_[side == side_t::pad]; }

    std::array<overlaps_t, 2> overlaps_;
};

} // namespace velmora::data
