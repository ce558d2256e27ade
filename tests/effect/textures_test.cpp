/*
 * Checks how effect textures get their format, their size and their lifetime. The format cases
 * call a plain function; the fixture tests write pictures to the game folder and load them back by
 * name. The reduction level and the global caches outlive a single test, so what is set there has
 * to be undone.
 */
#include "device/d3d/texture.h"
#include "effect/support/effect_fixtures.h"
#include "effect/textures.h"
#include "foundation/files/base_folders.h"

#include <gmock/gmock.h>

namespace test {
namespace {

TEST(EffectTextureFormats, FollowTheDisplay) {
    struct case_t {
        D3DFORMAT image;
        D3DFORMAT display;
        D3DFORMAT chosen;
    };
    const auto p8 = static_cast<D3DFORMAT>(41);
    const case_t cases[] = {
        {D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A4R4G4B4},
        {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_R5G6B5},
        {p8, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8},
        {p8, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5},
        {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8},
        {D3DFMT_DXT1, D3DFMT_R5G6B5, D3DFMT_DXT1},
        {p8, D3DFMT_UNKNOWN, D3DFMT_A8R8G8B8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseTextureFormat(c.image, c.display), c.chosen) << c.image << " on " << c.display;
    }
}

class EffectTextures : public effect_view_fixture_t {
protected:
    // The level is shared state reached by reference. Resetting it here also covers a test that an
    // ASSERT leaves early.
    ~EffectTextures() override { EffectTextureReduction() = 0; }
};

TEST_F(EffectTextures, LoadSmallerAtAReductionLevel) {
    write_picture("bmp/effect/big.png", gfx::image_t({256, 256}, 0xffffffff));
    EffectTextureReduction() = 2;
    std::shared_ptr<D3DTexture> texture;
    ASSERT_TRUE(LoadEffectTexture(texture, "big"));
    // Level 2 halves each side twice, 256 to 128 to 64, while the source size still reports the
    // picture as written.
    EXPECT_EQ(texture->image_size(), (math::extent_t{64, 64}));
    EXPECT_EQ(texture->source_size(), (math::extent_t{256, 256}));
}

TEST_F(EffectTextures, AReductionLevelOutOfRangeStillLoads) {
    write_picture("bmp/effect/small.png", gfx::image_t({8, 8}, 0xffffffff));
    const struct {
        std::int32_t level;
        // A negative level loads at full size. Level 40 stops at one pixel, which 8 reaches after
        // three halvings.
        math::extent_t size;
    } cases[] = {{-3, {8, 8}}, {40, {1, 1}}};
    for (const auto& [level, size] : cases) {
        EffectTextureReduction() = level;
        std::shared_ptr<D3DTexture> texture;
        ASSERT_TRUE(LoadEffectTexture(texture, "small")) << level;
        EXPECT_EQ(texture->image_size(), size) << level;
    }
}

TEST_F(EffectTextures, AFullPathSkipsTheEffectFolder) {
    write_picture("bmp/elsewhere.png", gfx::image_t({4, 4}, 0xffffffff));
    std::shared_ptr<D3DTexture> texture;
    std::u16string full = ProgramFolder();
    if (!full.empty() && full.back() != u'/' && full.back() != u'\\') {
        full += u'/';
    }
    EXPECT_TRUE(LoadEffectTexture(texture, full + u"bmp/elsewhere.png"));
    // The same picture is not found by its bare name, because it lies outside bmp/effect.
    EXPECT_FALSE(LoadEffectTexture(texture, "elsewhere"));
}

TEST_F(EffectTextures, HoldersKeepTexturesUntilReleased) {
    write_picture("bmp/effect/kept.png", gfx::image_t({4, 4}, 0xffffffff));
    // A weak pointer watches the texture without keeping it alive itself.
    std::weak_ptr<D3DTexture> watched;
    {
        EffectCaches caches;
        ASSERT_TRUE(caches.PreloadTexture(u"kept"));
        EXPECT_FALSE(caches.PreloadTexture(u"missing"));
        // The failed preload leaves no empty entry behind.
        EXPECT_EQ(caches.textures.size(), 1u);
        watched = caches.textures.front();
    }
    EXPECT_TRUE(watched.expired());
    ASSERT_TRUE(GlobalEffectCaches().PreloadTexture(u"kept"));
    watched = GlobalEffectCaches().textures.front();
    CEffect::ClearAll();
    EXPECT_TRUE(watched.expired());
}

} // namespace
} // namespace test
