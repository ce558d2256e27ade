/*
 * Drives the title screen from scripts: loading its data files, adding its items, turning pages
 * and keeping the gallery's flags. The functions work on the parts of one shared title_state().
 * The gallery and the pages are reached directly, but the title object may be absent, and changes
 * to it are then dropped. Items are added between BeginAddTitleItem and EndAddTitleItem.
 */
#include "frontend/title/title.h"

#include "bindings/families.h"
#include "foundation/files/file_kinds.h"
#include "frontend/title/title_process.h"
#include "platform/os/format.h"
#include "ui/menu2/root/widgets.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace bindings {
namespace {

using namespace frontend;
using name_t = std::u16string_view;

// Looked up through title_state() at each use, so no lambda holds a reference from the time of
// binding.
gallery_t& gallery() {
    return title_state().gallery;
}

title_pages_t& pages() {
    return title_state().pages;
}

// Applies a change if there is a title object and otherwise does nothing, without telling the
// script. It takes a plain function pointer, so the lambdas given to it cannot capture anything.
void with_object(void (*change)(title_object_t&)) {
    if (auto& object = title_state().object) {
        change(*object);
    }
}

bool add_items(name_t layout, std::int32_t number, name_t contents) {
    // A number of 0 or more is filled into both names, which are then patterns. With 3, layout and
    // contents both get the 3; with -1 both are used exactly as written.
    const auto formed = [&](name_t name) { return number < 0 ? std::u16string(name) : os::format(name, number); };
    return AddItem(formed(layout), formed(contents));
}

// Closes what BeginAddTitleItem opened. The balloon is released afterwards, and that happens even
// if there is no title object.
void end_adding() {
    with_object([](title_object_t& object) { object.end_adding(); });
    menu2::CWidgets::Instance().ReleaseBalloon();
}

// Scripts pass eight separate texts, which are gathered into one list in the same order.
void open_parts_menu(std::int32_t entry, std::u16string a, std::u16string b, std::u16string c, std::u16string d,
                     std::u16string e, std::u16string f, std::u16string g, std::u16string h) {
    OpenMeMenu(entry, {a, b, c, d, e, f, g, h});
}

// The first two files are named without their place, and CreateFileName turns the name into a data
// file's path. Flags are loaded by slot number instead of by name.
void bind_data_files(script::api_t& api) {
    api.bind("LoadTitleScranbleData",
             [](name_t name) { return gallery().LoadScrambleCode(CreateFileName(FILE_KIND::data, name)); });
    api.bind("LoadTitleNameData",
             [](name_t name) { return gallery().LoadName(CreateFileName(FILE_KIND::data, name)); });
    api.bind("LoadTitleBalloonData", LoadBalloon);
    api.bind("LoadTitlePageData", LoadPage);
    api.bind("LoadTitleFlagData", [](std::int32_t slot) { return gallery().LoadFlag(slot); });
}

void bind_process_and_items(script::api_t& api) {
    api.bind("InitTitle", InitTitleObject);
    api.bind("_ExecTitle", CTitleProcess::Exec);
    // Only notes the wish to leave. The object is not destroyed while the script that asked is
    // still running.
    api.bind("ExitTitle", [] { with_object([](title_object_t& object) { object.exit_requested = true; }); });
    api.bind("CaptureTitle", CaptureTitle);
    // Forgets the item that was pressed, so a press begun earlier has no item left to refer to.
    api.bind("InitMouse", [] { with_object([](title_object_t& object) { object.pressed = nullptr; }); });
    api.bind("ActiveMouse", CTitleProcess::ActiveMouse);

    api.bind("BeginAddTitleItem", [] { with_object([](title_object_t& object) { object.begin_adding(); }); });
    api.bind("_AddTitleItem", add_items);
    api.bind("EndAddTitleItem", end_adding);
}

void bind_pages(script::api_t& api) {
    api.bind("SetTitleMode", [](std::int32_t mode) { pages().set_mode(mode); });
    api.bind("GetTitleMode", [] { return pages().mode(); });
    api.bind("SetTitlePageMax", [](std::int32_t maximum) { pages().set_maximum(maximum); });
    api.bind("SetTitlePage", [](std::int32_t page) { pages().set_page(page); });
    api.bind("GetTitlePage", [] { return pages().page(); });
    // Next and back are the same step with opposite signs. Limits are left to StepTitlePage.
    api.bind("NextTitlePage", [] { pages().StepTitlePage(1); });
    api.bind("BackTitlePage", [] { pages().StepTitlePage(-1); });
}

void bind_gallery(script::api_t& api) {
    // Scripts pass three names after the entry. They are accepted to keep the call valid, but only
    // the entry is used.
    api.bind("_CallVisual", [](std::int32_t entry, name_t, name_t, name_t) { CallVisual(entry); });
    // A gallery label draws over the title itself, and needs no copy of it. Scripts still call this.
    api.bind("CaptureVisual", [](std::int32_t) {});
    api.bind("_MeMenu", open_parts_menu);
    api.bind("_MeCall", MeCall);

    api.bind("CheckFlag", [](name_t name) { return gallery().FindFlag(name); });
    // An entry without flags reads as 0. The braces widen the value to the number type that
    // scripts receive.
    api.bind("GetSave99Flag", [](std::int32_t entry) { return std::int32_t{gallery().flags(entry).value_or(0)}; });
    api.bind("SetSave99Flag", [](std::int32_t entry, std::int32_t bits) {
        // The flags of an entry are one byte, so higher bits are dropped: 0x1ff is stored as 0xff.
        gallery().set_flags(entry, static_cast<std::uint8_t>(bits));
    });
    api.bind("SetFullCompFlag", [](bool save) { return gallery().SetFullCompFlag(save); });
    api.bind("CheckFullCompFlag", [] { return gallery().CheckFullCompFlag(); });
}

} // namespace

void bind_title(script::api_t& api) {
    bind_data_files(api);
    bind_process_and_items(api);
    bind_pages(api);
    bind_gallery(api);
}

} // namespace bindings
