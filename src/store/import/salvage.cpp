/*
 * Copies the parts of a loaded game that an import carries over into one static salvage_t. The
 * flags choose the parts: weapons by type, or the other items together with the companions' growth
 * and the storage size. Items add up over several calls, while growth and storage size are those
 * of the last call that took them.
 */
#include "store/import/salvage.h"

#include "data/tables/companion.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

namespace velmora::data {
namespace {

/// The first game of all kept its storage expansions one index lower.
constexpr series_title_t first_title{1, 1};

void salvage_items(auto&& wanted) {
    for (const item_container_t container : item_containers) {
        for (const item_record_t& item : item_list(container).records) {
            if (item.info && wanted(*item.info)) {
                // Only the copy loses its info; the record in the store keeps its own.
                salvage().items.emplace_back(item).info = nullptr;
            }
        }
    }
}

void salvage_weapons(std::int32_t type) {
    salvage_items([=](const info::unitinf_t& item) {
        // Types count from 0: the flag third_weapons passes 2, which matches first_weapon + 2.
        return item.kind == info::unit_kind_t::weapon && item.appearance_id == info::appearance::first_weapon + type;
    });
}

/// What the game had imported itself and not used yet, overlaid with the growth of its own companions.
build_map_t builds_of(series_title_t title) {
    build_map_t builds = build_table();
    const auto take = [&](const auto& table, auto&& store) {
        for (const auto& [unit_id, value] : table) {
            // A race of 0 is taken as no match, and the unit's value is dropped.
            if (const std::int32_t race = info::find_raceno(info::race_category(title.series, title.number), unit_id)) {
                store(builds[race], value);
            }
        }
    };
    take(dvalet_table(), [](valet_build_t& build, const valet_record_t& valet) { build.youkon = valet.youkon; });
    take(vyriki_table(), [](valet_build_t& build, std::int32_t value) { build.youriki = value; });
    take(ryriki_table(), [](valet_build_t& build, std::int32_t value) { build.youriki_rank = value; });
    take(bexp_table(), [](valet_build_t& build, std::int32_t value) { build.best_exp = value; });
    // builds[race] creates an entry even for a value of 0, so entries still at their defaults are
    // removed once all four tables are in.
    std::erase_if(builds, [](const auto& entry) { return entry.second == valet_build_t{}; });
    return builds;
}

void salvage_the_rest(series_title_t title) {
    salvage_items([](const info::unitinf_t& item) { return item.kind != info::unit_kind_t::weapon; });
    // Without a number, the growth and storage size of earlier calls stay.
    if (title.number != 0) {
        salvage().builds = builds_of(title);
        salvage().storage_expansions = ivalue_at(ivalue::storage_expansions - (title == first_title ? 1 : 0));
    }
}

} // namespace

salvage_t& salvage() {
    static salvage_t instance;
    return instance;
}

void salvage_store(series_title_t title, std::uint32_t flags) {
    // Cleared first, so that one call can empty the salvage and then fill it.
    if (flags & salvage_flag::start_afresh) {
        salvage() = {};
    }
    if (flags & salvage_flag::third_weapons) {
        salvage_weapons(2);
    }
    if (flags & salvage_flag::fourth_weapons) {
        salvage_weapons(3);
    }
    if (flags & salvage_flag::the_rest) {
        salvage_the_rest(title);
    }
}

} // namespace velmora::data
