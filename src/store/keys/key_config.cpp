/*
 * Keeps the key and pad assignments by action id, with one configuration in force that is loaded
 * on demand. The arrays actions and bindings_ run in parallel: the first six entries form one
 * group and the rest the other, with the modifier last in the first and first in the second. The
 * setters change codes only, and relink() then rebuilds the records for codes shared across the
 * groups. check_key() reports which actions would lose a key but changes nothing itself.
 */
#include "store/keys/key_config.h"

#include "data/text/key_text.h"
#include "device/input/di_application.h"
#include "platform/window/key_codes.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace velmora::data {
namespace {

constexpr std::int32_t no_button = -1;
constexpr std::int32_t direction_count = 8;

struct default_binding_t {
    std::int32_t action;
    std::uint8_t key;
    std::int32_t button;
};

// Attack and menu both have Space and button 2 but sit in different groups, so relink() links them
// and they wait for the release. Buttons are plain numbers here; set_pad() stores them one higher.
// Actions not named, such as the shortcuts, start unbound.
constexpr default_binding_t default_bindings[] = {
    {key_action::skip, VK_LCONTROL, 1},
    {key_action::act, VK_RETURN, 0},
    {key_action::attack, VK_SPACE, 2},
    {key_action::diagonal, VK_LSHIFT, 4},
    {key_action::modifier, VK_TAB, 3},
    {key_action::menu, VK_SPACE, 2},
    {key_action::mode_previous, VK_HOME, no_button},
    {key_action::mode_next, VK_END, 5},
    {key_action::log_back, VK_PRIOR, 6},
    {key_action::log_forward, VK_NEXT, no_button},
    {key_action::first_skill, VK_INSERT, no_button},
    {key_action::first_skill + 1, VK_DELETE, no_button},
    {key_action::switch_player, 'Z', 7},
};

/// Runs of keys that belong to the desktop or to the window; both ends count.
constexpr std::pair<std::uint8_t, std::uint8_t> unbindable_keys[] = {
    {VK_LBUTTON, VK_RBUTTON},
    {VK_MBUTTON, VK_XBUTTON2},
    {VK_MENU, VK_ESCAPE}, // With Pause, Caps Lock and the input
                          // method's keys.
    {VK_ACCEPT, VK_MODECHANGE},
    {VK_SNAPSHOT, VK_SNAPSHOT},
    {VK_LWIN, VK_APPS},
    {VK_SLEEP, VK_SLEEP},
    {VK_F1, VK_F1 + 14},
    {VK_NUMLOCK, VK_SCROLL},
    {VK_LMENU, 0xb7}, // With the browser, volume, media and
                      // launch keys.
};

bool is_unbindable(std::uint8_t key) {
    return std::ranges::any_of(unbindable_keys, [key](auto run) { return key >= run.first && key <= run.second; });
}

bool is_shortcut(std::int32_t action) {
    return action >= key_action::first_shortcut && action < key_action::first_shortcut + key_action::shortcut_count;
}

/// Null for an action that is no direction.
auto* direction_key(auto& directions, std::int32_t action) {
    const bool is_direction =
        action >= key_action::first_direction && action < key_action::first_direction + direction_count;
    // Id 56 gives index 6, which is set 1, place 2. For an id outside the range the index is
    // meaningless and goes unused.
    const auto index = static_cast<std::size_t>(action) - key_action::first_direction;
    return is_direction ? &directions[index / 4][index % 4] : nullptr;
}

std::u16string key_name(std::uint8_t key) {
    return key != 0 ? format_text_line(DIApplication::GetKeyNameByVk(key)) : u"";
}

// Empty until the first use, and again after a reset.
std::optional<KEYCFG>& in_force() {
    static std::optional<KEYCFG> configuration;
    return configuration;
}

} // namespace

// Linking and conflict checks compare codes as they stand, so the two keys of a pair match there
// only once both are brought to the same code.
std::uint8_t normalize_key(std::uint8_t key) {
    const bool right_hand = key == VK_RWIN || key == VK_RSHIFT || key == VK_RCONTROL || key == VK_RMENU;
    return right_hand ? static_cast<std::uint8_t>(input_info::paired_key(key)) : key;
}

KEYCFG KEYCFG::make_default() {
    KEYCFG defaults;
    for (const auto& [action, key, button] : default_bindings) {
        defaults.set_key(action, normalize_key(key));
        defaults.set_pad(action, button);
    }
    defaults.directions[0] = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN};
    // Has to follow the last change of a binding, since setting codes creates no records.
    defaults.relink();
    return defaults;
}

KEYCFG& KEYCFG::instance() {
    if (!in_force()) {
        // The result of load() can be dropped: when it fails, the defaults are already in place.
        in_force().emplace().load();
    }
    return *in_force();
}

// References obtained from instance() dangle after this.
void KEYCFG::reset_instance() {
    in_force().reset();
}

KEYCFG::overlapable_t& KEYCFG::binding(std::int32_t action) {
    // The first match counts, so the modifier gives entry 5 and not 6. An unknown id gives index
    // 26, one past the end, and at() throws.
    return bindings_.at(static_cast<std::size_t>(std::ranges::find(actions, action) - actions.begin()));
}

bool KEYCFG::set_key(std::int32_t action, std::uint8_t key) {
    if (std::uint8_t* direction = direction_key(directions, action)) {
        *direction = key;
        return true;
    }
    // The loop does not stop at the first match, because the modifier has two entries and both
    // must take the key.
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i] == action) {
            bindings_[i].key = key;
        }
    }
    // The binary search needs actions to stay in ascending order.
    return std::ranges::binary_search(actions, action);
}

bool KEYCFG::set_pad(std::int32_t action, std::int32_t button) {
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i] == action) {
            // Button -1 becomes 0, which is unbound. The stored byte is signed, so 126 is the
            // highest button that fits.
            bindings_[i].pad = static_cast<std::int8_t>(button + 1);
        }
    }
    return std::ranges::binary_search(actions, action);
}

void KEYCFG::copy_side(side_t side, const KEYCFG& other) {
    // Each test rules out the opposite side, so that both passes them all. The overlap records are
    // not copied and still reflect the old codes until relink().
    if (side != side_t::pad) {
        directions = other.directions;
    }
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (side != side_t::pad) {
            bindings_[i].key = other.bindings_[i].key;
        }
        if (side != side_t::keyboard) {
            bindings_[i].pad = other.bindings_[i].pad;
        }
    }
}

void KEYCFG::relink() {
    // link_pair() only appends, so the old records must go first. A stale one would keep its
    // binding waiting for a release.
    for (overlapable_t& each : bindings_) {
        each.clear_overlaps();
    }
    for (std::size_t first = 0; first < first_group_size; ++first) {
        for (std::size_t second = first_group_size; second < actions.size(); ++second) {
            // Only the modifier is in both groups. Linked to itself, it would fire on the release
            // instead of the press.
            if (actions[first] != actions[second]) {
                bindings_[first].link_pair(bindings_[second]);
            }
        }
    }
}

void KEYCFG::refresh_states(bool input_active, bool input_taken) {
    const sources_t sources(input_active);
    // This form of sources_t does not look at the triggers, so a held trigger leaves the
    // shortcuts' pad side on.
    const sources_t shortcut_sources(input_active, input_active && !input_taken);
    for (std::size_t i = 0; i < actions.size(); ++i) {
        bindings_[i].update_states(is_shortcut(actions[i]) ? shortcut_sources : sources);
    }
}

KEYCFG::key_check_t KEYCFG::check_key(std::int32_t target, std::uint8_t key) const {
    using status_t = key_check_t::status_t;
    if (key == 0) {
        return {status_t::no_key};
    }
    if (is_unbindable(key) || (is_shortcut(target) && (key == VK_BACK || key == VK_SPACE))) {
        return {status_t::refused};
    }
    std::vector<std::int32_t> ids = conflicts_of(side_t::keyboard, target, key);
    // Directions belong to neither group, so they clash with actions of both, the modifier
    // included. The pointer cannot be null, as the loop stays within the eight direction ids.
    for (std::int32_t id = key_action::first_direction; id < key_action::first_direction + direction_count; ++id) {
        if (id != target && *direction_key(directions, id) == key) {
            ids.push_back(id);
        }
    }
    // Directions, 50 to 57, were added behind any shortcuts from 100 up, so {100, 52} has to
    // become {52, 100}.
    std::ranges::sort(ids);
    return {status_t::allowed, std::move(ids)};
}

std::vector<std::int32_t> KEYCFG::conflicts_of(side_t side, std::int32_t target, std::int32_t code) const {
    if (target == key_action::modifier) {
        return {};
    }
    const bool bound = std::ranges::binary_search(actions, target);
    // Attack (3) is compared with entries 0 to 5, menu (7) with 6 to 25, and a direction, which
    // has no entry, with all 26. Code 0 would match unbound entries, so callers should rule it out
    // first.
    const std::size_t begin = bound && target > key_action::modifier ? first_group_size : 0;
    const std::size_t end = bound && target < key_action::modifier ? first_group_size : actions.size();
    std::vector<std::int32_t> ids;
    for (std::size_t i = begin; i < end; ++i) {
        // Equal ids are neighbours in actions, so a look at the last one found keeps the modifier
        // from being listed twice.
        if (actions[i] != target && bindings_[i].code(side) == code && (ids.empty() || ids.back() != actions[i])) {
            ids.push_back(actions[i]);
        }
    }
    return ids;
}

std::u16string KEYCFG::binding_name(side_t side, std::int32_t action) const {
    if (const std::uint8_t* direction = direction_key(directions, action)) {
        return side != side_t::pad ? key_name(*direction) : u"";
    }
    std::vector<std::u16string> names;
    std::u16string text;
    const auto add = [&](std::u16string name) {
        // The modifier's two entries often carry the same key, which is then named once.
        if (!name.empty() && std::ranges::find(names, name) == names.end()) {
            text += names.empty() ? name : u" / " + name;
            names.push_back(std::move(name));
        }
    };
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i] == action && side != side_t::pad) {
            add(key_name(bindings_[i].key));
        }
        if (actions[i] == action && side != side_t::keyboard && bindings_[i].pad > 0) {
            add(DIApplication::GetButtonName(bindings_[i].pad - 1));
        }
    }
    return text;
}

} // namespace velmora::data
