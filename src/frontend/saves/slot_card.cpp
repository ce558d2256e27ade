/*
 * Gathers what one slot's card shows, and draws it. The constructor does the slow work once: it
 * formats the time, flattens the texts to one line, and turns the thumbnail file into a texture.
 * After that draw works from the stored members, and fits the title and the page text to the
 * card's width each time through fit_slot_text.
 */
#include "frontend/saves/slot_card.h"

#include "data/locale/localize_info.h"
#include "frontend/saves/flows.h"
#include "platform/os/clock.h"
#include "platform/os/code_page.h"
#include "platform/os/path.h"
#include "platform/os/unicode.h"
#include "platform/os/user_locale.h"
#include "store/save/save_image.h"
#include "store/save/slot_title.h"
#include "store/save/thumbnail.h"
#include "ui/menu2/text/menu_text.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace frontend {
namespace {

using namespace velmora::data;
namespace text_mode = menu2::text_mode;

constexpr gfx::color_t card_color = 0x14ffffff;
constexpr gfx::color_t no_picture_color = 0x60000000;

std::u16string time_of(const slot_entry_t& entry) {
    const os::local_time_t time = os::local_time(os::wall_time_t(std::chrono::seconds(entry.time.unix_seconds())));
    return os::date_text(time) + u' ' + os::time_text(time);
}

// Line breaks become spaces before the title rules are applied, so "One\nTwo" goes in as "One Two"
// and its words stay apart.
std::u16string as_one_line(std::u16string text) {
    std::ranges::replace(text, u'\n', u' ');
    return slot_title_text(text);
}

// Null when the texture cannot be made or filled; draw then paints a plain area in its place.
texture_ptr texture_of(const gfx::image_t& picture) {
    const texture_ptr texture = D3D_CreateTexture(picture.size()).object;
    return texture && SUCCEEDED(texture->surface().write(picture)) ? texture : nullptr;
}

} // namespace

std::u16string fit_slot_text(std::u16string_view text, const pen_t& pen, float screen_width, bool cut_short) {
    // A text may be up to 15 percent wider than its room and still count as fitting: 400 pixels
    // take a text of 460.
    constexpr float most_squeeze = 1.15F;
    constexpr std::u16string_view ellipsis = u"…";
    const auto fits = [&](std::u16string_view part) {
        return on_screen(pen.width_of(part)) <= screen_width * most_squeeze;
    };
    if (!cut_short && fits(text)) {
        return std::u16string(text);
    }
    // Spaces before the cut are dropped. For a part that is empty or all spaces, find_last_not_of
    // gives npos, and npos + 1 wraps to 0, which leaves the ellipsis alone.
    const auto with_ellipsis = [&](std::u16string_view part) {
        return std::u16string(part.substr(0, part.find_last_not_of(u' ') + 1)) + std::u16string(ellipsis);
    };
    const std::string language = os::to_utf8(GetLocalizeInfo().tag);
    if (const std::optional<std::vector<int>> breaks = os::line_break_positions(text, language)) {
        // Going from the last break to the first makes the first match the longest one that fits.
        for (auto position = breaks->rbegin(); position != breaks->rend(); ++position) {
            const auto length = static_cast<std::size_t>(*position);
            // The end of a text cut short is no end of a word.
            if (length < text.size() && fits(with_ellipsis(text.substr(0, length)))) {
                return with_ellipsis(text.substr(0, length));
            }
        }
    }
    // Reached when no break position fits or none could be found. The loop also ends on an empty
    // text, so a very narrow room still gets the ellipsis.
    while (!text.empty() && !fits(with_ellipsis(text))) {
        text = cut_title(text, text.size() - 1);
    }
    return with_ellipsis(text);
}

slot_card_t::slot_card_t(slot_t slot, const slot_entry_t& entry, WRITE_KIND folder)
    : slot_(slot), exists_(entry.exists), damaged_(entry.damaged), name_(slot_name(slot)) {
    // Empty and damaged slots keep empty texts and no picture; draw relies on exists_ to stop
    // before it needs them.
    if (!exists_) {
        return;
    }
    time_ = time_of(entry);
    title_ = as_one_line(entry.header.title);
    // A thumbnail that cannot be read costs only the picture and the page text. Whether the page
    // was cut is judged by the stored length, before as_one_line can change it.
    if (const auto thumbnail = read_thumbnail_file(os::with_extension(slot_path(slot, folder), u".bmp"))) {
        page_text_ = as_one_line(thumbnail->record.title);
        // The thumbnail keeps only the start of a long page.
        page_cut_short_ = thumbnail->record.title.size() + 1 >= thumbnail_record_t::max_title_length;
        picture_ = texture_of(thumbnail->picture);
    }
}

void slot_card_t::draw(const math::rectf_t& cell, const pens_t& pens) const {
    const math::rectf_t card = inset(cell, on_screen(3));
    fill(card, card_color);
    if (picked) {
        outline(card, palette::accent);
    }

    const math::rectf_t inside = inset(card, on_screen(5));
    // The picture is 16:9 and takes its width from the card's height: 90 pixels high gives 160
    // wide. The texts get what is left.
    const math::rectf_t picture{inside.left, inside.top, inside.left + std::round(inside.height() * 16 / 9),
                                inside.bottom};
    picture_ ? draw_picture(*picture_, picture) : fill(picture, no_picture_color);
    if (newest) {
        const math::rectf_t badge{picture.left, picture.top, picture.left + on_screen(52), picture.top + on_screen(22)};
        fill(badge, palette::accent);
        pens.small.write(badge, text_of(text_t::newest), palette::black, text_mode::center);
    }

    // A band between two fractions of the height, right of the picture: with 100 pixels, 0.3 to
    // 0.7 covers 30 to 70. All bands are equally wide, so middle.width() also serves for the page
    // text.
    const auto line = [&](float from, float to) {
        return math::rectf_t{picture.right + on_screen(12), inside.top + inside.height() * from,
                             inside.right - on_screen(4), inside.top + inside.height() * to};
    };
    const math::rectf_t head = line(0, 0.3F);
    const math::rectf_t middle = line(0.3F, 0.7F);
    pens.small.write(head, name_, exists_ ? palette::accent : palette::disabled);
    if (!exists_) {
        pens.large.write(middle, text_of(damaged_ ? text_t::damaged_slot : text_t::empty_slot), palette::disabled);
        return;
    }
    // Shares the head band with the name, which starts at its left end.
    pens.small.write(head, time_, palette::soft_text, text_mode::right);
    pens.large.write(middle, fit_slot_text(title_, pens.large, middle.width()), palette::white);
    pens.small.write(line(0.7F, 1), fit_slot_text(page_text_, pens.small, middle.width(), page_cut_short_),
                     palette::soft_text);
}

} // namespace frontend
