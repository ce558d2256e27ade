/*
 * Lays traps and zones on the battle floor as part of a skill's order, and rates for the callers
 * whether such a use is worthwhile. The zone is placed in apply, on the user's own cell and
 * subject to a hit check, while the trap kinds place theirs in before_compute, ahead of the
 * per-target work. Those trap kinds gather cells, choose or draw a trap record, pass one shared
 * counter to each place_trap call and then move that counter into a discard_object_t suborder.
 * Random choices run on copies of the floor's or the npc's engine, so the order of the draws
 * decides the outcome for a given state. The two rating functions at the end place nothing; they
 * read the floor, the skill's parameters and the range table.
 */
#include "battle/kinds/trap_kinds.h"

#include "battle/act/action.h"
#include "battle/kinds/kind_floor.h"
#include "battle/kinds/kind_lines.h"
#include "battle/kinds/kind_records.h"
#include "battle/logic/controller.h"
#include "battle/logic/use_request.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/names.h"
#include "battle/unit/unit.h"
#include "data/config.h"
#include "data/parameters.h"
#include "data/random/draws.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "foundation/util/numeric.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::battle::logic {

namespace {

constexpr std::int32_t zone_class = 5;
constexpr std::int32_t line_kind = 4;
constexpr std::int32_t trap_line_kind = 5;
constexpr std::int32_t first_trap_cell = 206;
constexpr std::int32_t ring_count = 4;
// Must be no less than ring_count, since the outermost ring is the user's rectangle widened by
// that many cells and the scan has to cover it.
constexpr std::int32_t ring_reach = 4;
// Clears bit 23 of a skill id, so two ids that differ only in that bit find the same range table
// entry: 0x00800010 and 0x00000010 both give 0x10.
constexpr std::uint32_t skill_id_mask = 0xff7fffffu;
constexpr double default_area_ratio = 0.25;

enum message : std::int32_t { zone_taken = 99, zone_laid = 100 };

using engine64 = Xorshift::xorshift_t<64>;

// Takes the first match in the order of the floor's object list; null means that the cell holds no
// object.
std::shared_ptr<unit::lower_t> object_at(kind_floor_t& floor, cell_t cell) {
    for (const auto& object : floor.objects()) {
        if (object->position() == cell) {
            return object;
        }
    }
    return nullptr;
}

bool object_on(kind_floor_t& floor, cell_t cell) {
    return object_at(floor, cell) != nullptr;
}

/// The draw of one entry by weight: the first whose weight covers what is left of r, else the last.
template <class T>
const T* draw_weighted(const std::vector<weighted_entry_t<T>>& entries, double total, engine64& engine) {
    // Without this check, back() below would run on an empty vector. The pointer returned
    // otherwise points into entries and lives only as long as they do.
    if (entries.empty()) {
        return nullptr;
    }
    // With weights 1 and 3 the total is 4. A draw of r = 2.5 passes the first entry, leaves 1.5
    // and stops at the second, whose weight 3 covers it.
    double r = uniform_real_53(engine) * total;
    for (const auto& entry : entries) {
        if (entry.weight >= r) {
            return &entry.value;
        }
        r -= entry.weight;
    }
    // Reached when rounding in the subtractions leaves a small remainder after the last entry.
    return &entries.back().value;
}

void log_user_line(act::action_t& order, std::int32_t id, const unit::unit_t& user) {
    // An id of 0 means that the skill has no line to show.
    if (id != 0) {
        log_line(order, trap_line_kind, unit_message(id, user).text);
    }
}

/// The open room cells of the floor, rows from the top.
std::vector<cell_t> room_cells(const floor_grid_t& grid) {
    std::vector<cell_t> cells;
    for (std::int32_t y = 0; y < grid.height(); ++y) {
        for (std::int32_t x = 0; x < grid.width(); ++x) {
            const floor_cell_view_t cell = grid.at(cell_t{x, y});
            if (cell.room >= 1 && cell.kind != floor_cell_view_t::solid_kind) {
                cells.push_back({x, y});
            }
        }
    }
    return cells;
}

/// The floor's engine as a copy, after the stored one took one step.
engine64 floor_engine_copy(kind_floor_t& floor) {
    engine64 stored{floor.floor_engine()};
    (void)stored.next();
    const engine64 copy = stored;
    // Only the single step is written back, so the stored engine moves by one however many draws
    // the caller makes on its copy.
    floor.floor_engine() = stored.state();
    return copy;
}

// Converts to an integer without undefined behaviour: NaN becomes 0, and a value out of range is
// clamped before the cast, which then drops the fraction.
std::int32_t saturated(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(value, double{std::numeric_limits<std::int32_t>::min()},
                                                double{std::numeric_limits<std::int32_t>::max()}));
}

} // namespace

// Turns a share of the floor into a whole number of cells. Halves go to the even neighbour: 10
// cells at 0.25 are 2.5 and give 2, while 14 cells are 3.5 and give 4.
std::int32_t share_count(float cells, float share) {
    return saturated(round_half_even(cells * share));
}

// The user's cell must be free, whoever the target is. After that the memo decides: a target seen
// for the first time is entered as 0, which counts as a hit, and a non-zero entry already there is
// kept and makes it a miss.
bool add_zone_t::is_hit(unit_snapshot_t& target) {
    kind_floor_t* floor = kind_floor_of()(*user->raw);
    if (!floor || object_on(*floor, cell_of(*user->raw))) {
        return false;
    }
    const auto [known, added] = hit_memo.try_emplace(target.raw->id(), 0);
    return known->second == 0;
}

bool add_zone_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    kind_floor_t* floor = kind_floor_of()(*user->raw);
    if (!floor) {
        return false;
    }
    const cell_t cell = cell_of(*user->raw);
    // The hit is asked again right before placing, because an object may have come to lie on the
    // cell since the last check. Whenever no zone is laid, control falls through to the report on
    // what occupies the cell.
    if (subject.hit_grade >= 2 && is_hit(target)) {
        if (const info::unitinf_t* record = info::find_unitinf(definition->params[0])) {
            if (auto made = floor->place_trap(*record, cell, false, std::make_shared<int>(0), false)) {
                // The floor shows the zone's body as it places it; the order keeps the zone until the contact.
                order->suborders.push_back(std::make_unique<act::discard_object_t<3>>(made));
                bt_message_t line = unit_message(zone_laid, *user->raw);
                append_text_kind7(line, zone_colour);
                log_line(*order, line_kind, std::move(line.text));
                return true;
            }
        }
    }
    // An empty cell here means that the zone failed for another reason, such as a low hit grade or
    // an unknown record; nothing is logged then.
    if (const auto object = object_at(*floor, cell)) {
        // A trap not yet found keeps the zone off its cell all the same, but naming it would give it away.
        if (const auto* trap = dynamic_cast<const unit::ltrap_t*>(object.get()); trap != nullptr && trap->ext) {
            return false;
        }
        const std::u16string name = unit::seen_name(*object);
        // The colour goes by the class of what lies there, read from its record's id: a trap or an item.
        const info::unitinf_t* record = object->record();
        // The top byte of the id is the class, so 0x03000012 gives 3. The unsigned cast keeps a
        // negative id from spreading its sign bit through the shift. Without a record the class is
        // 0 and the name gets no colour.
        const std::uint32_t top = record ? static_cast<std::uint32_t>(record->id) >> 24 : 0;
        std::u16string_view prefix;
        if (top == 1) {
            prefix = record && record->kind == info::unit_kind_t::trap && record->trap.effect_class == zone_class
                         ? zone_trap_colour
                         : text_colour::trap;
        } else if (top >= 2 && top <= 8) {
            prefix = text_colour::item;
        }
        bt_message_t line{bt_text_expand(zone_taken)};
        append_coloured_text(line, placeholder_t::str, std::u16string(prefix) + name);
        append_text_kind7(line, zone_colour);
        log_line(*order, line_kind, std::move(line.text));
    }
    return false;
}

// Sorts the free cells around the npc into rings, thins each ring by its chance and its count,
// then draws a trap for each cell left from the weighted list in the config. It returns true even
// when nothing can be laid.
bool add_trap_t::before_compute(const snapshots_t&) {
    auto* npc = dynamic_cast<unit::npc_unit_t*>(user->raw);
    kind_floor_t* floor = kind_floor_of()(*user->raw);
    if (!npc || !floor) {
        return true;
    }
    // A copy, so the draws below leave the npc's stored engine as it is.
    engine64 engine = ai_of(*npc).engines[2];
    const cell_rect_t own = npc->rect;
    std::array<std::vector<cell_t>, ring_count> rings;
    // The right and bottom edges are exclusive. For an npc on column 10 alone, left is 10 and
    // right is 11, so the columns 6 to 14 are scanned.
    for (std::int32_t y = own.top - ring_reach; y < own.bottom + ring_reach; ++y) {
        for (std::int32_t x = own.left - ring_reach; x < own.right + ring_reach; ++x) {
            const cell_t cell{x, y};
            if (own.contains(cell) || floor->grid().at(cell).open == 0 || object_on(*floor, cell)) {
                continue;
            }
            for (std::int32_t i = 0; i < ring_count; ++i) {
                const std::int32_t count = definition->params.byte(1, static_cast<std::size_t>(i));
                // Rings are tried from the inside out and a cell joins the first that fits. A ring
                // with a count of 0 is passed over, so its cells are not lost but go to the next
                // wider ring that has a count.
                if (count > 0 && widened(own, i + 1).contains(cell)) {
                    rings[static_cast<std::size_t>(i)].push_back(cell);
                    break;
                }
            }
        }
    }
    const std::array<float, ring_count> chances{definition->scale, definition->bias, definition->ratio,
                                                definition->extra};
    for (std::int32_t i = 0; i < ring_count; ++i) {
        auto& ring = rings[static_cast<std::size_t>(i)];
        const float chance = chances[static_cast<std::size_t>(i)];
        // A chance of 1 or more keeps every cell and uses no draws, which also affects the draws
        // that the later rings get.
        if (chance < 1.0f) {
            std::erase_if(ring, [&engine, chance](cell_t) { return !random_bool_p(engine, chance); });
        }
        // The floor of 0 matters because a negative count would turn into a huge size_t and lift
        // the limit.
        const auto count = static_cast<std::size_t>(
            std::max<std::int32_t>(definition->params.byte(1, static_cast<std::size_t>(i)), 0));
        // Shuffling before the cut makes the kept cells a random pick: of 12 cells with a count of
        // 3, any 3 may stay. A ring within its count keeps its scan order.
        if (ring.size() > count) {
            random_shuffle(engine, ring);
            ring.resize(count);
        }
    }
    weighted_list_t<const info::unitinf_t*> table;
    // The config holds pairs of keys, the record id at k and its weight at k + 1: 206 with 207,
    // 208 with 209 and so on. The first id of 0 ends the list, so a gap hides the pairs behind it,
    // whereas an id without a record is merely skipped.
    for (std::int32_t k = first_trap_cell;; k += 2) {
        const std::int32_t id = config_int_or(k, 0);
        if (id == 0) {
            break;
        }
        if (const info::unitinf_t* record = info::find_unitinf(id)) {
            table.add(config_double_or(k + 1, 0.0), record);
        }
    }
    if (table.entries.empty()) {
        return true;
    }
    auto counter = std::make_shared<int>(0);
    for (const auto& ring : rings) {
        for (const cell_t cell : ring) {
            if (const auto* record = draw_weighted(table.entries, table.total, engine)) {
                (void)floor->place_trap(**record, cell, false, counter, false);
            }
        }
    }
    // The counter is moved away here, so this has to follow the last place_trap call.
    order->suborders.push_back(std::make_unique<act::discard_object_t<4>>(std::move(counter)));
    if (const std::int32_t id = definition->params.high_half(0); id != 0) {
        bt_message_t line{bt_text_expand(id)};
        std::u16string name;
        npc->name(name);
        const std::u16string_view colour = side_byte(*npc) != 0          ? text_colour::hero
                                           : second_side_byte(*npc) != 0 ? text_colour::unit
                                                                         : text_colour::end;
        append_coloured_text(line, placeholder_t::unit, name, colour);
        log_line(*order, trap_line_kind, std::move(line.text));
    }
    return true;
}

// Spreads one trap record over the open room cells of the whole floor, first the dormant share and
// then the ignited one. It returns true even when the npc, the floor or the record is missing.
bool add_trap_fr_t::before_compute(const snapshots_t&) {
    auto* npc = dynamic_cast<unit::npc_unit_t*>(user->raw);
    kind_floor_t* floor = kind_floor_of()(*user->raw);
    const info::unitinf_t* record = info::find_unitinf(definition->params[0]);
    if (!npc || !floor || !record) {
        return true;
    }
    engine64 engine = floor_engine_copy(*floor);
    const auto player = floor->player();
    std::vector<cell_t> candidates;
    std::int32_t open = 0;
    for (const cell_t cell : room_cells(floor->grid())) {
        if (floor->grid().at(cell).open == 0) {
            continue;
        }
        // Counted before the occupancy check, so the shares below refer to all open room cells and
        // not just to the free ones.
        ++open;
        const bool taken = (player && cell_of(*player) == cell) || object_on(*floor, cell);
        // An overlay may share its cell with the player or an object; other kinds need a free
        // cell.
        if (record->kind == info::unit_kind_t::overlay || !taken) {
            candidates.push_back(cell);
        }
    }
    random_shuffle(engine, candidates);
    // Bit 0 of the floor's rule flags drops the dormant share and leaves the ignited one alone.
    // With 40 open cells, a bias of 0.25 and a scale of 0.125 ask for 10 dormant and 5 ignited
    // traps.
    const std::int32_t dormant =
        (floor->floor_rule_flags() & 1u) != 0 ? 0 : share_count(static_cast<float>(open), definition->bias);
    const std::int32_t ignited = share_count(static_cast<float>(open), definition->scale);
    auto counter = std::make_shared<int>(0);
    // Both shares take from the same shuffled list, so no cell is used twice. The dormant traps go
    // first: if 10 and 5 are wanted and only 12 candidates exist, just 2 ignited ones are laid.
    for (const auto& [count, ignite] : {std::pair{dormant, false}, std::pair{ignited, true}}) {
        for (std::int32_t i = 0; i < count && !candidates.empty(); ++i) {
            (void)floor->place_trap(*record, candidates.back(), ignite, counter, true);
            candidates.pop_back();
        }
    }
    order->suborders.push_back(std::make_unique<act::discard_object_t<4>>(std::move(counter)));
    log_user_line(*order, definition->params[1], *npc);
    return true;
}

// Places the record on the order's focus cells and ignites those within the bounding rectangle of
// the user's room. As it is a rectangle, a cell outside an irregular room can still count as
// inside.
bool add_trap_eff_t::before_compute(const snapshots_t&) {
    kind_floor_t* floor = kind_floor_of()(*user->raw);
    const info::unitinf_t* record = info::find_unitinf(definition->params[0]);
    if (!floor || !record) {
        return true;
    }
    const floor_grid_t& grid = floor->grid();
    const std::int32_t room = grid.at(cell_of(*user->raw)).room;
    // Stays empty when the user stands outside a room, so that no focus cell is ignited.
    cell_rect_t room_rect{};
    if (room >= 1) {
        bool first = true;
        for (const cell_t cell : room_cells(grid)) {
            if (grid.at(cell).room != room) {
                continue;
            }
            // Starting from the first cell keeps the zeros of the empty rectangle from pulling its
            // left and top edges to the origin.
            if (first) {
                room_rect = cell_rect(cell);
                first = false;
            }
            // The + 1 makes the far edges exclusive: the cells (3, 4) and (6, 5) give left 3, top
            // 4, right 7 and bottom 6.
            room_rect = {std::min(room_rect.left, cell.x), std::min(room_rect.top, cell.y),
                         std::max(room_rect.right, cell.x + 1), std::max(room_rect.bottom, cell.y + 1)};
        }
    }
    auto counter = std::make_shared<int>(0);
    for (const grid_no_t number : order->use.focus_cells) {
        const cell_t cell = grid.cell_of(number);
        (void)floor->place_trap(*record, cell, room_rect.contains(cell), counter, true);
    }
    order->suborders.push_back(std::make_unique<act::discard_object_t<4>>(std::move(counter)));
    log_user_line(*order, definition->params[1], *user->raw);
    return true;
}

// Fills a portion of the floor's free room cells with traps drawn from the skill's range table
// entry. Unlike the other trap kinds here it returns false when there is nothing to lay or nowhere
// to lay it.
bool add_trap_ex_t::before_compute(const snapshots_t&) {
    // Only an npc lays these; any other user, whatever its kind, lays none.
    auto* npc = dynamic_cast<unit::npc_unit_t*>(user->raw);
    kind_floor_t* floor = kind_floor_of()(*user->raw);
    if ((side_byte(*user->raw) & 1u) != 0 || !npc || !floor) {
        return false;
    }
    const auto key = static_cast<std::int32_t>(static_cast<std::uint32_t>(definition->id) & skill_id_mask);
    const kdl_value_t& entry = range_table_lookup(key);
    ai_t& ai = ai_of(*npc);
    const std::uint32_t use_number = ai.trap_value;
    // Stops at the maximum instead of wrapping round to 0. The number advances before the traps
    // are looked up, so a use that finds none counts as well.
    ai.trap_value = use_number == std::numeric_limits<std::uint32_t>::max() ? use_number : use_number + 1;
    const auto traps = collect_known_units(entry, use_number);
    if (traps.entries.empty()) {
        return false;
    }
    // Taken only once there are traps to draw from, so a use that ends earlier does not step the
    // floor's engine.
    engine64 engine = floor_engine_copy(*floor);
    const double ratio = param_number(entry, "area-ratio", default_area_ratio);
    const auto player = floor->player();
    std::vector<cell_t> cells;
    for (const cell_t cell : room_cells(floor->grid())) {
        if (floor->grid().at(cell).open != 0 && !(player && cell_of(*player) == cell) && !object_on(*floor, cell)) {
            cells.push_back(cell);
        }
    }
    random_shuffle(engine, cells);
    // With the default ratio of 0.25, 30 free cells give 7.5 and keep 8.
    const std::int32_t keep = saturated(round_half_even(static_cast<double>(cells.size()) * ratio));
    // A ratio above 1 asks for more cells than there are and keeps them all; resizing up would add
    // cells at the default position. A negative ratio keeps none.
    if (keep <= static_cast<std::int32_t>(cells.size())) {
        cells.resize(static_cast<std::size_t>(std::max(keep, 0)));
    }
    if (cells.empty()) {
        return false;
    }
    auto counter = std::make_shared<int>(0);
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
        if (const auto* record = draw_weighted(traps.entries, traps.total, engine)) {
            (void)floor->place_trap(**record, *cell, false, counter, true);
        }
    }
    order->suborders.push_back(std::make_unique<act::discard_object_t<4>>(std::move(counter)));
    return true;
}

// Rates by the state of the ignitable traps on the floor. With a selector of 0 the skill is useful
// only while such traps exist and all are dormant; any other selector turns the answer round. Of
// three traps with one ignited, 0 gives useless and 1 gives useful.
usefulness_t add_trap_useful(const unit::unit_t& user, const info::skillinf_t& line) {
    kind_floor_t* floor = kind_floor_of()(user);
    bool any = false;
    bool all_dormant = true;
    if (floor) {
        for (const auto& object : floor->objects()) {
            const auto* trap = dynamic_cast<const unit::ltrap_t*>(object.get());
            if (trap && trap->record() && trap->record()->has(info::unit_flag_t::ignitable)) {
                any = true;
                all_dormant = all_dormant && floor->is_dormant(*trap);
            }
        }
    }
    const bool selector = line.params.low_half(0) != 0;
    // all_dormant starts out true, so any is needed to tell a floor without ignitable traps, or no
    // floor at all, from one where they are all dormant.
    if (any && all_dormant) {
        return selector ? usefulness_t::useless : usefulness_t::useful;
    }
    return selector ? usefulness_t::useful : usefulness_t::useless;
}

// Mode 1 gives useful and any other non-zero mode gives fallback, without touching the engine.
// Mode 0 reads the usage-rate group and tries its rates in turn; the first one that decides ends
// the search, and fallback remains if none does.
usefulness_t usage_rate_useful(unit::unit_t& user, const info::skillinf_t& line, std::int32_t mode) {
    if (mode != 0) {
        return mode == 1 ? usefulness_t::useful : usefulness_t::fallback;
    }
    // A non-zero first parameter names the table entry directly; otherwise the skill's own id is
    // used, with bit 23 cleared.
    const std::int32_t key = line.params[0] != 0
                                 ? line.params[0]
                                 : static_cast<std::int32_t>(static_cast<std::uint32_t>(line.id) & skill_id_mask);
    const kdl_value_t* group = range_table_lookup(key).find("usage-rate");
    if (!group || !group->is_object() || group->members().empty()) {
        return usefulness_t::useful;
    }
    auto* npc = dynamic_cast<unit::npc_unit_t*>(&user);
    kind_floor_t* floor = kind_floor_of()(user);
    if (!npc || !floor) {
        return usefulness_t::useful;
    }
    auto& stored = ai_of(*npc).engines[2];
    // Copied before the stored engine steps, so each rating that gets this far moves the npc's
    // engine by exactly one, whatever it draws and wherever it returns.
    engine64 engine = stored;
    (void)stored.next();

    const double life = param_number(*group, "life", 0.0);
    if (life > 0) {
        const double m = user.max_hp();
        // At or above the given share of life the user holds back: with life at 0.5, 60 of 100 hp
        // is 0.6 and gives fallback. The lower bound of 1 avoids a division by zero.
        if (user.hp_capped(m) / std::max(1.0, m) >= life) {
            return usefulness_t::fallback;
        }
    }
    const auto units = floor->units();
    const auto player = floor->player();
    // Counts the larger of the two axis distances, so a diagonal step is 1: (2, 3) to (5, 4) gives
    // 3. Without a player it is 0.
    const auto distance = [&]() -> std::size_t {
        if (!player) {
            return 0;
        }
        const cell_t a = cell_of(user);
        const cell_t b = cell_of(*player);
        return static_cast<std::size_t>(std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)));
    };
    // Counts living units on the user's side. The first side byte takes precedence over the
    // second, and a user with neither set has no friends.
    const auto friends = [&]() -> std::size_t {
        const bool ally = side_byte(user) != 0;
        const bool foe = second_side_byte(user) != 0;
        return static_cast<std::size_t>(std::ranges::count_if(units, [&](const auto& unit) {
            return unit->hp() >= 1.0 &&
                   ((ally && side_byte(*unit) != 0) || (!ally && foe && second_side_byte(*unit) != 0));
        }));
    };
    const auto traps = [&](bool ignited_only) -> std::size_t {
        return static_cast<std::size_t>(std::ranges::count_if(floor->objects(), [&](const auto& object) {
            const auto* trap = dynamic_cast<const unit::ltrap_t*>(object.get());
            return trap && trap->record() && trap->record()->kind == info::unit_kind_t::trap &&
                   (!ignited_only || !floor->is_dormant(*trap));
        }));
    };
    const double d = param_number_indexed(*group, "distance", 1.0, distance);
    const double f = param_number_indexed(*group, "friendly-unit", 0.0, friends);
    // The distance value scales the rate: 0.2 friends by 1.5 distance is a chance of 0.3. A rate
    // of 0 skips the draw, so the later checks then see a different part of the sequence.
    if (f > 0 && random_bool_p(engine, f * d)) {
        return usefulness_t::useful;
    }
    const double t = param_number_indexed(*group, "trap", 0.0, [&] { return traps(false); });
    // The draw counts the other way round here: a failure gives useful, so a higher trap rate
    // makes this step less likely to choose the skill, and a success passes on to the ignited
    // traps.
    if (t > 0 && !random_bool_p(engine, t * d)) {
        return usefulness_t::useful;
    }
    const double g = param_number_indexed(*group, "ignited-trap", 0.0, [&] { return traps(true); });
    if (g > 0 && random_bool_p(engine, g * d)) {
        return usefulness_t::useful;
    }
    return usefulness_t::fallback;
}

} // namespace velmora::battle::logic
