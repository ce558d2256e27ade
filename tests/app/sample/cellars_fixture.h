#pragma once

#include "app/support/game_fixture.h"
#include "data/game_id.h"
#include "platform/math/geometry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace velmora::battle {
class system_t;
}
namespace velmora::battle::act {
class action_t;
}
namespace velmora::battle::logic {
struct resolve_options_t;
}
namespace velmora::battle::unit {
class unit_t;
class player_unit_t;
class enemy_unit_t;
class litem_t;
} // namespace velmora::battle::unit
namespace velmora::Interface {
class actor_t;
class stage_facade_t;
} // namespace velmora::Interface

namespace test {

/// The race of the old crab, the boss of the cellars' last floor.
inline constexpr std::int32_t old_crab = 103;

/// What a player can tell of a floor: who stands where with how many hit points, what lies where, the turn and the
/// battle's seeds.
struct floor_picture_t {
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t, double>> units;
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> lying;
    std::int32_t turn = 0;
    std::array<std::uint32_t, 4> seeds{};

    bool operator==(const floor_picture_t&) const = default;
};

/// The current battle's floor as a player sees it.
[[nodiscard]] floor_picture_t floor_picture();

/// Whether the current battle's floor run waits for the player's command, with the turn caught up.
[[nodiscard]] bool turn_ready();
/// The first unit of the race on the current battle's floor, or null.
[[nodiscard]] std::shared_ptr<velmora::battle::unit::unit_t> find_race(std::int32_t race);
/// Whether the cell of the current battle's floor is bare ground that no unit and no floor object covers.
[[nodiscard]] bool bare_cell(math::point_t cell);
/// A cell of bare ground beside the cell, with no unit or floor object on it, the straight ones first.
[[nodiscard]] std::optional<math::point_t> free_cell_beside(math::point_t cell);
/// The facing from Mira toward the cell beside her; -1 when it is not beside her.
[[nodiscard]] std::int32_t facing_toward(math::point_t cell);
/// The test's shortcut over a long walk: Mira, and her actor, are carried to the cell, facing the way given.
void carry_mira_to(drive_t& game, math::point_t cell, std::int32_t dir);

/// Mira's fight with one foe of the current battle, blow by blow. To keep it short, Mira's hit and magic points are
/// kept up, she is carried beside the foe when it has moved away, and once it has struck back the rest of its hit
/// points go with the next blow.
class foe_fight_t {
public:
    explicit foe_fight_t(std::shared_ptr<velmora::battle::unit::unit_t> foe);

    /// Whether the foe is still among the units of the battle that the fight began in.
    [[nodiscard]] bool stands() const;
    /// Whether another blow can be struck: the foe stands, Mira too, and fewer than `limit` blows were struck.
    [[nodiscard]] bool goes_on(int limit = 40) const;
    /// One blow, facing the foe, and the frames until the next turn or its fall; `playing` runs while the blow plays.
    /// False, with a failure, when there is no room beside the foe.
    bool strike(drive_t& game, const std::function<void()>& playing = {});

    std::shared_ptr<velmora::battle::unit::unit_t> foe;
    velmora::gameid::UNIT_ID id;
    std::weak_ptr<velmora::battle::system_t> battle;
    double full_hp;
    int blows = 0;
    bool struck_back = false;
};

/// The start script that goes straight into the story of the cellars, with `then` as Lua after it.
[[nodiscard]] std::string cellars_start_script(std::string_view then = {});
/// With the game started on that script: turns the story's pages and goes down until the first floor's battle is
/// made, while its title is still up. False when no battle came.
[[nodiscard]] bool go_down_to_first_floor(drive_t& game);

/// The sample game, gone down from the story into the lighthouse cellars, with what the tests of the cellars do
/// there: put units on cells, clear a cell, step, give commands and wait for the turn.
class cellars_fixture_t : public game_fixture_t {
protected:
    /// The game folder that the fixture plays: the sample, or the proving ground, whose tables set what the sample
    /// leaves at zero.
    enum class ground_t { sample, proving };

    /// `shots` names the pictures of `shot`.
    explicit cellars_fixture_t(std::string shots, ground_t ground = ground_t::sample);

    /// Goes into the cellars' first floor from the start script, as the story does but without its pages, and waits
    /// for the player's turn there. `then` is the start script's Lua after the cellars.
    void go_straight_down(std::string_view then = {});

    /// Lays the floor `floor` out straight from the start script, as the cellars lay a floor out, with Mira and then
    /// the start script's `party` Lua (companions joining), `head` as Lua before the script's labels, and waits for
    /// the player's turn there.
    void enter_floor(std::int32_t floor, std::string_view party = {}, std::string_view head = {});

    /// Starts the story at the cellars, with `then` as the start script's Lua after them, turns the story's pages
    /// and goes down until the first floor's battle is made, while its title is still up.
    void go_down_to_title(std::string_view then = {});
    /// The same, and on until the first floor's title has gone.
    void go_down(std::string_view then = {});

    [[nodiscard]] static velmora::battle::system_t& scene();
    [[nodiscard]] static std::shared_ptr<velmora::battle::unit::player_unit_t> mira();
    [[nodiscard]] static velmora::Interface::stage_facade_t& stage();
    /// The battle log's lines so far, a line each.
    [[nodiscard]] static std::string log_text();
    /// The unit's body on the stage, or null.
    [[nodiscard]] static std::shared_ptr<velmora::Interface::actor_t>
    actor_of(const velmora::battle::unit::unit_t& unit);
    /// Whether the body of the actor stands on the cell: at its middle, on the floor's plane.
    [[nodiscard]] static bool stands_on(const velmora::Interface::actor_t& actor, math::point_t cell);

    /// A unit of the race that the script puts on the floor cell (script cells are two less than the floor's), or
    /// null when none stands there after it. `flags` is the script's second value: `key_enemy` makes a key enemy.
    std::shared_ptr<velmora::battle::unit::unit_t> add_unit_at(std::int32_t race, math::point_t cell,
                                                               std::int32_t flags = 0);
    static constexpr std::int32_t key_enemy = 1;
    /// Moves the drive's clock on to a reading at which the next key enemy made stirs its seeds by `steps` steps, so
    /// that what it draws (where its call lands, what it chooses) follows from the test and not from how many frames
    /// went before. The clock must not move again before the enemy is made: add_unit_at makes it before any frame.
    void stir_next_by(std::uint32_t steps);
    /// A cellar rat on the cell `ahead` cells below Mira, in the facing she has at the start.
    std::shared_ptr<velmora::battle::unit::unit_t> rat_ahead(int ahead);
    /// On the sample's first cellar floor: takes the wisp beside Mira off the floor (it would spark the rat too) and
    /// strikes the rat ahead until it falls to her blow, then lets the log settle and keeps a picture "after_the_fall".
    void fell_the_rat_ahead();
    /// A cellar rat on the cell below Mira, cleared first, that carries a loaf and falls to one blow; null when none
    /// came up.
    std::shared_ptr<velmora::battle::unit::enemy_unit_t> loaded_rat_below();
    /// Takes every other unit and every floor object off the cell, and their bodies off the stage.
    static void clear_cell(math::point_t cell);
    /// Takes every unit of the other side off the floor, and their bodies off the stage.
    static void clear_enemies();
    /// Mira's companions leave the floor, so that nobody of hers but Mira is there.
    static void clear_companions();
    /// Mira puts the item on as a script does: it is made, goes into the bag and onto her, and a few frames let the
    /// game work out again what she wears. A test failure when she does not wear it then.
    void put_on(std::int32_t item);
    /// Clears the floor of foes and carries Mira, facing south, to a cell where a rat could stand with `run` such
    /// cells below it. False when the floor has no such column.
    [[nodiscard]] bool stand_above_open_column(std::int32_t run);
    [[nodiscard]] static std::vector<velmora::battle::unit::litem_t*> items_at(math::point_t cell);
    [[nodiscard]] static math::point_t south_of_mira();
    /// A cell of a passage with `length` open passage cells from it southwards (no unit but Mira, no floor object),
    /// or none.
    [[nodiscard]] static std::optional<math::point_t> passage_run(std::int32_t length);
    /// The unit uses the skill as the battle's resolution makes a use on the running floor, and, with `play`, its
    /// orders play on the stage (the caller runs the frames). Gives the use's action; a use that resolution refuses is
    /// a test failure.
    static std::shared_ptr<velmora::battle::act::action_t>
    resolve_use(velmora::battle::unit::unit_t& user, std::int32_t skill, bool play = true,
                velmora::battle::logic::resolve_options_t* options = nullptr);

    /// On the proving ground: takes the foes off the floor and puts a foe of the race beside Mira, facing her, which
    /// clings to her with the clinging line (0x10000680), and lets its performance play. Gives the foe; null, with a
    /// test failure, when there was no room beside her or the foe did not stand where it was put. `from`, when given,
    /// is where the foe was put.
    std::shared_ptr<velmora::battle::unit::unit_t> cling_to_mira(std::int32_t race, math::point_t* from = nullptr);

    /// Mira performs the skill as a use handed over to her turn (as the floor's menus hand one over), and the frames
    /// run until her next turn; a use that never begins or never ends is a test failure, with a picture.
    void hand_over_use(std::int32_t skill);

    /// Holds the key down until Mira leaves her cell, and lets the step play.
    void step_south();
    /// One command, then the frames until the floor run waits for the next one.
    void command(std::string_view key);
    /// One turn of Mira's, who swings at the cell she faces (`facing`, south by default) at full health; gives the
    /// skills that each of the foes used in the npc phase after it, and empties their memories of their uses again.
    std::vector<std::vector<std::int32_t>>
    npc_turn(const std::vector<std::shared_ptr<velmora::battle::unit::unit_t>>& foes, std::int32_t facing = 4);
    /// A unit of the race on a room cell beside Mira other than `not_on` (cleared first), facing her, uses the skill;
    /// null when no such cell is free or the unit did not come up. The caller runs the frames.
    std::shared_ptr<velmora::battle::unit::unit_t> use_from_beside_mira(std::int32_t race, std::int32_t skill,
                                                                        math::point_t not_on);
    /// Long frames until the floor run waits for a command or asks what follows Mira's fall, then ten short ones.
    void wait_for_turn(int limit = 600);
    /// Throws the item from the bag through the floor's menu, the first way, and leaves it in flight.
    void throw_from_the_bag(std::int32_t item);
    /// The frames until the state holds, `limit` at most; whether it holds.
    bool wait_until(const std::function<bool()>& state, int limit);
    /// Presses the key and lets `frames` frames go by.
    void press(std::string_view key, int frames = 20);
    /// Puts the focused menu's pointer on the row of the command and chooses it.
    void choose(std::int32_t command);
    [[nodiscard]] static std::size_t live_effects();
    /// Presses the key and lets what it does play for 150 frames, with a picture of the 21st: the most effects that
    /// were alive at once, from before the key on.
    std::size_t most_effects_after(std::string_view key, std::string_view shot_name);

    /// The save that a player's turn on a floor writes.
    [[nodiscard]] static std::filesystem::path interrupt_file();
    /// A new run from the title, as a player who comes back to the game, that loads the floor left behind.
    void load_saved_floor();
    /// The same, and waits for the player's turn there.
    void come_back_to_saved_floor();

    void shot(std::string_view name) const;

    /// What the HUD shows of one command's turn, frame by frame: the strip's lines in the order they came up, and
    /// each figure that a companion's row was set to.
    struct shown_turn_t {
        std::vector<std::string> lines;
        std::vector<std::int32_t> row_figures;
    };
    /// Presses `key` and plays what follows it, watching the strip of recent lines and the companion row of
    /// `row_unit` (none for 0; the row's figures begin with the one before) until the turn is back and two seconds
    /// more.
    shown_turn_t watch_turn(std::string_view key, velmora::gameid::UNIT_ID row_unit = 0);

    /// Lays the striking object (`striking_object`, laid into the tables by `lay_striking_object`) on the cell.
    void strike_at(math::point_t cell);
    /// A bare cell two cells from Mira, out of reach of her swing at the cell south of her; none when each is taken.
    [[nodiscard]] static std::optional<math::point_t> cell_apart_from_mira();
    /// The first bare cell straight beside `at` (west, east, north, south) that is not Mira's; none when each is taken.
    [[nodiscard]] static std::optional<math::point_t> bare_cell_beside(math::point_t at);
    /// Lays a loose slab (a floor object of the cellars) on the cell south of Mira and walks her onto it.
    void step_onto_slab_south();

    static constexpr std::int32_t rat = 101;
    static constexpr std::int32_t bread = 0x02000001;

private:
    std::string shots_;
};

/// The proving ground's table `name` with its text changed as `change` says, laid loose over the game folder, where
/// it takes the place of the built one for the next game started.
void lay_proving_table(std::string_view name, const std::function<void(std::string&)>& change);
/// The proving ground's btConfig with its text changed as `change` says, laid loose over the game folder like a table.
void lay_proving_config(const std::function<void(std::string&)>& change);
/// Appends the row after the last row of a table's text.
void add_table_row(std::string& text, std::string_view row);
/// The race of the proving ground's floor object that strikes whoever stands on it at the unit's turn, with a blow of
/// its own.
inline constexpr std::int32_t striking_object = 1015;
/// Lays the proving ground's tables with its row 1015 made that striking object.
void lay_striking_object();

} // namespace test
