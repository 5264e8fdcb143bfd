/*
 * Starts programs through the system shell and gathers their exit status and output, then reads
 * what a run left on disk. Calls narrow down to run_command: the data path variants change the
 * environment around run_program, which builds the command line for the platform's shell.
 * GameRunTest fills the test's folder first, a run writes its screenshot there, and Screen turns
 * those pixels back into palette indices and text.
 */
#include "support/game_run.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "support/platform.h"

namespace bh::test {

RunResult run_command(const std::string& command) {
    RunResult r;
#ifdef _WIN32
    // cmd.exe takes the whole line in one more pair of quotes.
    FILE* p = ::_popen(("\"" + command + "\"").c_str(), "rb");
#else
    FILE* p = popen(command.c_str(), "r");
#endif
    // When no pipe can be opened the result keeps its defaults, status -1 and empty output.
    if (!p) return r;
    std::array<char, 4096> buf{};
    // The pipe is read to its end before it is closed, so a child with much to print isn't cut off
    // halfway.
    std::size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
#ifdef _WIN32
    r.status = ::_pclose(p);
    // A Windows program ends its printed lines with CR LF; the tests compare text.
    for (std::size_t at = 0; (at = r.out.find("\r\n", at)) != std::string::npos;)
        r.out.erase(at, 1);
#else
    const int st = pclose(p);
    // A shell ended by a signal has no exit code and counts as -1.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
#endif
    return r;
}

RunResult run_program(const std::string& exe, const std::string& args) {
    // The path stands in single quotes, so it must hold none itself; args stay bare for the shell
    // to split. timeout ends an overlong run with status 124, and 2>&1 is needed because the pipe
    // carries standard output alone.
    if (!ON_WINDOWS) return run_command("timeout 120 '" + exe + "' " + args + " 2>&1");
    // cmd.exe quotes with "..." only; no timeout(1) there: CTest's own limit
    // stops a run that hangs.
    std::string quoted = args;
    // Every apostrophe is turned, so args can use them for quoting but not as text: 'a b' becomes
    // "a b".
    std::replace(quoted.begin(), quoted.end(), '\'', '"');
    return run_command("\"" + exe + "\" " + quoted + " 2>&1");
}

RunResult run_game(const std::string& args) {
    return run_program(BH_GAME_EXE, args);
}

namespace {

// Runs with BARRELHAVEN_DATA_PATH changed for the child alone.
RunResult run_with_setting(const std::string& exe, const std::string& args, const char* value) {
    const char* now = std::getenv("BARRELHAVEN_DATA_PATH");
    // Copied, since changing the variable may invalidate the pointer getenv gave.
    const std::optional<std::string> old = now ? std::optional<std::string>(now) : std::nullopt;
    if (value)
        set_env("BARRELHAVEN_DATA_PATH", value);
    else
        unset_env("BARRELHAVEN_DATA_PATH");
    // The child inherits this process's environment, so the setting must be in place before the
    // run and is put back after it.
    RunResult r = run_program(exe, args);
    if (old)
        set_env("BARRELHAVEN_DATA_PATH", old->c_str());
    else
        unset_env("BARRELHAVEN_DATA_PATH");
    return r;
}

}  // namespace

RunResult run_without_data_path(const std::string& exe, const std::string& args) {
    return run_with_setting(exe, args, nullptr);
}

// An empty data_path still counts as set, unlike the null that removes the variable.
RunResult run_with_data_path(const std::string& exe, const std::string& args,
                             const std::string& data_path) {
    return run_with_setting(exe, args, data_path.c_str());
}

std::filesystem::path copy_game_to(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    const fs::path game = BH_GAME_EXE;
    const fs::path to = folder / (ON_WINDOWS ? "barrelhaven.exe" : "barrelhaven");
    // Throws when the target exists, so each copy needs an existing folder without a game in it.
    fs::copy_file(game, to);
    if (ON_WINDOWS)
        for (const auto& e : fs::directory_iterator(game.parent_path()))
            if (e.path().extension() == ".dll")
                fs::copy_file(e.path(), folder / e.path().filename());
    return to;
}

std::filesystem::path replays_dir() {
    // From the build, not from __FILE__: a compiler cache may spell that
    // relative to the build folder, and tests run in folders of their own.
    return BH_REPLAYS_DIR;
}

int Screen::index(int x, int y) const {
    // 48 bytes are 16 colours of three components.
    if (pic.pixels.empty() || palette.size() < 48 || x < 0 || y < 0 || x >= pic.width ||
        y >= pic.height)
        return -1;
    const std::uint32_t rgb = pic.at(x, y);
    for (int c = 0; c < 16; ++c) {
        // Palette components have six bits and are scaled to eight, rounding down: 63 gives 255,
        // 32 gives 129. The match must be exact, and of two equal colours the lower index wins.
        auto v = [&](int i) {
            return static_cast<std::uint32_t>((palette[static_cast<std::size_t>(3 * c + i)] & 63) *
                                              255 / 63);
        };
        if ((v(0) << 16 | v(1) << 8 | v(2)) == rgb) return c;
    }
    return -1;
}

bool Screen::shows(int x, int y, const std::string& text, int colour) const {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int c = static_cast<unsigned char>(text[i]);
        if (c < 32 || c > 127 || font.size() < static_cast<std::size_t>(32 * (c - 32) + 8))
            return false;
        // Glyphs start at the space and lie 32 bytes apart, with the first eight bytes used as
        // rows: 'A' (65) begins at 32 * 33 = 1056.
        const auto* g = reinterpret_cast<const unsigned char*>(font.data()) + 32 * (c - 32);
        for (int r = 0; r < 8; ++r)
            for (int b = 0; b < 8; ++b) {
                // The leftmost pixel is the high bit. Pixels without ink must differ from colour,
                // so a solid block of it doesn't pass as text.
                const bool ink = (g[r] >> (7 - b)) & 1;
                if (ink != (index(x + 8 * static_cast<int>(i) + b, y + r) == colour)) return false;
            }
    }
    return true;
}

void GameRunTest::SetUp() {
    // Must come first: it creates dir and makes it the current folder.
    HostTest::SetUp();
    for (const char* f : {"barhav.cfg", "barhav.pal", "barhav.fnt", "barhav.ttl", "barhav.til",
                          "barhav16.til", "barhav4.til", "barhav.tbl", "bhchop.spr", "bhchop4.spr",
                          "bhtruck.spr", "barhav.hlp"})
        std::filesystem::copy_file(std::filesystem::path(BH_RUN_DIR) / f, dir / f);
}

void GameRunTest::use(const std::string& recording) const {
    // Overwriting lets a test ask for the same recording twice.
    std::filesystem::copy_file(replays_dir() / recording, dir / recording,
                               std::filesystem::copy_options::overwrite_existing);
}

// A missing screenshot gives an empty picture, for which index answers -1 everywhere.
Screen GameRunTest::screen(const std::string& png) const {
    return {read_png(dir / png), read_file(dir / "barhav.pal"), read_file(dir / "barhav.fnt")};
}

}  // namespace bh::test
