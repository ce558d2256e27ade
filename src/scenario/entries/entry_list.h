#pragma once

#include "device/d3d/effect.h"
#include "scenario/entries/layer.h"
#include "scenario/entries/model.h"
#include "scenario/entries/sprite.h"

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// All that a scene shows behind the message window. Names are compared without regard to case.
// Keep the name of an entry rather than a pointer: any script command may remove it.
namespace scenario {

enum class entry_kind_t { layer, stand, sprite, model_stand, model_layer };

/// A picture that the entry is drawn through.
struct entry_mask_t {
    texture_ptr texture;
    /// Draws the wipe with a soft edge. Without it the edge is hard.
    std::shared_ptr<D3DEffect> effect;
    /// From 0 on, the mask is a rule by which the entry's alpha wipes it in. Below 0 it multiplies the entry.
    float smoothness = 0;
};

struct CSceneEntry {
    entry_kind_t kind = entry_kind_t::layer;
    /// The lowest is furthest back.
    std::int32_t priority = 0;
    std::u16string name;
    /// Never null.
    std::unique_ptr<scene_picture_t> picture;
    entry_mask_t mask;
    /// The picture for a save waits until the entry's short animations are over.
    bool holds_snapshot = true;

    // The picture, if it is one of that class.
    [[nodiscard]] CLayer* layer() const { return dynamic_cast<CLayer*>(picture.get()); }
    [[nodiscard]] CSprite* sprite() const { return dynamic_cast<CSprite*>(picture.get()); }
    [[nodiscard]] CL2DModel* model() const { return dynamic_cast<CL2DModel*>(picture.get()); }
};

/// In the order of the last draw, with newer entries at the end.
[[nodiscard]] std::list<CSceneEntry>& scene_entries();

/// The first entry whose name begins with the text.
[[nodiscard]] CSceneEntry* FindSceneEntry(std::u16string_view prefix);
[[nodiscard]] CSceneEntry* FindEntryOfPicture(const scene_picture_t& picture);
// These go by the whole name.
[[nodiscard]] CLayer* FindSceneLayer(std::u16string_view name);
[[nodiscard]] CSprite* FindSceneSprite(std::u16string_view name);
[[nodiscard]] CL2DModel* FindSceneModel(std::u16string_view name);
/// A layer, else a sprite, else a model.
[[nodiscard]] scene_picture_t* FindScenePicture(std::u16string_view name);

/// Those of the name; for "*name" all others; without a name all.
void RemoveSceneEntries(std::optional<std::u16string_view> name = {});
void RemoveSceneEntry(const CSceneEntry& entry);

/// By priority; of two layers with the same, the one further right is further back.
[[nodiscard]] bool SceneEntryLess(const CSceneEntry& a, const CSceneEntry& b);
void SortSceneEntries();

/// Some entry that holds the snapshot is in an animation of at most three seconds.
[[nodiscard]] bool entries_hold_snapshot();

/// The name that a scene command made or addressed last.
[[nodiscard]] const std::u16string& last_entry_name();
void set_last_entry_name(std::u16string_view name);
/// Scripts mean the last name by an empty one.
[[nodiscard]] std::u16string entry_name_or_last(std::u16string_view name);

} // namespace scenario
