/*
 * Checks which registry values a script may change, writing from Lua and reading back from C++. A
 * refused write is logged and leaves the stored value as it was.
 */
#include "bindings/script_api.h"
#include "foundation/system/registry.h"
#include "script/host.h"
#include "script/support/script_test_base.h"

#include <gmock/gmock.h>

namespace {

struct RegistryBindings : test::script_test_t {
    RegistryBindings() {
        CloseScriptHost();
        connect_script_api();
        ReloadScript();
    }
};

TEST_F(RegistryBindings, ScriptsWriteTheGamesValuesButNotThePlayersChoices) {
    RegistryWriteDword(0, u"main", u"ConnectNetwork");
    RegistryWriteDword(0, u"main", u"AutoUpdate");
    const std::uint8_t account[] = {1, 2, 3, 4, 5, 6};
    RegistryWrite(u"main", u"UserAccount", os::REG_BINARY, account);
    // Emptied here so that the loop sees only what its own calls log.
    log.take();

    // The spellings differ in case from the stored names, yet the refusal holds. The 0 shows that
    // the script runs on after it.
    for (const char* name : {"ConnectNetwork", "autoupdate", "USERACCOUNT"}) {
        EXPECT_EQ(scripts.eval(std::string("_setregistry('") + name + "', 1) return _getregistry('Cleared')"), "0");
        EXPECT_THAT(log.take(), testing::AllOf(testing::HasSubstr(name), testing::HasSubstr("player's to set")));
    }
    EXPECT_EQ(RegistryReadDword(u"main", u"ConnectNetwork"), 0);
    EXPECT_EQ(RegistryReadDword(u"main", u"AutoUpdate"), 0);
    EXPECT_EQ(RegistryRead(u"main", u"UserAccount", 64), os::bytes_t(std::begin(account), std::end(account)));

    // Other names can be written, are found again in a different case, and log nothing.
    EXPECT_EQ(scripts.eval("_setregistry('Cleared', 7) return _getregistry('cleared')"), "7");
    EXPECT_EQ(log.take(), "");
}

} // namespace
