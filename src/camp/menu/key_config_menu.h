#pragma once

#include "camp/menu/menu_node.h"
#include "core/node/inputter.h"
#include "store/keys/binding.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace velmora::data {
class KEYCFG;
}

/// The menus that rebind the player's keys and pad buttons: the choice of device, the list of actions, and the node
/// that waits for the new key.
namespace velmora::camp {

namespace key_text {
inline constexpr std::int32_t title = 63;
inline constexpr std::int32_t keyboard = 64;
inline constexpr std::int32_t pad = 65;
inline constexpr std::int32_t clear_help = 66;
inline constexpr std::int32_t reset = 67;
inline constexpr std::int32_t unbound = 15;
inline constexpr std::int32_t leave = 43;
inline constexpr std::int32_t waiting_key = 304;
inline constexpr std::int32_t waiting_button = 305;
inline constexpr std::int32_t refused = 306;
inline constexpr std::int32_t save_failed = 307;
inline constexpr std::int32_t reset_question = 308;
inline constexpr std::int32_t reset_done = 309;
inline constexpr std::int32_t back = 310;
inline constexpr std::int32_t clear = 311;
inline constexpr std::int32_t skip_alone = 312;
inline constexpr std::int32_t skip_with_attack = 313;
/// The text group of the actions' names and explanations, by action id.
inline constexpr std::int32_t action_group = 4;
} // namespace key_text

/// The actions of the list in their order; the pad has no direction keys and no shortcut keys.
[[nodiscard]] std::span<const std::int32_t> key_config_actions(data::side_t side);

/// The help balloon's title and body for an action.
struct action_help_t {
    std::u16string title;
    std::u16string body;
};
[[nodiscard]] action_help_t action_help(data::side_t side, std::int32_t action);

/// What the key menus share: the bindings in force, the help balloon, and the changes that keep the two attack actions
/// apart.
class key_config_base_t : public menu_node_t {
public:
    static constexpr std::uint32_t title_colour = 0xFF00FFFF;

    key_config_base_t(system_t& scene, const chain_t& parent_chain);
    ~key_config_base_t() override;

    /// Every place that carries the action gets the key (stored as given); false when none does.
    bool set_key(std::int32_t action, std::uint8_t key);
    /// Every binding of the action gets the button; -1 clears it.
    bool set_pad(std::int32_t action, std::int32_t button);
    /// Links the bindings again and writes the file. A failure is told to the player; the change stays for this run.
    bool commit();

protected:
    [[nodiscard]] data::KEYCFG& store() const { return *store_; }
    /// Shows a description in the help balloon while the node lives; nothing without a balloon.
    void show_help(const std::u16string& title, const std::u16string& body);
    void show_help_text(std::int32_t text_id);

private:
    data::KEYCFG* store_;
    std::shared_ptr<void> balloon_;
    std::shared_ptr<void> help_;
};

/// Keyboard or pad.
class key_config_menu_t final : public key_config_base_t {
public:
    key_config_menu_t(system_t& scene, const chain_t& parent_chain);

    void build() override;
    void decide(menu2::CMenu2Item* cell, const any::CAny* payload, inputter::state_t& state, bool by_mouse) override;
    void on_entry(const any::CAny* entry, tokens_t& tokens) override;

private:
    menu_point_t place_;
};

/// Every action of one device with its binding, and the reset to that device's defaults.
class kc_targets_menu_t final : public key_config_base_t {
public:
    static constexpr std::int32_t visible_rows = 15;
    static constexpr std::int32_t width = 380;
    /// The size of the item lists, whose two columns this list shares.
    static constexpr std::int32_t font_size = 20;
    static constexpr std::int32_t reset_row = INT32_MIN;
    static constexpr std::int32_t leave_row = 0;
    static constexpr std::uint32_t keyboard_row_flags = 0x800;

    kc_targets_menu_t(system_t& scene, const chain_t& parent_chain, data::side_t side);

    void build() override;
    void decide(menu2::CMenu2Item* cell, const any::CAny* payload, inputter::state_t& state, bool by_mouse) override;
    void on_entry(const any::CAny* entry, tokens_t& tokens) override;

    /// The device's defaults, the other device left as it is. False, changing nothing, for a side without bindings.
    bool reset_side();
    [[nodiscard]] data::side_t side() const { return side_; }

private:
    void fill_rows(widget_t& widget);
    void ask_reset();

    data::side_t side_;
    menu_point_t place_;
};

/// Waits for one key or button and binds it to the action, or clears the action's binding.
class kc_reception_node_t final : public key_config_base_t, public inputter::node_t {
public:
    static constexpr std::int32_t input_order = static_cast<std::int32_t>(0x80000004);
    static constexpr std::int32_t clear_row = 66;
    static constexpr std::int32_t no_clear_row = -66;
    static constexpr std::int32_t back_row = 43;
    static constexpr std::uint32_t grey = 0xFF808080;
    static constexpr std::size_t key_codes = 256;
    static constexpr std::size_t pad_buttons = 32;

    kc_reception_node_t(system_t& scene, const chain_t& parent_chain, data::side_t side, std::int32_t action);

    void attach(bool first) override;
    void build() override;
    void decide(menu2::CMenu2Item* cell, const any::CAny* payload, inputter::state_t& state, bool by_mouse) override;
    void on_entry(const any::CAny* entry, tokens_t& tokens) override;
    [[nodiscard]] menu2::Input_ID remap_input(menu2::Input_ID id, bool repeat, bool second) override;
    /// Every frame: the capture of the new key or button.
    void input(inputter::state_t& state) override;
    /// The switch key pressed here is the key being bound, not a switch of the player.
    [[nodiscard]] bool allows_switch() const override { return false; }

    [[nodiscard]] data::side_t side() const { return side_; }
    [[nodiscard]] std::int32_t action() const { return action_; }

private:
    void build_widget();
    void fill_rows(widget_t& widget);
    [[nodiscard]] bool has_binding() const;
    /// True when the key or button was bound and the node closed.
    bool capture_key(std::uint8_t key, inputter::state_t& state);
    bool capture_button(std::int32_t button, inputter::state_t& state);
    /// With the new binding set through `bind`: takes the control from `others` and from the action that excludes this
    /// one, binds it again and saves. `bind(action, true)` binds the new control, `bind(action, false)` clears.
    bool settle_binding(std::span<const std::int32_t> others, const std::function<bool(std::int32_t, bool)>& bind,
                        inputter::state_t& state);
    void finish(inputter::state_t& state);

    data::side_t side_;
    std::int32_t action_;
    menu_point_t place_;
    std::shared_ptr<void> action_help_;
    bool first_visit_ = true;
    bool built_ = false;
    std::array<bool, key_codes> key_held_at_opening_{};
    std::array<bool, pad_buttons> button_held_at_opening_{};
};

} // namespace velmora::camp
