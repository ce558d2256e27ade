/*
 * Runs a dialog that picks a font by family and style. Choosing a family refills the style list,
 * and choosing a style updates the sample and the OK button. Both steps write straight into one
 * font that starts as the caller's, and it is handed back only when the dialog ends with OK.
 */
#include "platform/dialog/font_chooser.h"

#include "platform/dialog/appearance.h"
#include "platform/dialog/dialog.h"
#include "platform/font/catalog.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

namespace dialog {
namespace {

class font_chooser_t {
public:
    font_chooser_t(const font::log_font_t& initial, const std::function<bool(std::u16string_view)>& offers_style)
        : chosen_(initial), offers_style_(offers_style) {
        dialog_.add(kind_t::label, no_id, {8, 7, 150, 8}, word(word_t::font));
        dialog_.add(kind_t::label, no_id, {164, 7, 88, 8}, word(word_t::font_style));
        families_.on_change = [this] { show_styles(); };
        styles_.on_change = [this] { take_style(); };
        sample_.align = align_t::centre;
        ok_.is_default = true;
        dialog_.add(kind_t::button, IDCANCEL, {206, 152, 46, 14}, word(word_t::cancel));
        // The order matters: show_styles() reads the family selection that show_families() makes.
        show_families();
        show_styles();
    }

    std::optional<font::log_font_t> run() { return dialog_.run() == IDOK ? std::optional(chosen_) : std::nullopt; }

private:
    void show_families() {
        // A font that is not installed starts on the one that stands in for it.
        const std::u16string shown = font::find_face(chosen_).value_or(font::face_file_t{}).family;
        for (const std::u16string& family : font::installed_families(chosen_.charset)) {
            if (family == chosen_.face_name || (family == shown && families_.selection < 0)) {
                families_.selection = static_cast<int>(families_.items.size());
            }
            families_.items.push_back({family});
        }
    }

    void show_styles() {
        // A copy, because the items it comes from are cleared below.
        const std::u16string previous = styles_.selected() ? styles_.selected()->text : u"";
        offered_.clear();
        if (families_.selected()) {
            chosen_.face_name = families_.selected()->text;
            offered_ = font::family_styles(chosen_.face_name);
            std::erase_if(offered_,
                          [&](const font::style_t& style) { return offers_style_ && !offers_style_(style.name); });
        }
        styles_.items.clear();
        for (const font::style_t& style : offered_) {
            styles_.items.push_back({style.name});
        }
        const int weight = chosen_.weight != 0 ? chosen_.weight : FW_NORMAL;
        // Tuples compare left to right and false sorts first: the same style name, then a name
        // that begins with the previous one, then the same slant, then the nearest weight. With no
        // previous style and weight 600, upright styles of 400 and 700 are 200 and 100 away, so
        // 700 is taken.
        const auto closest = std::ranges::min_element(offered_, {}, [&](const font::style_t& style) {
            return std::tuple(style.name != previous, previous.empty() || !style.name.starts_with(previous),
                              style.italic != chosen_.italic, std::abs(style.weight - weight));
        });
        styles_.selection = offered_.empty() ? -1 : static_cast<int>(closest - offered_.begin());
        take_style();
    }

    void take_style() {
        ok_.enabled = styles_.selected() != nullptr;
        if (ok_.enabled) {
            // offered_ and the list's items are filled in the same order, so one index serves
            // both.
            chosen_.weight = offered_[styles_.selection].weight;
            chosen_.italic = offered_[styles_.selection].italic;
        }
        // Only the sample's copy gets the fixed height; chosen_ keeps the caller's.
        sample_.font = chosen_;
        sample_.font->height = 28;
    }

    font::log_font_t chosen_;
    const std::function<bool(std::u16string_view)>& offers_style_;
    std::vector<font::style_t> offered_;

    // Must be declared before the controls, whose initialisers add to it.
    dialog_t dialog_{font_chooser_id, word(word_t::font), {260, 173}};
    control_t& families_ = dialog_.add(kind_t::list_box, font_family_list_id, {8, 18, 150, 102});
    control_t& styles_ = dialog_.add(kind_t::list_box, font_style_list_id, {164, 18, 88, 102});
    control_t& sample_ = dialog_.add(kind_t::label, no_id, {8, 129, 244, 14}, word(word_t::font_sample));
    control_t& ok_ = dialog_.add(kind_t::button, IDOK, {156, 152, 46, 14}, word(word_t::ok));
};

} // namespace

std::optional<font::log_font_t> choose_font(const font::log_font_t& initial,
                                            const std::function<bool(std::u16string_view)>& offers_style) {
    return font_chooser_t(initial, offers_style).run();
}

} // namespace dialog
