/*
 * Fills the game pad controls from the stored settings and writes the user's changes back.
 * InitPadControls wires the handlers, and RefreshPadControls then rebuilds the device list from
 * what is stored, so a handler has to store its change before it refreshes. The items of the
 * device list carry numbers that lead back into the file-wide lists of controllers, so the items
 * and those lists must come from the same refresh. A counter keeps one refresh from starting
 * inside another.
 */
#include "app/dialogs/settings/pad_selection.h"

#include "app/dialogs/controls.h"
#include "data/locale/messages.h"
#include "platform/os/format.h"
#include "settings/devices.h"
#include "settings/options.h"
#include "settings/settings.h"

#include <algorithm>

namespace app {
namespace {

constexpr std::int32_t automatic_message = 208;
constexpr std::int32_t chosen_message = 209;
constexpr std::int32_t controller_format = 207;
constexpr std::int32_t connected_suffix = 206;
constexpr std::int32_t none_chosen = 215;

// Item data of the device list: 0 is "none chosen", then the XInput slots, then the joysticks.
constexpr std::int64_t first_xinput_item = 1;
// choose_device tells the two ranges apart by this bound alone, so slot items must stay below it.
// The joystick at index 2 becomes item 102, and the slot at index 2 becomes item 3.
constexpr std::int64_t first_joystick_item = 100;

pad_lists_t lists;
/// Filling the lists changes their selection, which must not start another refresh.
int refresh_guard = 0;

// Holds the count up for its own lifetime, so that the early return in RefreshPadControls releases
// it too. A copy would count down without having counted up, hence the deleted copy operations.
class guard_t {
public:
    guard_t() { ++refresh_guard; }
    guard_t(const guard_t&) = delete;
    guard_t& operator=(const guard_t&) = delete;
    ~guard_t() { --refresh_guard; }
};

std::vector<xinput_pad_t> enumerate_xinput() {
    std::vector<xinput_pad_t> found;
    for (int slot = 0; slot < window::gamepad_slots; ++slot) {
        // An empty slot is listed too, so that a pad can be named before it is plugged in.
        found.push_back({static_cast<std::uint32_t>(slot), window::read_gamepad(slot).has_value()});
    }
    return found;
}

// Expects an emptied list whose selection is -1, because a selection that is still negative after
// both loops is how a missing pad is noticed.
void fill_device_list(dialog::control_t& list, const settings::pad_choice_t& choice) {
    using kind_t = settings::pad_choice_t::kind_t;
    for (std::size_t i = 0; i < lists.xinput.size(); ++i) {
        const xinput_pad_t& pad = lists.xinput[i];
        // Slots count from 0 but are shown from 1, so slot 0 reads as controller 1.
        const std::u16string_view suffix = pad.connected ? system_message(connected_suffix) : u"";
        list.items.push_back(
            {os::format(system_message(controller_format), static_cast<int>(pad.user_index) + 1, suffix),
             first_xinput_item + static_cast<std::int64_t>(i)});
        if (choice.kind == kind_t::xinput && choice.user_index == pad.user_index) {
            list.selection = static_cast<int>(list.items.size()) - 1;
        }
    }
    for (std::size_t i = 0; i < lists.joysticks.size(); ++i) {
        list.items.push_back({lists.joysticks[i].name, first_joystick_item + static_cast<std::int64_t>(i)});
        if (choice.kind == kind_t::directinput && choice.identity == lists.joysticks[i].identity) {
            list.selection = static_cast<int>(list.items.size()) - 1;
        }
    }
    // The stored pad is in neither list, for example a joystick that is unplugged. The extra item
    // with data 0 shows this, and choose_device ignores it, so the stored identity survives.
    if (list.selection < 0) {
        list.items.push_back({std::u16string(system_message(none_chosen)), 0});
        list.selection = static_cast<int>(list.items.size()) - 1;
    }
}

void choose_device(dialog::panel_t& page) {
    const dialog::control_t& list = page[pad_device_list];
    const dialog::item_t* const item = list.selected();
    // A disabled list is one that is being refilled or does not apply, so its changes must not be
    // stored.
    if (!list.enabled || !item || item->data == 0) {
        return;
    }
    if (item->data >= first_joystick_item) {
        const auto index = static_cast<std::size_t>(item->data - first_joystick_item);
        if (index < lists.joysticks.size()) {
            settings::store_pad_identity(lists.joysticks[index].identity);
        }
    } else if (const auto index = static_cast<std::size_t>(item->data - first_xinput_item);
               index < lists.xinput.size()) {
        settings::store_pad_identity(lists.xinput[index].user_index);
    }
}

} // namespace

const pad_lists_t& pad_lists() {
    return lists;
}

void WritePadState(bool named) {
    settings::store_pad_state(named);
}

void InitPadControls(dialog::panel_t& page) {
    {
        const guard_t guard;
        page[pad_mode_list].items = {{std::u16string(system_message(automatic_message)), 0},
                                     {std::u16string(system_message(chosen_message)), 1}};
    }
    page[pad_enable_box].on_click = [&page] {
        settings::input().pad_enable = page[pad_enable_box].checked;
        settings::store_unless_default(settings::option_t::PadEnable);
        RefreshPadControls(page);
    };
    page[pad_mode_list].on_change = [&page] {
        if (const dialog::item_t* const item = page[pad_mode_list].selected()) {
            // The refresh reads the choice back from the settings, so the new state has to be
            // there first.
            WritePadState(item->data != 0);
            RefreshPadControls(page);
        }
    };
    page[pad_device_list].on_change = [&page] { choose_device(page); };
    RefreshPadControls(page);
}

void RefreshPadControls(dialog::panel_t& page) {
    // The test has to come before this function's own guard, which makes the count nonzero.
    if (refresh_guard != 0) {
        return;
    }
    const guard_t guard;
    settings::load(settings::option_t::PadEnable);
    const bool enabled = settings::input().pad_enable;
    // Read before the state is stored as unnamed further down; fill_device_list still needs the
    // named pad from this copy.
    const settings::pad_choice_t choice = settings::read_pad_choice();
    const bool named = choice.kind != settings::pad_choice_t::kind_t::automatic;

    page[pad_enable_box].checked = enabled;
    dialog::control_t& mode = page[pad_mode_list];
    mode.enabled = enabled;
    mode.select_data(named ? 1 : 0);
    dialog::control_t& devices = page[pad_device_list];
    devices.enabled = false;
    devices.items.clear();
    devices.selection = -1;
    if (!enabled || !named) {
        return;
    }
    // Stored as unnamed while the controllers are asked, so that a crash among them does not recur at every start.
    WritePadState(false);
    lists.xinput = enumerate_xinput();
    lists.joysticks = window::list_joysticks();
    fill_device_list(devices, choice);
    devices.enabled = true;
    // Reached only when the controllers have answered, so the named state can be put back.
    WritePadState(true);
}

void ResetPadChoice(dialog::panel_t& page) {
    settings::restore_default(settings::option_t::PadEnable);
    settings::erase_pad_choice();
    RefreshPadControls(page);
}

} // namespace app
