/*
 * Checks how scripts read the key texts of the operation guide and how they show and hide it. The
 * texts come from a small document and from the key configuration, which is a single shared
 * instance. It is therefore reset before and after each test, and the guides are cleared as well.
 */
#include "bindings/families.h"
#include "data/support/data_folder.h"
#include "interface/hud/manual.h"
#include "script/support/script_test_base.h"
#include "store/keys/key_config.h"

namespace {

struct OperationGuideBindings : test::script_test_t {
    OperationGuideBindings() : script_test_t({bindings::bind_operation_guide}) {
        velmora::data::KEYCFG::reset_instance();
        data.put_document(u"btText", R"json({"0": {"315": ["Action", "What", "Keyboard", "Pad"],
                                                   "321": ["Attack", "Hit", "k", "p"]}})json");
    }
    ~OperationGuideBindings() override {
        velmora::Interface::clear_operation_guides();
        velmora::data::KEYCFG::reset_instance();
    }

    test::data_folder_t data;
};

TEST_F(OperationGuideBindings, ScriptsReadKeyTextsByBindingAndByGuideCode) {
    // Takes the expected key name from the configuration instead of fixing it here. Copying it
    // character by character works only while the name is plain ASCII.
    const std::string act = [] {
        const std::u16string name = velmora::data::KEYCFG::instance().binding_name(velmora::data::side_t::keyboard, 2);
        return "\"" + std::string(name.begin(), name.end()) + "\"";
    }();
    // Codes from 1000 on lead to the text entries: 1000 reads entry 315 and 1006 reads 321. The
    // second argument picks the column, so 1 in entry 321 is "Hit". Codes 1001 and 2 both reach
    // the keyboard name of binding 2.
    expect_results({
        {"_BTL_GetInputKeyText(1000, 0, false, false)", R"("Action")"},
        {"_BTL_GetInputKeyText(2000, 3, false, false)", R"("Pad")"},
        {"_BTL_GetInputKeyText(1006, 1, false, false)", R"("Hit")"},
        {"_BTL_GetInputKeyText(1001, 2, false, false)", act},
        {"_BTL_GetInputKeyText(2, 2, false, false)", act},
        {"_BTL_GetInputKeyText(1014, 0, false, false)", R"("-")"},
    });
}

TEST_F(OperationGuideBindings, ScriptsShowAndHideTheGuide) {
    expect_results({{"_BTL_SetOperationGuide(true, 0.3, 0)", ""}});
    ASSERT_EQ(velmora::Interface::operation_guides().size(), 1U);
    EXPECT_TRUE(velmora::Interface::operation_guides().front()->showing());
    expect_results({{"_BTL_SetOperationGuide(false, 0.3, 0.5)", ""}});
    // Hiding takes effect at once for showing(), but the guide stays in the list and is still
    // animating.
    EXPECT_FALSE(velmora::Interface::operation_guides().front()->showing());
    EXPECT_TRUE(velmora::Interface::operation_guides().front()->animating());
}

} // namespace
