/*
 * Encodes PCM sound as Ogg Vorbis or MP3 in memory, so that tests can make their own input for
 * decoders. Both encoders first turn the sound into 16-bit samples with samples_of. Vorbis then
 * passes through libvorbis into packets and through libogg into pages, while LAME writes its
 * frames straight into one buffer. The last function collects a mixer's output.
 */
#include "platform/support/sound_encoders.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace test {
namespace {

// Serves for a single sound, because encode marks the end of the stream and takes the output away.
class vorbis_encoder_t {
public:
    explicit vorbis_encoder_t(const audio::format_t& format) {
        constexpr float quality = 0.5F;
        vorbis_info_init(&info_);
        if (vorbis_encode_init_vbr(&info_, format.channels, format.samples_per_second, quality) != 0) {
            throw std::runtime_error("Vorbis cannot encode this format");
        }
        vorbis_comment_init(&comment_);
        vorbis_analysis_init(&state_, &info_);
        vorbis_block_init(&state_, &block_);
        ogg_stream_init(&stream_, 1);
    }

    ~vorbis_encoder_t() {
        // Torn down in the reverse order of setting up, since the block and the state refer to
        // what was made before them.
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&state_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }

    os::bytes_t encode(const samples_t& samples) {
        write_headers();
        const int frames = static_cast<int>(samples.size()) / info_.channels;
        float** const channels = vorbis_analysis_buffer(&state_, frames);
        // Interleaved samples are spread over one array per channel: in stereo, sample 5 is frame
        // 2 of channel 1. The division brings 16-bit values into the range from -1 to just below
        // 1.
        for (std::size_t i = 0; i < samples.size(); ++i) {
            channels[i % info_.channels][i / info_.channels] = samples[i] / 32768.0F;
        }
        vorbis_analysis_wrote(&state_, frames);
        // Writing zero frames marks the end of the sound. Without it the encoder would keep
        // waiting for more and hold back the last blocks.
        vorbis_analysis_wrote(&state_, 0);
        write_audio();
        return out_.take();
    }

private:
    void write_headers() {
        ogg_packet headers[3];
        vorbis_analysis_headerout(&state_, &comment_, &headers[0], &headers[1], &headers[2]);
        for (ogg_packet& header : headers) {
            ogg_stream_packetin(&stream_, &header);
        }
        // Vorbis requires the audio to begin on a fresh page, so the headers are flushed out by
        // themselves.
        flush_pages();
    }

    void write_audio() {
        while (vorbis_analysis_blockout(&state_, &block_) == 1) {
            // No packet is asked for here, since the bitrate manager hands the packets out in the
            // loop below.
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            for (ogg_packet packet; vorbis_bitrate_flushpacket(&state_, &packet) == 1;) {
                ogg_stream_packetin(&stream_, &packet);
            }
        }
        flush_pages();
    }

    void flush_pages() {
        // Flushing also forces out a page that is only partly filled. A page points into the
        // stream's own memory, so its bytes are copied before the next call.
        for (ogg_page page; ogg_stream_flush(&stream_, &page) != 0;) {
            out_.bytes({page.header, page.header + page.header_len}).bytes({page.body, page.body + page.body_len});
        }
    }

    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state state_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
    os::byte_writer_t out_;
};

} // namespace

os::bytes_t encode_vorbis(const audio::pcm_t& sound) {
    return vorbis_encoder_t(sound.format).encode(samples_of(sound));
}

os::bytes_t encode_mp3(const audio::pcm_t& sound) {
    const std::unique_ptr<lame_global_flags, decltype(&lame_close)> owner(lame_init(), lame_close);
    lame_global_flags* const lame = owner.get();
    const int rate = static_cast<int>(sound.format.samples_per_second);
    lame_set_num_channels(lame, sound.format.channels);
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_brate(lame, 128);
    if (lame_init_params(lame) < 0) {
        throw std::runtime_error("MP3 cannot encode this format");
    }

    samples_t samples = samples_of(sound);
    const int frames = static_cast<int>(samples.size() / sound.format.channels);
    // The fixed extra leaves room for very short sounds, whose frames and final flush can take
    // more than the samples did.
    os::bytes_t out(sound.samples.size() + 0x4000);
    const int room = static_cast<int>(out.size());
    // Mono passes the same samples as left and right, for the plain call takes two separate
    // channels.
    int size = sound.format.channels == 2
                   ? lame_encode_buffer_interleaved(lame, samples.data(), frames, out.data(), room)
                   : lame_encode_buffer(lame, samples.data(), samples.data(), frames, out.data(), room);
    size += lame_encode_flush(lame, out.data() + size, room - size);
    // The first frame tells a decoder how much the encoder added at both ends.
    lame_get_lametag_frame(lame, out.data(), out.size());
    // The tag takes the place of the frame reserved at the start, so the size stays as counted.
    out.resize(size);
    return out;
}

samples_t samples_of(const audio::pcm_t& sound) {
    const std::size_t size = sound.format.bits_per_sample / 8;
    // Any bytes left over at the end that do not fill a sample are dropped by the division.
    samples_t samples(sound.samples.size() / size);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(audio::sample_at(sound.format, sound.samples, i * size));
    }
    return samples;
}

samples_t mix(audio::mixer_t& mixer, std::size_t frames) {
    // Two samples per frame, as the mixer's output is stereo.
    samples_t out(frames * 2);
    mixer.mix(out);
    return out;
}

} // namespace test
