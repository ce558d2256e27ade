#pragma once

#include "core/debug/node.h"
#include "core/draw/node.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class D3DFont;

namespace velmora::debugdraw {

/// The suppliers' lines in green on a dark band along the bottom of the view, the first line lowest.
class text_draw_t final : public node_t, public draw::node_t, public std::enable_shared_from_this<text_draw_t> {
public:
    explicit text_draw_t(draw::container_t& drawers);

    void add_supplier(std::weak_ptr<supplier_t> supplier);
    void draw(const draw::draw_param_t& param) override;

    /// Of the lines last drawn, in pixels.
    [[nodiscard]] std::int32_t used_height() const { return used_height_; }

private:
    void on_show() override;
    void on_hide() override;

    [[nodiscard]] std::vector<std::u16string> collect_lines() const;
    void draw_lines(const std::vector<std::u16string>& lines);

    draw::container_t& drawers_;
    std::vector<std::weak_ptr<supplier_t>> suppliers_;
    std::shared_ptr<D3DFont> font_;
    std::int32_t used_height_ = 0;
};

} // namespace velmora::debugdraw
