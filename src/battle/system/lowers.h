#pragma once

#include "battle/system/main.h"
#include "battle/unit/lower.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace velmora::battle {

/// The objects lying on the floor, by cell. A change of the set or of an object's cell bumps the generation, and the
/// next question sorts the index again.
class main_t::lowers_t {
public:
    using object_ptr = std::shared_ptr<unit::lower_t>;
    using visit_t = std::function<bool(unit::lower_t&)>;
    struct entry_t {
        /// x + width * y, or 0xffffffff off the floor, which sorts after every cell.
        std::uint32_t key = 0xffffffffu;
        object_ptr object;
    };

    void add(object_ptr object);
    void touch() { ++generation_; }
    /// Removes every entry of the object; answers how many.
    std::int32_t remove(gameid::UNIT_ID id);

    [[nodiscard]] std::pair<const entry_t*, const entry_t*> equal_range(std::uint32_t key);
    /// Visits the objects of one cell in index order until one answers true.
    bool for_each_at(std::uint32_t key, const visit_t& visit);
    bool visit_rect(const unit::cell_rect_t& rect, const visit_t& visit);
    void collect_in_rect(const unit::cell_rect_t& rect, std::vector<object_ptr>& out);
    void collect_at(const std::vector<std::uint32_t>& keys, std::vector<object_ptr>& out);
    /// Without repeats, in the order of the objects' ids.
    void collect_unique(const std::vector<std::uint32_t>& keys, std::vector<object_ptr>& out);
    void collect_unique_in_rect(const unit::cell_rect_t& rect, std::vector<object_ptr>& out);
    /// As the visits, but over a copy, so that the visit may add or remove floor objects.
    bool safe_visit_rect(const unit::cell_rect_t& rect, const visit_t& visit);
    bool safe_visit_at(const std::vector<std::uint32_t>& keys, const visit_t& visit);
    void filter(std::vector<object_ptr>& out, const unit::cell_rect_t& rect,
                const std::function<bool(const unit::lower_t&)>& keep);

private:
    void rebuild();

    std::vector<entry_t> entries_;
    std::uint64_t built_ = 0;
    std::uint64_t generation_ = 1;
};

/// The floor's size in cells, which the keys of the index follow; set when a floor is built or restored.
void set_lowers_grid_size(std::uint32_t width, std::uint32_t height);

} // namespace velmora::battle
