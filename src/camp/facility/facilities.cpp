/*
 * Decides what each kind of camp screen offers: its viewers, its root menu and the rows of that
 * menu. A scene calls open_root, which for the command facilities opens the command menu through
 * camp_hooks, and commands hands the rows one by one to the add callback. While the screen runs,
 * the mark functions and set_result record what happened; the destructors of the shop, the
 * refinery and a script-opened hub turn that into the script variable by way of publish_result.
 * The hub also draws a backdrop outside battle and remembers what lies underfoot in battle.
 */
#include "camp/facility/facilities.h"

#include "camp/scene/balloon_viewer.h"
#include "camp/scene/hooks.h"
#include "camp/scene/system.h"
#include "scenario/flow/system_flags.h"
#include "script/variables.h"
#include "settings/screen.h"
#include "store/io/io.h"

namespace velmora::camp {
namespace {

constexpr std::string_view result_name = "Result";

// System flag 0 opens the settings, 1 is the permission to save.
constexpr std::int32_t settings_flag = 0;
constexpr std::int32_t save_flag = 1;

// Text ids of the general group that name the command rows.
enum row_text : std::int32_t {
    text_items = 34,
    text_pick_up = 36,
    text_equipment = 37,
    text_switch = 38,
    text_party = 39,
    text_settings = 40,
    text_save = 41,
    text_to_title = 42,
    text_leave = 43,
    text_refine = 44,
    text_buy = 45,
    text_sell = 46,
    text_to_storage = 47,
    text_from_storage = 48,
    text_delivery = 49,
    text_exchange = 53,
    text_barn_first = 54,
    text_barn_second = 56,
    text_quit_floor = 60,
    text_barn_third = 61,
    text_skills = 69,
    text_companions = 75,
    text_inventory = 35,
};

/// The rows that close the list of every shop-like facility.
void add_common_rows(bool several_members, const command_facilitator_t::add_row_fn& add) {
    add(text_inventory, true, row_white);
    add(text_party, several_members, row_white);
    add(text_leave, true, row_white);
}

} // namespace

void facilitator_t::publish_result(std::int32_t value) const {
    // When ran_ is false the variable keeps the value it had, rather than being set to 0.
    if (ran_) {
        set_named_int(result_name, value);
    }
}

std::shared_ptr<status_viewer_t> facilitator_t::make_status_viewer(system_t& /*scene*/) {
    // Null stands for no viewer; shortcut_t keeps this default, while the command facilities
    // override it.
    return nullptr;
}

std::shared_ptr<void> facilitator_t::make_money_viewer(system_t& /*scene*/) {
    return nullptr;
}

std::shared_ptr<balloon_viewer_t> facilitator_t::make_balloon_viewer(system_t& scene) {
    return pre_shared::make<balloon_viewer_t>(scene);
}

std::shared_ptr<status_viewer_t> command_facilitator_t::make_status_viewer(system_t& scene) {
    return camp_hooks().make_status_viewer(scene);
}

void command_facilitator_t::open_root(system_t& scene) {
    camp_hooks().open_command_menu(scene);
}

std::shared_ptr<void> static_money_facilitator_t::make_money_viewer(system_t& scene) {
    return camp_hooks().make_static_money_viewer(scene);
}

std::shared_ptr<void> dynamic_money_facilitator_t::make_money_viewer(system_t& scene) {
    return camp_hooks().make_dynamic_money_viewer(scene, money_kind_);
}

std::shared_ptr<void> static_youkon_facilitator_t::make_money_viewer(system_t& scene) {
    return camp_hooks().make_static_youkon_viewer(scene);
}

std::shared_ptr<void> dynamic_youkon_facilitator_t::make_money_viewer(system_t& scene) {
    return camp_hooks().make_dynamic_youkon_viewer(scene, *this);
}

void storage_t::commands(io_t& /*io*/, bool several_members, const add_row_fn& add) {
    add(text_to_storage, true, row_yellow);
    add(text_from_storage, true, row_yellow);
    add_common_rows(several_members, add);
}

void delivery_t::commands(io_t& /*io*/, bool several_members, const add_row_fn& add) {
    add(text_delivery, true, row_yellow);
    add_common_rows(several_members, add);
}

// The mode also serves as the base's money kind, so a new mode has to make sense to the money
// viewer as well as to the catalogue.
shop_t::shop_t(std::int32_t mode, std::span<const std::int32_t> ids)
    : dynamic_money_facilitator_t(mode), mode_(mode), catalogue_(build_shop_catalogue(mode, ids)) {}

shop_t::~shop_t() {
    // A visit with both a sale and a purchase gives 3, one with neither gives 0. It is done here
    // because sold_ and bought_ no longer exist once the base destructor runs.
    publish_result((sold_ ? 2 : 0) + (bought_ ? 1 : 0));
}

void shop_t::commands(io_t& /*io*/, bool several_members, const add_row_fn& add) {
    if (mode_ == 0) {
        add(text_buy, true, row_yellow);
        add(text_sell, true, row_yellow);
    } else if (mode_ == 1 || mode_ == 2) {
        add(text_exchange, true, row_yellow);
    }
    add_common_rows(several_members, add);
}

std::shared_ptr<shop_t> make_shop(std::int32_t mode, std::span<const std::int32_t> ids) {
    return std::make_shared<shop_t>(mode, ids);
}

refinery_t::~refinery_t() {
    publish_result(refined_ ? 1 : 0);
}

void refinery_t::commands(io_t& /*io*/, bool several_members, const add_row_fn& add) {
    add(text_refine, true, row_yellow);
    add(text_sell, true, row_yellow);
    add_common_rows(several_members, add);
}

// The barn leaves out add_common_rows, so it has no inventory or party row and several_members has
// no effect.
void barn_t::commands(io_t& /*io*/, bool /*several_members*/, const add_row_fn& add) {
    add(text_barn_first, true, row_yellow);
    add(text_barn_second, true, row_yellow);
    add(text_barn_third, true, row_yellow);
    add(text_companions, true, row_white);
    add(text_leave, true, row_white);
}

// Both base flags follow opened_by: from a script, from_script and keep_script are true; from the
// battle, both are false.
camp_t::camp_t(opened_by_t opened_by)
    : draw::node_t(static_cast<std::int32_t>(0x80000002u), 1),
      static_youkon_facilitator_t(opened_by == opened_by_t::script, opened_by == opened_by_t::script) {
    camp_hub_made() = true;
}

camp_t::~camp_t() {
    if (from_script()) {
        publish_result(result_);
    }
}

void camp_t::open_root(system_t& scene) {
    // The node joins the scene's drawers once at most, however often the root is opened. This
    // can't move to the constructor: shared_from_this needs a shared_ptr that already owns the
    // object.
    if (!registered_ && !scene.io().in_battle()) {
        registered_ = true;
        scene.drawers().insert(std::shared_ptr<draw::node_t>(shared_from_this()));
    }
    command_facilitator_t::open_root(scene);
}

void camp_t::draw(const draw::draw_param_t& /*param*/) {
    if (registered_) {
        menu2::draw_bokeh(backdrop_, settings::screen().view, 1);
    }
}

void camp_t::commands(io_t& io, bool several_members, const add_row_fn& add) {
    if (!io.in_battle()) {
        add(text_items, true, row_white);
        add(text_party, several_members, row_white);
        add(text_skills, true, row_white);
        add(text_save, scenario::get_system_flag(save_flag), row_white);
        add(text_settings, scenario::get_system_flag(settings_flag), row_white);
        add(text_leave, true, row_white);
        return;
    }
    // This replaces what an earlier call found, and has to come before the pick-up row, whose
    // enabled state is read from pending_.
    underfoot_t underfoot = io.underfoot();
    pending_.records = std::move(underfoot.items);
    pending_.objects = std::move(underfoot.objects);
    // Without the save permission the same place in the list holds the way back to the title, and
    // can_save governs either one.
    const std::int32_t save_id = scenario::get_system_flag(save_flag) ? text_save : text_to_title;
    const bool can_save = io.menu_actions_enabled();
    const bool held = io.selector_flag();
    // Colour and enabled state are separate arguments: the party row stays white even when it is
    // disabled, so a greyed row has to ask for its colour.
    const std::uint32_t held_colour = held ? row_grey : row_white;
    add(text_items, true, row_white);
    add(text_pick_up, !pending_.records.empty() || !pending_.objects.empty(), row_white);
    add(text_equipment, true, row_white);
    add(text_party, several_members, row_white);
    add(text_switch, !held, held_colour);
    add(text_quit_floor, !held, held_colour);
    add(text_skills, true, row_white);
    add(save_id, can_save, can_save ? row_white : row_grey);
    add(text_leave, true, row_white);
}

const pending_t* camp_t::pending() const {
    // The pointer leads into this hub: it is valid only while the hub lives, and its contents
    // change with the next call of commands in battle or of clear_pending.
    return pending_.records.empty() && pending_.objects.empty() ? nullptr : &pending_;
}

void shortcut_t::open_root(system_t& scene) {
    camp_hooks().open_shortcut_menu(scene, slot_);
}

bool& camp_hub_made() {
    static bool made = false;
    return made;
}

} // namespace velmora::camp
