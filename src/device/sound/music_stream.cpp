/*
 * Plays a piece of music through a ring of sound that is rewritten behind the play cursor. open()
 * makes the ring with the start of the first file, and the source goes on from there. For a piece
 * that needs streaming, a thread then calls refill() until a stop is requested or the buffer goes.
 * fill_mutex_ lets another thread call refill() as well.
 */
#include "device/sound/music_stream.h"

#include "device/sound/direct_sound.h"
#include "foundation/files/file_lookup.h"
#include "platform/os/unicode.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <utility>

namespace {

constexpr std::chrono::milliseconds refill_period{100};
// An eighth of the ring. At 176400 bytes a second, 100 ms plays 17640 bytes, which is too few, and
// 200 ms plays 35280, so about every second wake writes.
constexpr std::size_t smallest_refill = 0x8000;

} // namespace

std::unique_ptr<music_stream_t> music_stream_t::open(std::u16string_view path, music_mode_t mode) {
    std::optional<music_file_t> first = music_file_t::find(path);
    if (!first) {
        return nullptr;
    }
    const bool has_intro = mode == music_mode_t::intro_then_loop;
    const std::size_t loaded = std::min(first->length(), ring_size);
    const bool streams = has_intro || first->length() > ring_size;

    std::shared_ptr<DSSound> ring;
    const auto buffer_size = static_cast<std::uint32_t>(streams ? ring_size : loaded);
    if (FAILED(DirectSound::CreateWaveBuffer(path, ring, DSBCAPS_CTRLVOLUME, buffer_size))) {
        return nullptr;
    }

    std::u16string last_path = has_intro ? music_successor_path(path) : std::u16string(path);
    std::optional<music_file_t> second;
    if (has_intro && ResolveFilePath(last_path)) {
        second = music_file_t::find(last_path);
    }
    // A streamed ring loops even for a piece that plays once, since the cursor must keep going
    // round; the source supplies the silence after the end.
    std::unique_ptr<music_stream_t> stream(
        new music_stream_t(std::move(last_path), std::move(ring), streams || mode != music_mode_t::once,
                           music_source_t(std::move(*first), std::move(second), mode, loaded)));
    if (streams) {
        stream->start_streaming(loaded);
    }
    return stream;
}

music_stream_t::music_stream_t(std::u16string path, std::shared_ptr<DSSound> ring, bool looping, music_source_t source)
    : path_(std::move(path)), ring_(std::move(ring)), looping_(looping), source_(std::move(source)) {}

music_stream_t::~music_stream_t() {
    // The thread may be in a slow read. The music ends now all the same.
    ring_->Stop();
}

void music_stream_t::start_streaming(std::size_t bytes_in_ring) {
    if (bytes_in_ring < ring_size) {
        ring_->Write(bytes_in_ring, source_.next(ring_size - bytes_in_ring));
    }
    streaming_ = true;
    thread_ = std::jthread([this](const std::stop_token& stop) { MusicThread(stop); });
}

bool music_stream_t::has_path(std::u16string_view path) const {
    return os::equal_ignoring_case(path_, path);
}

void music_stream_t::pause() {
    // A piece that has already ended is not marked, so resume() does not start it again.
    if (ring_->IsPlaying()) {
        ring_->Stop();
        held_by_pause_ = true;
    }
}

void music_stream_t::resume() {
    if (std::exchange(held_by_pause_, false)) {
        ring_->Play(looping_ ? DSBPLAY_LOOPING : 0);
    }
}

void music_stream_t::refill() {
    const std::lock_guard held(fill_mutex_);
    if (!streaming_ || !ring_->IsPlaying()) {
        return;
    }
    const std::size_t cursor = ring_->GetCurrentPosition().value_or(last_write_);
    // The distance from the last write to the cursor, round the end: from 0x38000 to 0x8000 it is
    // 0x10000. Whole rounds are lost, so a refill must come before the cursor laps the last write.
    const std::size_t played = (cursor + ring_size - last_write_) % ring_size;
    if (played >= smallest_refill) {
        ring_->Write(std::exchange(last_write_, cursor), source_.next(played));
    }
}

void music_stream_t::MusicThread(const std::stop_token& stop) {
    // Waits in real time, as the sound card plays in it, and wakes at once for a stop.
    std::mutex mutex;
    // Nothing else takes this mutex; it is there because the wait needs a lock.
    std::unique_lock held(mutex);
    std::condition_variable_any wake;
    while (!stop.stop_requested() && IsMusicBufferAlive()) {
        refill();
        wake.wait_for(held, stop, refill_period, [] { return false; });
    }
}

bool music_stream_t::IsMusicBufferAlive() const {
    return ring_->GetDuration().has_value();
}
