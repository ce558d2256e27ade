/*
 * Installs the callbacks through which lower layers reach the story scenes without depending on
 * them: starting the script process, ending both reading modes, calling a script, asking for a
 * speaker's volume, and saving.
 */
#include "scenario/flow/connect.h"

#include "core/scene/script_calls.h"
#include "device/sound/game_sound.h"
#include "scenario/flow/modes.h"
#include "scenario/flow/script_calls.h"
#include "scenario/flow/script_process.h"
#include "scenario/save/save_points.h"
#include "scenario/sound/speakers.h"
#include "script/hooks.h"

namespace scenario {

void connect() {
    script_hooks().start_process = [] { StartProcess<CScriptProcess>(); };
    velmora::core::script_call_hooks() = {
        .end_modes =
            [] {
                end_auto_mode();
                end_skip_mode();
            },
        .call_script = call_script,
    };
    velmora::sound::set_speaker_volume_hook(speaker_voice_volume);
    connect_saves();
}

} // namespace scenario
