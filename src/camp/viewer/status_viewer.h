#pragma once

#include "camp/scene/system.h"
#include "camp/viewer/status_base.h"
#include "core/node/advancer.h"
#include "device/text/icon_sheet.h"
#include "store/io/answers.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmora::data {
struct item_record_t;
}

namespace velmora::camp {

/// The status window at the right edge: the party's level, the difficulty, and for each of the two members its name,
/// four parameters and three pieces of equipment. A member whom the unit table does not know has no block. Menus
/// preview an item's effect and underline a parameter row through tokens that they hold. Make it with pre_shared::make.
class status_viewer_t final : public base_status_viewer_t, public on_switch_player_t, public advancer::node_t {
public:
    /// A parameter record being previewed.
    struct equipment_t {
        std::int32_t serial = 0;
        equip_preview_t record;
    };

    /// While it lives, a parameter row is underlined; its end redraws the window.
    class remarkable_t {
    public:
        remarkable_t(std::weak_ptr<status_viewer_t> viewer, std::int32_t row) : viewer_(std::move(viewer)), row_(row) {}
        remarkable_t(const remarkable_t&) = delete;
        remarkable_t& operator=(const remarkable_t&) = delete;
        ~remarkable_t();
        [[nodiscard]] std::int32_t row() const { return row_; }

    private:
        std::weak_ptr<status_viewer_t> viewer_;
        std::int32_t row_;
    };

    /// What a member would wear: mode 0 skips the member, -1 takes the piece off, 1 and 2 put it on.
    struct preview_entry_t {
        const data::item_record_t* item = nullptr;
        std::int32_t value = 0;
        std::int32_t mode = 0;
    };
    using equipment_preview_t = std::unordered_map<std::int32_t, preview_entry_t>;
    using previews_t = std::shared_ptr<std::vector<std::shared_ptr<equipment_t>>>;

    static constexpr std::array<std::int32_t, 2> member_keys{10, 20};

    explicit status_viewer_t(system_t& scene);

    /// Builds the whole window again; the first call enters the viewer in the scene's switch listeners.
    void refresh();
    /// Shows the parameters with the previewed equipment while the result is held.
    [[nodiscard]] previews_t preview_equipment(const equipment_preview_t& preview);
    [[nodiscard]] std::shared_ptr<remarkable_t> highlight_row(std::int32_t row);

    void on_switch_player(std::int32_t unit_id) override;
    void advance(const inputter::state_t& state) override;

    [[nodiscard]] const viewer_texts_t& head_texts() const { return head_; }
    [[nodiscard]] const viewer_texts_t& member_texts(std::size_t block) const { return blocks_[block].texts; }
    /// The underline of a member block, when a row is underlined.
    [[nodiscard]] const std::shared_ptr<draw::node_t>& member_line(std::size_t block) const {
        return blocks_[block].line;
    }

private:
    struct member_block_t {
        viewer_texts_t texts;
        std::shared_ptr<draw::node_t> line;
        std::int32_t shown_serial = 0;
        std::deque<std::weak_ptr<equipment_t>> previews;
        std::vector<std::weak_ptr<remarkable_t>> highlights;
        std::int32_t key = 0;
        std::int32_t highlighted = 4;
        bool stats_shown = true;

        [[nodiscard]] bool preview_changed();
    };

    void refresh_members();
    void build_member(member_block_t& block);

    user_icons_ptr icons_;
    viewer_texts_t head_;
    std::int32_t leader_ = 0;
    std::array<member_block_t, 2> blocks_;
    bool first_refresh_ = true;
};

/// The items that the members wear in the slot of the item, as a preview to change.
[[nodiscard]] status_viewer_t::equipment_preview_t make_equipment_preview(const data::item_record_t& item);
void preview_set(status_viewer_t::equipment_preview_t& preview, std::int32_t member, const data::item_record_t* item,
                 std::int32_t value);
void preview_reset(status_viewer_t::equipment_preview_t& preview, std::int32_t member);
void preview_set_members(status_viewer_t::equipment_preview_t& preview, bool first, bool second,
                         const data::item_record_t* item);

} // namespace velmora::camp
