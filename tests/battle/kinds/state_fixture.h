/*
 * Lets the kind tests run one skill or item use without a whole battle. The constructor fills the
 * unit and level tables and connects the state kinds to freshly reset hooks; the unit makers then
 * look up their rows in those tables. use() builds the order, the user's snapshot, the request and
 * the action, and returns them together because they refer to one another. A test may adjust the
 * request, then calls a step of the action or apply, and reads the outcome from the units, the log
 * lines and the order's records.
 */
#pragma once

#include "battle/act/action.h"
#include "battle/act/records.h"
#include "battle/kinds/kind_services.h"
#include "battle/kinds/state_kinds.h"
#include "battle/logic/strike.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/factory.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/level.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test {

/// A small party against a few foes, with the texts the kinds log and one act order per use.
class state_kinds_t : public testing::Test {
protected:
    // The ids run on from 0x100 = 256, so the fox is 257, the slime 258, the mole 261 and the imp
    // 262. JSON documents in the tests have to use these decimal forms as keys.
    enum : std::int32_t { hero = 0x100, fox, slime, statue, chief, mole, imp };
    /// A family of ten ids starts at 270 (0x10e); its head comes in with a lone member.
    enum : std::int32_t { twin_head = 0x10e, twin_a = 0x110, twin_b };
    // The ids run from 0x21000200 for the sword to 0x21000205 for the log. A new name goes at the
    // end, or the ids after it shift.
    enum : std::int32_t { sword = 0x21000200, shield, potion, herb, bread, log };

    state_kinds_t() {
        using velmora::info::unit_flag_t;
        using velmora::info::unit_kind_t;
        // Fields that a row leaves out keep their defaults. The flags set the rows apart: the
        // chief has none, the statue is inanimate, the imp is temporary, and the potion is the one
        // stackable item that is not identified by default. Tests rely on these differences, so a
        // flag added here can change what they check.
        store.data.put_table(
            velmora::info::unit_table,
            {{.id = hero,
              .kind = unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {100, 10, 8, 20}},
              .flags = {unit_flag_t::speaks}},
             {.id = fox,
              .kind = unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {60, 6, 6, 6}},
              .flags = {unit_flag_t::speaks}},
             {.id = slime,
              .kind = unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {100, 10, 8, 20}},
              .flags = {unit_flag_t::speaks}},
             {.id = statue,
              .kind = unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {100, 1, 1, 1}},
              .flags = {unit_flag_t::inanimate}},
             {.id = chief, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 1, 1, 1}}},
             {.id = mole,
              .kind = unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {40, 4, 4, 4}},
              .flags = {unit_flag_t::steals_food_only}},
             {.id = imp,
              .kind = unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {30, 3, 3, 3}},
              .flags = {unit_flag_t::temporary}},
             {.id = twin_head,
              .kind = unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {30, 3, 3, 3}},
              .flags = {unit_flag_t::spoofer}},
             {.id = twin_a,
              .kind = unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {30, 3, 3, 3}},
              .flags = {unit_flag_t::spoofer}},
             {.id = twin_b,
              .kind = unit_kind_t::unit,
              .size = 1,
              .unit = {.growth_base = {30, 3, 3, 3}},
              .flags = {unit_flag_t::spoofer}},
             {.id = sword, .appearance_id = 0x21000020, .kind = unit_kind_t::weapon, .size = 1},
             {.id = shield, .appearance_id = 0x21000030, .kind = unit_kind_t::protector, .size = 1},
             {.id = potion,
              .appearance_id = 0x21000050,
              .kind = unit_kind_t::consumable,
              .size = 1,
              .item = {.stack_limit = 9}},
             {.id = herb,
              .appearance_id = 0x21000061,
              .kind = unit_kind_t::consumable,
              .size = 1,
              .item = {.stack_limit = 9},
              .flags = {unit_flag_t::identified_by_default, unit_flag_t::comes_from_sweets}},
             {.id = bread,
              .appearance_id = 0x21000060,
              .kind = unit_kind_t::consumable,
              .size = 1,
              .item = {.stack_limit = 9},
              .flags = {unit_flag_t::identified_by_default, unit_flag_t::comes_from_sweets}},
             {.id = log,
              .appearance_id = 0x21000062,
              .kind = unit_kind_t::material,
              .size = 1,
              .item = {.stack_limit = 9},
              .flags = {unit_flag_t::identified_by_default}}});
        // Each row is a level and the total experience at which it starts: 45 lies between 30 and
        // 60, which is level 3.
        store.data.put_table(velmora::info::level_table, {{0, 0}, {1, 0}, {2, 10}, {3, 30}, {4, 60}, {5, 100}});
        // The hooks are global and outlive a test, so they start out empty here. The reset has to
        // come before the connecting call, or it would wipe whatever that call puts into them.
        velmora::battle::unit::unit_hooks() = {};
        velmora::battle::logic::strike_hooks() = {};
        velmora::battle::kinds::kind_services() = {};
        velmora::battle::kinds::connect_state_kinds();
    }
    ~state_kinds_t() override {
        // Tests store callbacks that capture the fixture or their own locals. Clearing them here
        // keeps them from being called once those are gone.
        velmora::battle::unit::unit_hooks() = {};
        velmora::battle::kinds::kind_services() = {};
    }

    /// Puts btText texts: messages of group 2 ("<unit>", "<num>" and "<item>" as they stand), names of group 1 and
    /// general texts of group 0.
    void texts(const std::string& messages, const std::string& names = "{}", const std::string& general = "{}") {
        // The arguments are spliced in as raw JSON, so each must be a complete object. With only
        // {"7": "x"} given as messages, the document is {"0": {}, "1": {}, "2": {"7": "x"}}.
        store.data.put_document(u"btText", "{\"0\": " + general + ", \"1\": " + names + ", \"2\": " + messages + "}");
    }

    // The race must have a row in the unit table. Every enemy starts at (3, 3), so a test that
    // needs several on different cells sets their rectangles itself.
    std::shared_ptr<velmora::battle::unit::enemy_unit_t> enemy(std::int32_t race = slime, std::uint32_t type = 0x100,
                                                               std::int32_t level = 1) {
        auto unit = velmora::battle::unit::make_enemy_unit(
            velmora::battle::unit::unit_params_t::make(nullptr, serial, velmora::info::find_unitinf(race), {3, 3}, 0,
                                                       type, {1, 2, 3, 4}, nullptr),
            true, level);
        // Set once more after the making, so that the unit ends up with the type the test asked
        // for.
        unit->type = type;
        return unit;
    }
    // Starts at (1, 1), with a companion from companion() next to it at (2, 1). Where an enemy
    // passes its type, the player passes 1 and a companion 2.
    std::shared_ptr<velmora::battle::unit::player_unit_t> player() {
        return velmora::battle::unit::make_player_unit(velmora::battle::unit::unit_params_t::make(
            nullptr, serial, velmora::info::find_unitinf(hero), {1, 1}, 2, 1, {5, 6, 7, 8}, nullptr));
    }
    std::shared_ptr<velmora::battle::unit::valet_unit_t> companion(std::int32_t race = fox) {
        return velmora::battle::unit::make_valet_unit(
            velmora::battle::unit::unit_params_t::make(nullptr, serial, velmora::info::find_unitinf(race), {2, 1}, 2, 2,
                                                       {5, 6, 7, 8}, nullptr),
            {0, false}, 0);
    }

    /// One use of a line by a user: its order, its request and the kind's object.
    struct use_t {
        /// The line, kept for the action, which points at it.
        std::unique_ptr<velmora::info::skillinf_t> definition;
        // This, the snapshot, the request and the action are held by pointer, so they keep their
        // addresses when the use is moved, for example out of a helper and into a fixture's
        // member.
        std::shared_ptr<velmora::battle::act::action_t> order;
        std::unique_ptr<velmora::battle::logic::unit_snapshot_t> user;
        velmora::battle::logic::footer_ids_t footer_ids;
        std::unique_ptr<velmora::battle::logic::level_result_ctx_t> request;
        // Declared last, so it is destroyed first, while the order, the request and the line it
        // was made from still exist. It is null for a line whose kind the table makes nothing for,
        // such as kind 74, so a test of such a kind checks it before use.
        std::unique_ptr<velmora::battle::logic::action_t> action;

        /// The lines of the log, in order.
        [[nodiscard]] std::vector<std::u16string> lines() const {
            std::vector<std::u16string> out;
            for (const auto& suborder : order->suborders) {
                // The cast gives null for a suborder of another type, which is then passed over;
                // the order of the log lines is kept.
                if (const auto* line = dynamic_cast<const velmora::battle::act::log_line_t*>(suborder.get())) {
                    out.push_back(line->text);
                }
            }
            return out;
        }
        // Finds the suborders of one record type, in order. The pointers still belong to the
        // order, so they are good only while this use lives and its suborders stay in place.
        template <class Record>
        [[nodiscard]] std::vector<const Record*> records() const {
            std::vector<const Record*> out;
            for (const auto& suborder : order->suborders) {
                if (const auto* record = dynamic_cast<const Record*>(suborder.get())) {
                    out.push_back(record);
                }
            }
            return out;
        }
        /// The kind's hit test and apply on one target with a subject of the given grade.
        bool apply(velmora::battle::logic::unit_snapshot_t& target, std::int32_t grade = 2) {
            auto& subject = order->subjects.emplace_back(*target.raw);
            // The index must be taken after the subject is added: the first target gets 0, the
            // second 1. Applying to the same target again adds another subject and points its id
            // at the new one.
            order->use.subject_index[target.raw->id()] = order->subjects.size() - 1;
            // The grade is written directly instead of being rolled, so a test chooses the kind of
            // hit. It has to be in place before apply gets the subject.
            subject.hit_grade = grade;
            return action->apply(subject, target);
        }
    };

    /// `item` makes it an item use.
    use_t use(const std::shared_ptr<velmora::battle::unit::unit_t>& user, const velmora::info::skillinf_t& line,
              bool item = false, std::uint8_t mark = 1) {
        use_t made;
        made.definition = std::make_unique<velmora::info::skillinf_t>(line);
        // From here on the copy is used, not the argument: the argument is mostly a temporary from
        // line(), gone once the caller's statement ends, while the action goes on pointing at its
        // line. A test can therefore still edit definition after the use is made.
        const auto& kept = *made.definition;
        made.order = velmora::battle::act::make_act_action(velmora::battle::act::user_t(*user, false, false, 0), 0,
                                                           false, nullptr, mark, kept, 0);
        made.user = std::make_unique<velmora::battle::logic::unit_snapshot_t>(user);
        // The two constructors tell an item use from a skill use; both get the same kept line.
        made.request = item ? std::make_unique<velmora::battle::logic::level_result_ctx_t>(0, &kept, 0)
                            : std::make_unique<velmora::battle::logic::level_result_ctx_t>(&kept, 0, nullptr, 0);
        made.action =
            velmora::battle::logic::make_action(*made.order, *made.user, made.footer_ids, *made.request, kept, nullptr);
        return made;
    }

    /// An item of the pack: worn by a race when it is equipment, else a stack.
    static velmora::data::item_record_t item(std::int32_t id, std::int32_t owner_or_stack, std::uint32_t flags = 0) {
        velmora::data::item_record_t made{.id = id, .info = velmora::info::find_unitinf(id), .flags = flags};
        // The equipment flag decides what the second argument means. item(sword, hero, equipment)
        // sets the owner to 0x100, while item(potion, 3) makes a stack of 3; the other field keeps
        // its default.
        if ((flags & velmora::data::item_flag::equipment) != 0) {
            made.owner = owner_or_stack;
        } else {
            made.stack = owner_or_stack;
        }
        return made;
    }
    // This is the live item list of the store, not a copy, so records pushed here are what the
    // kinds find in the pack.
    static std::vector<velmora::data::item_record_t>& pack() {
        return velmora::data::edit_item_list(velmora::data::item_container_t::items).records;
    }

    static velmora::info::skillinf_t line(std::int32_t kind, std::initializer_list<std::int32_t> params = {},
                                          float scale = 0, float bias = 0, float ratio = 0) {
        // All lines made here share one id; a test that depends on the skill's id changes it in
        // the use afterwards.
        velmora::info::skillinf_t made{.id = 0x10000800, .kind = kind, .scale = scale, .bias = bias, .ratio = ratio};
        std::size_t i = 0;
        for (const auto value : params) {
            // Values fill params from the front and the rest keep their defaults: line(71, {5})
            // has 5 in params[0]. The list must not be longer than params.
            made.params[i++] = value;
        }
        return made;
    }

    // As a base class member, the store outlives the members of derived fixtures, so units they
    // hold are gone before the tables that those units point into.
    fresh_store_t store;
    std::int32_t serial = 1;
};

} // namespace test
