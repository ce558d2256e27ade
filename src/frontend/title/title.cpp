/*
 * Carries out what a title script asks for, on one shared state that holds the gallery, the pages,
 * the balloons and the items. InitTitleObject has to come before AddItem, and the mode and page
 * have to be set by then, because items are picked for the page that is current at that moment.
 * OpenMeMenu remembers its entry for a later MeCall, and reports the choice through the script
 * variable "Result".
 */
#include "frontend/title/title.h"

#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/system/log.h"
#include "frontend/title/title_process.h"
#include "platform/os/code_page.h"
#include "scenario/choice/menu_look.h"
#include "scenario/entries/makers.h"
#include "scenario/flow/script_calls.h"
#include "scenario/state/reader_input.h"
#include "script/host.h"
#include "script/variables.h"
#include "store/save/slot_list.h"
#include "ui/menu2/look/frame_textures.h"
#include "ui/menu2/look/scopes.h"
#include "ui/menu2/root/widgets.h"

#include <algorithm>

namespace frontend {
namespace {

std::u16string data_path(std::u16string_view name) {
    return CreateFileName(FILE_KIND::data, name);
}

os::bytes_t load_data(std::u16string_view name) {
    return LoadFile(data_path(name)).value_or(os::bytes_t());
}

// Takes the first content with the item's id; an item without one keeps the values of the layout.
void fill_in(title_item_t& item, const std::vector<title_content_t>& contents) {
    if (const auto content = std::ranges::find(contents, item.id, &title_content_t::id); content != contents.end()) {
        item.value = content->value;
        item.entry = content->entry;
        item.balloon = content->balloon;
        item.picture = content->picture;
    }
}

bool is_locked(const title_item_t& item) {
    if (item.has(title_item_t::needs_save) && !velmora::data::newest_slot(0, velmora::data::slot_count)) {
        return true;
    }
    // One seen part is enough to unlock. An entry without a flag byte counts as unseen, so it
    // stays locked.
    return item.entry >= 0 && title_state().gallery.flags(item.entry).value_or(0) == 0;
}

void release_caption() {
    menu2::CWidgets::Instance().ReleaseBalloon();
}

// A negative row means cancelled; it picks the sound and also becomes "Result".
void close_me_menu(CMenu& menu, std::int32_t row) {
    scenario::play_system_sound(row < 0 ? scenario::cancel_sound : scenario::decide_sound);
    set_named_int("Result", row);
    menu.Destroy();
    scenario::discard_input();
}

bool on_me_menu_event(CMenu& menu, const CMenu::event_t& event, bool has_art) {
    using enum CMenu::code_t;
    if (event.code == decide || event.code == cancel) {
        close_me_menu(menu, event.code == decide ? event.value : -1);
    } else if (event.code == cursor_changed && event.value != CMenu::no_row) {
        scenario::play_system_sound(scenario::cursor_sound);
    } else if (event.code == before_draw && !has_art) {
        constexpr float border = 12;
        const menu2::DrawStateScope states;
        // Without a background texture a plate is drawn behind the rows. The negative inset makes
        // it 12 logical pixels larger than the content on each side.
        draw_plate(inset(math::rectf_t::from(menu.content_rect()), -on_screen(border)));
    }
    return false;
}

} // namespace

title_state_t& title_state() {
    static title_state_t state;
    return state;
}

void InitTitleObject() {
    if (const auto process = CTitleProcess::Find()) {
        process->Release();
    }
    // Only the items start afresh; gallery, pages and balloons keep what they hold.
    title_state().object.emplace();
}

bool LoadBalloon(std::u16string_view name) {
    // A missing file is no error, and leaves the balloons loaded before.
    if (!ResolveFilePath(data_path(name))) {
        return true;
    }
    const os::bytes_t file = load_data(name);
    if (file.size() < balloon_record_size) {
        DebugPrint("Title: LoadBalloon error.");
        return false;
    }
    title_state().balloons.clear();
    for (os::byte_reader_t reader(file); reader.remaining() >= balloon_record_size;) {
        // 64 bytes hold 32 UTF-16 units.
        title_state().balloons.push_back(reader.fixed_wide_text(balloon_record_size / sizeof(char16_t)));
    }
    return true;
}

bool LoadPage(std::u16string_view name) {
    const os::bytes_t file = load_data(name);
    if (file.size() < sizeof(std::int32_t)) {
        // Without names gallery.parts() gives null for every entry, so CallVisual, OpenMeMenu and
        // MeCall do nothing with the old list.
        title_state().gallery.clear_names();
        DebugPrint("Title: LoadPage error.");
        return false;
    }
    title_state().pages.read_maxima(file);
    return true;
}

bool AddItem(std::u16string_view layout, std::u16string_view contents) {
    title_state_t& state = title_state();
    if (!state.object) {
        return false;
    }
    std::vector<title_item_t> items = read_title_items(load_data(layout));
    if (items.empty()) {
        DebugPrint("Title: AddItem error.");
        return false;
    }
    const bool has_contents = !contents.empty() && ResolveFilePath(data_path(contents));
    const std::vector<title_content_t> fillings =
        read_title_contents(has_contents ? load_data(contents) : os::bytes_t());
    for (title_item_t& item : items) {
        if (state.pages.shows(item.page)) {
            // Filling in comes first because it can replace the entry that is_locked looks at.
            fill_in(item, fillings);
            state.object->add(item, is_locked(item));
        }
    }
    return true;
}

void CaptureTitle() {
    if (const auto& object = title_state().object) {
        object->DrawTitle();
    }
    scenario::capture_layer(u"title", {}, 1, 1);
}

void CallVisual(std::int32_t entry) {
    const std::vector<std::u16string>* parts = title_state().gallery.parts(entry);
    if (!parts) {
        return;
    }
    release_caption();
    const std::u16string script = script_path(u"title_cg");
    const std::string own_label = parts->empty() ? "" : os::to_utf8(parts->front());
    // The label "normal" must exist for anything to be called. The entry's first part is then
    // preferred as the label, so "cg01+cg02" calls "cg01" if the script has it, and "normal"
    // otherwise.
    if (HasScriptLabel(script, "normal")) {
        scenario::call_script(script, HasScriptLabel(script, own_label) ? own_label : "normal");
    }
}

void OpenMeMenu(std::int32_t entry, const std::array<std::u16string, gallery_t::most_parts>& texts) {
    title_state_t& state = title_state();
    state.chosen_visual = entry;
    // Set before the checks, so the script finds -1 even when no menu opens.
    set_named_int("Result", -1);
    const std::vector<std::u16string>* parts = state.gallery.parts(entry);
    const std::optional<std::uint8_t> seen = state.gallery.flags(entry);
    // With fewer than two parts there is nothing to choose between, and each part needs a text.
    // The chosen visual is already stored, so MeCall works without the menu too.
    if (!parts || !seen || parts->size() < 2 || parts->size() > texts.size()) {
        return;
    }
    release_caption();
    const bool has_art = menu2::frame_texture(menu2::frame_texture_t::background) != nullptr;
    const auto menu = CMenu::Create();
    const auto on_event = [has_art](CMenu& from, const auto& event) { return on_me_menu_event(from, event, has_art); };
    if (!scenario::open_story_menu(*menu, std::nullopt, on_event, CMenu::wrap_around)) {
        return;
    }
    menu->SetFrame(CreateFileName(FILE_KIND::image, u"frame.png"));
    for (std::size_t row = 0; row < parts->size(); ++row) {
        // Row, part and bit share one index, so "Result" can serve as the part for MeCall. With
        // three parts and the flags 5, rows 0 and 2 are open, and row 1 is grey and cannot be
        // decided.
        const bool open = (*seen >> row & 1) != 0;
        menu->AddTextItem({.flags = open ? 0 : std::uint32_t{CMenu::SItem::undecidable},
                           .text = texts[row],
                           .color = open ? palette::white : palette::disabled});
    }
    menu->Activate();
}

void MeCall(std::int32_t part, std::u16string_view script) {
    const std::vector<std::u16string>* parts = title_state().gallery.parts(title_state().chosen_visual);
    // The -1 of a cancelled menu turns into a huge index and is ignored, as is any part beyond the
    // entry's last.
    if (const auto index = static_cast<std::size_t>(part); parts && index < parts->size()) {
        release_caption();
        scenario::call_script(script_path(script), os::to_utf8((*parts)[index]));
    }
}

} // namespace frontend
