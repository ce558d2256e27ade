// The workshop's exchange after the cellars, played with the keys a player presses: the words Mira heard below buy a
// tide salve, and what is left of them stays hers when the story goes on. FOLGRIN_SHOTS keeps a picture of each menu.

#include "app/sample/workshop_fixture.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "data/locale/localize_info.h"
#include "platform/support/graphics_fixture.h"
#include "scenario/choice/selection.h"
#include "store/items/item.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t salve = 0x02000003;
// The exchange is the sixth errand; a salve costs one word there.
constexpr int exchange_row = 5;
constexpr std::int32_t words_heard = 3;

class WordExchange : public workshop_fixture_t {
protected:
    [[nodiscard]] static std::int32_t salves() {
        std::int32_t count = 0;
        for (const data::item_record_t& record : data::item_list(data::item_container_t::items).records) {
            count += record.id == salve ? data::item_units(record) : 0;
        }
        return count;
    }

    void shot(const std::string& name) const { save_shot(*game, "word_exchange_" + prefix + name); }

    /// Back in the workshop with this many words heard, the errand of the exchange.
    void open_exchange(std::int32_t words) {
        write_script("start", "local labels = script('start')\nfunction labels.top() exec('story', 'workshop') end\n");
        start();
        read_until(scenario::selection_open);
        game->lua("set_cellar_words(" + std::to_string(words) + ")");
        for (int row = 0; row < exchange_row; ++row) {
            press("Down", 5);
        }
        press("Return", 10);
        read_until([] { return top_scene() == "Camp"; });
        game->frames(30);
    }

    /// Trades one of the words heard for a salve, and leaves.
    void trade() {
        open_exchange(words_heard);
        const std::int32_t before = salves();
        shot("commands");
        EXPECT_EQ(script_var("TMP_KOTODAMA"), words_heard) << "the words are the exchange's purse";

        // The trade is the first command; the salve is the list's first good, and one of it the first quantity.
        press("Return", 30);
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node())) << log.take();
        shot("goods");
        press("Return", 30);
        shot("quantity");
        press("Return", 30);
        shot("traded");
        EXPECT_EQ(salves(), before + 1);
        EXPECT_EQ(script_var("TMP_KOTODAMA"), words_heard - 1);

        for (int step = 0; step < 10 && top_scene() == "Camp"; ++step) {
            press("Escape", 20);
        }
        read_until(scenario::selection_open);
        EXPECT_EQ(script_number("cellar_words"), words_heard - 1) << "the words left over are kept";
        EXPECT_EQ(script_var("Result"), 1) << "the exchange tells the story that something was bought";
        EXPECT_THAT(log.take(), testing::Not(testing::ContainsRegex("[Ee]rror|not found|[Cc]ould not")));
    }

    std::string prefix;
};

TEST_F(WordExchange, AWordHeardInTheCellarsBuysASalve) {
    trade();
}

TEST_F(WordExchange, TheSameInJapanese) {
    INTERNATIONAL::store_language(0x411);
    prefix = "ja_";
    trade();
}

TEST_F(WordExchange, WithoutWordsNothingCanBeTraded) {
    open_exchange(0);
    const std::int32_t before = salves();
    press("Return", 30);
    press("Return", 30);
    shot("short");
    press("Return", 30);
    EXPECT_EQ(salves(), before);
    EXPECT_EQ(script_var("TMP_KOTODAMA"), 0);
}

} // namespace
} // namespace test
