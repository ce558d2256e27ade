// Real saves of a cellar floor and of the workshop, damaged in a fixed set of ways and loaded through the save screen's
// load: each copy is refused with the message of a damaged save and a line in the log while the game that runs goes
// on, or it loads into a game that plays: a floor with Mira on it, the battle running, her panel up and a turn to take,
// or the workshop's errands, whose bench opens. None loads into a floor that is gone, shows as an empty slot, or holds
// the game up. The floor's copies are dealt to four tests, so that they run side by side. FOLGRIN_SHOTS keeps a
// picture of the first refusal and of the first copy that loaded.

#include "app/sample/cellars_fixture.h"
#include "app/sample/play_fixture.h"
#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "camp/scene/system.h"
#include "foundation/files/file_lookup.h"
#include "foundation/files/save_file.h"
#include "foundation/files/zip.h"
#include "frontend/menus/message_box.h"
#include "frontend/menus/toplevel.h"
#include "frontend/saves/flows.h"
#include "frontend/texts.h"
#include "interface/hud/cockpit.h"
#include "interface/stage_facade.h"
#include "klib/kdl_format.h"
#include "klib/kdl_reader.h"
#include "platform/os/code_page.h"
#include "process/commands.h"
#include "script/variables.h"
#include "store/save/save_image.h"
#include "store/save/slot_list.h"
#include "store/save/slots.h"
#include "store/state/keys.h"
#include "stratum/stratum.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr int slot = 4;
constexpr int shards = 4;

/// Draws of a fixed seed, so that every run damages the same bytes.
class draws_t {
public:
    explicit draws_t(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = state_ += 0x9E3779B97F4A7C15ULL;
        z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31U);
    }
    /// From 0 up to but without the bound, which is above 0.
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }

private:
    std::uint64_t state_;
};

/// A value of a kdl document: where its tag is, where it ends, and where it lies in the tree, as "units.0.x". A key
/// has the path of its member.
struct kdl_site_t {
    std::size_t tag = 0;
    std::size_t end = 0;
    kdl_type_t type = kdl_type_t::unknown;
    std::string path;
    bool key = false;
};

/// The values of a document in their order, and its pooled texts as [offset, length]. Binary blocks are not looked
/// into. A value that is cut off ends the list.
struct kdl_map_t {
    std::vector<kdl_site_t> values;
    std::vector<std::pair<std::size_t, std::size_t>> pooled;
};

kdl_map_t map_document(os::byte_view_t doc) {
    kdl_map_t map;
    std::size_t at = 0;
    if (!doc.empty() && doc[0] == kdl_detail::pool_mark) {
        for (at = 1; at < doc.size() && doc[at] != kdl_detail::pool_mark; at += 1U + doc[at]) {
            map.pooled.emplace_back(at + 1, doc[at]);
        }
        ++at;
    }
    struct open_t {
        bool object;
        std::string path;
        std::size_t index = 0;
        bool at_key = true;
        std::string key;

        [[nodiscard]] std::string child() const {
            return (path.empty() ? "" : path + ".") + (object ? key : std::to_string(index));
        }
    };
    std::vector<open_t> open;
    const auto text_at = [&](std::size_t begin, std::size_t size) {
        return std::string(reinterpret_cast<const char*>(doc.data() + begin), size);
    };
    while (at < doc.size()) {
        const std::uint8_t tag = doc[at];
        const kdl_width_t width = kdl_detail::width_of(tag);
        if (width > kdl_width_t::eight) {
            break;
        }
        const std::size_t number_size = kdl_detail::byte_count(width);
        if (at + 1 + number_size > doc.size()) {
            break;
        }
        std::uint64_t number = 0;
        for (std::size_t i = 0; i < number_size; ++i) {
            number |= std::uint64_t{doc[at + 1 + i]} << (8 * i);
        }
        const kdl_type_t type = kdl_detail::type_of(tag);
        std::size_t end = at + 1 + number_size;
        if (type == kdl_type_t::string || type == kdl_type_t::binary) {
            if (number > doc.size() - end) {
                break;
            }
            end += static_cast<std::size_t>(number);
        }
        if ((tag & kdl_detail::close_bit) != 0 && !open.empty()) {
            open.pop_back();
        }
        if (type == kdl_type_t::unknown) {
            at = end;
            continue;
        }
        if (!open.empty() && open.back().object && open.back().at_key) {
            open_t& object = open.back();
            if (type == kdl_type_t::string) {
                object.key = text_at(at + 1 + number_size, static_cast<std::size_t>(number));
            } else if (type == kdl_type_t::pooled_string && number < map.pooled.size()) {
                object.key = text_at(map.pooled[number].first, map.pooled[number].second);
            }
            object.at_key = false;
            map.values.push_back({at, end, type, object.child(), true});
            at = end;
            continue;
        }
        const std::string path = open.empty() ? "" : open.back().child();
        map.values.push_back({at, end, type, path});
        if (!open.empty()) {
            open.back().at_key = true;
            ++open.back().index;
        }
        if (type == kdl_type_t::array || type == kdl_type_t::object) {
            open.push_back({.object = type == kdl_type_t::object, .path = path});
        }
        at = end;
    }
    return map;
}

/// Where the text or the bytes of a string or binary block begin.
std::size_t data_of(os::byte_view_t doc, const kdl_site_t& site) {
    return site.tag + 1 + kdl_detail::byte_count(kdl_detail::width_of(doc[site.tag]));
}

bool is_scalar(kdl_type_t type) {
    return type == kdl_type_t::null || type == kdl_type_t::bool_false || type == kdl_type_t::bool_true ||
           type == kdl_type_t::signed_int || type == kdl_type_t::unsigned_int || type == kdl_type_t::real;
}

os::bytes_t spliced(os::byte_view_t bytes, std::size_t from, std::size_t to, os::byte_view_t replacement) {
    os::bytes_t out(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(from));
    out.insert(out.end(), replacement.begin(), replacement.end());
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(to), bytes.end());
    return out;
}

/// A tag that keeps the close of the tag it replaces, and its number in `size` little-endian bytes.
os::bytes_t tagged(std::uint8_t old_tag, kdl_type_t type, std::uint64_t number, std::size_t size) {
    os::bytes_t out{
        static_cast<std::uint8_t>((old_tag & kdl_detail::close_bit) |
                                  kdl_detail::make_tag(type, size == 4 ? kdl_width_t::four : kdl_width_t::eight))};
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
    }
    return out;
}

/// The values that a damaged number takes: 4-byte ones, and one that no 4 bytes hold.
constexpr std::int64_t huge = std::int64_t{1} << 40;
constexpr std::int64_t damaged_numbers[] = {0, -1, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max(), huge};

std::string number_name(std::int64_t value) {
    if (value == std::numeric_limits<std::int32_t>::min()) {
        return "INT_MIN";
    }
    if (value == std::numeric_limits<std::int32_t>::max()) {
        return "INT_MAX";
    }
    return value == huge ? "2^40" : std::to_string(value);
}

os::bytes_t number_bytes(std::uint8_t old_tag, std::int64_t value) {
    const bool fits =
        value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
    return tagged(old_tag, kdl_type_t::signed_int, static_cast<std::uint64_t>(value), fits ? 4 : 8);
}

/// The document's site whose binary data is the view, which lies within the document.
const kdl_site_t* block_of(const kdl_map_t& map, os::byte_view_t doc, os::byte_view_t data) {
    const auto begin = static_cast<std::size_t>(data.data() - doc.data());
    for (const kdl_site_t& site : map.values) {
        if (site.type == kdl_type_t::binary && site.end == begin + data.size()) {
            return &site;
        }
    }
    return nullptr;
}

/// The document with a binary block's data replaced.
os::bytes_t with_block(os::byte_view_t doc, const kdl_site_t& block, os::byte_view_t data) {
    os::bytes_t replacement = tagged(doc[block.tag], kdl_type_t::binary, data.size(), 4);
    replacement.insert(replacement.end(), data.begin(), data.end());
    return spliced(doc, block.tag, block.end, replacement);
}

/// A damaged copy of the save: its name and the file's bytes.
struct damaged_copy_t {
    std::string name;
    os::bytes_t file;
};

/// The fixed set of damaged copies of a save: damage anywhere in the file, in its header, in the game state, and,
/// when it holds one, most in the stored battle. Empty, with a failure, when the save holds no script variables.
class damaged_copies_t {
public:
    damaged_copies_t(const data::save_image_t& image, os::byte_view_t file) : image_(image), file_(file) {
        script::variable_table_t variables;
        const std::optional<std::size_t> variables_size = ReadNamedValueBlock(variables, image_.chunks);
        if (!variables_size) {
            ADD_FAILURE() << "the save holds no script variables";
            return;
        }
        store_begin_ = *variables_size;
        store_ = os::byte_view_t(image_.chunks).subspan(store_begin_);
        store_map_ = map_document(store_);
        store_root_ = kdl_deserialize(store_);
        battle_ = store_root_[data::key::battle].to_binary();
        battle_block_ = block_of(store_map_, store_, battle_);
        if (battle_block_ != nullptr) {
            battle_map_ = map_document(battle_);
        }
        make();
    }

    [[nodiscard]] const std::vector<damaged_copy_t>& copies() const { return copies_; }
    [[nodiscard]] bool hold_battle() const { return battle_block_ != nullptr; }

private:
    void make() {
        draws_t draws(0x5EED'F100'12A6'0001ULL);
        damage_file(draws);
        damage_content(draws);
        damage_header();
        cut_store(draws);
        damage_tables(draws);
        damage_level();
        if (battle_block_ == nullptr) {
            return;
        }
        damage_battle_bytes(draws);
        damage_battle_numbers(draws);
        damage_battle_words(draws);
        cut_battle(draws);
        drop_battle_keys(draws);
    }

    /// The packed file as it lies on the disk.
    void damage_file(draws_t& draws) {
        for (int i = 0; i < 6; ++i) {
            os::bytes_t file(file_.begin(), file_.end());
            const std::size_t at = draws.below(file.size());
            file[at] ^= static_cast<std::uint8_t>(1 + draws.below(255));
            add("file byte " + std::to_string(at) + " changed", std::move(file));
        }
        for (const std::size_t size : {std::size_t{0}, std::size_t{10}, file_.size() / 2, file_.size() - 1}) {
            add("file cut to " + std::to_string(size) + " bytes", os::bytes_t(file_.begin(), file_.begin() + size));
        }
    }

    /// The unpacked content, from the header to the tail.
    void damage_content(draws_t& draws) {
        const os::bytes_t content = data::encode_save_image(image_);
        for (int i = 0; i < 10; ++i) {
            os::bytes_t damaged = content;
            const std::size_t at = draws.below(damaged.size());
            damaged[at] ^= static_cast<std::uint8_t>(1 + draws.below(255));
            add_content("content byte " + std::to_string(at) + " changed", damaged);
        }
        for (const std::size_t size : {std::size_t{100}, std::size_t{data::save_header_t::stored_size},
                                       content.size() / 2, content.size() - 1}) {
            add_content("content cut to " + std::to_string(size) + " bytes",
                        os::bytes_t(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(size)));
        }
    }

    /// The words of the header that say whether it holds a save, and how long its content is.
    void damage_header() {
        const os::bytes_t content = data::encode_save_image(image_);
        const struct {
            std::size_t at;
            std::uint32_t word;
            std::string_view name;
        } words[] = {{8, 0, "0"}, {8, 0xffffffff, "-1"}, {8, 0x7fffffff, "INT_MAX"}, {0, 0, "0"}};
        for (const auto& [at, word, name] : words) {
            os::bytes_t damaged = content;
            for (std::size_t b = 0; b < 4; ++b) {
                damaged[at + b] = static_cast<std::uint8_t>(word >> (8 * b));
            }
            add_content(std::string(at == 0 ? "content size" : "header's filled word") + " = " + std::string(name),
                        damaged);
        }
    }

    /// The store cut short where the sizes around it still agree, as a file that a write left half done.
    void cut_store(draws_t& draws) {
        for (int i = 0; i < 4; ++i) {
            const std::size_t size = i == 0 ? store_.size() - 1 : 1 + draws.below(store_.size() - 1);
            add_store("store cut to " + std::to_string(size) + " bytes", store_.first(size));
        }
    }

    /// The player's level and best level, which the camp's panels show and its menus count up to.
    void damage_level() {
        const os::byte_view_t table = store_root_[data::key::pc].to_binary();
        const kdl_site_t* block = block_of(store_map_, store_, table);
        if (block == nullptr) {
            ADD_FAILURE() << "the save has no table pc";
            return;
        }
        const kdl_map_t map = map_document(table);
        const std::vector<const kdl_site_t*> numbers = scalars(map);
        for (std::size_t field = 0; field < 2 && field < numbers.size(); ++field) {
            for (const std::int64_t value : damaged_numbers) {
                const kdl_site_t& site = *numbers[field];
                const os::bytes_t damaged = spliced(table, site.tag, site.end, number_bytes(table[site.tag], value));
                add_store("pc." + site.path + " = " + number_name(value), with_block(store_, *block, damaged));
            }
        }
    }

    /// Numbers in the tables of the game state that the floor reads: the script values, the dungeon's record and the
    /// party's status.
    void damage_tables(draws_t& draws) {
        for (const auto& [key, count] : {std::pair{"ivalue", 8}, std::pair{"dungeon", 6}, std::pair{"status", 4}}) {
            const os::byte_view_t table = store_root_[key].to_binary();
            const kdl_site_t* block = block_of(store_map_, store_, table);
            if (block == nullptr && battle_block_ == nullptr) {
                continue; // the workshop has no dungeon or status of its own
            }
            if (block == nullptr) {
                ADD_FAILURE() << "the save has no table " << key;
                continue;
            }
            const kdl_map_t map = map_document(table);
            const std::vector<const kdl_site_t*> numbers = scalars(map);
            for (int i = 0; i < count && !numbers.empty(); ++i) {
                const kdl_site_t& site = *numbers[draws.below(numbers.size())];
                const std::int64_t value = damaged_numbers[draws.below(std::size(damaged_numbers))];
                const os::bytes_t damaged = spliced(table, site.tag, site.end, number_bytes(table[site.tag], value));
                add_store(std::string(key) + "." + site.path + " = " + number_name(value),
                          with_block(store_, *block, damaged));
            }
        }
    }

    void damage_battle_bytes(draws_t& draws) {
        // Most of the battle's bytes are its floor map: the rest take most of the changes.
        const kdl_site_t* map = block_of(battle_map_, battle_, kdl_deserialize(battle_)["radar"].to_binary());
        for (int i = 0; i < 12; ++i) {
            std::size_t at = 0;
            if (i % 3 == 2 && map != nullptr) {
                at = map->tag + draws.below(map->end - map->tag);
            } else {
                const kdl_site_t& site = battle_map_.values[draws.below(battle_map_.values.size())];
                at = site.tag + draws.below(std::min<std::size_t>(site.end - site.tag, 9));
            }
            os::bytes_t damaged(battle_.begin(), battle_.end());
            damaged[at] ^= static_cast<std::uint8_t>(1 + draws.below(255));
            add_battle("battle byte " + std::to_string(at) + " changed", damaged);
        }
    }

    void damage_battle_numbers(draws_t& draws) {
        const std::vector<const kdl_site_t*> numbers = scalars(battle_map_);
        const auto set = [&](const kdl_site_t& site, std::int64_t value) {
            add_battle("battle." + site.path + " = " + number_name(value),
                       spliced(battle_, site.tag, site.end, number_bytes(battle_[site.tag], value)));
        };
        // Every value of the floor's layout record, and others drawn from the whole battle.
        for (const kdl_site_t* site : numbers) {
            if (site->path.starts_with("stratum.")) {
                for (const std::int64_t value : damaged_numbers) {
                    set(*site, value);
                }
            }
        }
        for (int i = 0; i < 30 && !numbers.empty(); ++i) {
            set(*numbers[draws.below(numbers.size())], damaged_numbers[draws.below(std::size(damaged_numbers))]);
        }
    }

    /// 4-byte words within the battle's binary blocks: the floor's seeds, its map and the like.
    void damage_battle_words(draws_t& draws) {
        std::vector<const kdl_site_t*> blocks;
        for (const kdl_site_t& site : battle_map_.values) {
            if (site.type == kdl_type_t::binary && site.end - data_of(battle_, site) >= 4) {
                blocks.push_back(&site);
            }
        }
        for (int i = 0; i < 10 && !blocks.empty(); ++i) {
            const kdl_site_t& block = *blocks[i < 4 ? i % blocks.size() : draws.below(blocks.size())];
            const std::size_t data = data_of(battle_, block);
            const std::size_t at = data + 4 * draws.below((block.end - data) / 4);
            const auto word = static_cast<std::uint32_t>(damaged_numbers[draws.below(4)]);
            os::bytes_t damaged(battle_.begin(), battle_.end());
            for (std::size_t b = 0; b < 4; ++b) {
                damaged[at + b] = static_cast<std::uint8_t>(word >> (8 * b));
            }
            add_battle("battle." + block.path + " word at " + std::to_string(at) + " = " +
                           number_name(static_cast<std::int32_t>(word)),
                       damaged);
        }
    }

    void cut_battle(draws_t& draws) {
        add_battle("battle cut to nothing", battle_.first(0));
        for (int i = 0; i < 6; ++i) {
            const std::size_t size = i == 0 ? 1 : draws.below(battle_.size());
            add_battle("battle cut to " + std::to_string(size) + " bytes", battle_.first(size));
        }
    }

    /// A key spelled otherwise drops its member; a pooled key, every member that it names.
    void drop_battle_keys(draws_t& draws) {
        std::vector<const kdl_site_t*> keys;
        for (const kdl_site_t& site : battle_map_.values) {
            if (site.key && site.type == kdl_type_t::string && site.end > data_of(battle_, site)) {
                keys.push_back(&site);
            }
        }
        const auto& pooled = battle_map_.pooled;
        for (int i = 0; i < 20 && !(keys.empty() && pooled.empty()); ++i) {
            os::bytes_t damaged(battle_.begin(), battle_.end());
            std::string name;
            if (pooled.empty() || (!keys.empty() && i % 2 == 0)) {
                const kdl_site_t& key = *keys[draws.below(keys.size())];
                damaged[data_of(battle_, key)] = '~';
                name = key.path;
            } else {
                const auto& [at, size] = pooled[draws.below(pooled.size())];
                damaged[at] = '~';
                name = "every " + std::string(reinterpret_cast<const char*>(battle_.data() + at), size);
            }
            add_battle("battle without " + name, damaged);
        }
    }

    static std::vector<const kdl_site_t*> scalars(const kdl_map_t& map) {
        std::vector<const kdl_site_t*> found;
        for (const kdl_site_t& site : map.values) {
            if (is_scalar(site.type) && !site.key && !site.path.empty()) {
                found.push_back(&site);
            }
        }
        return found;
    }

    /// A damage drawn twice is tried once.
    void add(std::string name, os::bytes_t file) {
        if (std::ranges::none_of(copies_, [&](const damaged_copy_t& copy) { return copy.name == name; })) {
            copies_.push_back({std::move(name), std::move(file)});
        }
    }

    void add_content(std::string name, os::byte_view_t content) {
        std::optional<os::bytes_t> file = ByteToZip(default_zip_level, content);
        ASSERT_TRUE(file.has_value());
        add(std::move(name), std::move(*file));
    }

    void add_store(std::string name, os::byte_view_t store) {
        data::save_image_t image = image_;
        image.chunks.resize(store_begin_);
        image.chunks.insert(image.chunks.end(), store.begin(), store.end());
        add_content(std::move(name), data::encode_save_image(image));
    }

    void add_battle(std::string name, os::byte_view_t battle) {
        add_store(std::move(name), with_block(store_, *battle_block_, battle));
    }

    const data::save_image_t& image_;
    os::byte_view_t file_;
    std::size_t store_begin_ = 0;
    os::byte_view_t store_;
    kdl_map_t store_map_;
    kdl_value_t store_root_;
    os::byte_view_t battle_;
    const kdl_site_t* battle_block_ = nullptr;
    kdl_map_t battle_map_;
    std::vector<damaged_copy_t> copies_;
};

/// Empty unless a message box is the newest menu.
std::string box() {
    const auto& menus = frontend::open_menu_list();
    const auto* top = menus.empty() ? nullptr : dynamic_cast<const frontend::messagebox_t*>(menus.back().get());
    return top ? os::to_utf8(top->text()) : "";
}

class DamagedFloorSaves : public cellars_fixture_t, public testing::WithParamInterface<int> {
protected:
    DamagedFloorSaves() : cellars_fixture_t("damaged_floor_saves") {}

    enum class outcome_t { refused, loaded, camp, lost, nothing };

    /// A frame as long as the game allows, to keep the loads short.
    void long_frame() {
        constexpr double longest = 1.0 / 15;
        game->clock().advance(longest - drive_t::frame_seconds);
        game->frames();
    }

    void put(os::byte_view_t file) {
        ASSERT_TRUE(SaveFile(data::slot_path(slot), file, true));
        data::refresh_slot_table(true);
    }

    /// Loads the slot as the save screen does, and waits for what comes of it.
    outcome_t load(const std::weak_ptr<battle::system_t>& running) {
        const std::string page = story_page();
        run_command(command::load_slot + slot, command::mode_minus);
        for (int frame = 0; frame < 300; ++frame) {
            if (!box().empty()) {
                return outcome_t::refused;
            }
            // A save of a floor goes straight back to it: a page of the story is the way down again, the floor lost.
            if (!story_page().empty() && story_page() != page) {
                return outcome_t::lost;
            }
            if (running.expired() && turn_ready()) {
                return outcome_t::loaded;
            }
            if (top_scene() == "Camp") {
                return outcome_t::camp;
            }
            long_frame();
        }
        return outcome_t::nothing;
    }

    /// Whether the floor that runs is one to play: Mira stands on its ground, the battle runs, her panel is up and a
    /// turn can be taken.
    ::testing::AssertionResult plays() {
        const auto system = battle::current_battle();
        if (!system || !system->player()) {
            return ::testing::AssertionFailure() << "no floor with Mira on it";
        }
        if (system->floor() == nullptr || system->floor()->cell(system->player()->position()).ground == 0) {
            return ::testing::AssertionFailure() << "Mira stands outside the floor";
        }
        if (!battle::battle_is_active()) {
            return ::testing::AssertionFailure() << "the battle does not run";
        }
        if (stage().cockpit().pc_drawer() == nullptr) {
            return ::testing::AssertionFailure() << "Mira's panel is not up";
        }
        const std::int32_t turn = system->turn().turn_number;
        game->key("Return");
        for (int frame = 0; frame < 200 && !(turn_ready() && system->turn().turn_number > turn); ++frame) {
            long_frame();
        }
        if (system->turn().turn_number <= turn) {
            return ::testing::AssertionFailure() << "no turn could be taken";
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_P(DamagedFloorSaves, AreRefusedOrLoadIntoAFloorThatPlays) {
    go_straight_down();
    run_command(command::save_slot + slot, command::mode_minus);
    game->frames(10);
    const std::optional<os::bytes_t> file = LoadFile(data::slot_path(slot));
    ASSERT_TRUE(file.has_value());
    const std::optional<data::save_image_t> image = data::read_save_file(data::slot_path(slot));
    ASSERT_TRUE(image.has_value());
    const damaged_copies_t damaged(*image, *file);
    ASSERT_TRUE(damaged.hold_battle()) << "a save on a floor holds its battle";
    const std::string refused_text = os::to_utf8(frontend::text_about(frontend::text_t::load_failed, slot));

    int refused = 0;
    int loaded = 0;
    for (std::size_t i = static_cast<std::size_t>(GetParam()); i < damaged.copies().size(); i += shards) {
        const damaged_copy_t& copy = damaged.copies()[i];
        SCOPED_TRACE(copy.name);
        if (!turn_ready()) {
            // The floor to load from: the save as it was made.
            ASSERT_NO_FATAL_FAILURE(put(*file));
            ASSERT_EQ(load({}), outcome_t::loaded) << log.take();
        }
        log.take();
        ASSERT_NO_FATAL_FAILURE(put(copy.file));
        const std::weak_ptr<battle::system_t> running = battle::current_battle();
        const std::optional<floor_picture_t> before =
            running.expired() ? std::nullopt : std::optional<floor_picture_t>(floor_picture());
        switch (load(running)) {
        case outcome_t::refused:
            ++refused;
            EXPECT_EQ(box(), refused_text);
            EXPECT_THAT(log.take(), testing::HasSubstr("saveload")) << "the log says why";
            EXPECT_FALSE(running.expired()) << "the floor that runs goes on";
            if (refused == 1) {
                game->frames(4);
                shot("refused_" + std::to_string(GetParam()));
            }
            game->key("Return");
            game->frames(4);
            EXPECT_TRUE(turn_ready()) << "the floor still answers";
            if (before) {
                EXPECT_EQ(floor_picture(), *before) << "the floor is as it was";
            }
            break;
        case outcome_t::loaded:
            ++loaded;
            if (loaded == 1) {
                shot("loaded_" + std::to_string(GetParam()));
            }
            EXPECT_TRUE(plays()) << log.take();
            break;
        case outcome_t::camp: ++loaded; break;
        case outcome_t::lost:
            shot("lost_" + std::to_string(i));
            ADD_FAILURE() << "the floor is gone, and the story shows \"" << story_page() << "\"";
            break;
        case outcome_t::nothing:
            shot("nothing_" + std::to_string(i));
            ADD_FAILURE() << "neither refused nor loaded: " << log.take();
            break;
        }
    }
    RecordProperty("refused", refused);
    RecordProperty("loaded", loaded);
    std::cout << "Of " << damaged.copies().size() << " damaged saves, this quarter's " << refused
              << " were refused and " << loaded << " loaded\n";
}

INSTANTIATE_TEST_SUITE_P(Quarters, DamagedFloorSaves, testing::Range(0, shards));

/// The sample's cap of the player's level.
constexpr std::int32_t level_cap = 100;

/// The workshop at the top of the cellar steps, the camp whose rows are Belongings, Switch, Settings, Save, Load and
/// Close.
class DamagedHubSaves : public cellars_fixture_t {
protected:
    DamagedHubSaves() : cellars_fixture_t("damaged_hub_saves") {}

    enum class outcome_t { refused, loaded, nothing };

    void put(os::byte_view_t file) {
        ASSERT_TRUE(SaveFile(data::slot_path(slot), file, true));
        data::refresh_slot_table(true);
    }

    /// The pages turned until the workshop is open or a message box is up; whether the workshop came.
    bool in_workshop() {
        const bool came = turn_pages_until(
            *game, [] { return (top_scene() == "Camp" && camp::current_camp()) || !box().empty(); }, 900, 1.0 / 15);
        game->frames(10);
        return came && box().empty();
    }

    /// Loads the slot as the save screen does, and waits for what comes of it.
    outcome_t load() {
        run_command(command::load_slot + slot, command::mode_minus);
        game->frames(2);
        if (!box().empty()) {
            return outcome_t::refused;
        }
        if (in_workshop()) {
            return outcome_t::loaded;
        }
        return box().empty() ? outcome_t::nothing : outcome_t::refused;
    }

    /// Whether the workshop plays: the player's levels are ones that the game makes, and its rows answer.
    ::testing::AssertionResult plays() {
        for (const char* level : {"BTL_GetPlayerLevel", "BTL_GetPlayerBestLevel"}) {
            const std::int32_t value = script_number(level);
            if (value < 1 || value > level_cap) {
                return ::testing::AssertionFailure() << level << " is " << value;
            }
        }
        // Switch, which runs through the heroes that Mira could hand the workshop to.
        press("Down", 5);
        press("Return", 20);
        press("Escape", 20);
        if (top_scene() != "Camp" || !camp::current_camp()) {
            return ::testing::AssertionFailure() << "the workshop is gone: " << top_scene();
        }
        press("Up", 5);
        return ::testing::AssertionSuccess();
    }
};

TEST_F(DamagedHubSaves, AreRefusedOrLoadIntoAWorkshopThatPlays) {
    write_script("start", "local labels = script('start')\nfunction labels.top() exec('story', 'hill') end\n");
    start();
    ASSERT_TRUE(in_workshop()) << top_scene() << "\n" << log.take();
    run_command(command::save_slot + slot, command::mode_minus);
    game->frames(10);
    const std::optional<os::bytes_t> file = LoadFile(data::slot_path(slot));
    ASSERT_TRUE(file.has_value()) << log.take();
    const std::optional<data::save_image_t> image = data::read_save_file(data::slot_path(slot));
    ASSERT_TRUE(image.has_value());
    const damaged_copies_t damaged(*image, *file);
    ASSERT_FALSE(damaged.hold_battle());
    const std::string refused_text = os::to_utf8(frontend::text_about(frontend::text_t::load_failed, slot));

    int refused = 0;
    int loaded = 0;
    for (const damaged_copy_t& copy : damaged.copies()) {
        SCOPED_TRACE(copy.name);
        if (!camp::current_camp()) {
            ASSERT_NO_FATAL_FAILURE(put(*file));
            ASSERT_EQ(load(), outcome_t::loaded) << log.take();
        }
        log.take();
        ASSERT_NO_FATAL_FAILURE(put(copy.file));
        switch (load()) {
        case outcome_t::refused:
            ++refused;
            EXPECT_EQ(box(), refused_text);
            EXPECT_THAT(log.take(), testing::HasSubstr("saveload")) << "the log says why";
            if (refused == 1) {
                shot("refused");
            }
            press("Return", 10);
            EXPECT_TRUE(camp::current_camp()) << "the workshop still answers";
            break;
        case outcome_t::loaded:
            ++loaded;
            if (loaded == 1 || copy.name == "pc.0 = INT_MIN") {
                shot(loaded == 1 ? "loaded" : "level_int_min");
            }
            EXPECT_TRUE(plays()) << log.take();
            break;
        case outcome_t::nothing:
            shot("nothing");
            ADD_FAILURE() << "neither refused nor loaded: " << top_scene() << "\n" << log.take();
            break;
        }
    }
    std::cout << "Of " << damaged.copies().size() << " damaged workshop saves, " << refused << " were refused and "
              << loaded << " loaded\n";
}

} // namespace
} // namespace test
