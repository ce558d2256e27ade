/*
 * Routes the battle's requests to the HUD panels and keeps just enough state to find those panels
 * again. Log lines go into a history that is sorted only when read, and on to a strip that is
 * remade once it has ended. Companion panels are found through two maps, by actor and by unit, and
 * changes to them are gathered into one relocation job that later calls back relocate_valets().
 * That step assigns the rows and decides whether the DP panel shows, using the last value given to
 * change_dp().
 */
#include "interface/hud/cockpit.h"

#include "core/scene/core.h"
#include "interface/hud/caption.h"
#include "interface/hud/hp_gauges.h"
#include "interface/hud/manual.h"
#include "interface/hud/status_drawers.h"
#include "platform/os/unicode.h"
#include "ui/widget/frame_box.h"

#include <algorithm>

namespace velmora::Interface {

// The host is kept as a plain pointer, and its core is asked for once, so both must outlive the
// cockpit.
cockpit_t::cockpit_t(cockpit_host_t& host) : host_(&host), core_(&host.hud_core()) {
    // From the first battle on, every menu has the blurred backdrop behind its frame.
    widget::menu_backdrop_enabled() = true;
}

cockpit_t::~cockpit_t() {
    // A relocation still pending would find no root.
    if (const std::shared_ptr<valet_relocater_t> job = relocater_.lock()) {
        job->pending = false;
    }
}

void cockpit_t::push_log(std::uint64_t key, std::u16string_view text, std::weak_ptr<const void> holder) {
    const std::u16string_view trimmed = trim_spaces(text);
    if (trimmed.empty() && holder.expired()) {
        return;
    }
    // Equal texts are stored once; the history and the strip both take theirs from this set.
    const wstring_t& interned = *log_texts_.insert(make_wide_string(trimmed)).first;
    if (!interned.view().empty()) {
        history_.push_back({key, interned});
        history_changed_ = true;
    }
    std::shared_ptr<dynamic_log_t> log = dynamic_log_.lock();
    if (!log) {
        log = pre_shared::make<dynamic_log_t>(*core_);
        dynamic_log_ = log;
        // A strip made while the log is hidden must start hidden, so its token is kept here.
        if (!log_visible_) {
            hide_tokens_.push_back(log->hide_token());
        }
    }
    log->push_line(interned, std::move(holder));
}

// Stable, so keys 2, 1, 2 come out as 1, 2, 2 with the two lines of key 2 in order of arrival. The
// reference is to the live history, and a later push_log() can move its elements.
const std::vector<log_record_t>& cockpit_t::sorted_history() {
    if (std::exchange(history_changed_, false)) {
        std::ranges::stable_sort(history_, {}, &log_record_t::key);
    }
    return history_;
}

void cockpit_t::write_log(std::u16string& out) {
    // One unit of the old fixed buffer held its terminator.
    constexpr std::size_t longest_text = 65535 - 1;
    for (const log_record_t& record : sorted_history()) {
        std::u16string_view text = record.text.view();
        if (text.size() > longest_text) {
            // Keeps the last boundary within the limit: with ends at 65533 and 65535 the text is
            // cut at 65533. If no boundaries can be had, the cut stays 0 and the record is written
            // with its key alone.
            std::size_t cut = 0;
            for (const int end : os::grapheme_ends(text).value_or(std::vector<int>{})) {
                if (static_cast<std::size_t>(end) > longest_text) {
                    break;
                }
                cut = static_cast<std::size_t>(end);
            }
            text = text.substr(0, cut);
        }
        const std::string key = std::to_string(record.key);
        out.append(key.begin(), key.end());
        out += u": ";
        out += text;
        out += u"\r\n";
    }
}

std::weak_ptr<stable_log_t> cockpit_t::open_log_history(std::function<void()> on_close, std::int32_t start_at_first) {
    if (history_.empty()) {
        return {};
    }
    return pre_shared::make<stable_log_t>(*core_, std::move(on_close), start_at_first, sorted_history());
}

std::shared_ptr<manual_t> cockpit_t::open_manual(std::function<void()> on_confirm) {
    return make_manual(*core_, std::move(on_confirm));
}

void cockpit_t::show_radar(std::int32_t mode) {
    if (!radar_) {
        radar_ = std::make_shared<radar_t>(*host_);
        core_->advancers().insert(radar_);
        core_->drawers().insert(radar_);
    }
    radar_->set_mode(mode);
}

void cockpit_t::make_drawers(std::int32_t actor_id, std::int32_t level, const unit_stats_t& current,
                             const unit_stats_t& maximum, std::int32_t floor) {
    if (pc_drawer_ && pc_drawer_->adopted()) {
        static_cast<void>(pc_drawer_->suicide());
    }
    pc_drawer_ = pre_shared::make<pc_drawer_t>(*core_, actor_id, level, current.hp, maximum.hp, true);
    mp_drawer_ = pre_shared::make<mp_drawer_t>(*core_, current.mp, maximum.mp, true);
    tp_drawer_ = pre_shared::make<tp_drawer_t>(*core_, current.tp, maximum.tp, true);
    floor_drawer_ = pre_shared::make<floor_drawer_t>(*core_, floor, true);
    // The index is the kind, which caption() and push_caption() rely on.
    captions_[0] = pre_shared::make<caption_drawer_t>(*core_, false);
    captions_[1] = pre_shared::make<caption_drawer_t>(*core_, true);
}

caption_drawer_t* cockpit_t::caption(std::uint8_t kind) const {
    return kind < captions_.size() ? captions_[kind].get() : nullptr;
}

void cockpit_t::push_caption(const wstring_t& first, const wstring_t& second, std::weak_ptr<const void> holder,
                             std::uint8_t kind) {
    // Done before the push, so the narrow caption of the same text is already ending when the wide
    // one appears.
    if (kind == 1 && captions_[0]) {
        captions_[0]->drop_text(first);
    }
    if (caption_drawer_t* target = caption(kind)) {
        target->push(first, second, kind, std::move(holder));
    }
}

namespace {

/// Alive and still in the scene.
vl_drawer_t* live(const std::weak_ptr<vl_drawer_t>& weak) {
    const std::shared_ptr<vl_drawer_t> panel = weak.lock();
    return panel && panel->adopted() ? panel.get() : nullptr;
}

} // namespace

void cockpit_t::add_or_update_valet(std::int32_t actor_id, std::int32_t level, bool immediate, double hp,
                                    double maximum) {
    if (actor_id == 0) {
        return;
    }
    std::weak_ptr<vl_drawer_t>& entry = valets_by_actor_[actor_id];
    vl_drawer_t* panel = live(entry);
    // A disabled panel is on its way out, so a companion who returns meanwhile gets a new one in
    // its place.
    if (panel && panel->enabled) {
        panel->set_level(level);
        if (panel->set_hp(hp, maximum, immediate)) {
            panel->rebuild(false);
        }
        return;
    }
    const std::shared_ptr<vl_drawer_t> made = pre_shared::make<vl_drawer_t>(*core_, actor_id, level, true, hp, maximum);
    entry = made;
    // A companion who comes while the party's numbers are dimmed has its own dimmed with them.
    has_update_loss_t& figures = *made;
    if (const double dimmed = loss_alpha(); dimmed != figures.alpha) {
        figures.alpha = dimmed;
        figures.update_loss();
    }
}

// actor_id works both ways: non-zero on entry it names the panel to bind, while 0 asks for an
// unbinding and receives the actor of the panel that was bound. It stays 0 when the unit had no
// live panel.
void cockpit_t::attach_valet(std::int32_t unit_key, valet_placement_t placement, std::int32_t& actor_id,
                             bool immediate) {
    if (unit_key == 0) {
        return;
    }
    if (actor_id != 0) {
        const auto entry = valets_by_actor_.find(actor_id);
        if (entry == valets_by_actor_.end()) {
            return;
        }
        const std::shared_ptr<vl_drawer_t> panel = entry->second.lock();
        if (!panel || !panel->enabled || !panel->adopted()) {
            valets_by_actor_.erase(entry);
            return;
        }
        // Placement is stored even if the binding is unchanged, but then no relocation is
        // requested, and the new order waits for the next one.
        panel->order = placement.order;
        panel->order_flag = placement.order_flag;
        std::weak_ptr<vl_drawer_t>& bound = valets_by_unit_[unit_key];
        if (bound.lock() != panel) {
            bound = panel;
            request_relocation(immediate);
        }
        return;
    }
    const auto entry = valets_by_unit_.find(unit_key);
    if (entry == valets_by_unit_.end()) {
        return;
    }
    if (const std::shared_ptr<vl_drawer_t> panel = entry->second.lock()) {
        actor_id = panel->actor_id();
        // relocate_valets() casts the order to unsigned, where -1 becomes 4294967295, the largest
        // value.
        panel->order = -1;
        panel->order_flag = false;
    }
    valets_by_unit_.erase(entry);
    request_relocation(immediate);
}

void cockpit_t::remove_valet(std::int32_t unit_key, bool immediate) {
    std::int32_t actor_id = 0;
    // Called with actor 0 to unbind the unit and learn whose panel it had.
    attach_valet(unit_key, {}, actor_id, immediate);
    const auto entry = valets_by_actor_.find(actor_id);
    if (actor_id == 0 || entry == valets_by_actor_.end()) {
        return;
    }
    const std::shared_ptr<vl_drawer_t> panel = entry->second.lock();
    if (panel && panel->enabled && panel->adopted()) {
        // Disabling the panel and erasing it from both maps keeps it out of later relocations
        // while it slides away, and lets add_or_update_valet() make a new one for the same actor.
        panel->enabled = false;
        panel->move_to({vl_drawer_t::outside_x, panel->position().y}, immediate, true);
        std::erase_if(valets_by_unit_, [&](const auto& bound) { return bound.second.lock() == panel; });
        valets_by_actor_.erase(entry);
        request_relocation(immediate);
    }
}

void cockpit_t::request_relocation(bool immediate) {
    const std::shared_ptr<valet_relocater_t> job = relocater_.lock();
    if (!job || !job->adopted()) {
        const auto made = std::make_shared<valet_relocater_t>(*this, immediate);
        core_->advancers().insert(made);
        core_->suiciders().adopt(made);
        relocater_ = made;
        return;
    }
    // Once immediate, a pending job stays so: a later request that is not immediate cannot slow it
    // down.
    job->immediate = job->immediate || immediate;
}

void cockpit_t::settle_valets(bool start, bool immediate) {
    if (start) {
        request_relocation(immediate);
    }
    // Ending the job runs a relocation that is still pending, without waiting for the next
    // advance. With start set, the request above has just made or updated that job.
    if (const std::shared_ptr<valet_relocater_t> job = relocater_.lock(); job && job->adopted()) {
        static_cast<void>(job->suicide());
    }
    relocater_.reset();
}

vl_drawer_t* cockpit_t::find_valet_by_actor(std::int32_t actor_id) const {
    const auto entry = valets_by_actor_.find(actor_id);
    return entry == valets_by_actor_.end() ? nullptr : live(entry->second);
}

vl_drawer_t* cockpit_t::find_valet_by_unit(std::int32_t unit_key) const {
    const auto entry = valets_by_unit_.find(unit_key);
    return entry == valets_by_unit_.end() ? nullptr : live(entry->second);
}

// Builds the list afresh from the panels still alive, so rows close up after a companion leaves.
// With none left, only the DP panel needs handling.
void cockpit_t::relocate_valets(bool immediate) {
    constexpr double hide_delay = 0.1;

    std::vector<valet_entry_t> entries;
    for (const auto& [actor_id, weak] : valets_by_actor_) {
        if (std::shared_ptr<vl_drawer_t> panel = weak.lock()) {
            entries.push_back(
                {static_cast<std::uint32_t>(panel->order), panel->order_flag, actor_id, std::move(panel)});
        }
    }
    std::ranges::sort(entries, valet_order_less);

    std::shared_ptr<dp_drawer_t> dp = dp_drawer_.lock();
    if (entries.empty()) {
        if (dp && !immediate) {
            // A negative countdown means that no hiding is under way. The test keeps repeated
            // relocations from restarting the 0.1 delay.
            if (dp->hide_countdown < 0) {
                dp->hide_countdown = hide_delay;
            }
        } else if (dp) {
            dp->hide(true);
        }
        return;
    }
    if (!dp || !dp->adopted()) {
        dp = pre_shared::make<dp_drawer_t>(*core_, loss_alpha());
        dp_drawer_ = dp;
        dp->show(immediate);
    } else if (dp->hide_countdown >= 0) {
        dp->show(immediate);
    }
    // Set on each relocation with companions, which gives a new panel the value that change_dp()
    // stored while there was none.
    dp->set_dp(stored_dp_, false);
    std::int32_t row = 1;
    for (const valet_entry_t& entry : entries) {
        entry.panel->place(row++, immediate);
    }
}

void cockpit_t::change_dp(std::int32_t dp, bool immediate) {
    stored_dp_ = dp;
    if (const std::shared_ptr<dp_drawer_t> panel = dp_drawer_.lock()) {
        panel->set_dp(dp, immediate);
    }
}

} // namespace velmora::Interface
