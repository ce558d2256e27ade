/*
 * Checks the binary layout of the table records without any game file. The first test lets each
 * record's own field list report offsets and sizes to a visitor that counts claims per byte, so an
 * overlap or an overrun shows up. The second decodes records whose bytes hold their own offsets,
 * so a decoded field reveals where it was read. The last writes a unit record and looks at the raw
 * bytes.
 */
#include "content/fld_writer.h"
#include "data/tables/companion.h"
#include "data/tables/condition.h"
#include "data/tables/difficulty.h"
#include "data/tables/drops.h"
#include "data/tables/field.h"
#include "data/tables/floor.h"
#include "data/tables/image.h"
#include "data/tables/level.h"
#include "data/tables/master.h"
#include "data/tables/passive.h"
#include "data/tables/presentation.h"
#include "data/tables/shop.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/tables/voice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <numeric>

namespace velmora {
namespace {

using namespace info;
using testing::Each;
using testing::Le;

/// Counts how many fields claim each byte of a record.
struct claims_t {
    // Shared by the visitors made for nested records, so all claims end up in one count per byte
    // of the outermost record.
    std::vector<int>& counts;
    std::size_t start = 0;

    // Relies on at(): a field that reaches past the record throws, which fails the test instead of
    // writing outside the vector.
    void claim(std::size_t offset, std::size_t size) const {
        for (std::size_t i = 0; i < size; ++i) {
            ++counts.at(start + offset + i);
        }
    }

    template <class T>
    void operator()(std::size_t offset, const T& value) const {
        // A nested record is walked with its own start added. A field at 4 inside a part at 40
        // claims from byte 44, and gaps in the part stay unclaimed.
        if constexpr (fld_record<T>) {
            T::fld_fields(value, claims_t{counts, start + offset});
        } else {
            claim(offset, fld_size_of<T>);
        }
    }

    // Capacity counts characters, not bytes: 32 characters of char16_t claim 64 bytes.
    template <class Char>
    void operator()(std::size_t offset, const std::basic_string<Char>&, std::size_t capacity) const {
        claim(offset, capacity * sizeof(Char));
    }

    // Parts that share the same bytes are reported as overlays. Only the one that applies to this
    // record claims them, or every shared byte would count twice.
    void overlay(std::size_t offset, const auto& part, bool applies) const {
        if (applies) {
            (*this)(offset, part);
        }
    }
};

template <class... Records>
void expect_sound_layouts(const Records&... records) {
    const auto check = []<class Record>(const Record& record) {
        std::vector<int> counts(Record::fld_size);
        claims_t{counts}(0, record);
        // A count of zero passes, so bytes that no field reads are allowed; two claims on a byte
        // are not.
        EXPECT_THAT(counts, Each(Le(1))) << typeid(Record).name();
    };
    (check(records), ...);
}

TEST(RecordLayouts, FieldsStayInsideTheirRecordAndNeverOverlap) {
    // Records whose overlays depend on a value appear once per variant, such as the unit kinds and
    // the slot index, because one instance claims only the parts that apply to it.
    expect_sound_layouts(unitinf_t{}, unitinf_t{.kind = unit_kind_t::weapon}, unitinf_t{.kind = unit_kind_t::trap},
                         growinf_t{}, levelinf_t{}, skillinf_t{}, masterinf_t{}, shopinf_t{}, passiveinf_t{},
                         conditioninf_t{}, difficultyinf_t{}, mazeinf_t{}, captureinf_t{}, deviltryinf_t{},
                         removerinf_t{}, racenoinf_t{}, expansioninf_t{}, floorinf_t{}, droppedinf_t{},
                         Interface::actorinf_t{}, Interface::singlyinf_t{}, Interface::effectinf_t{},
                         stratum::fieldinf_t{}, stratum::roominf_t{}, sound::voiceinf_t{}, imageinf_t{},
                         charcodeinf_t{}, char_slot_t{}, char_slot_t{.index = 0});
}

/// A record read from bytes that each hold their own offset.
template <class Record>
Record numbered() {
    os::bytes_t bytes(Record::fld_size);
    // The bytes wrap to 0 after 255, so offsets expected from such a record must stay below 256.
    std::iota(bytes.begin(), bytes.end(), 0);
    return fld_decode<Record>(bytes).at(0);
}

/// Where a field of such a record came from.
template <class T>
int offset_of(T field) {
    // Takes the byte stored first. A four-byte field at offset 33 holds 33, 34, 35 and 36, and
    // gives 33.
    return std::bit_cast<std::array<std::uint8_t, sizeof(T)>>(field)[0];
}

TEST(RecordLayouts, NestedFieldsComeFromTheirFileOffsets) {
    const auto unit = numbered<unitinf_t>();
    EXPECT_EQ(offset_of(unit.unit.initial_level), 33);
    EXPECT_EQ(offset_of(unit.unit.growth_base[3]), 56);
    EXPECT_EQ(offset_of(unit.item.parameter(3).value), 60);
    EXPECT_EQ(offset_of(unit.trap.charge), 40);

    const auto skill = numbered<skillinf_t>();
    EXPECT_EQ(offset_of(skill.critical_percent()), 42);
    EXPECT_EQ(offset_of(skill.group_rates()[0]), 48);
    EXPECT_EQ(offset_of(skill.pick_weights()[3]), 64);

    const auto difficulty = numbered<difficultyinf_t>();
    EXPECT_EQ(offset_of(difficulty.key_enemy_level_offsets[5].value), 74);
    EXPECT_EQ(offset_of(difficulty.drop_floor_offsets[5].value[3]), 111);
    // The index comes from stage_variant, so this checks the mapping from a stage id as well as
    // the offset.
    EXPECT_EQ(offset_of(difficulty.growth_floor_offsets[stage_variant(0x25100009)]), 122);
    EXPECT_EQ(offset_of(difficulty.token_chances[stage_variant(0x2510000a)]), 184);

    const auto floor = numbered<floorinf_t>();
    EXPECT_EQ(offset_of(floor.item_counts[12].high), 69);
    EXPECT_EQ(offset_of(floor.stop_counts[1].low), 74);
    EXPECT_EQ(offset_of(floor.race_weights[15]), 152);

    EXPECT_EQ(offset_of(numbered<conditioninf_t>().durations[1][2].high), 46);
    EXPECT_EQ(offset_of(numbered<masterinf_t>().entries[9].rate), 124);
    EXPECT_EQ(offset_of(numbered<passiveinf_t>().params.high_half(1)), 22);
    EXPECT_EQ(offset_of(numbered<droppedinf_t>().rates[1].rate_at_to), 30);
    EXPECT_EQ(offset_of(numbered<charcodeinf_t>().slots[5].kerning.amount), 112);
    EXPECT_EQ(offset_of(numbered<Interface::effectinf_t>().target.height), 44);
    EXPECT_EQ(offset_of(numbered<Interface::effectinf_t>().moments[2]), 84);
    EXPECT_EQ(offset_of(numbered<sound::voiceinf_t>().alternatives[1].at(0)), 56);
}

TEST(RecordLayouts, AUnitRecordIsWrittenAsItsKindReadsIt) {
    // Fills both the unit and the item part, though a weapon uses only the latter. The price word
    // has its low 21 bits set.
    const unitinf_t sword{.kind = unit_kind_t::weapon,
                          .unit = {.kin_id = 9},
                          .item = {.price_word = 0x1fffff, .initial_stack = 3},
                          .flags = {unit_flag_t::two_seal_slots, unit_flag_t::spoofer}};
    const os::bytes_t file = content::write_fld<unitinf_t>({sword});
    const os::byte_view_t record = os::byte_view_t(file).subspan(fld1_header_size);

    // The item's stack of 3 is written here; the kin_id of 9 is not.
    EXPECT_EQ(record[28], 3);
    // The flags take the last eight bytes of the record. Read as one little-endian word, bits 3
    // and 51 are set.
    EXPECT_THAT(record.subspan(68), testing::ElementsAre(0x08, 0, 0, 0, 0, 0, 0x08, 0));
    // The price is a signed part of its word, so all ones in it decode as -1 and not as 2097151.
    EXPECT_EQ(fld_decode<unitinf_t>(record).at(0).item.price(), -1);
}

} // namespace
} // namespace velmora
