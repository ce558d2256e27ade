#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace test {
namespace {

namespace fs = std::filesystem;

fs::path sandbox_root;

/// The path stays the same for all tests of a process, because the game may remember where its folders are.
void make_sandbox_root() {
    std::string pattern = fs::temp_directory_path() / "folgrin-test-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    sandbox_root = pattern;
}

void isolate_environment() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                             "XDG_DOCUMENTS_DIR", "XDG_RUNTIME_DIR", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "http_proxy",
                             "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
        unsetenv(name);
    }
    setenv("HOME", home_folder().c_str(), 1);
    setenv("TMPDIR", (sandbox_root / "tmp").c_str(), 1);
    setenv("FOLGRIN_GAME_DIR", game_folder().c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // The software renderer keeps the machine code of its shaders in the build's folder: it is the same for every
    // test, and compiling it anew took a fifth of a short play test.
    unsetenv("MESA_SHADER_CACHE_DISABLE");
    setenv("MESA_SHADER_CACHE_DIR", SHADER_CACHE_FOLDER, 1);
}

class sandbox_per_test_t : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        isolate_environment();
        for (const fs::path& folder : {home_folder(), game_folder(), sandbox_root / "tmp"}) {
            fs::remove_all(folder);
            fs::create_directories(folder);
        }
    }
};

} // namespace

fs::path home_folder() {
    return sandbox_root / "home";
}

fs::path game_folder() {
    return sandbox_root / "game";
}

void write_file(const fs::path& path, os::byte_view_t bytes) {
    write_file(path, os::as_text(bytes));
}

void write_file(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    if (!(file << text).flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

os::bytes_t read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace test

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    test::make_sandbox_root();
    testing::UnitTest::GetInstance()->listeners().Append(new test::sandbox_per_test_t);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(test::sandbox_root, ignored);
    return result;
}
