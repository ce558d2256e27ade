#include "interface/hud/cockpit.h"

#include "core/scene/core.h"
#include "interface/hud/hp_gauges.h"
#include "interface/hud/manual.h"
#include "interface/hud/status_drawers.h"
#include "platform/os/unicode.h"
#include "ui/widget/frame_box.h"

#include <algorithm>

namespace velmora::Interface {

cockpit_t::cockpit_t(cockpit_host_t& host) : host_(&host), core_(&host.hud_core()) {
    // From the first battle on, every menu has the blurred backdrop behind its frame.
    widget::menu_backdrop_enabled() = true;
}

cockpit_t::~cockpit_t() = default;

void cockpit_t::push_log(std::uint64_t key, std::u16string_view text, std::weak_ptr<const void> holder) {
    const std::u16string_view trimmed = trim_spaces(text);
    if (trimmed.empty() && holder.expired()) {
        return;
    }
    const wstring_t& interned = *log_texts_.insert(make_wide_string(trimmed)).first;
    if (!interned.view().empty()) {
        history_.push_back({key, interned});
        history_changed_ = true;
    }
    std::shared_ptr<dynamic_log_t> log = dynamic_log_.lock();
    if (!log) {
        log = pre_shared::make<dynamic_log_t>(*core_);
        dynamic_log_ = log;
        if (!log_visible_) {
            hide_tokens_.push_back(log->hide_token());
        }
    }
    log->push_line(interned, std::move(holder));
}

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
}

} // namespace velmora::Interface
