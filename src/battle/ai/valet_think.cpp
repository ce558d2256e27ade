/*
 * Decides what one companion does in one think pass: step along the trail of the units ahead,
 * leave a shared cell, use a skill, or move about the unit it follows. run() first records the
 * situation in the object's fields, then tries the trail and shared-cell steps, and ends in
 * action_part(), which handles skills and the remaining moves. The first part that achieves
 * something ends the think. The fields last for one think; what must survive until the next is
 * kept in the unit's ai_ record and its controller.
 */
#include "battle/ai/movement.h"
#include "battle/ai/placement.h"
#include "battle/ai/think_kinds.h"
#include "battle/logic/controller.h"
#include "battle/resolve/range_cells.h"
#include "battle/resolve/scene.h"
#include "battle/resolve/targets.h"
#include "battle/turn/picks.h"
#include "battle/unit/kinds.h"
#include "data/random/draws.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <optional>

namespace velmora::battle::ai {
namespace {

// The state kept with this passive is reset to 0 once the unit no longer holds it. While held, a
// positive state closes movement in action_part and a negative one ends the think there.
constexpr std::int32_t passive28 = 28;
// A holder beside its followee does not look for cells that bring foes into reach; it goes
// straight to circling.
constexpr std::int32_t keep_still_passive = 52;
constexpr std::int32_t no_skill_passive = 161;
/// The floor kind on which companions look for targets of their own.
constexpr std::int32_t hunting_floor_kind = 3;
/// The player's command phase in which companions hold back from reaching for foes.
constexpr std::int32_t holding_phase = 0x10000082;
/// How many recent cells of each unit ahead a companion considers.
constexpr std::size_t trail_length = 6;

/// A step that `step_away_from_foes` ranks: x and y are the top-left after it.
struct escape_candidate_t {
    std::int32_t direction = -1;
    // Starts at the largest float so that the first foe measured replaces it; with no foe about,
    // the candidates all tie.
    float distance = FLT_MAX;
    float x = 0;
    float y = 0;
};

void push_escape_candidate(std::vector<escape_candidate_t>& list, std::int32_t direction, float distance,
                           math::vec2_t point) {
    list.push_back({direction, distance, point.x, point.y});
}

// Measures between single cells, so for a larger unit only its top-left cell counts.
std::int32_t point_chebyshev(cell_t a, cell_t b) {
    return chebyshev(logic::cell_rect(a), logic::cell_rect(b));
}
std::int32_t point_manhattan(cell_t a, cell_t b) {
    return manhattan(logic::cell_rect(a), logic::cell_rect(b));
}

// One object serves one think. It holds references to the floor, the unit and the arguments, so
// these must outlive it, and the helpers rely on the fields that run() fills in before calling
// them.
class valet_think_t {
public:
    valet_think_t(npc_floor_t& floor, unit::valet_unit_t& valet, const think_args_t& args)
        : floor_(floor), valet_(valet), args_(args), orders_(*args.orders), ai_(logic::ai_of(valet)),
          sight_(sight_of(valet)) {}

    std::int32_t run();

private:
    std::int32_t mode() const { return args_.mode; }
    bool pass_at_least(think_pass_t pass) const { return args_.pass >= pass; }
    // shared_from_this needs the valet to be owned by a shared pointer already.
    unit_ptr_t self() { return std::static_pointer_cast<unit::unit_t>(valet_.shared_from_this()); }

    // a makes a fallen player answer null, b passes over fallen companions, and c puts the acting
    // unit before the player when no companion is found.
    unit_ptr_t leader_of(const unit::unit_t& unit, bool a, bool b, bool c) const;
    unit_ptr_t behind(const unit::unit_t& unit) const;
    std::vector<unit_ptr_t> companions_at() const;
    const logic::body_t* body_of(const unit::unit_t& unit);

    std::int32_t step_onto_trail(const unit_ptr_t& target, bool sharer);
    std::int32_t step_off_shared_cell();
    std::int32_t follow_trail();
    bool valet_target_near();
    std::int32_t approach_followee(bool skill_flag);
    bool step_away_from_foes(std::vector<escape_candidate_t> candidates);
    std::int32_t use_skill(think_treatment_t treatment, think_warp_t warp, think_use_options_t options = {});
    std::int32_t final_skill_use();
    std::int32_t action_part();
    std::optional<std::int32_t> beside_followee();
    std::int32_t circle();

    npc_floor_t& floor_;
    unit::valet_unit_t& valet_;
    const think_args_t& args_;
    act::order_list_t& orders_;
    logic::ai_t& ai_;
    sight_t sight_;

    bool attached_ = false;
    // Whether the valet may walk at all in this think; it is false throughout the act pass and
    // while the valet is held.
    bool mover_ = false;
    // The permission in force at the moment. It is closed and reopened along the way, while mover_
    // changes only during preparation and the mark pass.
    bool move_ok_ = false;
    // move_ok_ as it stood before the trail steps or the direct jump to action_part, which puts it
    // back at its movement gate.
    bool saved_move_ = false;
    // A mark this valet has yet to answer: its leader's in the mark pass, the party's in the
    // others.
    bool marked_ = false;
    // Set only in the mark pass; when present it takes the player's place in the warp given to the
    // skill use.
    unit_ptr_t mark_owner_;
    // The followee still stands on the cell remembered in aux_cell, so a valet beside it has no
    // reason to move along the trail.
    bool stayed_ = false;
    bool in_passage_ = false;
    bool next_to_followee_ = false;
    // Those on the valet's own cell: companions ahead, nearest first, then the player.
    std::vector<unit_ptr_t> sharers_;
    // Stays false when run() jumps straight to action_part, which is how that part recognises a
    // mark to be answered at once.
    bool trail_tried_ = false;
    bool waiting_ = false;
    bool far_ = false;
    bool target_near_ = false;
    // Cleared after a fruitless try in the skill phase, so that the final skill use does not
    // repeat it.
    bool skill_ok_ = false;
    std::int32_t p28_ = 0;
    unit_ptr_t followee_;
};

// Walks the chain backwards from the unit: in A, B, C the leader of C is B, or A if b is set and B
// has fallen. A unit that is not in the chain starts from the last member. When no companion
// qualifies, the acting unit or the player is the fallback.
unit_ptr_t valet_think_t::leader_of(const unit::unit_t& unit, bool a, bool b, bool c) const {
    const auto chain = floor_.companion_chain();
    const auto at = std::ranges::find_if(chain, [&unit](const unit_ptr_t& member) { return member.get() == &unit; });
    for (auto it = std::make_reverse_iterator(at); it != chain.rend(); ++it) {
        if (*it && (!b || (*it)->hp() >= 1.0)) {
            return *it;
        }
    }
    if (c) {
        if (auto acting = floor_.acting_unit()) {
            return acting;
        }
    }
    auto player = floor_.player();
    if (a && player && player->hp() < 1.0) {
        return nullptr;
    }
    return player;
}

// The nearest living companion after the unit in the chain; null for the last one and for a unit
// that is not in the chain.
unit_ptr_t valet_think_t::behind(const unit::unit_t& unit) const {
    const auto chain = floor_.companion_chain();
    auto at = std::ranges::find_if(chain, [&unit](const unit_ptr_t& member) { return member.get() == &unit; });
    if (at == chain.end()) {
        return nullptr;
    }
    for (++at; at != chain.end(); ++at) {
        if (*at && (*at)->hp() >= 1.0) {
            return *at;
        }
    }
    return nullptr;
}

// Only the companions ahead in the acting order count: of two on one cell the one behind steps off, and the one
// ahead keeps its place.
std::vector<unit_ptr_t> valet_think_t::companions_at() const {
    std::vector<unit_ptr_t> found;
    for (const auto& member : floor_.companion_chain()) {
        if (member.get() == &valet_) {
            break;
        }
        if (member && member->position() == valet_.position()) {
            found.push_back(member);
        }
    }
    return found;
}

// The pointer leads into the scene's own unit list, so it is looked up anew for each question
// rather than kept.
const logic::body_t* valet_think_t::body_of(const unit::unit_t& unit) {
    for (const auto& body : floor_.scene().units()) {
        if (body.unit.get() == &unit) {
            return &body;
        }
    }
    return nullptr;
}

std::int32_t valet_think_t::run() {
    // 1. Preparation.
    attached_ = valet_.in_hold();
    // The act pass switches walking off here, so the steps that depend on mover_ or move_ok_ stay
    // closed in it.
    mover_ = args_.may_move && !attached_ && args_.pass != think_pass_t::act && unit_can_move(valet_);
    auto& log = logic::controller_of(valet_);
    if (!valet_.has_passive(passive28)) {
        log.passive28_state = 0;
    }
    p28_ = log.passive28_state;
    move_ok_ = mover_ && p28_ == 0;
    const auto marks = floor_.marks();
    const auto& player = args_.player;

    // 2. Marks.
    if (args_.pass == think_pass_t::mark) {
        if (!args_.act_allowed || args_.lead_flag) {
            return think_result::nothing;
        }
        // Looks for the nearest living companion ahead, then the acting unit, then the player.
        // Only a companion with a record can own a mark; anything else, null included, fails the
        // cast below and ends the pass.
        const auto leader = leader_of(valet_, true, true, true);
        const auto* leading_valet = dynamic_cast<const unit::valet_unit_t*>(leader.get());
        // Marks are kept under the unit's current record, as the marking skill wrote them.
        if (!leading_valet || !leading_valet->record() || marks.valet_count == ai_.store_count_b ||
            !floor_.has_valet_mark(leading_valet->record()->id)) {
            return think_result::nothing;
        }
        marked_ = true;
        mark_owner_ = leader;
        // The mark pass answers with a skill only, so walking is closed for the rest of this
        // think.
        mover_ = false;
        move_ok_ = false;
    } else {
        // use_skill stores the current count after a successful use, so a party mark counts as new
        // until this valet has used a skill or the count changes again.
        marked_ = !args_.lead_flag && marks.party_set && marks.party_count != ai_.store_count_a;
    }
    if (attached_) {
        marked_ = false;
    }

    // 3. Surroundings.
    followee_ = leader_of(valet_, false, true, false);
    // The lookup above gives the floor's player even when fallen; the player from the arguments
    // steps in only if the floor has none.
    if (!followee_) {
        followee_ = player;
    }
    if (!followee_) {
        return think_result::nothing;
    }
    const auto& grid = floor_.grid();
    const grid_no_t followee_cell = grid.grid_no(followee_->position());
    stayed_ = ai_.aux_cell != -1 && ai_.aux_cell == followee_cell;
    // Once the followee leaves the remembered cell the memory is dropped for later thinks too, so
    // its return there does not count as having stayed.
    if (!stayed_ && ai_.aux_cell != -1) {
        ai_.aux_cell = -1;
    }
    in_passage_ = logic::cell_passable(grid, valet_.position());
    next_to_followee_ = logic::rects_adjacent(followee_->rect, valet_.rect);
    // In a passage two one-cell units that touch only at a corner, such as (4, 4) and (5, 5), do
    // not count as next to each other.
    if (in_passage_ && followee_->rect.width() == 1 && valet_.rect.width() == 1 &&
        followee_->rect.left != valet_.rect.left && followee_->rect.bottom != valet_.rect.bottom) {
        next_to_followee_ = false;
    }
    sharers_ = companions_at();
    // The list was built from the front of the chain; reversed, the companion nearest ahead comes
    // first and its trail is tried first. The player is added afterwards and so comes last.
    std::ranges::reverse(sharers_);
    if (player && player->position() == valet_.position()) {
        sharers_.push_back(player);
    }

    // A held valet cannot follow, and a marked one that shares its cell with nobody answers the
    // mark before it walks.
    if (attached_ || (sharers_.empty() && marked_)) {
        // 4. Straight to the action part.
        saved_move_ = move_ok_;
        // action_part may reopen movement from saved_move_ after its skill phase.
        move_ok_ = false;
        return action_part();
    }

    // 5. The trail and shared cells.
    trail_tried_ = true;
    saved_move_ = move_ok_;
    // From here the permission follows mover_ alone; action_part looks at the passive28 state
    // again for itself.
    move_ok_ = mover_;
    for (const auto& sharer : sharers_) {
        if (const std::int32_t r = step_onto_trail(sharer, true); r != 0) {
            return r;
        }
    }
    // A followee on the valet's own cell is already among the sharers, so its trail is not tried a
    // second time.
    if (followee_->position() != valet_.position()) {
        if (const std::int32_t r = step_onto_trail(followee_, false); r != 0) {
            return r;
        }
    }
    // The trails gave no step, but the cell is still shared, so another free neighbour is sought.
    if (!sharers_.empty()) {
        if (const std::int32_t r = step_off_shared_cell(); r != 0) {
            return r;
        }
    }

    // 6. Waiting.
    if ((next_to_followee_ || args_.pass == think_pass_t::act) &&
        ((sharers_.empty() && !logic::controller_of(*followee_).moved) || mode() == 2)) {
        // Outside mode 2 this needs an unshared cell and a followee that has not moved; mode 2
        // waits regardless of both.
        waiting_ = true;
        return action_part();
    }

    // 7. Distance checks.
    const std::int32_t room = floor_.room_of(valet_.position());
    // With a negative state action_part ends the think, so beyond two cells the valet stays
    // behind. Within two cells it can still follow the trail below.
    if (p28_ < 0 && point_chebyshev(valet_.position(), followee_->position()) > 2) {
        far_ = true;
        return action_part();
    }
    // A blind valet skips the scored trail and catches up with shuffled steps in action_part.
    if (sight_.blind) {
        far_ = true;
        return action_part();
    }
    target_near_ = room != -1 && valet_target_near();
    // Already beside the followee, with a target near or a followee that stayed, the valet keeps
    // its place instead of shuffling along the trail.
    if ((target_near_ || stayed_) && followee_->position() != valet_.position() &&
        logic::rects_adjacent(followee_->rect, valet_.rect)) {
        return action_part();
    }

    // 8. Following the trail.
    if (const std::int32_t r = follow_trail(); r != 0) {
        return r;
    }
    return action_part();
}

// Steps to the first cell of the target's trail that is not the one the target stands on, provided
// it lies next to the valet. Returns 0 when there is no such cell or the step fails, which lets
// run() go on to the next unit.
std::int32_t valet_think_t::step_onto_trail(const unit_ptr_t& target, bool sharer) {
    if (stayed_ && target->position() != valet_.position() && logic::rects_adjacent(target->rect, valet_.rect)) {
        return 0;
    }
    const auto& trail = logic::controller_of(*target);
    if (!trail.moved || trail.cells.empty()) {
        return 0;
    }
    const auto& grid = floor_.grid();
    grid_no_t excluded = grid.grid_no(target->position());
    if (target->position() == valet_.position()) {
        // With both units on cell 40, the trail {40, 41} leaves 40 excluded and finds 41. The
        // trail {40} switches to -2, which excludes nothing, so 40 itself is found and gives no
        // direction below.
        if (!(trail.cells.size() >= 2 && trail.cells.front() == excluded)) {
            excluded = -2;
        }
    }
    const auto found = std::ranges::find_if(trail.cells, [excluded](grid_no_t cell) { return cell != excluded; });
    if (found == trail.cells.end()) {
        return 0;
    }
    const cell_t cell = grid.cell_of(*found);
    // The trail cell must be reachable in one step; a valet that has fallen further behind is left
    // to follow_trail.
    if (!logic::widened(valet_.rect, 1).contains(cell)) {
        return 0;
    }
    const cell_t offset = cell - valet_.position();
    const std::int32_t direction = logic::direction_of({static_cast<float>(offset.x), static_cast<float>(offset.y)});
    if (direction == -1) {
        if (logic::rects_adjacent(target->rect, valet_.rect) && mode() == 2 && ai_.passed_mark) {
            move_ok_ = false;
        }
        return 0;
    }
    // Mode 2 takes test 3, under which any unit in the way blocks the step.
    const std::int32_t test = mode() == 2 ? 3 : 2;
    if (!can_step_dir(floor_, valet_, direction, test)) {
        return 0;
    }
    const std::int32_t step_mode = mode() == 1 ? 0 : mode();
    // Before taking the trail cell away from a shared cell, checks whether a unit ahead could use
    // that cell itself. If so, the valet tries to step aside first.
    if (sharer && !in_passage_) {
        if (const auto first = leader_of(valet_, true, true, false)) {
            std::vector<unit_ptr_t> line{first};
            while (true) {
                const auto* last = dynamic_cast<const unit::valet_unit_t*>(line.back().get());
                if (!last || (last->type & unit::type_bit::field_companion) == 0) {
                    break;
                }
                auto ahead = leader_of(*last, true, true, false);
                // A leader already in the line would make this loop run for ever, so a repeat ends
                // it.
                if (!ahead || std::ranges::find(line, ahead) != line.end()) {
                    break;
                }
                line.push_back(std::move(ahead));
            }
            const cell_t end = line.back()->position();
            for (auto it = line.rbegin(); it != line.rend(); ++it) {
                const auto* member = dynamic_cast<const unit::valet_unit_t*>(it->get());
                // The member must be able to walk, be within one cell of the trail cell and get
                // nearer to the end of the line by taking it. With the end at (5, 2), a member at
                // (5, 5) and the cell (5, 4), the distance falls from 3 to 2.
                if (!member || !unit_can_move(*member) || point_chebyshev(member->position(), cell) > 1 ||
                    point_manhattan(cell, end) >= point_manhattan(member->position(), end)) {
                    continue;
                }
                // Tries the directions on both sides of the trail direction, turning further away
                // each time: for direction 0 these are 1 and 7, then 2 and 6, then 3 and 5.
                for (std::int32_t k = 1; k <= 3; ++k) {
                    std::int32_t a = logic::wrap_into(direction + k, 0, 8);
                    std::int32_t b = logic::wrap_into(direction - k, 0, 8);
                    const cell_t lead = first->position();
                    // Of the two sides, the one that ends nearer to the direct leader goes first.
                    if (point_manhattan(valet_.position() + logic::direction_step(b), lead) <
                        point_manhattan(valet_.position() + logic::direction_step(a), lead)) {
                        std::swap(a, b);
                    }
                    for (const std::int32_t side : {a, b}) {
                        if (can_step_dir(floor_, valet_, side, test) &&
                            step_unit(floor_, orders_, valet_, step_mode, false, side, true)) {
                            return think_result::moved;
                        }
                    }
                }
                // Only the first fitting member, counted from the front, is considered. If no side
                // step worked, the valet takes the trail cell after all.
                break;
            }
        }
    }
    return step_unit(floor_, orders_, valet_, step_mode, false, direction, true) ? think_result::moved : 0;
}

// Scores each possible neighbour cell by how many of the player, the leader and the companion
// behind it would touch, and tries the best group first. A leader who is the player counts twice,
// so a cell beside him scores at least 2.
std::int32_t valet_think_t::step_off_shared_cell() {
    const auto player = floor_.player();
    const auto leader = leader_of(valet_, true, true, false);
    const auto back = behind(valet_);
    const std::int32_t test = mode() == 2 ? 3 : 2;
    std::map<std::int32_t, std::vector<std::int32_t>, std::greater<>> groups;
    for (std::int32_t direction = 0; direction < 8; ++direction) {
        if (!can_step_dir(floor_, valet_, direction, test)) {
            continue;
        }
        const cell_t p = valet_.position() + logic::direction_step(direction);
        std::int32_t score = 0;
        score += player && point_chebyshev(p, player->position()) <= 1 ? 1 : 0;
        score += leader && logic::widened(leader->rect, 1).contains(p) ? 1 : 0;
        score += back && logic::widened(back->rect, 1).contains(p) ? 1 : 0;
        groups[score].push_back(direction);
    }
    for (auto& [score, directions] : groups) {
        if (directions.size() > 1) {
            random_shuffle(ai_.engines[0], directions);
            // The partition is stable, so the shuffled order survives within the odd and the even
            // directions. A player facing an even direction turns the list round, which puts the
            // even ones first.
            std::ranges::stable_partition(directions, [](std::int32_t d) { return d % 2 == 1; });
            if (player && player->dir % 2 == 0) {
                std::ranges::reverse(directions);
            }
        }
        for (const std::int32_t direction : directions) {
            if (step_unit(floor_, orders_, valet_, mode(), false, direction, false)) {
                return think_result::moved;
            }
        }
    }
    return 0;
}

// Gathers the recent cells of the followee and of each leader ahead of it, then approaches them
// from the lowest score up. Companions' cells are tried before the player's.
std::int32_t valet_think_t::follow_trail() {
    const auto& grid = floor_.grid();
    const auto player = floor_.player();
    // Scores in 64 bits: a cell off the floor is far from both ends, and the sum of two far distances must not wrap.
    std::multimap<std::int64_t, cell_t> others;
    std::multimap<std::int64_t, cell_t> player_cells;
    std::vector<grid_no_t> taken;
    std::vector<unit_ptr_t> read;
    // The list of units already read ends the walk if the leaders lead back to one of them. The
    // player is not a companion and ends it too.
    for (unit_ptr_t unit = followee_; unit && std::ranges::find(read, unit) == read.end();) {
        read.push_back(unit);
        const auto& cells = logic::controller_of(*unit).cells;
        for (std::size_t i = 0; i < std::min(cells.size(), trail_length); ++i) {
            const grid_no_t cell = cells[i];
            // A cell on several trails is scored once, for the unit read first, which is the one
            // nearest ahead.
            if (cell == -1 || std::ranges::find(taken, cell) != taken.end()) {
                continue;
            }
            taken.push_back(cell);
            const cell_t at = grid.cell_of(cell);
            // The way to the cell plus the way from it to its unit: 2 cells to reach it and 3 left
            // from there score 5.
            const std::int64_t score =
                std::int64_t{point_chebyshev(valet_.position(), at)} + point_chebyshev(at, unit->position());
            (unit == player ? player_cells : others).emplace(score, at);
        }
        unit = dynamic_cast<const unit::valet_unit_t*>(unit.get()) ? leader_of(*unit, true, true, false) : nullptr;
        if (unit == player && std::ranges::find(read, player) != read.end()) {
            break;
        }
    }
    const auto approach = [this](cell_t cell) {
        return approach_rect(floor_, orders_, valet_, mode(), false, false, logic::cell_rect(cell));
    };
    for (const auto* map : {&others, &player_cells}) {
        // In a passage the cells are taken one by one, and even an approach that answers with
        // staying ends the think as moved.
        if (in_passage_) {
            for (const auto& [score, cell] : *map) {
                if (approach(cell) != 0) {
                    return think_result::moved;
                }
            }
            continue;
        }
        for (auto group = map->begin(); group != map->end();) {
            // Cells of equal score form one group; all of it is tried before staying is accepted.
            const auto group_end = map->upper_bound(group->first);
            bool stays = false;
            for (auto it = group; it != group_end; ++it) {
                // With a target near, the valet only heads for cells where it could stand by
                // itself, since it may want to use its skill from there.
                if (target_near_ && !can_place_at(floor_, it->second, valet_.id(), valet_.size)) {
                    continue;
                }
                const std::int32_t r = approach(it->second);
                if (r > 0) {
                    return think_result::moved;
                }
                stays = stays || r < 0;
            }
            // Staying was best for some cell of this group, so cells with a worse score are not
            // tried.
            if (stays) {
                return 0;
            }
            group = group_end;
        }
    }
    return 0;
}

// Whether the attack skill would find a target from where the valet stands now. The answer is
// false on any other floor kind, without an attack skill, or when the valet is not in the scene.
bool valet_think_t::valet_target_near() {
    const info::skillinf_t* skill = valet_.attack_entry().skill;
    if (floor_.floor_kind() != hunting_floor_kind || !skill) {
        return false;
    }
    const logic::body_t* body = body_of(valet_);
    if (!body) {
        return false;
    }
    const std::int32_t link = body->link_state;
    // Foes count 2 and friends 1, so a skill that aims at both asks with mode 3.
    const std::int32_t target_mode = (skill->has(info::skill_flag_t::aims_at_foes) ? 2 : 0) +
                                     (skill->has(info::skill_flag_t::aims_at_friends) ? 1 : 0);
    const auto cells = logic::range_cells_of(*body, floor_.grid());
    return logic::find_unit_for(floor_.scene(), *body, target_mode, skill->has(info::skill_flag_t::line_check), cells,
                                sight_.margin, link == -1) != nullptr;
}

std::int32_t valet_think_t::use_skill(think_treatment_t treatment, think_warp_t warp, think_use_options_t options) {
    think_use_t use;
    use.orders = args_.orders;
    use.step_action = args_.step_action;
    use.unit = &valet_;
    use.player = args_.player;
    use.mode = mode();
    use.warp = std::move(warp);
    use.in_place = sight_.blind;
    use.minimum_count = 2;
    use.options = options;
    use.treatment = treatment;
    const std::int32_t result = floor_.use_skill(use);
    if (result != 0) {
        // Read after the use, so that any change the use itself made to the counts is taken as
        // seen and does not look like a new mark.
        const auto marks = floor_.marks();
        ai_.store_count_a = marks.party_count;
        ai_.store_count_b = marks.valet_count;
    }
    return result;
}

// The skill phase clears skill_ok_ after its own fruitless try, so this chiefly serves a valet
// that still shares its cell and was kept out of that phase.
std::int32_t valet_think_t::final_skill_use() {
    if (skill_ok_ && pass_at_least(think_pass_t::act) && unit_can_act(valet_)) {
        return use_skill(think_treatment_t::own_cells, {});
    }
    return 0;
}

// In a room one approach within that room decides. In a passage the tries go from strict to loose:
// a direct approach, a skill if that was blocked, a walk along the passage, and last an approach
// that may also stay.
std::int32_t valet_think_t::approach_followee(bool skill_flag) {
    const std::int32_t room = floor_.room_of(valet_.position());
    const bool reach = notices(floor_, valet_, *followee_, room, sight_);
    if (room != -1) {
        approach_t how;
        how.no_stay = true;
        how.exposure = reach;
        how.target_room = room;
        return approach_target_rect(floor_, orders_, valet_, mode(), how, followee_->rect) != 0 ? think_result::moved
                                                                                                : 0;
    }
    bool blocked = false;
    approach_t how;
    how.no_stay = true;
    how.direct = true;
    how.exposure = reach;
    how.blocked = &blocked;
    if (approach_target_rect(floor_, orders_, valet_, mode(), how, followee_->rect) != 0) {
        return think_result::moved;
    }
    if (blocked && skill_flag && pass_at_least(think_pass_t::act) && unit_can_act(valet_)) {
        if (const std::int32_t r = use_skill(think_treatment_t::own_cells, {}); r != 0) {
            return r;
        }
    }
    const std::int32_t walked = passage_walk(floor_, orders_, valet_, mode());
    if (walked > 0) {
        return think_result::moved;
    }
    // A negative answer from the walk ends the attempt, without the looser approach below.
    if (walked < 0) {
        return 0;
    }
    approach_t last;
    last.exposure = reach;
    return approach_target_rect(floor_, orders_, valet_, mode(), last, followee_->rect) != 0 ? think_result::moved : 0;
}

// Takes the step whose nearest foe is farthest away. The list is passed by value because the
// distances are filled in here. An entry with direction -1 stands for staying and wins like any
// other, in which case the answer is false.
bool valet_think_t::step_away_from_foes(std::vector<escape_candidate_t> candidates) {
    for (const auto& unit : floor_.units()) {
        // Only living units with a bit set in the second byte of their type are kept away from.
        if (unit->hp() < 1.0 || static_cast<std::uint8_t>(unit->type >> 8) == 0) {
            continue;
        }
        const math::vec2_t centre = logic::cell_rect_center(unit->rect);
        for (auto& candidate : candidates) {
            const double dx = double{candidate.x} - centre.x;
            const double dy = double{candidate.y} - centre.y;
            // Keeps the nearest foe: squared distances of 9 and 4 leave 4. Squares are enough
            // because they are only compared.
            candidate.distance = std::min(candidate.distance, static_cast<float>(dx * dx + dy * dy));
        }
    }
    // Shuffled before ranking, so that chance decides between equal distances; max_element takes
    // the first of them.
    random_shuffle(ai_.engines[0], candidates);
    if (candidates.empty()) {
        return false;
    }
    const auto best = std::ranges::max_element(
        candidates, [](const escape_candidate_t& a, const escape_candidate_t& b) { return a.distance < b.distance; });
    if (best->direction == -1) {
        return false;
    }
    if (step_unit(floor_, orders_, valet_, mode(), false, best->direction, false)) {
        return true;
    }
    // The best step failed, so the others follow from far to near, equals in their shuffled order.
    // Reaching the staying entry stops the search, so no step ranked behind staying is taken.
    std::ranges::stable_sort(
        candidates, [](const escape_candidate_t& a, const escape_candidate_t& b) { return a.distance > b.distance; });
    for (const auto& candidate : candidates) {
        if (candidate.direction == -1) {
            return false;
        }
        if (step_unit(floor_, orders_, valet_, mode(), false, candidate.direction, false)) {
            return true;
        }
    }
    return false;
}

std::int32_t valet_think_t::action_part() {
    // 9. The skill phase.
    auto& log = logic::controller_of(valet_);
    if (!valet_.has_passive(passive28)) {
        log.passive28_state = 0;
    }
    if (log.passive28_state > 0) {
        move_ok_ = false;
    } else if (log.passive28_state < 0) {
        return think_result::nothing;
    }
    if (far_ && move_ok_ && pass_at_least(think_pass_t::move) && !next_to_followee_ && !sight_.blind) {
        if (const std::int32_t r = approach_followee(false); r != 0) {
            return r;
        }
    }
    // A mark counts as a command only when run() came here directly, without trying the trail.
    const bool cmd = marked_ && !trail_tried_;
    // Any one of these rules the skill out: an early pass with no command, no followee beside it
    // and no target near; a passed mark while acting is not allowed or the mode is 2; a mark pass
    // without a mark; a sacrifice mark on the floor; or the passive that forbids skills.
    const bool skip = (args_.pass < think_pass_t::move && !cmd && !next_to_followee_ && !valet_target_near()) ||
                      ((!args_.act_allowed || mode() == 2) && ai_.passed_mark) ||
                      (args_.pass == think_pass_t::mark && !marked_) || floor_.sacrifice_mark() != 0 ||
                      valet_.has_passive(no_skill_passive);
    skill_ok_ = !skip;
    if (skill_ok_ && sharers_.empty() && pass_at_least(think_pass_t::act) && unit_can_act(valet_)) {
        think_warp_t warp;
        if (mark_owner_) {
            warp = {mark_owner_, self()};
        } else if (args_.pass < think_pass_t::move && cmd && args_.player) {
            warp = {args_.player, self()};
        }
        const auto treatment = marked_ ? think_treatment_t::path : think_treatment_t::own_cells;
        if (const std::int32_t r = use_skill(treatment, warp); r != 0) {
            return r;
        }
        // In the move pass a remembered direction gives a second try, but only from the same cell
        // and exactly one turn later: a memo from turn 11 serves in turn 12. The sum is made in 64
        // bits so that it cannot overflow.
        const auto& memo = ai_.memo_a;
        if (args_.pass == think_pass_t::move && memo.is_set() &&
            memo.memo_cell == floor_.grid().grid_no(valet_.position()) &&
            std::int64_t{memo.memo_turn} + 1 == floor_.turn_counter()) {
            think_use_options_t options;
            options.direction = memo.memo_key;
            options.same_turn = 1;
            options.second = 0;
            options.third = 1;
            if (const std::int32_t r = use_skill(think_treatment_t::path, {}, options); r != 0) {
                return r;
            }
        }
        skill_ok_ = false;
    }

    // 10. The movement gate.
    if (!move_ok_) {
        if (pass_at_least(think_pass_t::move)) {
            move_ok_ = saved_move_;
        }
        // A valet that may walk but shares its cell goes on even without the restored permission,
        // so that it can still circle away.
        if (!move_ok_ && (!mover_ || sharers_.empty())) {
            return final_skill_use();
        }
    }

    // 11 and 12. Beside the followee, and circling it.
    if (const auto r = beside_followee()) {
        // A value ends the think; an empty optional means that nothing was done and catching up
        // may follow.
        return *r;
    }

    // 13. Catching up.
    if (move_ok_ && pass_at_least(think_pass_t::move) && !next_to_followee_) {
        if (sight_.blind) {
            auto steps = shuffled_steps(floor_, valet_);
            // The step in the valet's present facing goes first and the rest keep their shuffled
            // order, so a blind valet tends to walk straight on.
            std::ranges::stable_partition(steps, [this](const step_record_t& s) { return s.direction == valet_.dir; });
            if (try_steps_mode(floor_, orders_, valet_, mode(), steps)) {
                return think_result::moved;
            }
        } else if (!in_passage_) {
            if (const std::int32_t r = approach_followee(skill_ok_); r != 0) {
                return r;
            }
        }
    }

    // 14. The final skill use.
    return final_skill_use();
}

// Looks for a neighbour cell that still touches the followee and brings a foe into reach, then
// falls back to circling. It answers with an empty optional when nothing was done.
std::optional<std::int32_t> valet_think_t::beside_followee() {
    if (sight_.blind || !next_to_followee_) {
        return std::nullopt;
    }
    const bool keep_still = valet_.has_passive(keep_still_passive) || floor_.sacrifice_mark() != 0;
    const std::int32_t test = mode() == 2 || marked_ ? 3 : 0;
    if (keep_still) {
        return circle() != 0 ? std::optional<std::int32_t>(think_result::moved) : std::nullopt;
    }
    const bool keeps_out = valet_.record() && valet_.record()->has(info::unit_flag_t::keeps_out_of_reach);
    const auto player = floor_.player();
    // In the player's holding phase, or with phase_a set, the search for foes is skipped, but
    // circling stays possible.
    const bool holding =
        player && (logic::pc_of(*player).phase_b == holding_phase || logic::pc_of(*player).phase_a != 0);
    // Reads the valet's body from the scene on each call, so that the trial positions set below
    // can be judged by the same test.
    const auto foe_in_reach = [this] {
        const logic::body_t* body = body_of(valet_);
        return body && logic::first_foe_in_reach(floor_.scene(), *body) != nullptr;
    };
    if (!((waiting_ && mode() == 2) || holding || foe_in_reach())) {
        std::vector<cell_t> candidates;
        const cell_rect_t home = valet_.rect;
        for (std::int32_t direction = 0; direction < 8; ++direction) {
            if ((in_passage_ && direction % 2 == 1) || !can_step_dir(floor_, valet_, direction, test)) {
                continue;
            }
            const cell_rect_t rect = moved(home, direction);
            if (point_chebyshev(rect.origin(), followee_->position()) > 1) {
                continue;
            }
            // The valet is placed on the trial cell only for the question and must be put back
            // before the next direction, since can_step_dir and the later steps start from its
            // real place.
            valet_.rect = rect;
            if (foe_in_reach()) {
                candidates.push_back(rect.origin());
            }
            valet_.rect = home;
        }
        // Asked for once more with the valet back home, because the last request in the loop may
        // have been made while it stood on a trial cell.
        floor_.scene();
        if (!candidates.empty()) {
            // A unit that keeps out of reach prefers, among the cells from which it reaches a foe,
            // the one farthest from the nearest foe.
            if (keeps_out) {
                std::vector<escape_candidate_t> escapes;
                for (const cell_t cell : candidates) {
                    const cell_t offset = cell - valet_.position();
                    const std::int32_t d =
                        logic::direction_of({static_cast<float>(offset.x), static_cast<float>(offset.y)});
                    if (d != -1 && can_step_dir(floor_, valet_, d, test)) {
                        push_escape_candidate(escapes, d, FLT_MAX,
                                              {static_cast<float>(cell.x), static_cast<float>(cell.y)});
                    }
                }
                if (step_away_from_foes(std::move(escapes))) {
                    return think_result::moved;
                }
            }
            random_shuffle(ai_.engines[0], candidates);
            std::ranges::stable_partition(
                candidates, [this](cell_t cell) { return point_chebyshev(cell, valet_.position()) <= 1; });
            for (const cell_t cell : candidates) {
                // Any answer but 0 ends the think, including -1 for staying.
                if (approach_rect(floor_, orders_, valet_, mode(), false, false, logic::cell_rect(cell)) != 0) {
                    return think_result::moved;
                }
            }
        }
    }
    // Beside the followee, on a cell of its own and with no wish to keep its distance, the valet
    // has no reason to circle.
    if (!keeps_out && sharers_.empty()) {
        return std::nullopt;
    }
    return circle() != 0 ? std::optional<std::int32_t>(think_result::moved) : std::nullopt;
}

// Offers the steps that keep the valet beside its followee, together with staying, and lets
// step_away_from_foes choose the one farthest from the foes.
std::int32_t valet_think_t::circle() {
    const std::int32_t test = mode() == 2 || marked_ ? 3 : 0;
    const auto specials = floor_.special_object_cells();
    std::vector<escape_candidate_t> candidates;
    for (std::int32_t direction = 0; direction < 8; ++direction) {
        if (in_passage_ && direction % 2 == 1) {
            continue;
        }
        const cell_rect_t rect = moved(valet_.rect, direction);
        // On the followee's very rectangle no step is offered at all, which leaves staying as the
        // sole candidate.
        if (!logic::rects_adjacent(rect, followee_->rect) || valet_.rect == followee_->rect) {
            continue;
        }
        // In a passage the new place must share the followee's row or column, in line with how
        // run() judges being next to it there.
        if (in_passage_ && rect.left != followee_->rect.left && rect.top != followee_->rect.top) {
            continue;
        }
        if (!can_step_dir(floor_, valet_, direction, test)) {
            continue;
        }
        if (!specials.empty()) {
            bool on_special = false;
            for (const cell_t cell : logic::rect_cells(rect)) {
                // The binary search relies on the special cells being sorted by grid number.
                on_special = on_special || std::ranges::binary_search(specials, floor_.grid().grid_no(cell));
            }
            if (on_special) {
                continue;
            }
        }
        push_escape_candidate(candidates, direction, FLT_MAX,
                              {static_cast<float>(rect.left), static_cast<float>(rect.top)});
    }
    // Staying competes with the steps: if it is farthest from the foes the valet does not move,
    // and without foes chance decides among all candidates.
    push_escape_candidate(candidates, -1, FLT_MAX,
                          {static_cast<float>(valet_.rect.left), static_cast<float>(valet_.rect.top)});
    return step_away_from_foes(std::move(candidates)) ? think_result::moved : 0;
}

} // namespace

// Builds a fresh object for each call, so no field carries over between thinks. args.orders must
// not be null, since the constructor dereferences it.
std::int32_t think_valet(npc_floor_t& floor, unit::valet_unit_t& valet, const think_args_t& args) {
    valet_think_t think(floor, valet, args);
    return think.run();
}

} // namespace velmora::battle::ai
