#include "foundation/files/archives.h"
#include "content/archive_writer.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "mounted_archive.h"
#include "platform/os/format.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <stdexcept>

namespace {

using bench::mounted_archive_t;

/// 256 KiB that compress about as well as a text model does.
os::bytes_t sample_bytes() {
    constexpr std::size_t size = 256 << 10;
    std::mt19937 random;
    std::string text;
    while (text.size() < size) {
        text += os::format("%u.%04u;", random() % 20, random() % 2000);
    }
    return {text.begin(), text.begin() + size};
}

/// All that a loader goes through: the path, the search for loose copies, the index, reading and unpacking.
void archive_read_ours(benchmark::State& state) {
    const mounted_archive_t archive({{u"mesh\\sample.x", sample_bytes()}});
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadFile(CreateFileName(FILE_KIND::mesh, u"sample")).value());
    }
}
BENCHMARK(archive_read_ours)->Name("archive_read/ours");

void archive_read_bare(benchmark::State& state) {
    const os::bytes_t bytes = sample_bytes();
    os::bytes_t packed = content::deflate_raw(bytes);
    for (auto _ : state) {
        os::bytes_t unpacked(bytes.size());
        z_stream stream{.next_in = packed.data(),
                        .avail_in = static_cast<uInt>(packed.size()),
                        .next_out = unpacked.data(),
                        .avail_out = static_cast<uInt>(unpacked.size())};
        inflateInit2(&stream, -MAX_WBITS);
        benchmark::DoNotOptimize(inflate(&stream, Z_FINISH));
        inflateEnd(&stream);
    }
}
BENCHMARK(archive_read_bare)->Name("archive_read/bare");

/// Asks the index for a thousand names in turn, picked at random from one folder of this many entries.
void archive_lookup(benchmark::State& state) {
    constexpr std::size_t asked = 1000;
    std::vector<content::archive_file_t> files;
    for (int i = 0; i < state.range(); ++i) {
        files.push_back({os::format(u"voice\\line%06d.ogg", i)});
    }
    const mounted_archive_t archive(files);
    std::ranges::shuffle(files, std::mt19937());

    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PakFind(files[next++ % asked].path).value());
    }
}
BENCHMARK(archive_lookup)->Arg(1'000)->Arg(100'000);

} // namespace
