#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace velmora::puppet {

class implement_t;
class layer_t;
class pose_request_t;

/// One character body as the stage holds it: a model, a sprite or an effect, with its poses, looks and shadow.
/// Actors, the HUD and act orders keep it by shared pointer; the body itself is reached through implementation().
class puppet_t {
public:
    /// A model ('M') or sprite body of a catalogue name or a file. `lit` lets the scene's lights shade a sprite;
    /// `parked` keeps the body out of the scene's steps and passes, for holding its files ready.
    puppet_t(layer_t& layer, char kind, std::u16string_view name, float scale, bool lit, bool parked);
    /// An effect body, made through the effect body hook.
    puppet_t(layer_t& layer, int number, std::uint8_t listed, std::u16string_view name, float scale, float a, float b,
             bool parked);
    /// A copy of another body at its present pose, drawn like it: an afterimage.
    explicit puppet_t(const puppet_t& source);
    puppet_t& operator=(const puppet_t&) = delete;
    ~puppet_t();

    [[nodiscard]] implement_t& implementation() const { return *implement_; }
    /// For those that keep the body going after the handle, as a fader that outlives its caller does.
    [[nodiscard]] const std::shared_ptr<implement_t>& shared_implementation() const { return implement_; }

    /// The request whose animation the body shows: that of the running player, else the pending one.
    [[nodiscard]] std::weak_ptr<const pose_request_t> current_pose_request() const;
    /// The body's own flip is applied on top of this flag.
    void set_flip(bool flip);

private:
    std::shared_ptr<implement_t> implement_;
};

} // namespace velmora::puppet
