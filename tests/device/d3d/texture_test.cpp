/*
 * Follows a picture from its file through the cache of decoded pictures and the sharing of live
 * textures to pixels on the screen. The fixture writes one picture with a different colour in each
 * quarter, so a single pixel tells which part was used and which way round it is. Two stores are
 * kept apart here: textures are shared only while somebody holds them, whereas decoded pictures
 * stay cached after their texture is gone. The last test drives the picture cache alone, with
 * times passed in by hand.
 */
#include "device/d3d/file_texture.h"
#include "device/d3d/guards.h"
#include "device/d3d/texture.h"
#include "device/support/device_fixture.h"
#include "settings/settings.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

constexpr gfx::color_t red = 0xffff0000;
constexpr gfx::color_t green = 0xff00ff00;
constexpr gfx::color_t blue = 0xff0000ff;
constexpr gfx::color_t white = 0xffffffff;
constexpr gfx::color_t black = 0xff000000;

/// 8 x 8: red and green above, blue and white below.
gfx::image_t quarters() {
    gfx::image_t image({8, 8}, white);
    image.fill({0, 0, 4, 4}, red);
    image.fill({4, 0, 8, 4}, green);
    image.fill({0, 4, 4, 8}, blue);
    return image;
}

class Texture : public test::device_fixture_t {
protected:
    Texture() { write_picture("a.png", quarters()); }
};

TEST_F(Texture, IsSharedByPathWhileItLives) {
    texture_ptr first = D3D_LoadTexture(u"a.png").object;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(D3D_LoadTexture(u"A.PNG").object, first);
    // Another format makes another texture. This one dies at the end of the statement, so it
    // cannot turn up in the lookups below.
    EXPECT_NE(D3D_LoadTexture(u"a.png", {.format = D3DFMT_R5G6B5}).object, first);

    const texture_ptr fresh = D3D_LoadTexture(u"a.png", {.fresh = true}).object;
    EXPECT_NE(fresh, first);
    EXPECT_EQ(D3D_FindTexture(u"a.png"), first) << "the older one comes first";
    // This drops the last reference. The lookup holds none of its own, so the next search finds
    // the fresh texture.
    first = nullptr;
    EXPECT_EQ(D3D_FindTexture(u"a.png"), fresh);
}

TEST_F(Texture, ABadFileFailsAndLeavesNothingCached) {
    files.write("bad.png", "no picture");
    const os::bytes_t whole = gfx::encode_image(quarters(), gfx::picture_kind_t::png);
    // Only the last byte is missing, and the load still has to fail rather than deliver a partial
    // picture.
    files.write("cut.png", os::byte_view_t(whole).first(whole.size() - 1));
    for (const auto* path : {u"bad.png", u"missing.png", u"cut.png"}) {
        const texture_result_t loaded = D3D_LoadTexture(path);
        EXPECT_TRUE(FAILED(loaded.result));
        EXPECT_EQ(loaded.object, nullptr);
        EXPECT_THAT(log.take(), HasSubstr(".png\""));
    }
    // The same path loads once the file is good, so the earlier failure was not remembered.
    write_picture("bad.png", quarters());
    EXPECT_EQ(D3D_LoadTexture(u"bad.png").result, S_OK);
}

TEST_F(Texture, AMissingLocalisedPictureIsLoggedByThePathThatWasTried) {
    // This makes the BMP folder exist. The request says bmp, and the logged path carries the
    // spelling on disk.
    files.write("BMP/other.png", "");
    EXPECT_TRUE(FAILED(D3D_LoadTexture(u"@LOCALIZAE_POINT@|\\bmp\\battle\\hud.png").result));
    const std::string tried = "\"" + (test::game_folder() / "BMP/battle/hud.png").string() + "\"";
    EXPECT_THAT(log.take(), AllOf(HasSubstr("File not found. " + tried), HasSubstr(": Unspecified error. " + tried),
                                  Not(HasSubstr("@")), Not(HasSubstr("\\"))));
}

TEST_F(Texture, DrawsSourceRectanglesInPixelsOfTheFileAlsoWhenReduced) {
    const velmora::graphic::scope_2d_t scope;
    // Point sampling keeps the colours of neighbouring quarters from blending at their edges.
    const velmora::graphic::sampler_filter_guard_t point(D3DTEXF_POINT);
    const texture_load_scope_t halved({.divisor = 2});
    const texture_ptr texture = D3D_LoadTexture(u"a.png").object;
    EXPECT_EQ(texture->image_size(), (math::extent_t{4, 4}));
    EXPECT_EQ(texture->source_size(), (math::extent_t{8, 8}));

    // The source is given in pixels of the 8 by 8 file. Read as texels of the reduced 4 by 4
    // image, a left edge of 4 would lie outside it.
    texture->DrawRect({10, 10, 14, 14}, math::rect_t{4, 0, 8, 4});
    EXPECT_EQ(pixel(10, 10), green);
    EXPECT_EQ(pixel(13, 13), green);
    EXPECT_EQ(pixel(9, 10), black);
    EXPECT_EQ(pixel(14, 13), black);

    texture->DrawRect({20, 20, 28, 28});
    EXPECT_EQ(pixel(27, 27), white) << "no source is the whole picture";

    texture->DrawRect({40, 40, 48, 48}, {}, white, math::pi / 2);
    EXPECT_EQ(pixel(46, 41), red) << "a quarter turn clockwise";
}

TEST_F(Texture, TakesPicturesAndFillsInParts) {
    const texture_ptr texture = D3D_CreateTexture({12, 12}, 0, D3DFMT_A8R8G8B8).object;
    // The rectangle is clipped to the texture, so reaching far beyond it is no error.
    EXPECT_EQ(texture->Fill(math::rect_t{-5, -5, 10000, 10000}, black), S_OK);
    ASSERT_EQ(texture->PrepareImage(u"a.png", {6, 6}), S_OK);
    // Preparing only stores the picture and its place; the texels change in LoadPrepared.
    EXPECT_EQ(texture->surface().read().at(6, 6), black);

    EXPECT_EQ(texture->LoadPrepared(0), S_OK);
    // At -4, -4 just the white quarter stays on the texture, covering texels 0 to 3 each way. The
    // prepared picture starts at 6, 6 and is cut off at 12.
    EXPECT_EQ(texture->LoadImageAt(u"a.png", {-4, -4}), S_OK);
    const gfx::image_t texels = texture->surface().read();
    EXPECT_EQ(texels.at(3, 3), white);
    EXPECT_EQ(texels.at(5, 5), black);
    EXPECT_EQ(texels.at(6, 6), red);
    EXPECT_EQ(texels.at(11, 6), green);
    EXPECT_TRUE(FAILED(texture->LoadPrepared(1)));
}

TEST_F(Texture, DecodedPicturesAreCachedUnlessBypassedOrSwitchedOff) {
    // The texture is released within each call, so the next call cannot be served by a shared one
    // and has to ask for the picture again.
    const auto corner = [] { return D3D_LoadTexture(u"A.png").object->surface().read().at(0, 0); };
    EXPECT_EQ(corner(), red);
    write_picture("a.png", gfx::image_t({8, 8}, blue));
    {
        const image_cache_bypass_t bypass;
        EXPECT_EQ(corner(), blue);
    }
    // The cache still holds the red picture: it did not notice the new file, and the bypassed load
    // did not replace its entry.
    EXPECT_EQ(corner(), red);
    settings::graphics().image_cache = false;
    EXPECT_EQ(corner(), blue);
}

TEST_F(Texture, AFileTextureThatFailedIsNotTriedAgain) {
    velmora::graphic::file_texture_t late(u"late.png");
    EXPECT_EQ(late.prepare(), nullptr);
    write_picture("late.png", quarters());
    // The failure is kept by the object, not by the path: a second object for the same file
    // succeeds below.
    EXPECT_EQ(late.prepare(), nullptr);

    velmora::graphic::file_texture_t mipmapped(u"late.png", gfx::all_levels);
    // A side of 8 gives levels of 8, 4, 2 and 1.
    EXPECT_EQ(mipmapped.prepare()->native()->desc().levels, 4);
    // The wish for all levels held for that load alone.
    EXPECT_EQ(texture_load_settings().mip_levels, 1);
}

TEST(ImageCache, EvictsTheLeastRecentlyUsedAndKeepsAnOversizedPicture) {
    const auto picture_of = [](int pixels) {
        return std::make_shared<const gfx::picture_t>(gfx::picture_t{{}, {gfx::image_t({pixels, 1})}});
    };
    // There is room for 128 pixels. The first two pictures take 110, and the third brings the sum
    // to 140, so one has to go. The lookup at time 3 made the first more recent than the second,
    // which is therefore the one dropped.
    image_cache_t cache(128 * sizeof(gfx::color_t));
    cache.insert(u"first", picture_of(60), 1);
    cache.insert(u"second", picture_of(50), 2);
    EXPECT_NE(cache.find(u"first", 3), nullptr);

    cache.insert(u"third", picture_of(30), 4);
    EXPECT_EQ(cache.find(u"second", 5), nullptr);
    EXPECT_NE(cache.find(u"first", 5), nullptr);

    // 500 pixels exceed the whole limit. The newest picture is kept all the same, and the older
    // one makes way.
    cache.insert(u"huge", picture_of(500), 6);
    EXPECT_NE(cache.find(u"huge", 7), nullptr);
    EXPECT_EQ(cache.find(u"first", 7), nullptr);
}

} // namespace
