#pragma once

#include "device/d3d/texture.h"

#include <string>

namespace velmora::graphic {

/// A texture that is loaded when it is first needed. One that fails to load is not tried again.
class texture_t {
public:
    texture_t(const texture_t&) = delete;
    texture_t& operator=(const texture_t&) = delete;
    virtual ~texture_t() = default;

    [[nodiscard]] const std::u16string& name() const { return name_; }
    /// The texture; null when it cannot be had.
    const texture_ptr& prepare();

protected:
    explicit texture_t(std::u16string name) : name_(std::move(name)) {}

private:
    virtual texture_ptr load() = 0;

    std::u16string name_;
    texture_ptr texture_;
    bool tried_ = false;
};

class file_texture_t final : public texture_t {
public:
    explicit file_texture_t(std::u16string path, int mip_levels = 1)
        : texture_t(std::move(path)), mip_levels_(mip_levels) {}

private:
    texture_ptr load() override;

    int mip_levels_;
};

/// Prepares the texture and binds it to a stage. Null, or one that failed, unbinds the stage.
void set_stage_texture(unsigned stage, texture_t* texture);

} // namespace velmora::graphic
