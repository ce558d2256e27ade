/*
 * Fills the page from the system record, the graphics device and the sound drivers, and switches
 * it between those fields and the log. `add_system_info_page` creates all controls first and then
 * fills them by id, so the helpers rely on the ids being there. The log view takes up the same
 * area as the fields, and `show_log` shows one or the other. The view's text is read once when the
 * page is made, while the copy button reads the log again and may pick up newer lines.
 */
#include "app/dialogs/system_info_page.h"

#include "app/dialogs/controls.h"
#include "device/d3d/app.h"
#include "device/sound/direct_sound.h"
#include "foundation/files/file_lookup.h"
#include "foundation/strings/conversions.h"
#include "foundation/system/byte_size.h"
#include "foundation/system/log.h"
#include "foundation/system/system_report.h"
#include "platform/os/file.h"
#include "platform/os/format.h"
#include "platform/window/clipboard.h"

namespace app {
namespace {

using enum dialog::kind_t;

constexpr int cpu_text = 1217;
constexpr int clock_field = 1218;
constexpr int memory_text = 1219;
constexpr int system_text = 1220;
constexpr int volume_text = 1221;
constexpr int free_text = 1222;
constexpr int total_text = 1223;
constexpr int adapter_text = 1224;
constexpr int adapter_version = 1225;
constexpr int sound_text = 1226;
constexpr int sound_version = 1227;
constexpr std::uint32_t text_colour = 0xC8C8C8;
constexpr std::uint32_t background_colour = 0x1E1E1E;
// One GHz in hundredths of a MHz: 1000 times 100.
constexpr std::uint32_t clock_in_ghz = 100000;

// What gives way to the log view. The captions on the left have no id and are not switched.
constexpr int information_controls[] = {cpu_text,        clock_field, memory_text,   system_text,
                                        volume_text,     free_text,   total_text,    adapter_text,
                                        adapter_version, sound_text,  sound_version, system_info_drive_list};

constexpr tooltip_t tooltips[] = {{system_info_detail_button, 30}, {system_info_copy_button, 31}};

struct row_t {
    caption_t caption;
    int field;
};

constexpr row_t rows[] = {
    {{u"Processor", u"CPU"}, cpu_text},
    {{u"Clock", u"クロック"}, clock_field},
    {{u"Memory", u"メモリー"}, memory_text},
    {{u"System", u"OS"}, system_text},
    {{u"Drive", u"ドライブ"}, system_info_drive_list},
    {{u"Volume", u"ボリューム"}, volume_text},
    {{u"Free space", u"空き容量"}, free_text},
    {{u"Size", u"全体の容量"}, total_text},
    {{u"Graphics", u"ビデオカード"}, adapter_text},
    {{u"Driver", u"ドライバー"}, adapter_version},
    {{u"Sound", u"サウンド"}, sound_text},
    {{u"Driver", u"ドライバー"}, sound_version},
};

constexpr caption_t detail_caption{u"Show the log", u"ログを表示"};
constexpr caption_t copy_caption{u"Copy", u"コピー"};

// Joins the bytes in pairs, low byte first, into UTF-16: 0x41 0x00 becomes "A". An odd last byte
// is dropped, and so is a byte order mark at the front. A log that is absent or cannot be loaded
// gives an empty string.
std::u16string log_text() {
    const std::u16string path = LogFilePath();
    const std::optional<os::bytes_t> bytes = os::file_exists(path) ? LoadFile(path) : std::nullopt;
    std::u16string text;
    if (bytes) {
        for (std::size_t at = 0; at + 1 < bytes->size(); at += 2) {
            text += static_cast<char16_t>((*bytes)[at] | (*bytes)[at + 1] << 8);
        }
    }
    return !text.empty() && text.front() == u'\xFEFF' ? text.substr(1) : text;
}

std::u16string size_text(std::uint64_t bytes) {
    return utf8_to_wide(FormatByteSizeU64(bytes));
}

// The parts are padded to fixed widths: 9, 1, 2, 34 becomes "9.01.02.0034".
std::u16string version_text(const std::array<std::uint16_t, 4>& version) {
    return os::format(u"%d.%02d.%02d.%04d", version[0], version[1], version[2], version[3]);
}

void show_drive(dialog::panel_t& page) {
    const dialog::item_t* item = page[system_info_drive_list].selected();
    // The item's number is checked before `DriveInfo` is asked. With no selection, as in an empty
    // list, or a number out of range, the three fields are cleared.
    const bool valid = item != nullptr && item->data >= 0 && item->data < drive_letter_count;
    const os::drive_t drive = valid ? DriveInfo(static_cast<int>(item->data)) : os::drive_t{};
    page[volume_text].text = valid ? drive.volume_name : u"";
    page[free_text].text = valid ? size_text(drive.free_bytes) : u"";
    page[total_text].text = valid ? size_text(drive.total_bytes) : u"";
}

void list_drives(dialog::panel_t& page) {
    dialog::control_t& list = page[system_info_drive_list];
    const SystemInfoRecord& record = SystemInformation();
    for (int number = 0; number < drive_letter_count; ++number) {
        if (const auto& drive = record.drives[static_cast<std::size_t>(number)]) {
            if (drive->holds_system) {
                // The selection is a position in the list, not a drive number, since absent drives
                // are skipped. If only drives 2 and 3 exist and 3 holds the system, the selection
                // is 1 and the item's data is 3. It has to be taken before the item is pushed.
                list.selection = static_cast<int>(list.items.size());
            }
            // A drive goes by the folder where it is mounted, as the log names it.
            list.items.push_back({drive->volume_name, number});
        }
    }
    // When no listed drive holds the system, the first one is chosen; an empty list keeps no
    // selection.
    if (list.selection < 0 && !list.items.empty()) {
        list.selection = 0;
    }
    list.on_change = [&page] { show_drive(page); };
    // Fills the fields for the drive chosen above, without waiting for a change in the list.
    show_drive(page);
}

// Without a graphics device its two fields keep the empty text they were created with. For sound
// only the first driver is shown; its name is converted from the ANSI code page, its version from
// UTF-8.
void show_devices(dialog::panel_t& page) {
    if (const gfx::device_t* device = D3D_App().device()) {
        const gfx::adapter_identifier_t adapter = device->adapter();
        page[adapter_text].text = utf8_to_wide(adapter.description);
        page[adapter_version].text = version_text(adapter.driver_version);
    }
    const DirectSound* sound = DirectSound::Get();
    if (sound != nullptr && !sound->GetDrivers().empty()) {
        const SoundDriverInfo& driver = sound->GetDrivers().front();
        page[sound_text].text = acp_to_wide(driver.name);
        page[sound_version].text = utf8_to_wide(driver.version_text());
    } else {
        page[sound_text].text.clear();
        page[sound_version].text = u"0.00.00.0000";
    }
}

void show_log(dialog::panel_t& page, bool detailed) {
    for (const int id : information_controls) {
        page[id].visible = !detailed;
        page[id].enabled = !detailed;
    }
    page[system_info_log_view].visible = detailed;
    page[system_info_log_view].enabled = detailed;
}

} // namespace

// The digits are cut off, not rounded. 99950 is below the limit and gives "999.50MHz"; 345678
// gives 345678 / 100000 = 3 and 345 % 100 = 45, so "3.45GHz".
std::u16string clock_text(std::uint32_t clock) {
    return clock < clock_in_ghz ? os::format(u"%d.%02dMHz", clock / 100, clock % 100)
                                : os::format(u"%d.%02dGHz", clock / clock_in_ghz, clock / 1000 % 100);
}

void add_system_info_page(dialog::panel_t& page, math::point_t origin) {
    const auto at = [&](int x, int y, int width, int height) {
        return dialog::place_t{origin.x + x, origin.y + y, width, height};
    };
    const SystemInfoRecord& record = SystemInformation();
    int y = 0;
    // Twelve rows of 14 units leave `y` at 168. That becomes the height of the log view, and the
    // buttons stand at 172 and end at 188.
    for (const auto& [caption, field] : rows) {
        page.add(label, dialog::no_id, at(0, y + 1, 64, 10), caption.text());
        page.add(field == system_info_drive_list ? combo_box : label, field, at(68, y, 232, 12));
        y += 14;
    }
    auto& view = page.add(text_view, system_info_log_view, at(0, 0, 300, y));
    view.text = log_text();
    view.font = console_font();
    view.text_colour = text_colour;
    view.background = background_colour;
    page.add(toggle_button, system_info_detail_button, at(0, y + 4, 96, 16), detail_caption.text()).on_click = [&page] {
        show_log(page, page[system_info_detail_button].checked);
    };
    page.add(button, system_info_copy_button, at(104, y + 4, 96, 16), copy_caption.text()).on_click = [] {
        // An empty log leaves the clipboard as it was.
        if (const std::u16string text = log_text(); !text.empty()) {
            window::set_clipboard_text(text);
        }
    };

    page[cpu_text].text = utf8_to_wide(record.processor_name);
    page[clock_field].text = clock_text(record.frequency);
    page[system_text].text = record.operating_system;
    page[memory_text].text = size_text(record.memory.total_physical);
    list_drives(page);
    show_devices(page);
    set_tooltips(page, tooltips);
    // Comes last, when all the controls it switches exist, and starts the page on the fields.
    show_log(page, false);
}

} // namespace app
