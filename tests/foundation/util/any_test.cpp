/*
 * Tests a value type that holds numbers, texts, lists, dictionaries or objects: how it copies,
 * when an integer write changes its kind, and how strictly it matches types.
 */
#include "foundation/util/any.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using any::CAny;

TEST(Any, CopiesAreDeep) {
    const CAny source(CAny::dictionary_t{{u"key", CAny(CAny::list_t{1, 2})}, {u"KEY", std::u16string(u"text")}});
    CAny copy = source;
    // The change is made two levels down, where a shallow copy would alter the source as well.
    copy.dictionary()->at(u"key").list()->at(1).set_int(7);

    EXPECT_EQ(source.dictionary()->at(u"key").list()->at(1).to_int(), 2);
    EXPECT_EQ(copy.dictionary()->at(u"key").list()->at(1).to_int(), 7);
    EXPECT_EQ(*copy.dictionary()->at(u"KEY").text(), u"text");
}

TEST(Any, WritingAnIntegerKeepsOnlyAnIntegerKind) {
    CAny text(std::u16string(u"12"));
    EXPECT_EQ(text.to_int(), 0);
    text.set_int(5);
    EXPECT_EQ(text.kind(), CAny::kind_t::integer);

    CAny number(3u);
    number.set_int(-1);
    // An unsigned value keeps its kind even for -1, whereas the text above turned into an integer.
    EXPECT_EQ(number.kind(), CAny::kind_t::unsigned_integer);
    EXPECT_EQ(number.to_int(), -1);
}

TEST(Any, GivesAnObjectBackOnlyAsItsExactType) {
    struct base_t {};
    struct row_t : base_t {
        std::shared_ptr<int> item;
    };
    const auto item = std::make_shared<int>(4);
    const CAny value = CAny::from_object(row_t{{}, item});
    CAny copy = value;

    // The three owners are item, value and copy.
    EXPECT_EQ(item.use_count(), 3);
    EXPECT_EQ(copy.object<row_t>()->item, item);
    // Even a base class of the stored type is refused.
    EXPECT_EQ(copy.object<base_t>(), nullptr);
    EXPECT_EQ(CAny(4).object<int>(), nullptr);
    copy.destroy();
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(item.use_count(), 2);
}

} // namespace
