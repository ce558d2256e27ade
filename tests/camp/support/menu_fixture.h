#pragma once

#include "camp/menu/command_menu.h"
#include "camp/menu/item_list.h"
#include "camp/menu/item_list_rows.h"
#include "camp/menu/menu_hooks.h"
#include "camp/scene/camp_process.h"
#include "camp/support/camp_fixture.h"
#include "data/support/data_folder.h"
#include "device/support/sound_fixture.h"
#include "settings/settings.h"
#include "store/support/store_fixture.h"
#include "ui/menu2/grid/menu.h"
#include "ui/menu2/root/widgets.h"
#include "ui/widget/menu/menu.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test {

/// A camp with its real menus, texts of its own, and a sound device in which the three menu sounds can be told
/// apart.
class menu_fixture_t : public camp_fixture_t {
protected:
    menu_fixture_t() {
        put_wave("sound/se001.wav", steady_sound(8000));
        put_wave("sound/se002.wav", steady_sound(-8000));
        put_wave("sound/se003.wav", steady_sound(2000));
        camp::camp_hooks().open_command_menu = camp::open_command_menu;
        settings::battle().sort_mode = 0;
    }
    ~menu_fixture_t() override {
        camp::menu_hooks() = {};
        settings::battle().sort_mode = 2;
    }

    /// An injected choice takes a frame to place the cursor, one to queue the input and one to carry it out.
    static constexpr int settle_frames = 4;
    /// Past the quarter second in which a new screen ignores input.
    static constexpr int grace_frames = 20;

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }

    /// Keeps a picture of the scene with the menus over it, which the widget root draws, in $FOLGRIN_SHOTS.
    void shot(std::string_view name) {
        menu2::CWidgets& root = menu2::CWidgets::Instance();
        root.Update(1.0 / 60);
        clear();
        draw();
        root.Draw();
        root.AdvanceFrame();
        keep_screenshot(name);
    }

    /// The menu sound heard since the last call, or "" for silence.
    std::u16string heard() {
        const samples_t samples = sound.mix(64);
        std::int16_t last = 0;
        for (const std::int16_t sample : samples) {
            if (sample != 0) {
                last = sample;
            }
        }
        static_cast<void>(sound.mix(44100));
        return last == 0 ? u"" : last > 4000 ? u"se001" : last < 0 ? u"se002" : u"se003";
    }

    template <class Menu>
    [[nodiscard]] static std::shared_ptr<Menu> focused() {
        return std::dynamic_pointer_cast<Menu>(camp::focused_node());
    }

    /// The camp on the facility, and the command's list opened from its command menu as the player's choice opens it;
    /// the menu that has the focus then.
    std::shared_ptr<camp::itemlike_menu_t> open_command_list(std::shared_ptr<camp::io_t> through,
                                                             std::shared_ptr<camp::facilitator_t> facility,
                                                             std::int32_t command) {
        camp::start_camp_process(std::move(through), std::move(facility));
        frames(grace_frames);
        auto root = focused<camp::command_menu_t>();
        EXPECT_TRUE(root);
        if (!root) {
            return nullptr;
        }
        return open_list(*root, camp::menu_hooks().make_command_plugin(root->scene(), command, 0));
    }

    /// The plugin's list opened from `opener` as the player's choice opens it; the menu that has the focus then.
    std::shared_ptr<camp::itemlike_menu_t> open_list(camp::menu_node_t& opener,
                                                     std::unique_ptr<camp::itemlike_plugin_t> plugin) {
        inputter::state_t state;
        state.fresh_input = true;
        camp::open_itemlist(opener, state, std::move(plugin));
        frames(2);
        static_cast<void>(heard());
        return focused<camp::itemlike_menu_t>();
    }

    /// Chooses a line of the focused menu as the player would, and runs the frame in which it takes effect.
    void choose(std::int32_t line) {
        auto menu = focused<camp::menu_node_t>();
        ASSERT_TRUE(menu && menu->widget());
        menu->widget()->inject(menu2::Input_ID::Decide, line);
        frames(settle_frames);
    }
    void cancel() {
        auto menu = focused<camp::menu_node_t>();
        ASSERT_TRUE(menu && menu->widget());
        menu->widget()->inject_cancel();
        frames(settle_frames);
    }

    /// The payloads of a menu's lines as integers; a data row gives 0.
    [[nodiscard]] static std::vector<std::int32_t> line_ids(widget::menu::menu_t& widget) {
        std::vector<std::int32_t> ids;
        for (std::int32_t line = 0; line < widget.line_count(); ++line) {
            const any::CAny* value = widget.entry_at(line);
            ids.push_back(camp::payload_is_int(value) ? value->to_int()
                          : value && value->object<camp::race_with<std::int32_t>>()
                              ? value->object<camp::race_with<std::int32_t>>()->id
                              : 0);
        }
        return ids;
    }
    [[nodiscard]] static std::u16string line_text(widget::menu::menu_t& widget, std::int32_t line,
                                                  std::int32_t row = 0) {
        const menu2::CMenu2Item* item = widget.grid().GetItem({row, line});
        return item ? item->text() : u"";
    }

    /// The text of the first line of the widget on top, such as a notice box.
    [[nodiscard]] static std::u16string front_text() {
        auto* grid = dynamic_cast<menu2::CMenu2*>(menu2::CWidgets::Instance().Front());
        const menu2::CMenu2Item* item = grid ? grid->GetItem({0, 0}) : nullptr;
        return item ? item->text() : u"";
    }

    fresh_store_t store;
    data_folder_t& data = store.data;
    sound_device_t sound{sound_output_t::by_hand};
};

} // namespace test
