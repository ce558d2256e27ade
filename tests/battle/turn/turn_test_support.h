/*
 * Turns a list of battle orders into short strings, one per order and in the same place, so a test
 * can compare a whole sequence as plain text. An order of a kind it has no words for still takes
 * its place, as "other".
 */
#pragma once

#include "battle/act/appearance_orders.h"
#include "battle/act/stage_orders.h"
#include "battle/act/value_orders.h"

#include <string>
#include <typeinfo>
#include <vector>

namespace velmora::battle::turn {

/// The orders of a list by their kind and what they show, in list order.
inline std::vector<std::string> describe(const act::order_list_t& orders) {
    std::vector<std::string> out;
    for (const auto& order : orders) {
        // The first cast that succeeds decides, so a type derived from another one in this chain
        // has to be asked for before its base. A null entry fails them all and ends as "other".
        if (const auto* hp = dynamic_cast<const act::change_hp_t*>(order.get())) {
            // Hit points are cut toward zero, so 12.5 reads as 12 and a change within one point
            // shows two equal numbers.
            out.push_back("change_hp " + std::to_string(static_cast<int>(hp->hp.before)) + "->" +
                          std::to_string(static_cast<int>(hp->hp.after)));
        } else if (const auto* pop = dynamic_cast<const act::pop_hp_t*>(order.get())) {
            out.push_back("pop " + std::to_string(static_cast<int>(pop->hp.total)));
        } else if (const auto* tp = dynamic_cast<const act::change_tp_t*>(order.get())) {
            out.push_back("change_tp " + std::to_string(tp->tp));
        } else if (dynamic_cast<const act::speak_t*>(order.get()) != nullptr) {
            out.emplace_back("speak");
        } else if (dynamic_cast<const act::log_t*>(order.get()) != nullptr) {
            out.emplace_back("log");
        } else if (dynamic_cast<const act::dead_anime_t*>(order.get()) != nullptr) {
            out.emplace_back("dead_anime");
        } else if (dynamic_cast<const act::change_dp_t*>(order.get()) != nullptr) {
            out.emplace_back("change_dp");
        } else {
            out.emplace_back("other");
        }
    }
    return out;
}

} // namespace velmora::battle::turn
