/*
 * Checks how a floor becomes scenery: which mesh piece a cell gets and where it stands, how field
 * settings are read beside the pieces, and how a saved floor is rebuilt. The fixture writes small
 * meshes and pictures into a test data folder, a holder builds the floor from a fixed seed, and
 * placing or loading then works on that floor with the same seed. Files must be written before the
 * call that places or loads, since pieces are looked up by name in the folder. Loaded objects
 * collect in one vector, which is emptied under a layer table hold.
 */
#include "content/sources/pieces.h"
#include "data/random/draws.h"
#include "data/support/data_folder.h"
#include "device/model/model.h"
#include "field/drawing/field_scene.h"
#include "foundation/util/grid.h"
#include "klib/kdl_reader.h"
#include "stratum/field_pieces.h"
#include "stratum/recipe.h"
#include "stratum/stratum.h"
#include "support/damage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using namespace velmora::stratum;
using ROGUE::CRogueMap;
using testing::HasSubstr;

// Layout and choice of variants both draw from this seed, so building or placing twice with it
// must give equal results.
const floor_seed_t seed{5, 6, 7, 8};

// Reads the whole file at once. A file that cannot be opened adds nothing to the stream, so the
// result is then an empty string.
std::string sample_meshes() {
    std::ifstream file(SAMPLE_FLOOR_MESHES);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class Pieces : public test::field_scene_t {
protected:
    Pieces() : field_scene_t({640, 360}) {}
    // Members are destroyed only after this body ends, outside the hold that release() takes, so
    // the objects are let go here.
    ~Pieces() override { release(); }

    /// Many pieces go faster when the layers' order is worked out once.
    void release() {
        // Has to live until the vector is empty, so it comes before clear() and ends with the
        // function.
        const layer_table_hold_t releasing;
        objects.clear();
    }

    /// Meshes of one quad each, by name, in the folder D.
    void put_pieces(std::initializer_list<std::string_view> names) {
        paint("map/D/white", 0xffffffff);
        for (const std::string_view name : names) {
            // The name 05a becomes the file N_05a.x, which placed() finds under the prefix N.
            test::write_model("map/D/N_" + std::string(name) + ".x",
                              "Frame Root {" + test::x_floor("white", {}, 2) + "}");
        }
    }

    /// The sample's own pieces, with plain colours for their pictures.
    void put_sample_pieces() {
        // The names come from the sample itself and get no prefix here, unlike those in
        // put_pieces().
        for (const auto& [name, text] : content::build_box_meshes(content::json_t::parse(sample_meshes()))) {
            files.write("mesh/map/D/" + name + ".x", text);
        }
        paint("map/D/stone", 0xff8c8780);
        paint("map/D/slab", 0xffc9c0b2);
        paint("map/D/cobble", 0xff7a6650);
    }

    // The reference points at the floor the holder keeps, so it must not be used after
    // holder.release(). A holder that already has a floor refuses to build another, so a test that
    // wants a second one releases the first.
    stratum_t& floor(std::int32_t mode, std::uint32_t id) {
        EXPECT_TRUE(holder.CreateRogueMap(seed, nullptr, nullptr, mode, id));
        return *holder.floor();
    }

    // Looks the piece files up again on each call. The mode affects how variants are chosen, and
    // the fixed seed makes repeated calls comparable.
    std::vector<placement_t> placed(const stratum_t& at, std::int32_t mode, bool& failed) {
        return place_pieces(at, find_piece_files(u"D", u"N"), u"D", u"N", seed, mode, 0, failed);
    }

    test::data_folder_t data;
    stratum_holder_t holder;
    std::vector<std::shared_ptr<CFieldMap>> objects;
};

TEST_F(Pieces, PlacesFloorsWallsAndTheFrame) {
    // A 3 x 2 room gets two wall columns on each side, two wall rows above and three below, so the
    // grid is 7 x 7 and the room covers x 2..4, y 2..3.
    data.put_table(room_table, {{.id = 1000, .plain_width = 3, .plain_height = 2}});
    put_pieces({"05a", "14a"});
    const stratum_t& plain = floor(layout_mode::row_size, 1000);
    bool failed = false;
    const std::vector<placement_t> pieces = placed(plain, 0, failed);
    EXPECT_FALSE(failed);
    // The 5 x 5 cells inside the outer ring: 6 of floor, 19 of wall that fall back to the solid piece. Then the frame:
    // 17 x 5 above, 17 x 2 below, 6 x 10 on each side.
    ASSERT_EQ(pieces.size(), 25u + 85u + 34u + 60u + 60u);
    EXPECT_EQ(std::ranges::count(pieces, u"D\\N_05a", &placement_t::name), 6);
    // Cell (1, 1) first, a wall; cell (2, 2) is the first floor: x (2 - 3.5) * 5, z (2 - 2.5) * -5.
    EXPECT_EQ(pieces[0], (placement_t{u"D\\N_14a", {-12.5f, -0.05f, 7.5f}}));
    // Pieces come row by row: indices 0 to 4 are row 1, index 5 is the wall at (1, 2) and index 6
    // is (2, 2).
    EXPECT_EQ(pieces[6], (placement_t{u"D\\N_05a", {-7.5f, -0.05f, 2.5f}}));
    // The frame starts at (-5, -4).
    EXPECT_EQ(pieces[25].at, (math::vec3_t{-42.5f, -0.05f, 32.5f}));
}

TEST_F(Pieces, ChoosesWallPiecesByTheGroundAround) {
    data.put_table(room_table, {{.id = 1000, .plain_width = 3, .plain_height = 2}});
    // With a file for each edge and corner around the room, the solid piece 14 is left only for
    // row 5, which touches no floor cell.
    put_pieces({"01a", "02a", "03a", "04a", "05a", "06a", "07a", "08a", "09a", "14a"});
    const stratum_t& plain = floor(layout_mode::row_size, 1000);
    bool failed = false;
    const std::vector<placement_t> pieces = placed(plain, 0, failed);
    std::u16string ring;
    for (std::size_t i = 0; i < 25; ++i) {
        // A name such as D\N_05a has four characters before its number, so this keeps 05 and drops
        // the variant letter.
        ring += pieces[i].name.substr(4, 2) + u" ";
    }
    // Rows 1 to 5 of x 1 to 5 around the room at x 2..4, y 2..3.
    EXPECT_EQ(ring, u"01 02 02 02 03 "
                    u"04 05 05 05 06 "
                    u"04 05 05 05 06 "
                    u"07 08 08 08 09 "
                    u"14 14 14 14 14 ");
}

TEST_F(Pieces, TurnsPassagePiecesToTheirOpenSides) {
    put_pieces({"05a", "14a", "bg01a", "bg05a"});
    const std::vector<std::string> rows{"#######", "#11   #", "#11## #", "#11## #", "#######", "#######"};
    // The layout function has to push width * height cells, here 7 x 6 = 42, or build() refuses
    // the floor.
    ASSERT_TRUE(holder.build(nullptr, nullptr, [&](CRogueMap& map) {
        map.width = 7;
        map.height = 6;
        for (const std::string& row : rows) {
            for (const char c : row) {
                // The values are block, kind, room, ground and knowledge flags. A passage belongs
                // to no room, hence its -1.
                map.cells.push_back(c == '#'   ? floor_cell_t{}
                                    : c == ' ' ? floor_cell_t{0, cell_kind::passage, -1, 1, 0, {}}
                                               : floor_cell_t{0, cell_kind::room, 1, 1, 0, {}});
            }
        }
    }));
    bool failed = false;
    std::map<std::pair<int, int>, std::u16string> at;
    for (const placement_t& piece : placed(*holder.floor(), 0, failed)) {
        if (piece.passage) {
            // Undoes the placing, which on this grid is x = (column - 3.5) * 5 and z = (row - 2) *
            // -5. A piece at x 7.5, z 5 thus belongs to column 5, row 1; lround absorbs the float
            // error.
            at[{static_cast<int>(std::lround(piece.at.x / 5 + 3.5f)),
                static_cast<int>(std::lround(-piece.at.z / 5 + 2))}] = piece.name.substr(4);
        }
    }
    // Left to right along row 1, from the room's door; then down column 5 to the blind end.
    EXPECT_EQ(at,
              (std::map<std::pair<int, int>, std::u16string>{
                  {{3, 1}, u"bg01b"}, {{4, 1}, u"bg01a"}, {{5, 1}, u"bg03b"}, {{5, 2}, u"bg02a"}, {{5, 3}, u"bg05a"}}));
}

TEST_F(Pieces, AlternatesVariantsInModeOne) {
    // One row of eight floor cells, so neighbours in the list of floor pieces are also neighbours
    // on the floor.
    data.put_table(room_table, {{.id = 1000, .plain_width = 8, .plain_height = 1}});
    put_pieces({"05a", "05b", "14a"});
    const stratum_t& plain = floor(layout_mode::row_size, 1000);
    bool failed = false;
    const std::vector<placement_t> pieces = placed(plain, 1, failed);
    std::vector<std::u16string> floors;
    for (const placement_t& piece : pieces) {
        if (piece.name.starts_with(u"D\\N_05")) {
            floors.push_back(piece.name);
        }
    }
    ASSERT_EQ(floors.size(), 8u);
    int repeats = 0;
    for (std::size_t i = 1; i < floors.size(); ++i) {
        // The comparison adds 0 or 1; eight pieces make seven neighbouring pairs.
        repeats += floors[i] == floors[i - 1];
    }
    EXPECT_LE(repeats, 1) << "a repeat needs four equal draws in a row";
    EXPECT_EQ(placed(plain, 1, failed), pieces) << "the seed gives the same variants again";
}

TEST_F(Pieces, WithoutPiecesPlacesNothingAndReportsTheSettings) {
    stratum_t& plain = floor(layout_mode::row_size, 5000);
    SFieldExtend settings;
    // With neither pieces nor settings to load the result is false, and the settings hold a
    // distance of 70 and an elevation of 0.8726646 radians, which is 50 degrees.
    EXPECT_FALSE(load_field(plain, settings, objects, seed, 0, u"D\\N"));
    EXPECT_TRUE(objects.empty());
    EXPECT_FLOAT_EQ(settings.camera.distance, 70);
    EXPECT_FLOAT_EQ(settings.camera.elevation, 0.8726646f);

    files.write("mesh/map/D/N_env.txt", "@camera 0 0 0 0 40 90\n");
    // A settings file alone is enough for success, even without pieces. The last number of its
    // @camera line becomes the distance.
    EXPECT_TRUE(load_field(plain, settings, objects, seed, 0, u"D\\N"));
    EXPECT_FLOAT_EQ(settings.camera.distance, 90);
}

TEST_F(Pieces, ReadsDamagedFieldSettingsSafely) {
    stratum_t& plain = floor(layout_mode::row_size, 5000);
    const std::string text =
        "@bg_color 12 14 22\n@camera 0 0 0 0 50 90\n@perspective 25 5 600\n@fog 140 320 12 14 22\n";
    test::feed_damaged(
        os::as_bytes(text),
        [&](os::byte_view_t bytes) {
            // Each damaged copy replaces the settings file. Loading may succeed or fail, so its
            // result is dropped; it only has to return and add no objects, since no pieces were
            // written.
            files.write("mesh/map/D/N_env.txt", bytes);
            SFieldExtend settings;
            (void)load_field(plain, settings, objects, seed, 0, u"D\\N");
            EXPECT_TRUE(objects.empty());
        },
        60);
}

TEST_F(Pieces, LoadsAsFieldWorkOfASceneWorld) {
    put_pieces({"05a", "14a"});
    files.write("mesh/map/D/N_env.txt", "@camera 0 0 0 0 40 90\n");
    stratum_t& plain = floor(layout_mode::row_size, 5000);
    velmora::core::has_3d_t world;
    // The loader fills the scene of the world it is given to, so the settings are read from there
    // and not from a variable of the test.
    EXPECT_TRUE(world.load_field(field_loader(plain, seed, 0, u"D\\N")));
    EXPECT_FLOAT_EQ(world.scene().loaded.camera.distance, 90);
    const layer_table_hold_t releasing; // for letting the pieces go
}

TEST_F(Pieces, KeepsFieldPathsInsideTheGameFolder) {
    // A single name stands for both folder and prefix, so abc means the same as abc\abc, while an
    // empty path stays empty.
    EXPECT_EQ(split_field_path(u"N"), (std::pair<std::u16string, std::u16string>{u"N", u"N"}));
    EXPECT_EQ(field_path_string(u"abc"), "abc\\abc");
    EXPECT_EQ(field_path_string(u"D\\E\\N"), "D\\E\\N");
    EXPECT_EQ(field_path_string(u""), "");
    put_pieces({"05a", "14a"});
    files.write("mesh/map/D/N_env.txt", "@camera 0 0 0 0 40 90\n");
    stratum_t& plain = floor(layout_mode::row_size, 5000);
    SFieldExtend settings;
    EXPECT_TRUE(load_field(plain, settings, objects, seed, 0, u"D\\..\\D\\N")) << "a way that stays inside";
    // Empties the vector so that the check for no objects below speaks only of the refused load.
    release();
    EXPECT_FALSE(load_field(plain, settings, objects, seed, 0, u"..\\..\\..\\D\\N"));
    EXPECT_TRUE(objects.empty());
}

// A battle saved on a floor and loaded in another run: the seed lays out the same floor with the same scenery, and the
// saved map brings back what the player knew. A floor of a row comes back through the row, one of a size in blocks
// through the generator on that many blocks.
TEST_F(Pieces, ASavedFloorComesBackWithItsSceneryAndKnowledge) {
    // The row gives the generator 3 x 3 blocks; its last two numbers, 13 and 9, are the size of a
    // plain room.
    data.put_table(room_table, {{1000, 3, 3, 1, 1, 2, 2, 4, 4, 9, 9, 11, 11, 5, 5, 13, 9}});
    put_pieces({"05a", "05b", "05c", "14a", "14b"});
    // The row recipe names row 1000 and leaves the size at 0; the sized one leaves the row at 0
    // and asks for 4 x 3 blocks.
    const floor_recipe_t recipes[] = {{recipe_type::row, 2, "D\\N", 1000, 0, 0},
                                      {recipe_type::sized, 2, "D\\N", 0, 4, 3}};
    for (const floor_recipe_t& recipe : recipes) {
        SCOPED_TRACE(recipe.type);
        stratum_holder_t first;
        ASSERT_TRUE(build_from_recipe(first, recipe, seed, nullptr, nullptr));
        stratum_t& floor = *first.floor();
        // Gives the map some knowledge to save. On a floor nobody visited, the cells would compare
        // equal even if the flags were lost.
        floor.visit_cell({floor.map().roomRects[1].x, floor.map().roomRects[1].y}, 2);
        bool failed = false;
        const std::vector<placement_t> scenery = placed(floor, recipe.ver, failed);

        velmora::kdl_writer_t record = velmora::kdl_writer_begin_object();
        record.key(saved_key::radar).put_binary(floor.save_map());
        write_seeds(record, seed);
        write_recipe(record, recipe);
        const os::bytes_t saved = record.finish();
        // Copied, because the holder lets the floor go below and the references into it end there.
        const std::vector<floor_cell_t> cells = floor.map().cells;
        const std::int32_t block_cols = floor.map().blockCols;
        first.release();

        // Puts the global generator in a different state, so the floor can match only if restoring
        // starts from the saved seed.
        velmora::global_xorshift128() = velmora::Xorshift::xorshift_t<128>({1, 2, 3, 4}); // another run
        const velmora::kdl_document_t document(saved);
        ASSERT_EQ(read_recipe(document.root()["stratum"]), recipe);
        stratum_holder_t again;
        ASSERT_TRUE(restore_floor(again, document.root(), nullptr, nullptr));
        EXPECT_EQ(again.floor()->map().blockCols, block_cols);
        EXPECT_TRUE(again.floor()->map().cells == cells);
        EXPECT_EQ(placed(*again.floor(), recipe.ver, failed), scenery);
    }
    EXPECT_EQ(recipe_layout(recipes[1], seed, 0).size, (math::extent_t{4, 3})) << "the scripts are told the size";
}

TEST_F(Pieces, ReadsDamagedSavedFloorsSafely) {
    data.put_table(room_table, {{.id = 1000, .plain_width = 3, .plain_height = 2}});
    velmora::kdl_writer_t record = velmora::kdl_writer_begin_object();
    stratum_t& plain = floor(layout_mode::row_size, 1000);
    plain.visit_cell({2, 2}, 1);
    record.key(saved_key::radar).put_binary(plain.save_map());
    write_seeds(record, seed);
    write_recipe(record, {recipe_type::row, 0, "D\\N", 1000, 0, 0});
    const os::bytes_t saved = record.finish();
    test::feed_damaged(saved, [&](os::byte_view_t bytes) {
        // The damage can hit the document, the recipe, the seed or the map. If a floor still comes
        // back, its cells must fill the grid.
        const velmora::kdl_value_t root = velmora::kdl_deserialize(bytes);
        stratum_holder_t again;
        if (restore_floor(again, root, nullptr, nullptr, layout_mode::row_size)) {
            EXPECT_EQ(again.floor()->map().cells.size(), static_cast<std::size_t>(again.floor()->cell_count()));
        }
    });
}

// A size that a save's 16 bits cannot hold, or a type of neither kind, is no recipe.
TEST_F(Pieces, RefusesRecipesThatNoSaveWrote) {
    // Takes sizes of 64 bits, so that a value too large for a save enters the record whole and is
    // not cut before it is read.
    const auto recipe_of = [](std::int32_t type, std::int64_t x, std::int64_t z) {
        velmora::kdl_writer_t record = velmora::kdl_writer_begin_object();
        record.key("type").put_int(type).key("ver").put_int(0).key("name").put_string("D\\N");
        record.key("x").put_int(x).key("z").put_int(z);
        const os::bytes_t bytes = record.finish();
        return read_recipe(velmora::kdl_deserialize(bytes));
    };
    EXPECT_EQ(recipe_of(recipe_type::sized, 4, 3), (floor_recipe_t{recipe_type::sized, 0, "D\\N", 0, 4, 3}));
    // Cut to 16 bits, 65537 would read as 1 and -40000 as 25536, and both would pass for proper
    // sizes.
    EXPECT_EQ(recipe_of(recipe_type::sized, 65537, 3), std::nullopt);
    EXPECT_EQ(recipe_of(recipe_type::sized, 4, -40000), std::nullopt);
    EXPECT_EQ(recipe_of(3, 4, 3), std::nullopt);
}

TEST_F(Pieces, ShowsAPlainRoomAndAGeneratedFloor) {
    data.put_table(room_table, {{1000, 3, 3, 1, 1, 2, 2, 4, 4, 9, 9, 11, 11, 5, 5, 13, 9}});
    put_sample_pieces();
    files.write("mesh/map/D/N_env.txt", "@camera 0 0 0 0 55 110\n@perspective 25 5 800\n@ambient 150 150 160\n"
                                        "@light 255 245 230 35 60\n");
    {
        stratum_t& plain = floor(layout_mode::row_size, 1000);
        EXPECT_TRUE(load_field(plain, field, objects, seed, 1, u"D\\N"));
        // The @perspective line gives no ratio of 640 to 360, so the aspect is set after loading
        // to fit the fixture's view.
        field.perspective.aspect = 640.0f / 360;
        frame();
        keep_screenshot("floor_plain_room");
        // The 13 x 9 room covers x 2..14, y 2..10, so (8, 6) is its middle and (0, 6) an outer
        // wall cell in the same row.
        EXPECT_NE(seen_at(grid_cell_world(math::point_t{8, 6})), seen_at(grid_cell_world(math::point_t{0, 6})))
            << "floor and wall look different";
    }
    // Objects of the first floor must not mix with the next ones, and the holder has to be empty
    // before it accepts another floor.
    release();
    holder.release();
    stratum_t& generated = floor(layout_mode::random, 1000);
    EXPECT_TRUE(load_field(generated, field, objects, seed, 1, u"D\\N"));
    // Has to follow the load, which puts the 110 of the settings file into the same field.
    field.camera.distance = 260;
    field.perspective.aspect = 640.0f / 360;
    frame();
    keep_screenshot("floor_generated");
}

} // namespace
