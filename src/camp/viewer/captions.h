#pragma once

#include "core/draw/tree.h"
#include "core/node/advancer.h"
#include "core/node/pre_shared.h"
#include "core/node/suicider.h"
#include "foundation/strings/counted_string.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace velmora::widget {
class font_text_t;
class gradation_box_t;
} // namespace velmora::widget

namespace velmora::camp {

class system_t;

/// One cell of a caption row: its text, the pixels kept for it and how it sits in them (-1 left, 0 centre, 1 right).
struct caption_cell_t {
    wstring_t text;
    std::int32_t width = 0;
    std::int32_t align = 1;
};

/// Rows by number, each with its cells from left to right.
using caption_list_t = std::map<std::int32_t, std::vector<caption_cell_t>>;

/// The band of short rows at the top right of a camp screen. It shows the newest list whose owner lives, and ends
/// itself once no owner is left.
class captions_t final : public advancer::node_t,
                         public suicider::node_t,
                         public pre_shared::enable_pre_shared_from_this<captions_t> {
public:
    static constexpr std::int32_t draw_order = 0x7FFF800A;

    explicit captions_t(system_t& scene);
    ~captions_t() override;

    /// One right-aligned text in row 0.
    void push(const wstring_t& text, const std::shared_ptr<void>& owner, bool replace);
    void push(const caption_list_t& list, const std::shared_ptr<void>& owner, bool replace);
    /// With replace every earlier list goes; else only the ended ones above the new one.
    void push(caption_list_t&& list, const std::shared_ptr<void>& owner, bool replace);

    void advance(const inputter::state_t& state) override;

    /// What the band shows, for those who look at it.
    [[nodiscard]] const std::vector<std::shared_ptr<widget::font_text_t>>& texts() const { return texts_; }
    [[nodiscard]] const std::shared_ptr<widget::gradation_box_t>& band() const { return band_; }
    [[nodiscard]] bool ended() const { return ended_; }
    [[nodiscard]] bool shown_in(const system_t* scene) const { return scene && scene_.lock().get() == scene; }

private:
    struct entry_t {
        caption_list_t list;
        std::weak_ptr<void> owner;
    };

    void pop_expired();
    void layout();

    std::weak_ptr<system_t> scene_;
    std::shared_ptr<draw::has_children_t> root_;
    std::shared_ptr<widget::gradation_box_t> band_;
    std::vector<std::shared_ptr<widget::font_text_t>> texts_;
    std::vector<entry_t> stack_;
    std::int32_t rows_ = 0;
    float top_ = 0;
    bool ended_ = false;
};

/// The caption band of the open camp screen, made when it is first asked for; empty without a camp screen.
[[nodiscard]] std::shared_ptr<captions_t> shared_captions();

/// The camp's answer to the caption requests of the game state: false when no camp screen shows them.
bool push_camp_caption(std::u16string_view text, const std::shared_ptr<void>& owner, bool replace);

} // namespace velmora::camp
