#pragma once

#include "platform/graphics/effect.h"

#include <memory>
#include <string>
#include <string_view>

/// A shader effect loaded from an effect file, held by std::shared_ptr. At most one is current, which is to say
/// between its Begin() and End().
class D3DEffect {
public:
    D3DEffect(std::u16string_view path, std::unique_ptr<gfx::effect_t> effect);
    D3DEffect(const D3DEffect&) = delete;
    D3DEffect& operator=(const D3DEffect&) = delete;
    ~D3DEffect();

    /// An effect that is still current was not ended by its user: it is logged and ended first.
    HRESULT Begin();
    HRESULT End();
    [[nodiscard]] static D3DEffect* current();

    [[nodiscard]] const std::u16string& path() const { return path_; }
    /// For techniques, passes and parameters.
    [[nodiscard]] gfx::effect_t& native() const { return *effect_; }

private:
    static void end_forgotten();

    std::u16string path_;
    std::unique_ptr<gfx::effect_t> effect_;
};

/// Always a new effect; null, and a log line, when the file is missing or names no built-in effect.
[[nodiscard]] gfx::created_t<std::shared_ptr<D3DEffect>> D3D_LoadEffect(std::u16string_view path);
/// The oldest living effect loaded from this path, in any case of its letters.
[[nodiscard]] std::shared_ptr<D3DEffect> D3D_FindEffect(std::u16string_view path);

/// For shut-down: ends the current effect, and no later search finds one that is alive now.
void forget_effects();
