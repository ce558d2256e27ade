#include "core/world/has_3d.h"
#include "device/d3d/app.h"
#include "device/d3d/texture.h"
#include "device/model/model.h"
#include "device/model/object.h"
#include "effect/billboard.h"
#include "effect/effect.h"
#include "effect/engine/factory.h"
#include "effect/lights.h"
#include "effect/vertex_mgr.h"
#include "effect/view.h"
#include "floor_scenery.h"
#include "frames.h"
#include "platform/graphics/picture.h"
#include "stratum/field_pieces.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A battle frame with the ten heaviest effect numbers at once, against the same frame without them.
namespace {

using namespace bench;

constexpr double frame_seconds = 1.0 / 60;
/// The effects grow for 50 frames, when most of them are at their densest.
constexpr int growing_frames = 50;
/// The scale that the battle gives an effect started for a unit one cell wide: its row's scale in the effect table
/// times the unit's width in cells. The sample's rows scale by 0.7 to 1.2; the largest is taken.
constexpr float effect_scale = 1.2f;

// The numbers that hold the most particles 50 frames in, the frame measured, at that scale: three rains of lightning
// strikes (538 to 540), a glaciation under falling ice pillars (671), three lines of ice crystals (537, 535, 536), the
// crush field (88) and two rains of fire (98 and 382; 668 holds as many, and the lower numbers are taken).
constexpr std::array<std::int32_t, 10> heaviest{538, 539, 540, 671, 537, 535, 536, 88, 98, 382};

// The pictures the ten load, all one gradient, and the sample's breaking rock that the crush field raises.
std::vector<content::archive_file_t> effect_files() {
    std::ifstream file(FOLGRIN_SAMPLE_SOURCE "/mesh/obj/crush_break.x", std::ios::binary);
    const std::string rock{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<content::archive_file_t> files{{u"mesh\\obj\\crush_break.x", os::bytes_t(rock.begin(), rock.end())}};
    const os::bytes_t png = gfx::encode_image(gradient({32, 32}), gfx::picture_kind_t::png);
    for (const char16_t* name : {u"thunder_00", u"ball_02",   u"smoke",    u"wind_00",   u"cross_00",  u"ice_00",
                                 u"cross_01",   u"circle_01", u"smoke_00", u"circle_11", u"effect09",  u"circle_18",
                                 u"explo_16",   u"ball_05",   u"wind_03",  u"effect06",  u"circle_10", u"circle_02",
                                 u"ball_03",    u"shine_00",  u"hit2",     u"circle_04", u"circle_30", u"stone_01"}) {
        files.push_back({u"bmp\\effect\\" + std::u16string(name) + u".png", png});
    }
    return files;
}

/// The battle frame: the battle's world on the floor of `floor_scenery`, drawn through its field passes with the
/// effect groups that the battle draws at their layer points, and presented.
class battle_floor_t {
public:
    battle_floor_t() : scenery_(effect_files()) {
        auto& passes = velmora::core::effect_passes();
        passes.draw_group = [](int group) { CEffect::DrawGroup(group, 0xffffffff); };
        passes.capture_view = CEffectView::Capture;
        passes.apply_lights = efEffect::CLight::ApplyAll;
        // Whatever the load reports, the pieces that it placed are drawn.
        (void)world_->load_field(velmora::stratum::field_loader(scenery_.floor(), {1, 2, 3, 4}, 1, u"D\\N"));
        scenery_t::set_view(world_->scene().active);
        // The effects grow under the battle's view.
        world_->draw_3d({}, {});
    }
    battle_floor_t(const battle_floor_t&) = delete;
    battle_floor_t& operator=(const battle_floor_t&) = delete;
    ~battle_floor_t() {
        {
            const layer_table_hold_t releasing;
            world_.reset();
        }
        velmora::core::effect_passes() = {};
    }

    /// Where the camera looks, for the effects to stand round.
    [[nodiscard]] math::vec3_t centre() { return world_->scene().active.camera.position; }

    void draw() {
        draw_unpresented();
        D3D_Device().present();
    }

    /// Draws the frame once more and writes it to `file` as drawn, before it is presented.
    void shoot(const std::filesystem::path& file) {
        draw_unpresented();
        const os::bytes_t png = gfx::encode_image(D3D_Device().render_target().read(), gfx::picture_kind_t::png);
        std::ofstream out(file, std::ios::binary);
        if (!out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()))) {
            std::fprintf(stderr, "could not write %s\n", file.string().c_str());
        }
        D3D_Device().present();
    }

private:
    void draw_unpresented() {
        D3D_Device().clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000);
        world_->draw_3d({}, {});
    }

    scenery_t scenery_;
    std::optional<velmora::core::has_3d_t> world_{std::in_place};
};

/// The folder that `$FOLGRIN_SHOTS` names, where the frames are written before they are timed.
std::optional<std::filesystem::path> shots_folder() {
    const char* folder = std::getenv("FOLGRIN_SHOTS");
    return folder && *folder ? std::optional<std::filesystem::path>(folder) : std::nullopt;
}

// Builds the ten round the middle of the view and lets them grow; the particles that live then.
std::size_t build_effects(const math::vec3_t& centre) {
    for (std::size_t i = 0; i < heaviest.size(); ++i) {
        const float a = 2 * math::pi * static_cast<float>(i) / static_cast<float>(heaviest.size());
        const math::vec3_t at = centre + math::vec3_t{40 * std::cos(a), 0, 40 * std::sin(a)};
        const math::vec3_t target = centre;
        (void)CreateEffectTo(heaviest[i], at, &target, effect_scale);
    }
    CEffect::UpdateAll(0);
    for (int frame = 0; frame < growing_frames; ++frame) {
        CEffectView::Capture();
        CEffect::UpdateAll(frame_seconds);
    }
    std::size_t count = 0;
    for (std::int32_t group = 0; group < 16; ++group) {
        if (CVertexMgr* batcher = CVertexMgr::Find(group)) {
            count += batcher->BillboardCount();
        }
    }
    return count;
}

/// Times `frame` and gives the draws that reach OpenGL in one frame: each change of state or texture costs one.
template <class Frame>
void count_draws(benchmark::State& state, Frame frame) {
    std::uint64_t frames = 0;
    const std::uint64_t draws_before = D3D_Device().submitted_draws();
    measure(state, [&] {
        frame();
        ++frames;
    });
    state.counters["draws"] = static_cast<double>(D3D_Device().submitted_draws() - draws_before) / frames;
}

/// The battle frame with the ten effects, updated (paused, so that the same particles stay and every track still
/// runs) and drawn where the battle draws each group.
void ten_effects_ours(benchmark::State& state) {
    if (!open_device(state)) {
        return;
    }
    {
        battle_floor_t floor;
        state.counters["billboards"] = static_cast<double>(build_effects(floor.centre()));
        if (!D3DObject::FindFirstByName(u"crush_break")) {
            state.SkipWithError("the crush field's rock did not load");
        }
        if (const auto folder = shots_folder()) {
            CEffect::UpdateAll(0);
            floor.shoot(*folder / "battle_ten_heaviest_effects.png");
        }
        count_draws(state, [&] {
            CEffect::UpdateAll(0);
            floor.draw();
        });
        CEffect::ClearAll();
    }
    D3DApp::Release();
}

/// The same battle frame without the effects.
void ten_effects_bare(benchmark::State& state) {
    if (!open_device(state)) {
        return;
    }
    {
        battle_floor_t floor;
        if (const auto folder = shots_folder()) {
            floor.shoot(*folder / "battle_ten_heaviest_effects_bare.png");
        }
        count_draws(state, [&] { floor.draw(); });
    }
    D3DApp::Release();
}

BENCHMARK(ten_effects_ours)->Name("battle_ten_heaviest_effects/ours")->Apply(as_frames);
BENCHMARK(ten_effects_bare)->Name("battle_ten_heaviest_effects/bare")->Apply(as_frames);

} // namespace
