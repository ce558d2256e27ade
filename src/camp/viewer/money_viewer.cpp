/*
 * Reads and writes the party's amounts and shows them as captions, either once or as live rows.
 * The static viewers post one line and hold its token for life. The dynamic ones rebuild a caption
 * list in fill and push it to the shared band, keeping its owner until the next rebuild. Pending
 * changes and races are held weakly, so callers end a preview by dropping its token, which advance
 * notices on a later running frame.
 */
#include "camp/viewer/money_viewer.h"

#include "camp/scene/system.h"
#include "core/node/state.h"
#include "data/text/text_table.h"
#include "script/variables.h"
#include "store/io/io.h"
#include "store/items/losses.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <algorithm>
#include <cstdlib>

namespace velmora::camp {
namespace {

constexpr std::int32_t coin_id = 0x08000001;
constexpr std::string_view words_name = "TMP_KOTODAMA";
constexpr std::int32_t first_row_label = 109;
constexpr std::int32_t coin_label = 112;
constexpr std::int32_t counter_label = 151;
constexpr std::uint32_t gain_colour = 0xFF6AB5FF;
constexpr std::uint32_t loss_colour = 0xFFFF796A;
constexpr std::uint32_t even_colour = 0xFFFFFFFF;
constexpr std::uint32_t result_colour = 0xFFFFC060;

std::int32_t next_money_id() {
    static std::int32_t counter = 0;
    return ++counter;
}

const std::u16string& general(std::int32_t id) {
    return bt_text(text_group::general, id);
}

std::int32_t coin_count() {
    std::int32_t count = 0;
    for (const data::item_record_t& item : data::item_list(data::item_container_t::items).records) {
        if (item.id == coin_id) {
            // A record with flag 1 counts as one whatever its stack says: a plain stack of 3 and a
            // flagged record give 4.
            count += item.has(1) ? 1 : item.stack;
        }
    }
    return count;
}

/// The change in its colour, without sign, and what it would leave.
std::pair<std::u16string, std::u16string> change_texts(std::int32_t amount, std::int32_t delta) {
    const std::uint32_t colour = delta > 0 ? gain_colour : delta < 0 ? loss_colour : even_colour;
    // Widened to 64 bits because the lowest 32-bit delta has no positive counterpart and the sum
    // below could overflow. An amount of 500 with a delta of -120 gives 120 in the loss colour and
    // 380 in the result colour.
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(delta));
    return {os::format(u"[%06x]%d", colour, magnitude),
            os::format(u"[%06x]%d", result_colour, static_cast<std::int64_t>(amount) + delta)};
}

template <class Queue>
void pop_expired_ends(Queue& queue) {
    // Clears expired entries from both ends only; one between live entries stays, so readers must
    // still check each lock.
    while (!queue.empty() && queue.front().expired()) {
        queue.pop_front();
    }
    while (!queue.empty() && queue.back().expired()) {
        queue.pop_back();
    }
}

template <class Queue>
auto front_live(const Queue& queue) {
    for (const auto& entry : queue) {
        if (auto live = entry.lock()) {
            return live;
        }
    }
    // decltype does not evaluate front(), so this yields an empty pointer even for an empty queue.
    return decltype(queue.front().lock()){};
}

} // namespace

std::int32_t read_amount(std::int32_t kind) {
    switch (kind) {
    case amount_kind::money: return data::ivalue_at(data::ivalue::money);
    case amount_kind::coins: return coin_count();
    case amount_kind::words: return get_named_int(words_name);
    default: return 0;
    }
}

void write_amount(std::int32_t kind, std::int32_t value) {
    switch (kind) {
    case amount_kind::money: data::set_ivalue(data::ivalue::money, value); break;
    case amount_kind::coins: {
        // A negative value counts as 0. With 7 held, 4 removes 3, while 9 changes nothing.
        const std::int32_t wanted = std::max(value, 0);
        if (const std::int32_t held = coin_count(); wanted < held) {
            static_cast<void>(data::remove_items_by_id(coin_id, held - wanted));
        }
        break;
    }
    case amount_kind::words: set_named_int(words_name, value); break;
    default: break;
    }
}

money_viewer_t::money_viewer_t(system_t& scene, std::int32_t kind) : base_status_viewer_t(scene, {}), kind_(kind) {}

static_money_viewer_t::static_money_viewer_t(system_t& scene) : money_viewer_t(scene, amount_kind::money) {
    const std::int32_t label = kind() == amount_kind::money ? first_row_label : coin_label;
    post(os::format(u"%s %d", general(label), amount()));
}

static_money_viewer_t::static_money_viewer_t(system_t& scene, youkon_t) : money_viewer_t(scene, amount_kind::money) {
    post(os::format(u"%s %d  %s %d", general(first_row_label), amount(), general(counter_label),
                    data::ivalue_at(data::ivalue::youkon)));
}

void static_money_viewer_t::post(const std::u16string& text) {
    auto token = std::make_shared<int>(0);
    // The token is the caption's owner, so it is kept only if the message was accepted.
    if (scene().io().post_message(text, token, true)) {
        keep(std::move(token));
    }
}

static_youkon_viewer_t::static_youkon_viewer_t(system_t& scene) : static_money_viewer_t(scene, youkon_t{}) {}

dynamic_money_viewer_t::dynamic_money_viewer_t(system_t& scene, std::int32_t kind, bool refresh_now)
    : money_viewer_t(scene, kind) {
    for (std::int32_t row = 0; row < 3; ++row) {
        list_[row] = {{general(first_row_label + row), 50, -1}, {{}, 100, 1}};
    }
    scene.advancers().insert(shared_from(static_cast<advancer::node_t*>(this)));
    // During this constructor the virtual fill resolves to this class's version. A derived viewer
    // with its own fill passes false and refreshes from its own constructor, once its cells exist.
    if (refresh_now) {
        refresh();
    }
}

std::shared_ptr<void> dynamic_money_viewer_t::preview(std::int32_t delta) {
    return preview_money(delta);
}

std::shared_ptr<money_t> dynamic_money_viewer_t::preview_money(std::int32_t delta) {
    pop_expired_ends(previews_);
    auto money = std::make_shared<money_t>(money_t{next_money_id(), delta});
    previews_.push_back(money);
    refresh();
    return money;
}

void dynamic_money_viewer_t::refresh() {
    // Must come before the push: it releases the previous owner, so that the push finds the old
    // caption expired and drops it from the top instead of stacking on it.
    fill();
    if (const auto band = shared_captions()) {
        auto owner = std::make_shared<int>(1);
        band->push(list_, owner, false);
        caption_tokens_.push_back(std::move(owner));
    }
}

void dynamic_money_viewer_t::fill() {
    fill_money();
}

void dynamic_money_viewer_t::fill_money() {
    while (!previews_.empty() && previews_.back().expired()) {
        previews_.pop_back();
    }
    const std::shared_ptr<money_t> newest = previews_.empty() ? nullptr : previews_.back().lock();
    if (newest) {
        shown_id_ = newest->id;
    }
    // The entry of the last refresh loses its owner here, so the next push drops it.
    const std::vector<std::shared_ptr<int>> previous = std::exchange(caption_tokens_, {});
    const std::int32_t a = amount();
    std::u16string s1;
    std::u16string s2;
    if (newest) {
        std::tie(s1, s2) = change_texts(a, newest->delta);
    }
    list_[0][1] = {os::format(u"%d", a), 100, 1};
    list_[1][1] = {s1, 100, 1};
    list_[2][1] = {s2, 100, 1};
}

void dynamic_money_viewer_t::advance(const inputter::state_t& state) {
    if (!state.runs || previews_.empty()) {
        return;
    }
    while (!previews_.empty() && previews_.back().expired()) {
        previews_.pop_back();
    }
    // The loop above left a live entry at the back, so lock cannot be null here. If previews 4 and
    // 5 exist and 5 is dropped, 4 differs from the shown id and is drawn again; with none left,
    // one refresh blanks the rows.
    if (previews_.empty() || previews_.back().lock()->id != shown_id_) {
        refresh();
    }
}

dynamic_youkon_viewer_t::dynamic_youkon_viewer_t(system_t& scene, std::int32_t kind)
    : dynamic_money_viewer_t(scene, kind, false) {
    // Adds cells 2, 3 and 4 to each row: a gap, the label and the counter value. fill addresses
    // them by these indexes.
    for (auto& [row, cells] : list_) {
        cells.push_back({{}, 0, 1});
        cells.push_back({{}, 0, -1});
        cells.push_back({{}, 0, 0});
    }
    refresh();
}

race_token_t dynamic_youkon_viewer_t::push_race(race_token_t race, bool refresh_now) {
    pop_expired_ends(races_);
    races_.push_front(race);
    if (refresh_now) {
        refresh();
    }
    return race;
}

std::shared_ptr<modify_t> dynamic_youkon_viewer_t::push_modify(std::shared_ptr<modify_t> modify) {
    pop_expired_ends(modifications_);
    // The race is queued without a refresh so that the single one below sees both it and the
    // change.
    static_cast<void>(push_race(modify->race, false));
    modifications_.push_front(modify);
    refresh();
    return modify;
}

std::shared_ptr<modify_t> dynamic_youkon_viewer_t::preview_counter(std::int32_t delta) {
    // The change itself owns the race token, so dropping the returned pointer ends both.
    return push_modify(std::make_shared<modify_t>(modify_t{delta, std::make_shared<std::int32_t>(second_counter)}));
}

void dynamic_youkon_viewer_t::fill() {
    const race_token_t race = front_live(races_);
    if (!race || *race == 0) {
        race_shown_ = false;
        modification_shown_ = false;
        fill_money();
        // A cell of no width is still drawn at the right edge, over the money: the texts go with the race.
        for (auto& [row, cells] : list_) {
            for (const std::size_t cell : {2U, 3U, 4U}) {
                cells[cell].width = 0;
                cells[cell].text.clear();
            }
        }
        return;
    }
    race_shown_ = true;
    shown_race_ = race;
    fill_money();
    const bool counter = *race == second_counter;
    const std::u16string label = counter ? general(counter_label) : std::u16string();
    const std::int32_t v = counter ? data::ivalue_at(data::ivalue::youkon) : 0;
    const std::int32_t w3 = counter ? 50 : 0;
    std::shared_ptr<modify_t> shown;
    for (const auto& entry : modifications_) {
        // Races are matched by value, not by token, and the newest matching change wins because
        // new ones go to the front.
        if (auto live = entry.lock(); live && live->race && *live->race == *race) {
            shown = std::move(live);
            break;
        }
    }
    std::u16string t1;
    std::u16string t2;
    if (shown) {
        std::tie(t1, t2) = change_texts(v, shown->delta);
        modification_shown_ = true;
        shown_modification_ = shown;
    } else {
        modification_shown_ = false;
    }
    list_[0][3].text = label;
    list_[0][4] = {os::format(u"%d", v), 40, 1};
    list_[1][4] = {t1, 40, 1};
    list_[2][4] = {t2, 40, 1};
    // These widths push the money left. For the second counter, 40, 50 and 40 move the anchor of
    // the amount from -55 to -185; without a race they are 0 and it returns.
    for (auto& [row, cells] : list_) {
        cells[2].width = 40;
        cells[3].width = w3;
    }
}

void dynamic_youkon_viewer_t::advance(const inputter::state_t& state) {
    dynamic_money_viewer_t::advance(state);
    if (!state.runs) {
        return;
    }
    // The flags matter because an unset weak pointer also reads as expired and would cause a
    // refresh on every frame. If the base call has just refreshed, fill has already renewed these
    // fields, so nothing is drawn twice.
    if ((race_shown_ && shown_race_.expired()) || (modification_shown_ && shown_modification_.expired())) {
        refresh();
    }
}

} // namespace velmora::camp
