#pragma once

#include "camp/facility/shop_catalogue.h"
#include "core/draw/node.h"
#include "store/records/item_record.h"
#include "ui/menu2/look/bokeh.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace velmora::camp {

class io_t;
class system_t;
class status_viewer_t;
class balloon_viewer_t;

/// What makes a camp scene the hub, a shop, the refinery and so on. The scene owns it, asks it once for its viewers
/// and its root menu, and destroys it when it ends; the destructor then tells the script that opened the screen what
/// happened there, in "Result".
class facilitator_t {
public:
    facilitator_t(const facilitator_t&) = delete;
    facilitator_t& operator=(const facilitator_t&) = delete;
    virtual ~facilitator_t() = default;

    virtual std::shared_ptr<status_viewer_t> make_status_viewer(system_t& scene);
    virtual std::shared_ptr<void> make_money_viewer(system_t& scene);
    virtual std::shared_ptr<balloon_viewer_t> make_balloon_viewer(system_t& scene);
    virtual void open_root(system_t& scene) = 0;
    /// Whether the root menu takes a part of the help balloon.
    [[nodiscard]] virtual bool root_balloon() const { return true; }

    /// Opened by a script. A facility without it keeps the battle running under it.
    [[nodiscard]] bool from_script() const { return from_script_; }
    /// Keeps the script running under the screen, on top while it runs.
    [[nodiscard]] bool keep_script() const { return keep_script_; }

    /// The scene has been built around it. A facility that was turned away publishes nothing.
    void mark_ran() { ran_ = true; }
    [[nodiscard]] bool ran() const { return ran_; }

protected:
    facilitator_t(bool from_script, bool keep_script) : from_script_(from_script), keep_script_(keep_script) {}

    /// Sets "Result" when the screen has run.
    void publish_result(std::int32_t value) const;

private:
    bool from_script_;
    bool keep_script_;
    bool ran_ = false;
};

/// Row colours of the root command menu.
inline constexpr std::uint32_t row_yellow = 0xFFFFFF00;
inline constexpr std::uint32_t row_white = 0xFFFFFFFF;
inline constexpr std::uint32_t row_grey = 0xFF808080;

/// What the hub remembers of the items and objects on the player's cell, for its pick-up row.
struct pending_t {
    std::vector<data::item_record_t> records;
    std::vector<const info::unitinf_t*> objects;
};

/// A facility whose root menu is the command menu.
class command_facilitator_t : public facilitator_t {
public:
    /// Takes a text id of the general group, whether the row is enabled, and its colour.
    using add_row_fn = std::function<void(std::int32_t text_id, bool enabled, std::uint32_t colour)>;

    std::shared_ptr<status_viewer_t> make_status_viewer(system_t& scene) override;
    void open_root(system_t& scene) override;

    /// The rows of the root command menu, in order. `several_members` enables the party row.
    virtual void commands(io_t& io, bool several_members, const add_row_fn& add) = 0;
    [[nodiscard]] virtual const pending_t* pending() const { return nullptr; }
    virtual void clear_pending() {}

protected:
    using facilitator_t::facilitator_t;
};

class static_money_facilitator_t : public command_facilitator_t {
public:
    std::shared_ptr<void> make_money_viewer(system_t& scene) override;

protected:
    static_money_facilitator_t() : command_facilitator_t(true, false) {}
};

class dynamic_money_facilitator_t : public command_facilitator_t {
public:
    std::shared_ptr<void> make_money_viewer(system_t& scene) override;
    [[nodiscard]] std::int32_t money_kind() const { return money_kind_; }

protected:
    explicit dynamic_money_facilitator_t(std::int32_t money_kind)
        : command_facilitator_t(true, false), money_kind_(money_kind) {}

private:
    std::int32_t money_kind_;
};

class static_youkon_facilitator_t : public command_facilitator_t {
public:
    std::shared_ptr<void> make_money_viewer(system_t& scene) override;

protected:
    using command_facilitator_t::command_facilitator_t;
};

class dynamic_youkon_facilitator_t : public command_facilitator_t {
public:
    std::shared_ptr<void> make_money_viewer(system_t& scene) override;

protected:
    dynamic_youkon_facilitator_t() : command_facilitator_t(true, false) {}
};

class storage_t final : public static_money_facilitator_t {
public:
    storage_t() = default;
    void commands(io_t& io, bool several_members, const add_row_fn& add) override;
};

class delivery_t final : public static_money_facilitator_t {
public:
    delivery_t() = default;
    void commands(io_t& io, bool several_members, const add_row_fn& add) override;
};

/// Buying and selling, or exchanging. "Result" is 2 after a sale plus 1 after a purchase.
class shop_t final : public dynamic_money_facilitator_t {
public:
    /// Mode 0 offers the shop lists, 1 and 2 the exchange lists.
    shop_t(std::int32_t mode, std::span<const std::int32_t> ids);
    ~shop_t() override;

    void commands(io_t& io, bool several_members, const add_row_fn& add) override;

    [[nodiscard]] std::int32_t mode() const { return mode_; }
    [[nodiscard]] const shop_catalogue_t& catalogue() const { return catalogue_; }
    /// The player has sold something here.
    void mark_sold() { sold_ = true; }
    /// The player has bought something here.
    void mark_bought() { bought_ = true; }

private:
    std::int32_t mode_;
    bool sold_ = false;
    bool bought_ = false;
    shop_catalogue_t catalogue_;
};

[[nodiscard]] std::shared_ptr<shop_t> make_shop(std::int32_t mode, std::span<const std::int32_t> ids);

/// "Result" is 1 once something has been refined.
class refinery_t final : public dynamic_money_facilitator_t {
public:
    refinery_t() : dynamic_money_facilitator_t(0) {}
    ~refinery_t() override;

    void commands(io_t& io, bool several_members, const add_row_fn& add) override;
    void mark_refined() { refined_ = true; }

private:
    bool refined_ = false;
};

/// The companions' barn, over a background of the script's choosing.
class barn_t final : public dynamic_youkon_facilitator_t {
public:
    explicit barn_t(std::u16string bg_name) : bg_name_(std::move(bg_name)) {}

    void commands(io_t& io, bool several_members, const add_row_fn& add) override;
    [[nodiscard]] const std::u16string& bg_name() const { return bg_name_; }

private:
    std::u16string bg_name_;
};

/// The camp hub: between expeditions, from a script, or on a floor, from the battle.
class camp_t final : public std::enable_shared_from_this<camp_t>,
                     public draw::node_t,
                     public static_youkon_facilitator_t {
public:
    enum class opened_by_t : std::int32_t { script = 0, battle = 1 };

    explicit camp_t(opened_by_t opened_by);
    ~camp_t() override;

    void open_root(system_t& scene) override;
    [[nodiscard]] bool root_balloon() const override { return false; }
    void commands(io_t& io, bool several_members, const add_row_fn& add) override;
    [[nodiscard]] const pending_t* pending() const override;
    void clear_pending() override { pending_ = {}; }

    void draw(const draw::draw_param_t& param) override;

    /// The hub's outcome for the script: the command menus set 1 and 2, the configuration menu 3.
    void set_result(std::int32_t result) { result_ = result; }
    [[nodiscard]] std::int32_t result() const { return result_; }

private:
    menu2::bokeh_ptr backdrop_;
    bool registered_ = false;
    std::int32_t result_ = 0;
    pending_t pending_;
};

/// The item list of the shortcut screen, for one of the battle's shortcut slots.
class shortcut_t final : public facilitator_t {
public:
    explicit shortcut_t(std::uint32_t slot) : facilitator_t(false, false), slot_(slot) {}

    void open_root(system_t& scene) override;
    [[nodiscard]] std::uint32_t slot() const { return slot_; }

private:
    std::uint32_t slot_;
};

/// The menu widget reads this when it is built: set once a hub has been made.
[[nodiscard]] bool& camp_hub_made();

} // namespace velmora::camp
