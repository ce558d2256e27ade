#pragma once

#include "script/lua/full_userdata.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::data {

/// Keeps the resources of a battle's units loaded for as long as the scripts hold it, so that the next floor need not
/// load them again. The battle puts it into a global.
class btl_backuped_resource_t final : public lua::full_userdata_t {
public:
    static constexpr std::string_view global_name = "btl_backuped_resource";
    using resources_t = std::vector<std::shared_ptr<const void>>;

    explicit btl_backuped_resource_t(resources_t resources) : resources_(std::move(resources)) {}

private:
    /// Scripts can only hold it.
    void bind_members(lua_State*, lua::stack_ref_t, lua::stack_ref_t) override {}

    resources_t resources_;
};

[[nodiscard]] inline std::shared_ptr<btl_backuped_resource_t>
make_btl_backuped_resource(btl_backuped_resource_t::resources_t resources) {
    return std::make_shared<btl_backuped_resource_t>(std::move(resources));
}

} // namespace velmora::data
