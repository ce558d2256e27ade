#include "camp/scene/layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

namespace {

using namespace velmora;
using testing::ElementsAre;
using testing::ElementsAreArray;

TEST(CampLayout, RoundsHalvesToEven) {
    const std::pair<float, float> cases[] = {{246.5F, 246}, {247.5F, 248}, {-0.5F, 0}, {20.4F, 20},
                                             {-2.5F, -2},   {-3.5F, -4},   {0.49F, 0}, {559.8F, 560}};
    for (const auto& [value, rounded] : cases) {
        EXPECT_EQ(camp::round_half_even(value), rounded) << value;
    }
    const camp::camp_layout_t& layout = camp::camp_layout();
    EXPECT_EQ(layout.status_width, 246);
    EXPECT_EQ(layout.status_left, 970);
    EXPECT_EQ(layout.balloon_width, 896);
    EXPECT_EQ(layout.balloon_top, 560);
    EXPECT_EQ(layout.balloon_left, 192);
}

TEST(CampLayout, PagesHoldTenRowsAndStayInsideTheList) {
    std::vector<int> records(25);
    std::iota(records.begin(), records.end(), 0);
    struct case_t {
        std::size_t count;
        std::size_t asked;
        std::size_t page;
        std::size_t pages;
        std::vector<int> rows;
    };
    const case_t cases[] = {
        {25, 7, 2, 3, {20, 21, 22, 23, 24}},
        {25, 1, 1, 3, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {0, 4, 0, 1, {}},
        {10, 1, 0, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& [count, asked, page, pages, rows] : cases) {
        const std::vector<int> list(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(count));
        camp::page_state_t state{.paging = true, .page = asked};
        std::vector<int> built;
        camp::fill_page(state, list, [&](int record) { built.push_back(record); });
        EXPECT_EQ(state.page, page) << count << " " << asked;
        EXPECT_EQ(state.pages, pages);
        EXPECT_THAT(built, ElementsAreArray(rows));
    }
    camp::page_state_t all{.paging = false, .page = 5};
    std::size_t built = 0;
    camp::fill_page(all, records, [&](int) { ++built; });
    EXPECT_EQ(built, 25U);
    EXPECT_EQ(all.pages, 1U);
}

TEST(CampLayout, SmallHelpers) {
    EXPECT_EQ(camp::digit_count(0), 1);
    EXPECT_EQ(camp::digit_count(9), 1);
    EXPECT_EQ(camp::digit_count(10), 2);
    EXPECT_EQ(camp::digit_count(4294967295U), 10);

    auto a = std::make_shared<int>(1);
    auto b = std::make_shared<int>(2);
    std::vector<std::weak_ptr<int>> entries{a, std::make_shared<int>(3), b};
    camp::erase_expired_or_equal(entries, a.get());
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].lock(), b);

    std::u16string text = u"old";
    std::uint32_t changes = 0xFFFFFFFF;
    camp::assign_text_counted(text, u"new", changes);
    EXPECT_EQ(text, u"new");
    EXPECT_EQ(changes, 1U);
    EXPECT_TRUE(camp::ends_with_newline(u"a\n"));
    EXPECT_FALSE(camp::ends_with_newline(u""));
}

} // namespace
