/*
 * Loads a layered-2D character from its folder, tracks which motion is playing and draws one
 * picture on a plane. Load() and Clone() set the parsed setting and the plane together, so a
 * non-null setting_ means that plane_ exists too, and the other methods test just one of them.
 * Motions are only timed: StartMotionGroup() sets the seconds left and Update() runs them down.
 * The public properties reach the plane in Draw().
 */
#include "l2d/model.h"

#include "data/random/draws.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/system/log.h"
#include "foundation/util/live_list.h"

#include <cmath>
#include <utility>

namespace {

std::u16string path_in_folder(std::u16string_view model, std::u16string_view file) {
    return CreateFileName(FILE_KIND::layered_model, os::format(u"%s\\%s", model, file));
}

texture_ptr load_picture(std::u16string_view model, std::string_view file) {
    return D3D_LoadTexture(path_in_folder(model, os::from_utf8(file))).object;
}

std::optional<l2d::model_setting_t> load_setting(std::u16string_view model) {
    const auto bytes = LoadFile(L2DModel::SettingPath(model));
    if (!bytes) {
        return std::nullopt;
    }
    std::string error;
    auto setting = l2d::parse_model_setting({reinterpret_cast<const char*>(bytes->data()), bytes->size()}, error);
    if (!setting) {
        DebugPrintW(u"L2DModel::Load: error. %s \"%s\"", os::from_utf8(error), ShownPath(L2DModel::SettingPath(model)));
    }
    return setting;
}

} // namespace

L2DModel::L2DModel() : ticket_(live_list_t<L2DModel>::instance().add(*this)) {}

L2DModel::~L2DModel() {
    live_list_t<L2DModel>::instance().remove(ticket_);
}

std::u16string L2DModel::SettingPath(std::u16string_view name) {
    return path_in_folder(name, name);
}

bool L2DModel::Load(std::u16string_view name, anchor_t anchor) {
    auto setting = load_setting(name);
    // Setting and picture must both be there before any member is touched, so a failed load leaves
    // the earlier model whole.
    texture_ptr picture = setting ? load_picture(name, setting->picture) : nullptr;
    if (!picture) {
        return false;
    }
    directory_ = name;
    setting_ = std::make_shared<const l2d::model_setting_t>(std::move(*setting));
    anchor_ = anchor;
    playback_ = {};
    show(std::move(picture));
    return true;
}

bool L2DModel::Clone(const L2DModel& source) {
    if (!source.setting_) {
        return false;
    }
    // Copies just the public properties. Assignment of whole models is deleted because each keeps
    // its own ticket in the live list.
    static_cast<l2d_properties_t&>(*this) = source;
    directory_ = source.directory_;
    setting_ = source.setting_;
    anchor_ = source.anchor_;
    playback_ = source.playback_;
    // Takes the texture now shown, not the setting's main picture, so an applied expression
    // carries over. The plane itself is new, which lets the two models be placed apart.
    show(source.plane_->texture());
    return true;
}

void L2DModel::show(texture_ptr picture) {
    plane_ = D3DPlane::CreateFromTexture(std::move(picture));
    // anchor_point() reads the size from plane_ and the choice from anchor_, so both must be set
    // before this.
    plane_->set_pivot(anchor_point());
    plane_->set_pixel_centred(true);
    plane_->filter = D3DTEXF_LINEAR;
}

math::vec2_t L2DModel::anchor_point() const {
    const math::extent_t size = anchor_ == anchor_t::centre ? plane_->texture()->image_size() : math::extent_t{};
    return {static_cast<float>(size.width / 2), static_cast<float>(size.height / 2)};
}

std::string_view L2DModel::speaker() const {
    return setting_ ? setting_->speaker : std::string_view();
}

bool L2DModel::StartMotionGroup(std::string_view group, std::int32_t number) {
    if (!setting_) {
        return false;
    }
    const auto found = setting_->motions.find(group);
    if (found == setting_->motions.end() || found->second.empty()) {
        return false;
    }
    const auto count = static_cast<std::uint32_t>(found->second.size());
    // The group is known not to be empty here, so there is something to draw from. A negative
    // number turns into a huge unsigned one, -1 into 4294967295, and fails the range check below.
    const std::uint32_t index = number == random_motion ? velmora::random_below(velmora::global_xorshift128(), count)
                                                        : static_cast<std::uint32_t>(number);
    if (index >= count) {
        return false;
    }
    playback_.group = found->first;
    playback_.seconds_left = found->second[index].seconds;
    playback_.last_started[found->first] = index;
    return true;
}

std::string_view L2DModel::playing_group() const {
    return playback_.seconds_left > 0 ? playback_.group : std::string_view();
}

std::string_view L2DModel::MotionMemo(std::string_view group) const {
    if (!setting_) {
        return {};
    }
    const auto found = setting_->motions.find(group);
    if (found == setting_->motions.end() || found->second.empty()) {
        return {};
    }
    const auto last = playback_.last_started.find(group);
    // The stored index fits the group because playback_ is replaced whenever setting_ is.
    return found->second[last == playback_.last_started.end() ? 0 : last->second].memo;
}

bool L2DModel::ApplyExpression(std::string_view name) {
    if (!setting_) {
        return false;
    }
    const auto found = setting_->expressions.find(name);
    if (found == setting_->expressions.end()) {
        return false;
    }
    // An expression without a picture of its own goes back to the model's main one.
    texture_ptr picture = load_picture(directory_, found->second.empty() ? setting_->picture : found->second);
    if (!picture) {
        return false;
    }
    show(std::move(picture));
    return true;
}

bool L2DModel::HitTest(std::string_view area, math::vec2_t point) const {
    if (!setting_ || scale.x == 0 || scale.y == 0) {
        return false;
    }
    const auto found = setting_->hit_areas.find(area);
    const math::vec2_t offset = point - position;
    const float cosine = std::cos(angle), sine = std::sin(angle);
    // Undoes what Draw() applies: turns the offset back by the angle, divides by the scale, then
    // adds the pivot to count from the picture's corner. With no angle, scale 2 and position (100,
    // 100), the point (140, 100) gives (20, 0); a pivot of (64, 64) makes that (84, 64).
    const math::vec2_t in_picture{(offset.x * cosine + offset.y * sine) / scale.x,
                                  (offset.y * cosine - offset.x * sine) / scale.y};
    return found != setting_->hit_areas.end() && found->second.contains(in_picture + anchor_point());
}

void L2DModel::Update(double seconds) {
    // The last step may take the time below zero, so a motion counts as playing only while it is
    // above zero.
    if (playback_.seconds_left > 0) {
        playback_.seconds_left -= seconds * speed;
    }
}

void L2DModel::Draw(bool apply_blend) {
    // Set even when nothing is loaded and no plane gets drawn.
    drawn = true;
    if (!plane_) {
        return;
    }
    plane_->set_position({position.x, position.y, 0});
    plane_->set_scale(scale);
    plane_->set_angle(angle);
    plane_->set_color(color);
    plane_->Draw(apply_blend);
}
