/*
 * Brings character stands on, off, to another pose or to another place, for image layers and
 * models alike. A request becomes a stand_change_t, whose apply() checks the position and then,
 * with no file name, dismisses; otherwise it looks for the same character in the scene and enters,
 * replaces or slides. Places come from one table of screen fractions or from the stand being
 * replaced. Fades and slides are left to programs handed to the entry or to a fade snapshot, so
 * later frames carry them out.
 */
#include "scenario/entries/stands.h"

#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/system/log.h"
#include "platform/os/unicode.h"
#include "process/run_state.h"
#include "scenario/entries/makers.h"
#include "scenario/entries/program.h"
#include "scenario/entries/screen_units.h"
#include "scenario/state/flags.h"
#include "scenario/state/progress.h"
#include "settings/settings.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace scenario {
namespace {

constexpr double usual_fade = 0.3;
constexpr std::int32_t first_table_position = 2;
constexpr std::int32_t usual_position = 3;

struct stage_position_t {
    /// Fractions of the screen.
    double x;
    double y;
    float scale;
    std::int32_t priority;
};

// Row 0 is position first_table_position, so position 3 is the second row and 10 the last. Larger
// scales go with higher priorities, and no two rows share one.
constexpr std::array<stage_position_t, 9> stand_position_table{{
    {0.5, 0.54, 1.2f, 120},
    {0.5, 0.45, 0.8f, 110},
    {0.25, 0.45, 0.8f, 108},
    {0.75, 0.45, 0.8f, 109},
    {0.5, 0.5, 0.6f, 100},
    {0.2, 0.5, 0.6f, 98},
    {0.8, 0.5, 0.6f, 99},
    {0.2, 0.45, 0.8f, 106},
    {0.8, 0.45, 0.8f, 107},
}};

/// Where a stand is, with the scale that a script would give.
struct place_t {
    std::int32_t stage_position;
    math::vec2_t position;
    float scale;
    std::int32_t priority;
};

place_t place_of(std::int32_t stage_position) {
    const stage_position_t& row = stand_position_table.at(stage_position - first_table_position);
    return {stage_position, screen_place(row.x, row.y), row.scale, row.priority};
}

/// For a stand in the middle of a slide, where that ends.
place_t place_of(const CSceneEntry& stand) {
    const scene_picture_t& picture = *stand.picture;
    if (picture.stage_position >= first_table_position && std::ranges::any_of(picture.program, &tween_t::moves)) {
        return place_of(picture.stage_position);
    }
    // Takes the display scale out again, as make() multiplies it in: at 1.5, a table scale of 0.8
    // was stored as 1.2.
    return {picture.stage_position, picture.home, picture.pose().scale.x / display_scale(), stand.priority};
}

double fade_time(double requested) {
    if (!settings::scenario().adv_effect_enable || fast_forwarding() || skipping()) {
        return 0;
    }
    // A negative time asks for the usual one; zero is a real request and changes at once.
    return requested >= 0 ? requested : usual_fade;
}

std::size_t common_length(std::u16string_view a, std::u16string_view b) {
    const auto same = [](char16_t x, char16_t y) { return os::to_lower(x) == os::to_lower(y); };
    return static_cast<std::size_t>(std::ranges::mismatch(a, b, same).in1 - a.begin());
}

/// Names of one character differ only from its number on.
bool is_other_pose(std::u16string_view file, std::size_t common) {
    // common must be less than the length of file. "s_ai02" against "s_ai01" parts at a digit and
    // "s_ai1b" against "s_ai1a" right after one, so both are poses; "s_ai" against "s_mio" parts
    // at a letter after "_" and is not.
    return !os::is_in_class(file[common], os::char_class_t::alpha) ||
           (common > 0 && os::is_in_class(file[common - 1], os::char_class_t::digit));
}

// dismiss() puts an end record last, so find() passes over a stand on its way out, and the same
// character can enter anew.
bool is_leaving(const CSceneEntry& entry) {
    return std::ranges::count(entry.picture->program, tween_type_t::end, &tween_t::type) != 0;
}

/// One command for one of the two kinds of stand.
class stand_change_t {
public:
    stand_change_t(entry_kind_t kind, const stand_request_t& request)
        : kind_(kind), file_(request.file), position_(request.position), fade_(fade_time(request.fade)),
          curve_(request.curve) {}

    void apply() const {
        if (position_ < free_stage_position || position_ >= first_table_position + std::ssize(stand_position_table)) {
            DebugPrintW(u"Stand: error. position(%d) \"%s\"", position_, file_);
            return;
        }
        if (file_.empty()) {
            dismiss();
        } else {
            show();
        }
        set_last_entry_name(file_);
    }

private:
    [[nodiscard]] bool keeps_place() const { return position_ == free_stage_position; }
    [[nodiscard]] bool is_model() const { return kind_ == entry_kind_t::model_stand; }

    template <class Test>
    [[nodiscard]] CSceneEntry* find(Test test) const {
        for (CSceneEntry& entry : scene_entries()) {
            const bool of_this_class = is_model() ? entry.model() != nullptr : entry.layer() != nullptr;
            if (of_this_class && !is_leaving(entry) && test(entry)) {
                return &entry;
            }
        }
        return nullptr;
    }

    void dismiss() const {
        if (keeps_place()) {
            // The snapshot has to come first, while the stands to be removed are still in the
            // scene.
            MakeFadeSnapshot(fade_);
            scene_entries().remove_if([&](const CSceneEntry& entry) { return entry.kind == kind_; });
        } else if (CSceneEntry* stand =
                       find([&](const CSceneEntry& entry) { return entry.picture->stage_position == position_; })) {
            start_program(*stand, {MakeTweenInt(tween_type_t::alpha, 0, fade_), MakeTween(tween_type_t::end, 0, 0)});
        }
    }

    [[nodiscard]] bool is_same_character(const CSceneEntry& entry) const {
        const std::size_t common = common_length(file_, entry.name);
        // The file name may be a mere beginning: "s_ai" finds "s_ai01" at any position. A
        // different pose counts only when no position is asked for.
        return common_length(u"s_", entry.name) == 2 &&
               (common == file_.size() || (keeps_place() && is_other_pose(file_, common)));
    }

    void show() const {
        CSceneEntry* stand = find([&](const CSceneEntry& entry) { return is_same_character(entry); });
        if (!stand) {
            enter();
        } else if (keeps_place() || position_ == stand->picture->stage_position) {
            replace(*stand);
        } else {
            slide(*stand);
        }
    }

    void enter() const {
        if (CSceneEntry* stand = make(place_of(keeps_place() ? usual_position : position_)); stand && fade_ > 0) {
            // The first record has no time, so start_program() carries it out at once and the
            // stand is not seen opaque before its fade.
            start_program(*stand,
                          {MakeTweenInt(tween_type_t::alpha, 0, 0), MakeTweenInt(tween_type_t::alpha, 255, fade_)});
        }
    }

    void replace(const CSceneEntry& stand) const {
        const place_t place = place_of(stand);
        // Copied, because the removal below destroys the stand that holds it. The new entry is
        // made after that, or it would go too if it has the same name.
        const std::u16string old_name = stand.name;
        if (common_length(file_, old_name) < file_.size()) {
            MakeFadeSnapshot(fade_);
        }
        RemoveSceneEntries(old_name);
        make(place);
    }

    // Only the picture already there moves; the file is not loaded again.
    void slide(CSceneEntry& stand) const {
        scene_picture_t& picture = *stand.picture;
        if (!RunEntryProgram(stand, 0)) {
            return;
        }
        const place_t place = place_of(position_);
        program_t records{MakeTween(tween_type_t::move_to, curve_, -fade_, place.position),
                          MakeTween(tween_type_t::scale, 0, -fade_, {place.scale, place.scale})};
        // A fade that is under way is finished on the way.
        const auto fade =
            std::ranges::find(picture.program.rbegin(), picture.program.rend(), tween_type_t::alpha, &tween_t::type);
        // start_program() replaces the old program, so the last alpha target is handed on. A slide
        // of 1 s finishes it in 0.3.
        if (fade != picture.program.rend()) {
            records.push_back(MakeTweenInt(tween_type_t::alpha, fade->number, -std::min(fade_, usual_fade)));
        }
        picture.move_step = display_scale();
        start_program(stand, std::move(records));
        // place_of() reads this for the end of the slide, so a replacement made under way stands
        // there at once.
        picture.stage_position = position_;
        stand.priority = place.priority;
    }

    [[nodiscard]] std::u16string source_at(const place_t& place) const {
        const std::u16string source = is_model() ? std::u16string(file_) : os::format(u"stand\\%s", file_);
        if (ResolveFilePath(is_model() ? L2DModel::SettingPath(source) : CreateFileName(FILE_KIND::image, source))) {
            return source;
        }
        // The suffix goes by the side: x = 0.25 gives "l", while the exact middle counts as right.
        // The entry's name stays without it.
        return source + (place.position.x < screen_place(0.5, 0).x ? u'l' : u'r');
    }

    CSceneEntry* make(const place_t& place) const {
        scene_picture_t* picture = nullptr;
        if (is_model()) {
            picture = MakeModelEntry(kind_, file_, source_at(place), place.priority);
        } else {
            picture = MakeImageLayer(kind_, file_, source_at(place), place.priority);
        }
        if (!picture) {
            return nullptr;
        }
        picture->move_step = display_scale();
        picture->stage_position = place.stage_position;
        pose_t pose = picture->pose();
        pose.scale = math::vec2_t{place.scale, place.scale} * picture->move_step;
        picture->set_pose(pose);
        // Last, since the pose set above still holds the old position.
        picture->move_to(place.position);
        return FindEntryOfPicture(*picture);
    }

    entry_kind_t kind_;
    // Only a view: the text has to outlive the change, which lasts for one statement.
    std::u16string_view file_;
    std::int32_t position_;
    double fade_;
    std::int32_t curve_;
};

} // namespace

void ShowStandPicture(const stand_request_t& request) {
    stand_change_t(entry_kind_t::stand, request).apply();
}

void ShowStandModel(const stand_request_t& request) {
    stand_change_t(entry_kind_t::model_stand, request).apply();
    // The time that loading took is not to come out of the fade.
    constexpr double shortest_visible_fade = 1.0 / 30;
    if (fade_time(request.fade) > shortest_visible_fade) {
        // Keeps a larger number that is already asked for.
        frame_requests().time_skips = std::max(frame_requests().time_skips, 2);
    }
}

} // namespace scenario
