#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

class CFieldMap;

namespace velmora::puppet {

/// Keeps one hidden copy of each model file that bodies load, so that the next body of that file copies it instead
/// of reading the file again.
class model_loader_t {
public:
    model_loader_t() = default;
    model_loader_t(const model_loader_t&) = delete;
    model_loader_t& operator=(const model_loader_t&) = delete;
    ~model_loader_t();

    /// A model of its own for a body; null, logged, when the file cannot be loaded. The path is whole.
    [[nodiscard]] std::shared_ptr<CFieldMap> load(std::u16string_view path);
    [[nodiscard]] std::size_t kept() const { return kept_.size(); }

private:
    std::map<std::u16string, std::shared_ptr<CFieldMap>> kept_;
};

/// While one lives, the bodies' model loads share a loader, made on the first load.
struct load_accelerator_storage_t {
    std::unique_ptr<model_loader_t> loader;
    /// A load is going on through it.
    bool busy = false;
};

/// The process's weak reference to the storage that lives now.
[[nodiscard]] std::weak_ptr<load_accelerator_storage_t>& load_accelerator();
/// The storage that lives now, or a new one that the reference then points to.
[[nodiscard]] std::shared_ptr<load_accelerator_storage_t> keep_load_accelerator();

/// Loads a body's model, through the living storage's loader, else through one of its own that goes afterwards.
[[nodiscard]] std::shared_ptr<CFieldMap> load_body_model(std::u16string_view path);

} // namespace velmora::puppet
