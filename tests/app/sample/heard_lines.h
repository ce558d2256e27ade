#pragma once

#include "device/sound/voices.h"
#include "interface/actor/speaker.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace test {

/// The lines that the stage's speaker plays one by one, as (speaker, kind), for as long as this lives.
class heard_lines_t {
public:
    heard_lines_t() : saved_(velmora::Interface::speaker_hooks()) {
        velmora::Interface::speaker_hooks().play_one = [this](const velmora::sound::voice_t& line) {
            std::shared_ptr<velmora::sound::buffer_t> buffer = velmora::sound::play_voice_key(line, 1, 0);
            if (buffer) {
                lines.emplace_back(line.id, line.category);
            }
            return buffer;
        };
    }
    ~heard_lines_t() { velmora::Interface::speaker_hooks() = saved_; }
    heard_lines_t(const heard_lines_t&) = delete;
    heard_lines_t& operator=(const heard_lines_t&) = delete;

    std::vector<std::pair<std::int32_t, std::int32_t>> lines;

private:
    velmora::Interface::speaker_hooks_t saved_;
};

} // namespace test
