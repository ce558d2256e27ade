/*
 * Carries out the scripts' commands on the scene's pictures by turning script values into calls on
 * entries, layers and textures. Commands that make an entry also store its name as the last entry
 * name, which many later commands use when they get an empty one. Effects take two steps:
 * queue_effect() collects records in a list shared by all entries, and a closing request hands the
 * whole list to one entry. reset_entry_commands() clears the state that lives between calls.
 */
#include "scenario/entries/commands.h"

#include "device/d3d/image_cache.h"
#include "device/sound/game_sound.h"
#include "foundation/files/file_kinds.h"
#include "foundation/system/log.h"
#include "platform/os/unicode.h"
#include "scenario/entries/makers.h"
#include "scenario/entries/mask.h"
#include "scenario/entries/patches.h"
#include "scenario/entries/program.h"
#include "scenario/entries/screen_units.h"
#include "scenario/entries/stage.h"
#include "scenario/save/snapshot.h"
#include "scenario/state/hooks.h"
#include "settings/settings.h"

#include <cmath>
#include <string>
#include <utility>

namespace scenario {
namespace {

constexpr std::int32_t commit_type = 0;
/// What scripts pass for "no curve given".
constexpr std::int32_t default_curve = 1000;

// Belongs to no entry until a commit names one, so records must be queued without another
// program's records in between.
program_t pending_records;
std::int32_t unnamed_sprites = 0;

std::u16string_view name_or_background(std::u16string_view name) {
    return name.empty() ? default_entry_name : name;
}

// A priority of -1 becomes 0 for an empty name and 1 for any other; 0 and above are kept.
std::int32_t priority_or_default(std::int32_t priority, std::u16string_view name) {
    return priority >= 0 ? priority : name.empty() ? 0 : 1;
}

// Each side is decided by itself, so {-1, 20} takes only its width from the fallback. Zero counts
// as given.
math::vec2_t sides_or(math::vec2_t size, math::vec2_t fallback) {
    return {size.x >= 0 ? size.x : fallback.x, size.y >= 0 ? size.y : fallback.y};
}

// "a.png" becomes "visual\a.png", while "..\a.png" becomes plain "a.png".
std::u16string image_file(std::u16string_view image) {
    constexpr std::u16string_view outside = u"..\\";
    return image.starts_with(outside) ? std::u16string(image.substr(outside.size()))
                                      : os::format(u"%s\\%s", u"visual", image);
}

bool is_copy(std::u16string_view source) {
    return source.starts_with(u'#');
}

/// A lone '#' copies the background.
std::u16string copy_source(std::u16string_view source) {
    return u'#' + std::u16string(name_or_background(source.substr(1)));
}

void mark_seen(std::u16string_view name) {
    hooks().front_end.mark_seen(name);
}

CLayer* addressed_layer(std::u16string_view name) {
    return FindSceneLayer(entry_name_or_last(name));
}

// Null when there is no such layer and also when the layer has no texture, so callers need a
// single test.
D3DTexture* addressed_texture(std::u16string_view name) {
    const CLayer* layer = addressed_layer(name);
    return layer ? layer->texture().get() : nullptr;
}

tween_t make_record(const effect_request_t& request) {
    const double x = request.x, y = request.y;
    const math::vec2_t given{static_cast<float>(x), static_cast<float>(y)};
    // With effects switched off in the settings the duration is 0, whatever the script asked for.
    tween_t tween = MakeTween(tween_type_t{request.type}, request.curve == default_curve ? 0 : request.curve,
                              settings::scenario().adv_effect_enable ? request.seconds : 0, given);
    // These plain conversions serve the types that the switch leaves alone; the cases below
    // overwrite just the field that needs another unit.
    tween.number = math::to_int(x);
    tween.second_number = math::to_int(y);
    tween.text = request.text;

    using enum tween_type_t;
    const auto [a, r, g, b] = request.argb;
    switch (tween.type) {
    case pivot:
    case move_by: tween.value = screen_distance(x, y); break;
    case move_to: tween.value = screen_place(x, y); break;
    // An x of 1 gives 255, full opacity. In the same way a rotation of 0.25 turns becomes 90
    // degrees.
    case alpha: tween.number = math::to_int(x * 255); break;
    case rotate: tween.value = given * 360; break;
    case shake: tween.value = given * display_scale(); break;
    // Here x is a percentage: 100 gives the whole of faded_sound_level(). Multiplying by the
    // double first keeps the fraction until to_int().
    case sound: tween.number = math::to_int(x * velmora::sound::faded_sound_level() / 100); break;
    case color: tween.number = static_cast<std::int32_t>(gfx::argb(a, r, g, b)); break;
    default: break;
    }
    return tween;
}

} // namespace

void make_layer(std::u16string_view image, std::u16string_view name, gfx::color_t color, std::int32_t priority,
                math::vec2_t size) {
    priority = priority_or_default(priority, name);
    if (image.empty()) {
        // For a colour layer the sides are logical pixels, cut to whole ones; a negative side
        // takes that of the logical screen.
        const math::vec2_t sides = sides_or(size, {settings::logical_screen.width, settings::logical_screen.height});
        MakeColorLayer(name, color, priority, {std::trunc(sides.x), std::trunc(sides.y)});
    } else if (is_copy(image)) {
        MakeImageLayer(entry_kind_t::layer, name, copy_source(image), priority);
    } else {
        mark_seen(image);
        // Such large pictures would push all the small ones out of the cache.
        const image_cache_bypass_t bypass;
        MakeImageLayer(entry_kind_t::layer, name, image_file(image), priority, sides_or(size, {1, 1}));
    }
    // An unnamed layer is remembered under the background's name, so that a following command with
    // an empty name reaches it.
    set_last_entry_name(name_or_background(name));
}

void make_capture(std::u16string_view name, std::u16string_view source, std::int32_t priority, float scale,
                  double period) {
    // The scene is drawn afresh first, or the capture could show it as it was before the latest
    // commands.
    RenderScene();
    capture_layer(name, source, scale, priority >= 0 ? priority : 1);
    set_last_entry_name(name_or_background(name));
    // The periodic capture finds its entry by the last entry name, so that must already be set.
    if (period > 0) {
        start_periodic_capture(last_entry_name(), period);
    }
}

void place_sprite(std::u16string_view sheet, std::u16string_view name, double x, double y, std::string_view pattern,
                  bool loop) {
    // Unnamed sprites become "sp0000", "sp0001" and so on, which keeps them apart. The name is
    // remembered even if the sprite can't be made.
    set_last_entry_name(name.empty() ? os::format(u"sp%04d", unnamed_sprites++) : std::u16string(name));
    CSprite* sprite = MakeSpriteEntry(last_entry_name(), os::to_upper(sheet));
    if (!sprite) {
        return;
    }
    sprite->move_to(screen_place(x, y));
    if (!pattern.empty()) {
        sprite->SetPatternByName(pattern, sprite_flags::playing | (loop ? sprite_flags::loop : 0));
    }
}

void make_model_layer(std::u16string_view model, std::u16string_view name, std::int32_t priority) {
    if (!is_copy(model)) {
        mark_seen(model);
    }
    const image_cache_bypass_t bypass;
    MakeModelEntry(entry_kind_t::model_layer, name, is_copy(model) ? copy_source(model) : std::u16string(model),
                   priority_or_default(priority, name));
    set_last_entry_name(name_or_background(name));
}

// Changes only the number. The list keeps its order until SortSceneEntries() runs.
void set_entry_priority(std::u16string_view name, std::int32_t priority) {
    if (CSceneEntry* entry = FindSceneEntry(name)) {
        entry->priority = priority >= 0 ? priority : entry->priority;
        set_last_entry_name(name);
    }
}

void rename_entry(std::u16string_view name, std::u16string_view new_name) {
    if (CSceneEntry* entry = FindSceneEntry(name)) {
        entry->name = new_name;
        set_last_entry_name(new_name);
    }
}

void set_holds_snapshot(std::u16string_view name, bool holds) {
    if (CSceneEntry* entry = FindSceneEntry(entry_name_or_last(name))) {
        entry->holds_snapshot = holds;
        // The search goes by the beginning of a name, but the full name is stored, as the layer
        // commands that may follow compare whole names.
        set_last_entry_name(entry->name);
    }
}

void set_transition(std::u16string_view name, std::u16string_view rule, float smoothness) {
    if (CSceneEntry* entry = FindSceneEntry(entry_name_or_last(name))) {
        set_mask(*entry, rule, smoothness);
    }
}

void queue_effect(const effect_request_t& request) {
    if (request.type != commit_type) {
        pending_records.push_back(make_record(request));
        return;
    }
    // The list is emptied before the entry is looked up, so records meant for a missing entry are
    // dropped and can't slip into the next program.
    program_t records = std::exchange(pending_records, {});
    if (CSceneEntry* entry = FindSceneEntry(entry_name_or_last(request.text))) {
        // An x below 1, negative values included, gives mode 0.
        start_program(*entry, std::move(records), command_mode_t{request.x >= 1 ? math::to_int(request.x) : 0});
    }
}

void patch_layer(std::u16string_view image, std::u16string_view layer, math::point_t at) {
    // The picture counts as seen even when the layer is missing.
    mark_seen(image);
    if (D3DTexture* texture = addressed_texture(layer)) {
        patch_texture(*texture, image_file(image), at);
    }
}

std::int32_t preload_pages(std::u16string_view image, std::u16string_view layer, math::point_t at) {
    D3DTexture* texture = addressed_texture(layer);
    if (!texture) {
        return -1;
    }
    texture->PrepareImage(CreateFileName(FILE_KIND::image, image_file(image)), at);
    // Read from the count after the call: the first page prepared gives 0, the second 1.
    return static_cast<std::int32_t>(texture->prepared_count()) - 1;
}

void show_anime_page(std::int32_t index, std::u16string_view layer) {
    if (D3DTexture* texture = addressed_texture(layer)) {
        apply_anime_page(*texture, index);
    }
}

void define_anime(std::string_view program, std::string_view anime, std::u16string_view layer) {
    CLayer* target = addressed_layer(layer);
    if (!target) {
        return;
    }
    // A refused program leaves an earlier animation of the same name as it was.
    if (auto frames = parse_anime(program)) {
        target->anime.define(anime, std::move(*frames));
    } else {
        DebugPrintW(u"SetAnime: error. number out of range [%s]", os::from_utf8(anime));
    }
}

void start_anime(std::string_view anime, std::u16string_view layer) {
    if (CLayer* target = addressed_layer(layer)) {
        target->anime.start(anime);
    }
}

void clear_command(std::u16string_view name) {
    picture_changed();
    // The cases must stay apart: RemoveSceneEntries() without a name removes everything, but with
    // an empty one it would remove only entries whose name is empty.
    if (name.empty()) {
        set_background_color(gfx::argb(0xff, 0, 0, 0));
        RemoveSceneEntries();
    } else {
        RemoveSceneEntries(name);
    }
}

void reset_entry_commands() {
    pending_records.clear();
    unnamed_sprites = 0;
    set_last_entry_name({});
}

} // namespace scenario
