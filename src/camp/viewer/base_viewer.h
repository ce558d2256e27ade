#pragma once

#include "core/draw/tree.h"
#include "core/node/pre_shared.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora::camp {

class system_t;

/// What every camp viewer has: a root draw node in the scene, under which all its drawables hang, and a list of
/// objects that live exactly as long as the viewer. Make viewers with pre_shared::make.
class base_viewer_t : public pre_shared::enable_pre_shared_from_this<base_viewer_t> {
public:
    base_viewer_t(const base_viewer_t&) = delete;
    base_viewer_t& operator=(const base_viewer_t&) = delete;
    virtual ~base_viewer_t();

    [[nodiscard]] system_t& scene() const { return *scene_; }
    [[nodiscard]] draw::has_children_t& root() const { return *root_; }
    [[nodiscard]] const std::shared_ptr<draw::has_children_t>& root_ptr() const { return root_; }

protected:
    base_viewer_t(system_t& scene, std::int32_t draw_order);

    /// Keeps something alive with the viewer.
    void keep(std::shared_ptr<void> object) { kept_.push_back(std::move(object)); }

private:
    system_t* scene_;
    std::shared_ptr<draw::has_children_t> root_;
    std::vector<std::shared_ptr<void>> kept_;
};

} // namespace velmora::camp
