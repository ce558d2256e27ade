/*
 * Turns a load command into a slot and runs one load over it: read the file, check its chunks and
 * its label, restore the variables and the store, then start the script. What the checks decode
 * stays in the loader's own fields, so a refusal leaves the running variables and store alone. An
 * inspection skips the label check and ends after the restore. The scene takes part through the
 * save hooks, whose order here matters.
 */
#include "store/save/load_game.h"

#include "data/locale/messages.h"
#include "device/sound/direct_sound.h"
#include "device/sound/game_sound.h"
#include "device/sound/music.h"
#include "foundation/system/elapsed.h"
#include "foundation/system/log.h"
#include "script/host.h"
#include "script/variables.h"
#include "store/save/global_data.h"
#include "store/save/hooks.h"
#include "store/save/session.h"
#include "store/save/slot_files.h"
#include "store/save/slots.h"
#include "store/save/thumbnail.h"
#include "store/state/chunk.h"

namespace velmora::data {
namespace {

constexpr std::int32_t imported_title_message = 47;
constexpr std::int32_t imported_script_message = 48;
constexpr std::int32_t imported_label_message = 49;
constexpr std::int32_t full_sound_level = 10000;

void play_load_sound() {
    // The volume is counted down from 0, as DirectSound does: a level of 10000 gives 0, and one of
    // 4000 gives -6000.
    DirectSound::PlayWave(CreateFileName(FILE_KIND::sound, u"se001"), sound::faded_sound_level() - full_sound_level);
}

/// The steps of one load. All checks come before the first change.
class loader_t {
public:
    loader_t(save_folder_t folder, slot_t slot, load_mode_t mode)
        : imported_(folder == save_folder_t::import), resumes_(mode == load_mode_t::resume), slot_(slot) {}

    load_result_t run() {
        if (!read()) {
            report("The save cannot be read.");
            return load_result_t::unreadable;
        }
        if (!check_chunks() || (resumes_ && !check_label())) {
            return tables_damaged_ ? load_result_t::tables_damaged : load_result_t::restore_failed;
        }
        restore();
        return !resumes_ || resume() ? load_result_t::ok : load_result_t::restore_failed;
    }

private:
    void report(std::string_view what) const {
        DebugPrintUtf8("%s:%s: error. %s game data(%d)", "saveload", "LoadGameData", what, slot_file_number(slot_));
    }

    bool read() {
        auto image = read_save_file(slot_path(slot_, imported_ ? WRITE_KIND::import_save : WRITE_KIND::save));
        if (!image) {
            return false;
        }
        image_ = std::move(*image);
        if (imported_) {
            image_.header.title = saveload_message(imported_title_message);
            image_.header.script = os::to_utf8(saveload_message(imported_script_message));
            image_.header.label = os::to_utf8(saveload_message(imported_label_message));
        } else if (!image_.tail.empty()) {
            // A tail that does not decode makes the whole save unreadable. An empty one is
            // accepted and leaves point_ unset, as does an imported save, whose tail is not looked
            // at: resume() then starts the label without a replay.
            point_ = decode_save_point(image_.tail);
            return point_.has_value();
        }
        return true;
    }

    bool check_chunks() {
        if (image_.chunks.empty()) {
            return true;
        }
        // Decoded into a field and not into ScriptVarTable(), since later checks may still refuse
        // the save.
        const std::optional<std::size_t> size = ReadNamedValueBlock(variables_, image_.chunks);
        if (!size) {
            DebugPrintW(u"%S:%s: error. Script::SetData", "script", u"LoadScriptData");
            DebugPrint("%s:%s: error. LoadScriptData", "saveload", "LoadGameData");
            return false;
        }
        store_chunk_ = std::span(image_.chunks).subspan(*size);
        // An earlier title's save may hold members of its own, and is read as far as it goes.
        if (imported_ ? !is_store_state(store_chunk_) : !is_whole_store_state(store_chunk_)) {
            report("The game state is damaged.");
            return false;
        }
        // The script takes the battle up again once the running game has ended: by then it is too late to refuse.
        const std::optional<saved_battle_t> battle = saved_battle_in(store_chunk_);
        // An unset hook counts as a yes here and below. Only this refusal sets tables_damaged_, by
        // which run() tells damaged tables from a damaged save.
        if (battle && save_hooks().battle_tables_sound && !save_hooks().battle_tables_sound()) {
            tables_damaged_ = true;
            report("The game's tables keep the saved battle from being built.");
            return false;
        }
        if (battle && save_hooks().battle_restorable && !save_hooks().battle_restorable(*battle)) {
            report("The saved battle is damaged.");
            return false;
        }
        return true;
    }

    bool check_label() {
        ReloadScript();
        const std::string& name = image_.header.script;
        // Worked out now and kept for resume(): prepare_load may close the script host, and with
        // it goes the running script that stands in for an empty name.
        script_ = script_path(name.empty() ? GetFrameScriptName().value_or(u"") : os::from_utf8(name));
        // report_label() always returns false, so it logs the failure without changing the answer.
        return CanStartScriptLabel(script_, image_.header.label) || report_label();
    }

    bool report_label() const {
        report(os::format_utf8("The script cannot run. \"%s\" [%s]", image_.header.script, image_.header.label));
        return false;
    }

    void restore() {
        if (resumes_) {
            // The image is copied, not moved: store_chunk_ still points into image_, and resume()
            // needs its label. With no length given for the variables, the next build_save_image()
            // for this image writes them anew from the running table.
            save_session().image_for(slot_) = {image_, std::nullopt, shown_text()};
        }
        (resumes_ ? save_hooks().prepare_load : save_hooks().prepare_inspection)();
        if (!image_.chunks.empty()) {
            // The variables must be in place before the loaded hook, which counts on them.
            ScriptVarTable() = std::move(variables_);
            if (resumes_) {
                play_load_sound();
                StopMusic();
            }
            save_hooks().loaded();
            load_script_data_state(store_chunk_);
        }
        // This must follow the exchange of the whole table, which would otherwise undo it. If the
        // save has 3 in a memory variable and the global data has 5, the game goes on with 5.
        // Without readable global data the save's own value stands.
        merge_global_game_data();
    }

    /// What the save's picture shows beside it. An earlier title's pictures are not ours to read.
    [[nodiscard]] std::u16string shown_text() const {
        if (imported_) {
            return {};
        }
        const std::optional<thumbnail_t> thumbnail = read_thumbnail_file(thumbnail_path(slot_));
        return thumbnail ? thumbnail->record.title : std::u16string{};
    }

    bool resume() {
        // The host may have been closed by prepare_load, and before_resume expects one.
        ReloadScript();
        save_hooks().before_resume();
        if (!ExecScript(script_, image_.header.label)) {
            return report_label();
        }
        CallScriptFunction("load_init");
        if (point_) {
            save_hooks().replay(*point_);
        }
        // An imported slot number names a file of another folder, so it must touch neither the
        // interrupt save nor the ring. Both steps wait until the label has started.
        if (!imported_) {
            if (slot_ == interrupt_slot) {
                consume_interrupt_save();
            }
            // If this is the ring's current slot and it was loaded at 50.0 seconds, an automatic
            // save at 50.4 reuses it, and one at 51.0 takes the next.
            save_session().auto_slots.note_loaded(slot_, ElapsedSeconds());
        }
        return true;
    }

    const bool imported_;
    const bool resumes_;
    const slot_t slot_;

    save_image_t image_;
    std::optional<save_point_t> point_;
    script::variable_table_t variables_;
    os::byte_view_t store_chunk_; ///< Within the image.
    std::u16string script_;
    bool tables_damaged_ = false;
};

} // namespace

load_result_t LoadScriptData(save_folder_t folder, int command_id, load_mode_t mode) {
    const std::optional<slot_t> slot = slot_of_load_command(command_id);
    return slot ? loader_t(folder, *slot, mode).run() : load_result_t::no_slot;
}

} // namespace velmora::data
