/*
 * Builds the settings page for messages: the window's opacity and font, the text speed with a
 * running preview, skipping, auto mode and display options. open_message_page creates a state
 * object that the close handler keeps alive and the other handlers call into. Sliders change the
 * settings in memory as they move, the boxes are read when the page closes, and closing stores
 * both along with the window colour; a newly chosen font is stored at once. The preview's timing
 * and the speed conversions work on plain values, without the page.
 */
#include "app/dialogs/settings/message_page.h"

#include "app/dialogs/controls.h"
#include "app/dialogs/settings/pages.h"
#include "data/locale/caption.h"
#include "data/locale/font_sets.h"
#include "data/locale/messages.h"
#include "foundation/strings/graphemes.h"
#include "platform/dialog/font_chooser.h"
#include "platform/os/clock.h"
#include "platform/os/format.h"
#include "platform/window/main_window.h"
#include "platform/window/queue.h"
#include "scenario/message/slots.h"
#include "settings/message_window.h"
#include "settings/options.h"
#include "settings/settings.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <regex>
#include <string>

namespace app {
namespace {

using enum dialog::kind_t;
using enum settings::option_t;

constexpr int opacity_slider = 1325;
constexpr int opacity_edit = 1251;
constexpr int opacity_strip = 1360;
constexpr int auto_hide_box = 1264;
constexpr int text_speed_slider = 1253;
constexpr int preview_edit = 1255;
constexpr int font_face_edit = 1340;
constexpr int font_button = 1339;
constexpr int skip_unseen_box = 1257;
constexpr int skip_low_cancel_box = 1258;
constexpr int auto_speed_label = 1259;
constexpr int auto_speed_slider = 1260;
constexpr int auto_no_voice_box = 1261;
constexpr int ruby_box = 1262;
constexpr int already_color_box = 1263;
constexpr int reset_button = 1265;

constexpr int max_text_speed = 12;
constexpr int max_alpha = 255;
constexpr std::int32_t auto_speed_format = 20;
constexpr std::int32_t preview_sample = 182;
constexpr std::int32_t hidden_styles = 214;
constexpr std::int32_t chooser_height = 22;
constexpr auto preview_period = std::chrono::milliseconds(10);
constexpr int normal_auto_speed = 2;

// Indexed by text speed, 0 to max_text_speed, so the table's length and that constant must change
// together. Entry 4, 0.05, writes 20 characters a second; the last, 0, writes the whole text at
// once.
constexpr double character_seconds[] = {0.115, 0.095, 0.08, 0.065, 0.05,   0.04, 0.03,
                                        0.02,  0.015, 0.01, 0.005, 0.0025, 0};

constexpr dialog::place_t slider_place{12, 24, 118, 14};

constexpr layout_row_t layout[] = {
    {group, 1412, {4, 2, 170, 62}, {u"Message window", u"メッセージウィンドウ"}},
    {label, dialog::no_id, {12, 10, 150, 8}, {u"Opacity", u"不透明度"}},
    {picture, opacity_strip, {slider_place.x, slider_place.y - 2, slider_place.width, 3}},
    {slider, opacity_slider, slider_place},
    {edit, opacity_edit, {134, 25, 32, 12}},
    {check_box, auto_hide_box, {12, 46, 158, 10}, {u"Hide its buttons while unused", u"ボタンを自動的に隠す"}},

    {group, 1414, {180, 2, 167, 62}, {u"Text speed", u"文字の表示速度"}},
    {label, dialog::no_id, {188, 13, 40, 8}, {u"Slow", u"遅い"}},
    {label, dialog::no_id, {299, 13, 40, 8}, {u"Fast", u"速い"}},
    {slider, text_speed_slider, {186, 22, 155, 14}},
    {edit, preview_edit, {188, 42, 151, 12}},

    {group, 1417, {4, 68, 170, 40}, {u"Message font", u"メッセージのフォント"}},
    {edit, font_face_edit, {12, 84, 104, 12}},
    {button, font_button, {120, 83, 48, 14}, {u"Change...", u"変更..."}},

    {group, 1419, {180, 68, 167, 40}, {u"Skip", u"スキップ"}},
    {check_box, skip_unseen_box, {188, 80, 155, 10}, {u"Also skip unread messages", u"未読の文章もスキップする"}},
    {check_box,
     skip_low_cancel_box,
     {188, 93, 155, 10},
     {u"Keep skipping as long as possible", u"できるだけスキップを続ける"}},

    {group, 1420, {4, 112, 170, 64}, {u"Auto mode", u"オートモード"}},
    {label, auto_speed_label, {12, 124, 156, 8}},
    {slider, auto_speed_slider, {10, 134, 158, 14}},
    {check_box, auto_no_voice_box, {12, 158, 158, 10}, {u"Skip lines without voice", u"ボイスのない文章を飛ばす"}},

    {group, dialog::no_id, {180, 112, 167, 64}, {u"Display", u"表示"}},
    {check_box, ruby_box, {188, 126, 155, 10}, {u"Show readings (ruby)", u"ルビを表示する"}},
    {check_box, already_color_box, {188, 141, 155, 10}, {u"Colour messages already read", u"既読の文章の色を変える"}},
};

constexpr tooltip_t tooltips[] = {
    {skip_unseen_box, 35},   {skip_low_cancel_box, 29}, {ruby_box, 34},       {text_speed_slider, 181},
    {auto_speed_slider, 33}, {auto_no_voice_box, 36},   {opacity_slider, 28}, {opacity_edit, 28},
    {reset_button, 198},     {already_color_box, 183},  {auto_hide_box, 180}, {font_button, 203},
};

constexpr option_box_t option_boxes[] = {
    {skip_unseen_box, MsgSkipUnseen},          {skip_low_cancel_box, MsgSkipLowCancel},
    {auto_no_voice_box, MsgAutoNoVoiceToSkip}, {ruby_box, MsgUseRuby},
    {already_color_box, MsgAlreadyColor},      {auto_hide_box, MsgBtnAutoHide},
};

// One slider position sets both MsgAutoUnit and MsgAutoInterval, so the two are stored and reset
// together. The window colour and the font go through calls of their own.
constexpr settings::option_t stored_options[] = {
    MsgSkipUnseen, MsgSkipLowCancel,     MsgUseRuby,      TextSpeed,      MsgAutoInterval,
    MsgAutoUnit,   MsgAutoNoVoiceToSkip, MsgAlreadyColor, MsgBtnAutoHide,
};

/// Transparent on the left, solid on the right, over a chequered ground that shows the difference.
std::shared_ptr<const dialog::image_t> opacity_gradient() {
    constexpr int width = 128;
    constexpr int height = 8;
    auto image = std::make_shared<dialog::image_t>();
    image->size = {width, height};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int ground = ((x / 4 + y / 4) % 2) != 0 ? 0x80 : 0xC0;
            // Spreads 0 to 255 over x from 0 to 127. Adding half the divisor rounds to the
            // nearest: x 64 gives 16383 / 127 = 129.
            const int level = (255 * x + (width - 1) / 2) / (width - 1);
            const int mixed = (ground * (255 - level) + 255 * level) / 255;
            // The image itself is opaque, as the mixing above already imitates the transparency.
            // Multiplying by 0x010101 copies the grey into the three colour bytes: 0xDF becomes
            // 0xDFDFDF.
            image->pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(mixed * 0x010101));
        }
    }
    return image;
}

// The standard regex has traits for char and wchar_t but not for char16_t. Copying unit by unit is
// exact where wchar_t has 16 bits, as on Windows.
std::wstring wide(std::u16string_view text) {
    return {text.begin(), text.end()};
}

/// The styles that message 214 names are left out, so that messages are never slanted.
bool offers_style(std::u16string_view name) {
    try {
        // Compiled once from the message's text. A malformed pattern throws here before the static
        // is set, so the style is offered and the next call tries again.
        static const std::wregex hidden(wide(system_message(hidden_styles)), std::regex::ECMAScript);
        return !std::regex_search(wide(name), hidden);
    } catch (const std::regex_error&) {
        return true;
    }
}

void show_window_change() {
    window::invalidate(window::main_window());
}

/// The message window's font follows the stored choice: the next text it writes takes the new face.
void apply_message_font() {
    scenario::RebuildSlotFont();
    show_window_change();
}

// The state behind an open page. The handlers hold a bare this, so the object must live as long as
// they can run. colour_ copies the whole window colour, because set_window_color takes it whole
// although only the alpha is edited here.
class message_page_t {
public:
    explicit message_page_t(dialog::panel_t& page) : page_(page), colour_(settings::window_color().hsv) {}

    void open();
    /// Stores what the page shows; the values of the sliders are in memory already.
    void close();

private:
    void set_alpha(int value);
    void show_auto_speed();
    void show_font();
    void step_preview();
    void change_font();
    void reset();

    dialog::panel_t& page_;
    settings::hsv_t colour_;
    speed_preview_t preview_;
    std::optional<std::uint32_t> last_step_;
};

void message_page_t::open() {
    add_controls(page_, layout);
    add_reset_button(page_, reset_button, {247, 188, 100, 15}, [this] { reset(); });
    set_tooltips(page_, tooltips);

    page_[opacity_strip].image = opacity_gradient();
    dialog::control_t& opacity = page_[opacity_slider];
    opacity.minimum = 0;
    opacity.maximum = max_alpha;
    opacity.value = colour_.alpha;
    opacity.on_change = [this] { set_alpha(page_[opacity_slider].value); };
    dialog::control_t& number = page_[opacity_edit];
    number.max_length = 3;
    number.digits_only = true;
    number.set_number(colour_.alpha);
    // An empty field gives no number, and the opacity then stays as it was. Three digits allow up
    // to 999, which set_alpha limits to 255.
    number.on_change = [this] {
        if (const std::optional<int> typed = page_[opacity_edit].number()) {
            set_alpha(*typed);
        }
    };
    // An edit that the player emptied shows the opacity again.
    number.on_leave = [this] { set_alpha(colour_.alpha); };

    show_options(page_, option_boxes);

    dialog::control_t& speed = page_[text_speed_slider];
    speed.minimum = 0;
    speed.maximum = max_text_speed;
    speed.tick = 1;
    speed.value = std::clamp(settings::message().text_speed, 0, max_text_speed);
    speed.on_change = [this] { settings::message().text_speed = page_[text_speed_slider].value; };
    page_[preview_edit].read_only = true;
    preview_.restart();
    step_preview();
    page_.every(preview_period, [this] { step_preview(); });

    dialog::control_t& auto_speed = page_[auto_speed_slider];
    auto_speed.minimum = 0;
    auto_speed.maximum = static_cast<int>(std::size(auto_speeds)) - 1;
    auto_speed.tick = 1;
    auto_speed.value = auto_speed_index(settings::message().auto_unit);
    auto_speed.on_change = [this] {
        const auto_speed_t& chosen = auto_speed_at(page_[auto_speed_slider].value);
        settings::message().auto_unit = chosen.unit;
        settings::message().auto_interval = chosen.interval;
        show_auto_speed();
    };
    show_auto_speed();

    page_[font_face_edit].read_only = true;
    page_[font_button].on_click = [this] { change_font(); };
    show_font();
}

// Slider and edit both come through here and are both set from the result, so they agree. The edit
// is rewritten only when its number differs: that leaves matching text alone, turns a typed 300
// into 255 and fills an emptied field.
void message_page_t::set_alpha(int value) {
    value = std::clamp(value, 0, max_alpha);
    page_[opacity_slider].value = value;
    if (page_[opacity_edit].number() != value) {
        page_[opacity_edit].set_number(value);
    }
    if (value != colour_.alpha) {
        colour_.alpha = value;
        settings::set_window_color(colour_);
        show_window_change();
    }
}

void message_page_t::show_auto_speed() {
    const auto_speed_t& speed = auto_speed_at(auto_speed_index(settings::message().auto_unit));
    page_[auto_speed_slider].value = auto_speed_index(settings::message().auto_unit);
    page_[auto_speed_label].text = os::format(system_message(auto_speed_format), system_message(speed.caption));
}

void message_page_t::show_font() {
    page_[font_face_edit].text = settings::message_font().font.face_name;
}

void message_page_t::step_preview() {
    const std::uint32_t now = os::clock_milliseconds();
    // Measures real time, since timer ticks can come late. The unsigned subtraction stays right
    // when the 32-bit clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms, or 0.032 seconds.
    const double seconds = last_step_ ? (now - *last_step_) / 1000.0 : 0;
    last_step_ = now;
    const std::u16string_view sample = system_message(preview_sample);
    const int shown = preview_.step(seconds, settings::message().text_speed, character_count(sample));
    page_[preview_edit].text = first_characters(sample, shown);
}

// The chooser starts from the first font of the set with the current face and weight put in.
// Cancelling it changes nothing. The choice is stored before apply_message_font, which rebuilds
// the font from the stored one.
void message_page_t::change_font() {
    font::log_font_t initial = message_font_set().front().font;
    initial.face_name = settings::message_font().font.face_name;
    initial.weight = settings::message_font().font.weight;
    initial.height = chooser_height;
    if (const std::optional<font::log_font_t> chosen = dialog::choose_font(initial, offers_style)) {
        settings::store_message_font(*chosen);
        apply_message_font();
        show_font();
    }
}

void message_page_t::reset() {
    settings::restore_default_window_color();
    // Without this the next opacity change would write the old colour back over the restored one.
    // The redraw for the new colour comes with apply_message_font below.
    colour_ = settings::window_color().hsv;
    page_[opacity_slider].value = colour_.alpha;
    page_[opacity_edit].set_number(colour_.alpha);

    for (const settings::option_t option : stored_options) {
        settings::restore_default(option);
    }
    show_options(page_, option_boxes);
    page_[text_speed_slider].value = settings::message().text_speed;
    show_auto_speed();

    settings::restore_default_message_font();
    apply_message_font();
    show_font();
}

void message_page_t::close() {
    // Must come before the loop, which stores what the settings in memory hold.
    take_options(page_, option_boxes);
    for (const settings::option_t option : stored_options) {
        settings::store_unless_default(option);
    }
    settings::store_window_color();
}

} // namespace

// Finds the first row whose unit is not above the given one, which relies on auto_speeds being
// sorted by falling unit. With units of 30, 20 and 10, for example, 25 would give index 1. A unit
// below those of all rows falls back to normal_auto_speed.
int auto_speed_index(std::int32_t unit) {
    const auto found =
        std::ranges::find_if(auto_speeds, [unit](const auto_speed_t& speed) { return speed.unit <= unit; });
    return found == std::end(auto_speeds) ? normal_auto_speed : static_cast<int>(found - std::begin(auto_speeds));
}

const auto_speed_t& auto_speed_at(int position) {
    return auto_speeds[std::clamp(position, 0, static_cast<int>(std::size(auto_speeds)) - 1)];
}

double seconds_per_character(std::int32_t text_speed) {
    return character_seconds[std::clamp(text_speed, 0, max_text_speed)];
}

// Advances the preview and returns how many characters to show. time_ carries over what was not
// used up: at text speed 4, 0.05 seconds each, a step of 0.12 shows two more characters and keeps
// 0.02 for the next call.
int speed_preview_t::step(double seconds, std::int32_t text_speed, int sample_length) {
    const double interval = seconds_per_character(text_speed);
    if (interval == 0) {
        shown_ = sample_length;
        return shown_;
    }
    if (shown_ < 0) {
        shown_ = 0;
        return shown_;
    }
    time_ += seconds;
    // The finished sample stays for pause_seconds. Time beyond the pause is not lost but goes to
    // the first characters of the next round.
    if (shown_ >= sample_length) {
        if (time_ < pause_seconds) {
            return shown_;
        }
        time_ -= pause_seconds;
        shown_ = 0;
    }
    while (shown_ < sample_length && time_ >= interval) {
        ++shown_;
        time_ -= interval;
    }
    return shown_;
}

int character_count(std::u16string_view text) {
    int count = 0;
    GRAPHEME::EnumGraphemes(text, [&count](const GRAPHEME::SSEGMENT&) {
        ++count;
        return true;
    });
    return count;
}

// Cuts at the segments that character_count counts, so a character is not split: if the first
// takes two UTF-16 units, a count of 1 gives end 2. A count of 0 gives an empty view, and one
// beyond the text gives all of it.
std::u16string_view first_characters(std::u16string_view text, int count) {
    int end = 0;
    int seen = 0;
    GRAPHEME::EnumGraphemes(text, [&](const GRAPHEME::SSEGMENT& segment) {
        if (seen >= count) {
            return false;
        }
        ++seen;
        end = segment.end;
        return true;
    });
    return text.substr(0, static_cast<std::size_t>(end));
}

void open_message_page(dialog::panel_t& page) {
    // The page's handlers hold it, and it lasts as long as they do.
    auto state = std::make_shared<message_page_t>(page);
    state->open();
    // This handler owns the state. Those set in open do not, so replacing on_close while they can
    // still run would destroy the object under them.
    page.on_close = [state] { state->close(); };
}

} // namespace app
