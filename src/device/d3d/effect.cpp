/*
 * Keeps two records of loaded effects: a list of weak pointers in load order, which never keeps an
 * effect alive, and a raw pointer to the one between Begin() and End(). D3D_LoadEffect() adds to
 * the list and D3D_FindEffect() searches it. Begin(), End() and the destructor keep the raw
 * pointer up to date.
 */
#include "device/d3d/effect.h"

#include "device/d3d/app.h"
#include "device/d3d/errors.h"
#include "foundation/files/file_lookup.h"
#include "foundation/system/log.h"
#include "platform/os/path.h"
#include "platform/os/unicode.h"

#include <vector>

namespace {

std::vector<std::weak_ptr<D3DEffect>> loaded_effects;
D3DEffect* current_effect = nullptr;

} // namespace

D3DEffect::D3DEffect(std::u16string_view path, std::unique_ptr<gfx::effect_t> effect)
    : path_(path), effect_(std::move(effect)) {}

D3DEffect::~D3DEffect() {
    // The body runs before effect_ is destroyed, so the native effect can still be ended here.
    if (current_effect == this) {
        end_forgotten();
    }
}

void D3DEffect::end_forgotten() {
    const std::u16string_view name = os::file_name(current_effect->path_);
    DebugPrintW(u"%S: %s", "", name.empty() ? u"(no name)" : name);
    current_effect->End();
}

HRESULT D3DEffect::Begin() {
    if (current_effect) {
        end_forgotten();
    }
    current_effect = this;
    return effect_->begin();
}

HRESULT D3DEffect::End() {
    // Ending an effect that is not current leaves the record of the current one alone.
    if (current_effect == this) {
        current_effect = nullptr;
    }
    return effect_->end();
}

D3DEffect* D3DEffect::current() {
    return current_effect;
}

gfx::created_t<std::shared_ptr<D3DEffect>> D3D_LoadEffect(std::u16string_view path) {
    if (!D3D_HasDevice()) {
        return {E_FAIL};
    }
    if (!LoadFile(path)) {
        return {E_OUTOFMEMORY};
    }
    auto created = gfx::effect_t::create(D3D_Device(), path);
    if (FAILED(created.result)) {
        return {log_file_error(path, created.result)};
    }
    auto effect = std::make_shared<D3DEffect>(path, std::move(created.object));
    // Dead entries are dropped on each load. The order is kept, so D3D_FindEffect() meets the
    // oldest first.
    std::erase_if(loaded_effects, [](const auto& entry) { return entry.expired(); });
    loaded_effects.push_back(effect);
    return {created.result, std::move(effect)};
}

std::shared_ptr<D3DEffect> D3D_FindEffect(std::u16string_view path) {
    for (const auto& entry : loaded_effects) {
        if (auto effect = entry.lock(); effect && os::equal_ignoring_case(effect->path(), path)) {
            return effect;
        }
    }
    return nullptr;
}

void forget_effects() {
    if (current_effect) {
        current_effect->End();
    }
    loaded_effects.clear();
}
