/*
 * Loads a staff roll from a data file, lays its rows out one below the other, and scrolls them up
 * the screen. CStaffProcess::Begin loads the roll and starts the process only when that worked.
 * From then on update advances a clock, and draw works out the position from it, so no row is ever
 * moved. The roll stops with its last row in the middle, rests, and fades to black before the
 * process releases itself.
 */
#include "frontend/staff/staff_roll.h"

#include "device/d3d/app.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/system/log.h"
#include "platform/window/key_codes.h"
#include "scenario/state/reader_input.h"
#include "settings/options.h"
#include "settings/screen.h"
#include "ui/menu2/look/quad.h"
#include "ui/menu2/look/scopes.h"
#include "ui/menu2/text/menu_text.h"

#include <algorithm>
#include <utility>

using namespace frontend;

namespace {

using kind_t = staff_line_t::kind_t;

constexpr float screen_width = settings::logical_screen.width;
constexpr float screen_height = settings::logical_screen.height;
constexpr std::int32_t name_height = 30;
constexpr std::int32_t heading_height = 22;
constexpr float line_spacing = 1.5F;
constexpr gfx::color_t heading_on_white = 0xff8a5a00;

constexpr double pixels_a_second = 60;
constexpr double rest_seconds = 2;
constexpr double fade_seconds = 1;

// Control or the pad button gives ten times the speed, and Shift on top of it 10,000 times. Shift
// alone does nothing.
double hurry_factor() {
    using scenario::key_held;
    constexpr std::size_t pad_hurry = 0;
    if (!key_held(VK_LCONTROL) && !key_held(VK_RCONTROL) && !scenario::pad_held(pad_hurry)) {
        return 1;
    }
    return key_held(VK_LSHIFT) || key_held(VK_RSHIFT) ? 10'000 : 10;
}

bool skip_pressed() {
    constexpr std::size_t pad_cancel = 1;
    return scenario::cancel_key_pressed() || scenario::right_button_pressed() || scenario::pad_triggered(pad_cancel);
}

/// The first roll that a player ever sees cannot be skipped.
bool take_permission_to_skip() {
    constexpr auto option = settings::option_t::StaffSkip;
    // An option that cannot be loaded counts as not seen. It is stored when a roll starts, so one
    // that was broken off still lets the next be skipped.
    const bool seen_before = settings::load(option) && settings::get(option) != 0;
    if (!seen_before) {
        settings::set(option, 1);
        settings::store(option);
    }
    return seen_before;
}

} // namespace

bool CStaffRoll::staff_roll_load(std::u16string_view name) {
    const auto file = name.empty() ? std::nullopt : LoadFile(CreateFileName(FILE_KIND::data, name));
    if (!file) {
        return false;
    }
    // A record is 1 + 4 + 4 + 2 * 128 = 265 bytes, and a shorter remainder at the end is ignored.
    // The braces matter: they guarantee that the reads run from left to right, in the file's
    // order.
    for (os::byte_reader_t reader(*file); reader.remaining() >= staff_line_t::stored_size;) {
        add({reader.read<kind_t>(), reader.i32(), reader.i32(), reader.fixed_wide_text(staff_line_t::text_length)});
    }
    return !rows_.empty();
}

void CStaffRoll::add(staff_line_t line) {
    constexpr std::int32_t tallest = settings::logical_screen.height;
    line.height = std::clamp(line.height, 0, tallest);
    row_t row{.line = std::move(line)};
    // Each row hangs from the bottom of the one before, so a row's size must be final before the
    // next is added. A negative gap counts as 0.
    row.top = (rows_.empty() ? 0 : rows_.back().top + rows_.back().size.y) + std::clamp(row.line.gap, 0, 2 * tallest);
    std::int32_t& height = row.line.height;
    if (row.line.kind != kind_t::picture) {
        // The height chosen here is written back into the row, because draw looks up the pen by
        // it. Rows of equal height share one pen.
        height = height > 0 ? height : row.line.kind == kind_t::heading ? heading_height : name_height;
        pens_.try_emplace(height, static_cast<float>(height));
        row.size = {screen_width, static_cast<float>(height) * line_spacing};
    } else if ((row.picture = load_picture(row.line.text))) {
        // A height scales the picture with its proportions kept: 400 by 200 at height 100 becomes
        // 200 by 100. A picture that fails to load still gets a row, for which draw shows nothing.
        const math::rectf_t whole = math::rectf_t::from(math::rect_t::at({}, row.picture->source_size()));
        row.size = math::vec2_t{whole.width(), whole.height()} *
                   (height > 0 ? static_cast<float>(height) / whole.height() : 1);
    }
    rows_.push_back(std::move(row));
}

// The distance that brings the last row's middle to the middle of the screen. On a screen 720
// high, a last row 40 high at 1000 needs 1000 + 20 + 360 = 1380, and 720 + 1020 - 1380 is 360.
double CStaffRoll::travel() const {
    return rows_.empty() ? 0 : rows_.back().top + rows_.back().size.y / 2 + screen_height / 2;
}

void CStaffRoll::draw(double risen, bool dark) const {
    for (const row_t& row : rows_) {
        // The first row starts just below the screen, plus its gap, and everything rises from
        // there.
        const auto top = static_cast<float>(screen_height + row.top - risen);
        if (top >= screen_height || top + row.size.y <= 0) {
            continue;
        }
        const math::rectf_t area =
            on_screen({(screen_width - row.size.x) / 2, top, (screen_width + row.size.x) / 2, top + row.size.y});
        if (row.picture) {
            draw_picture(*row.picture, area);
        } else if (row.line.kind != kind_t::picture) {
            const gfx::color_t plain = dark ? palette::white : palette::black;
            const gfx::color_t heading = dark ? palette::accent : heading_on_white;
            pens_.at(row.line.height)
                .write(area, row.line.text, row.line.kind == kind_t::heading ? heading : plain,
                       menu2::text_mode::center);
        }
    }
}

CStaffProcess::CStaffProcess(CStaffRoll roll, bool dark, bool may_skip)
    : CProcess("Staffroll"), roll_(std::move(roll)), dark_(dark), may_skip_(may_skip) {}

bool CStaffProcess::Begin(std::u16string_view name, bool dark) {
    CStaffRoll roll;
    if (!roll.staff_roll_load(name)) {
        DebugPrint("staffroll begin error(new CStaffRoll)");
        return false;
    }
    // Permission is taken only once the roll has loaded, so a missing file does not count as a
    // roll seen.
    StartProcess<CStaffProcess>(std::move(roll), dark, take_permission_to_skip());
    return true;
}

bool CStaffProcess::update(double seconds) {
    // Hurrying counts as a form of skipping, so a first roll runs at its normal speed.
    time_ += seconds * (may_skip_ ? hurry_factor() : 1);
    // The fade runs on unhurried time. A roll that was skipped goes on rising behind it.
    if (closing_) {
        *closing_ -= seconds;
        if (*closing_ <= 0) {
            Release();
        }
    } else if (time_ >= roll_.travel() / pixels_a_second + rest_seconds ||
               (may_skip_ && seconds > 0 && skip_pressed())) {
        // Reached by a skip or at the end: a travel of 1380 takes 23 seconds, and the rest makes
        // it 25.
        closing_ = fade_seconds;
    }
    return true;
}

void CStaffProcess::draw() {
    // Clears the whole target, so that whatever lies outside the clipped view is black as well.
    D3D_Device().clear(D3DCLEAR_TARGET, palette::black);
    const menu2::DrawStateScope states;
    const menu2::ClipScope clip(settings::screen().view);
    fill_screen(dark_ ? palette::black : palette::white);
    // The cap holds the roll still during the rest and the fade that follows it.
    roll_.draw(std::min(time_ * pixels_a_second, roll_.travel()), dark_);
    if (closing_) {
        // Drawn last, over the roll: with a quarter of a second left, the black is at 0.75.
        fill_screen(menu2::faded(palette::black, static_cast<float>(1 - *closing_ / fade_seconds)));
    }
}
