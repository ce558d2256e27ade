/*
 * Checks a binary document format from both ends: the bytes that kdl_writer_t produces, the tree
 * that the reader builds from them, the conversions of single values, and loading from files.
 * Writer tests compare exact bytes, while reader tests mostly compare the JSON-like text of dump.
 * The reader is lenient and makes what it can of cut or odd input, whereas kdl_is_whole is strict,
 * so the same bytes may pass one and fail the other. In the byte tables the low four bits of a tag
 * give the type, the next three the width of what follows, and the top bit closes the current
 * container first.
 */
#include "content/kdl_json.h"
#include "foundation/support/log_capture.h"
#include "klib/kdl_file.h"
#include "klib/kdl_reader.h"
#include "klib/kdl_writer.h"
#include "platform/os/code_page.h"
#include "support/damage.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace velmora {
namespace {

using os::bytes_t;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StrEq;
using testing::ThrowsMessage;

std::string dump_of(const bytes_t& bytes) {
    return os::to_utf8(kdl_deserialize(bytes).dump());
}

/// An array that holds one value and is never closed, so the value ends the document.
kdl_document_t document_of(bytes_t value) {
    // No closing byte is added, because a value that is cut short would take it as part of its own
    // data.
    value.insert(value.begin(), 0x08);
    return kdl_document_t(std::move(value));
}

TEST(KdlWriter, UsesTheFewestBytes) {
    using put_t = std::function<void(kdl_writer_t&)>;
    // Integers take the smallest width that keeps their sign: 128 needs two bytes, since the
    // single byte 0x80 means -128. The float 3 is stored as an integer. A double shrinks to four
    // bytes only if nothing is lost, so 0.25 does and 0.1 does not.
    const std::vector<std::pair<put_t, bytes_t>> cases{
        {[](auto&) {}, {}},
        {[](auto& w) { w.put_null().put_bool(false).put_bool(true); }, {0x01, 0x02, 0x03}},
        {[](auto& w) { w.put_int(0).put_int(-1).put_int(-128); }, {0x04, 0x14, 0xff, 0x14, 0x80}},
        {[](auto& w) { w.put_int(128).put_int(-32769); }, {0x24, 0x80, 0x00, 0x34, 0xff, 0x7f, 0xff, 0xff}},
        {[](auto& w) { w.put_int(0x80000000); }, {0x44, 0, 0, 0, 0x80, 0, 0, 0, 0}},
        {[](auto& w) { w.put_uint(255).put_uint(300); }, {0x15, 0xff, 0x25, 0x2c, 0x01}},
        {[](auto& w) { w.put_uint(0xffffffff); }, {0x35, 0xff, 0xff, 0xff, 0xff}},
        {[](auto& w) { w.put_float(3).put_float(0.5f); }, {0x14, 0x03, 0x36, 0, 0, 0, 0x3f}},
        {[](auto& w) { w.put_float(0x1p31f); }, {0x36, 0, 0, 0, 0x4f}},
        {[](auto& w) { w.put_double(0x1p32); }, {0x44, 0, 0, 0, 0, 1, 0, 0, 0}},
        {[](auto& w) { w.put_double(0.25).put_double(INFINITY); }, {0x36, 0, 0, 0x80, 0x3e, 0x36, 0, 0, 0x80, 0x7f}},
        {[](auto& w) { w.put_double(0.1); }, {0x46, 0x9a, 0x99, 0x99, 0x99, 0x99, 0x99, 0xb9, 0x3f}},
        {[](auto& w) { w.put_string("").put_string(u"é"); }, {0x07, 0x17, 0x02, 0xc3, 0xa9}},
        {[](auto& w) { w.put_string_ansi("\x82\xa0"); }, {0x17, 0x03, 0xe3, 0x81, 0x82}},
        {[](auto& w) { w.put_binary({}).put_binary(bytes_t{9}); }, {0x0a, 0x1a, 0x01, 0x09}},
        {[](auto& w) {
             // Two containers end here. One close is the byte 0x80; the other is folded into the
             // tag of the 7, where 0x14 becomes 0x94. Writing to the outer writer closes the inner
             // array that was left open.
             w.begin_array().begin_object().close();
             w.put_int(7);
         },
         {0x08, 0x09, 0x80, 0x94, 0x07}},
    };
    for (auto [put, expected] : cases) {
        kdl_writer_t root = kdl_writer_begin_array();
        put(root);
        // The cases list only the content; the root array's opening and closing bytes are added
        // here.
        expected.insert(expected.begin(), 0x08);
        expected.push_back(0x80);
        EXPECT_EQ(root.finish(), expected);
    }
}

TEST(KdlWriter, PoolsShortStringsOnce) {
    kdl_writer_t root = kdl_writer_begin_array(kdl_strings_t::pooled);
    root.put_string("ab").put_string("c").put_string("ab").put_string("").put_string(std::string(300, 'x'));
    // The byte already in the buffer must survive, as finish_append adds to the end.
    bytes_t out{0xee};
    root.finish_append(out);

    // The pool stands before the root: a 0, then each text after its length, then a 0 as the end.
    // The array refers to it by index, so the second "ab" is again 0x0b, index 0. The empty string
    // and the one of 300 characters stay inline, the latter with the two-byte length 0x012c.
    bytes_t expected{0xee, 0, 2, 'a', 'b', 1, 'c', 0, 0x08, 0x0b, 0x1b, 1, 0x0b, 0x07, 0x27, 0x2c, 0x01};
    expected.insert(expected.end(), 300, 'x');
    expected.push_back(0x80);
    EXPECT_EQ(out, expected);
}

TEST(KdlReader, BuildsTheTree) {
    // A root that is not a container, or that starts with a close, gives an empty value. Open
    // containers end with the input, and bytes after the root are ignored. A pool index out of
    // range reads as an empty string, a number serves as a key in text form, and a last key
    // without a value is dropped. The 0x80 bytes inside the binary are data, not closes.
    const std::vector<std::pair<bytes_t, std::string>> cases{
        {{}, "(empty)"},
        {{0x14, 0x05}, "(empty)"},
        {{0x88, 0x80}, "(empty)"},
        {{0x08, 0x80, 0x14, 0x05}, "[]"},
        {{0x09}, "{}"},
        {{0x08, 0x08, 0x94, 0x07, 0x01, 0x03, 0x80}, "[[],7,null,true]"},
        {{0, 3, 'a', 'b', 'c', 0, 0x08, 0x0b, 0x1b, 1, 0x80}, R"(["abc",""])"},
        {{0, 9, 0x08, 0x80}, "(empty)"},
        {{0x08, 0x1a, 2, 0x80, 0x80, 0x00, 0x0c, 0x80}, "[(binary:2),(unknown),(error)]"},
        {{0x09, 0x14, 5, 0x02, 0x17, 1, 'k'}, R"({"5":false})"},
        // A width that no read accepts is still skipped.
        {{0x08, 0x54, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0x14, 6}, "[0,6]"},
    };
    for (const auto& [bytes, dump] : cases) {
        EXPECT_EQ(dump_of(bytes), dump);
    }
}

TEST(KdlReader, KeepsDocumentOrderAndTheFirstOfARepeatedKey) {
    // A repeated scalar is ignored, but the elements of a repeated array join the first one: [1]
    // and [3,[4]] give [1,3,[4]]. If the first value is a scalar, an empty array changes nothing,
    // while one with elements ends the object there, so "b" is lost.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"z":1,"a":2,"z":3,"m":0.1})", R"({"z":1,"a":2,"m":0.1})"},
        {R"({"a":[1],"b":2,"a":[3,[4]]})", R"({"a":[1,3,[4]],"b":2})"},
        {R"({"a":1,"a":[],"b":2})", R"({"a":1,"b":2})"},
        {R"({"a":1,"a":[5],"b":2})", R"({"a":1})"},
    };
    for (const auto& [json, dump] : cases) {
        EXPECT_EQ(dump_of(content::kdl_from_json(json)), dump);
    }
}

TEST(KdlReader, FindsMembersOfALargeObjectByLowerCasedKey) {
    kdl_writer_t root = kdl_writer_begin_object();
    // Each key is written twice, first with 0 to 99 and then with 100 to 199; the lookups below
    // must return the first value.
    for (int i = 0; i < 200; ++i) {
        root.key("Key" + std::to_string(i % 100)).put_int(i);
    }
    const kdl_document_t document(root.finish(), true);
    ASSERT_EQ(document.root().members().size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(document.root()["key" + std::to_string(i)].to_int(-1), i);
    }
    // Only the stored keys are lower-cased, not the one asked for.
    EXPECT_EQ(document.root().find("Key1"), nullptr);
}

TEST(KdlReader, RefusesUnboundedNesting) {
    test::log_capture_t log;
    // Opening tags are enough, since the end of the input closes what is open. The limit itself is
    // still accepted without a message; beyond it the whole document is refused, not trimmed.
    const bytes_t deepest(kdl_max_depth, 0x08);
    const bytes_t too_deep(1'000'000, 0x08);
    EXPECT_TRUE(kdl_deserialize(deepest).is_array());
    EXPECT_EQ(log.take(), "");
    EXPECT_TRUE(kdl_deserialize(too_deep).empty());
    EXPECT_THAT(log.take(), HasSubstr("): error: containers nested deeper than 100.\n"));
}

TEST(KdlReader, StopsAfterTheRoot) {
    const bytes_t two_documents{0x08, 0x04, 0x80, 0x09, 0x80};
    // The view is advanced past the first document, 0x08 0x04 0x80, and is left at the start of
    // the second.
    os::byte_view_t rest = two_documents;
    EXPECT_TRUE(kdl_deserialize_next(rest).is_array());
    EXPECT_THAT(rest, ElementsAre(0x09, 0x80));
}

TEST(KdlReader, TellsAWholeDocumentFromOneThatIsCutOrDamaged) {
    for (const kdl_strings_t strings : {kdl_strings_t::inlined, kdl_strings_t::pooled}) {
        kdl_writer_t root = kdl_writer_begin_object(strings);
        // The array and the object inside it are never closed by hand; going back to root for the
        // next key closes them.
        root.key("a").begin_array().put_int(-70000).put_string("ab").begin_object().key("b").put_null();
        root.key("blob").put_binary(bytes_t{1, 2, 3}).key("c").put_int(5);
        const bytes_t whole = root.finish();
        EXPECT_TRUE(kdl_is_whole(whole));
        // Every proper prefix must fail, from the empty one to the one that lacks only the final
        // close.
        for (std::size_t size = 0; size < whole.size(); ++size) {
            EXPECT_FALSE(kdl_is_whole(os::byte_view_t(whole).first(size))) << "cut to " << size;
        }
        bytes_t longer = whole;
        longer.push_back(0x01);
        EXPECT_FALSE(kdl_is_whole(longer)) << "a byte after the root";
    }
    const std::vector<std::pair<bytes_t, bool>> cases{
        {{0x08, 0x80}, true},
        {{0x09, 0x17, 1, 'k', 0x08, 0x80, 0x80}, true},
        {{0, 1, 'k', 0, 0x09, 0x0b, 0x04, 0x80}, true},
        {{0x14, 0x05}, false},                               // no container at the root
        {{0x09, 0x14, 5, 0x02, 0x80}, false},                // a key that is no text
        {{0x09, 0x17, 1, 'k', 0x80}, false},                 // a key without its value
        {{0, 1, 'k', 0, 0x09, 0x1b, 1, 0x04, 0x80}, false},  // a pooled key beyond the pool
        {{0x08, 0x00, 0x80}, false},                         // a tag of no type
        {{0x08, 0x54, 1, 1, 1, 1, 1, 1, 1, 1, 0x80}, false}, // a width that no read accepts
        {{0x08, 0x80, 0x80}, false},                         // a close with nothing open
        {{0x08, 0x94, 0x07}, false},                         // a value after the root
    };
    for (const auto& [bytes, whole] : cases) {
        EXPECT_EQ(kdl_is_whole(bytes), whole) << dump_of(bytes);
    }
}

TEST(KdlValue, ConvertsScalars) {
    // The fallback differs from every expected number, so a refused conversion cannot pass for a
    // real result.
    constexpr int none = 77;
    struct case_t {
        bytes_t bytes;
        int integer;
        double real;
        std::optional<bool> truth;
        std::string text;
    };
    // An integer too wide for int keeps its low 32 bits: 4294967301 is 2^32 + 5 and gives 5. A
    // real number is cut toward zero, -2.75 to -2, and one out of range gives INT_MIN. Numbers
    // with an unknown width or missing bytes convert to nothing. A string is not a number even if
    // it holds digits, and true is a bool but not an integer.
    const std::vector<case_t> cases{
        {{0x04}, 0, 0, false, "0"},
        {{0x24, 0xff, 0xff}, -1, -1, true, "-1"},
        {{0x25, 0xff, 0xff}, 65535, 65535, true, "65535"},
        {{0x35, 0xff, 0xff, 0xff, 0xff}, -1, 4294967295, true, "4294967295"},
        {{0x44, 5, 0, 0, 0, 1, 0, 0, 0}, 5, 4294967301, true, "4294967301"},
        {{0x36, 0, 0, 0x30, 0xc0}, -2, -2.75, true, "-2.75"},
        {{0x36, 0, 0, 0x80, 0x4f}, INT_MIN, 4294967296, true, "4.29497e+09"},
        {{0x16, 1}, none, none, std::nullopt, ""},
        {{0x34, 1, 0, 0}, none, none, std::nullopt, ""},
        {{0x17, 2, '1', '2'}, none, none, std::nullopt, "12"},
        {{0x17, 3, '1', '2'}, none, none, std::nullopt, ""},
        {{0x01}, none, none, std::nullopt, "null"},
        {{0x03}, none, none, true, "true"},
        {{0x1a, 1, 9}, none, none, std::nullopt, "binary(size:1)"},
        {{0x08}, none, none, std::nullopt, ""},
    };
    for (const case_t& expected : cases) {
        SCOPED_TRACE(testing::PrintToString(expected.bytes));
        const kdl_document_t document = document_of(expected.bytes);
        const kdl_value_t& value = document.root()[0];
        EXPECT_EQ(value.to_int(none), expected.integer);
        EXPECT_EQ(value.to_double(none), expected.real);
        EXPECT_EQ(value.read<bool>().optional(), expected.truth);
        EXPECT_EQ(value.to_string(), expected.text);
    }
}

TEST(KdlValue, SpellsOutANumberInAStringWithoutAcceptingIt) {
    const kdl_document_t document(content::kdl_from_json(R"([" +12.5x", "-99999999999", "abc"])"));
    const kdl_value_t& texts = document.root();
    // The read fails, yet its value still holds the number that the start of the text spells,
    // without the leading space and the trailing x.
    EXPECT_FALSE(texts[0].read<std::int32_t>().ok);
    EXPECT_EQ(texts[0].read<std::int32_t>().value, 12);
    EXPECT_EQ(texts[0].read<double>().value, 12.5);
    // For a string the raw number is its length, here seven bytes.
    EXPECT_EQ(texts[0].read_raw_uint().optional(), 7u);
    // The number does not fit 32 bits and is held at the lower limit; the 64-bit read below gets
    // it in full.
    EXPECT_EQ(texts[1].read<std::int32_t>().value, INT_MIN);
    EXPECT_EQ(texts[1].read<std::int64_t>().value, -99999999999);
    EXPECT_EQ(texts[2].read<std::int32_t>().value, 0);
}

TEST(KdlValue, CursorLeavesFieldsThatAreMissingOrDoNotConvert) {
    kdl_writer_t root = kdl_writer_begin_array();
    root.put_uint(0xfedcba9876543210).put_null().put_binary(bytes_t{1, 2});
    const kdl_document_t document(root.finish());

    kdl_cursor_t cursor(document.root());
    std::uint64_t state = 0;
    std::int32_t kept = 9;
    cursor.next_into(state);
    // The null is passed over although it does not convert, so the next read gets the binary.
    cursor.next_into(kept);
    EXPECT_THAT(cursor.next().to_binary(), ElementsAre(1, 2));
    // Nothing is left to read here, and the variable again keeps its 9.
    cursor.next_into(kept);
    EXPECT_EQ(state, 0xfedcba9876543210);
    EXPECT_EQ(kept, 9);
    EXPECT_TRUE(cursor.at_end());
}

// Tries the conversions on a value and on all that is below it. The results do not matter, only
// that each call returns, whatever the type of the value.
void read_everything(const kdl_value_t& value) {
    std::ignore = std::tuple(value.to_int(), value.to_uint64(), value.to_float(), value.to_bool(), value.to_ansi(),
                             value.read_raw_uint(), bytes_t(value.to_binary().begin(), value.to_binary().end()));
    for (const kdl_value_t& element : value.elements()) {
        read_everything(element);
    }
    for (const kdl_member_t& member : value.members()) {
        read_everything(member.value);
    }
}

TEST(KdlReader, SurvivesDamagedDocuments) {
    for (const kdl_strings_t strings : {kdl_strings_t::inlined, kdl_strings_t::pooled}) {
        kdl_writer_t root = kdl_writer_begin_object(strings);
        root.key("a").begin_array().put_int(-70000).put_double(0.1).put_string("a").begin_object().key("b").put_null();
        root.key("blob").put_binary(bytes_t{1, 2, 3}).key("c").put_float(0.5f);
        // There is nothing to compare, as damaged bytes may give any tree; the test passes if
        // reading, converting and dumping all come to an end.
        const auto read = [](os::byte_view_t bytes) {
            const kdl_value_t value = kdl_deserialize(bytes, true);
            read_everything(value);
            std::ignore = value.dump();
        };
        test::feed_damaged(root.finish(), read, 2000);
    }
}

TEST(KdlFile, ThrowsOnlyForARequiredDocument) {
    test::log_capture_t log;
    test::write_file(test::game_folder() / "data/good.dat", content::kdl_from_json(R"({"A":1})"));
    test::write_file(test::game_folder() / "data/scalar.dat", bytes_t{0x14, 0x05});
    // Returns a callable instead of loading at once, because ThrowsMessage has to make the call
    // itself.
    const auto load_required = [](std::u16string_view name) {
        return [name] { std::ignore = load_kdl_document({.name = name, .required = true}); };
    };

    EXPECT_EQ(load_kdl_document({u"good", true, true}).root()["a"].to_int(), 1);
    // Without the required flag a missing file is just an empty document.
    EXPECT_TRUE(load_kdl_document({u"missing"}).root().empty());
    EXPECT_THAT(load_required(u"missing"), ThrowsMessage<std::runtime_error>(StrEq("can't load. missing")));
    EXPECT_THAT(load_required(u"scalar"), ThrowsMessage<std::runtime_error>(StrEq("can't deserialize. scalar")));

    try {
        // The position given here travels with the exception and appears as "3:" before the text
        // in the log. If nothing were thrown, the log check below would fail.
        kdl_fail_at(3, std::runtime_error("bad"));
    } catch (const std::exception& error) {
        kdl_report_load_error({u"good"}, error);
    }
    EXPECT_THAT(log.take(), HasSubstr("): error: deserialize. 3:bad \"good\"\n"));
}

} // namespace
} // namespace velmora
