#include "support/test_host.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "support/platform.h"
#include "system/events.h"
#include "system/notice.h"
#include "system/rules.h"
#include "system/settings.h"
#include "system/sound.h"

namespace bh::test {

void HostTest::SetUp() {
    old_dir_ = std::filesystem::current_path();
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() /
          ("bh_test_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    // Data files come from the test's own folder only, never from the build
    // folder beside the test program.
    set_env("BARRELHAVEN_DATA_PATH", "");
    machine.set_exit_throws(true);
    // A test whose program waits forever fails instead of hanging.
    machine.set_stall_limit(1'000'000);
    set_host(&machine);
    events_reset();
    rules_reset();
    notice_reset();
    notice_set_shower(nullptr);
    settings_reset();
    sound_reset();
}

void HostTest::TearDown() {
    set_host(nullptr);
    std::filesystem::current_path(old_dir_);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace bh::test
