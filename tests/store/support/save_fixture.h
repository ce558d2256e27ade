#pragma once

#include "foundation/support/game_files.h"
#include "foundation/support/log_capture.h"
#include "platform/os/clock.h"
#include "script/support/script_fixture.h"
#include "store/save/load_game.h"
#include "store/save/save_game.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace test {

/// A new game that runs the label "top" of the script "story", which also has "inn". No slot is used and no hook is
/// set.
class save_fixture_t : public testing::Test {
protected:
    using slot_t = velmora::data::slot_t;

    explicit save_fixture_t(std::vector<script::family_t> families = {});
    ~save_fixture_t() override;

    /// Forgets all that is not on the disk, and starts the story again.
    void restart_program();

    /// Makes a save point at "inn" with this much money, and writes it.
    static velmora::data::save_result_t save(slot_t slot, std::int32_t money, std::u16string_view title = u"Inn");
    static velmora::data::load_result_t load(slot_t slot);
    /// The money in a save file; nothing when the file does not read. The running game stays as it is.
    [[nodiscard]] static std::optional<std::int32_t> money_in(std::u16string_view path);

    /// The files of the save folder, by name.
    [[nodiscard]] std::map<std::string, os::bytes_t> save_files() const;
    [[nodiscard]] std::filesystem::path save_folder() const { return files.write_folder() / "save"; }

    log_capture_t log;
    game_files_t files;
    os::manual_clock_t clock;
    fresh_store_t store;
    scripts_t scripts;
};

/// The store as a save would hold it.
[[nodiscard]] os::bytes_t store_chunk();

} // namespace test
