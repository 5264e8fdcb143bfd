/*
 * Starts the game through a shell and turns the screenshot it leaves into something a test can
 * question. GameRunTest fills its own folder with data files, run_game starts the program in the
 * current folder, and screen() joins the PNG to that folder's palette and font. Text checks go
 * pixel by pixel through the palette lookup.
 */
#include "support/game_run.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace bh::test {

RunResult run_command(const std::string& command) {
    RunResult r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int st = pclose(p);
    // A shell ended by a signal has no exit status, so it reports -1, as a failed popen does.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

RunResult run_game(const std::string& args) {
    // The pipe carries standard output only, hence 2>&1; `args` is unquoted, so the shell splits
    // it into words.
    return run_command("timeout 120 '" + std::string(BH_GAME_EXE) + "' " + args + " 2>&1");
}

std::filesystem::path replays_dir() {
    return std::filesystem::path(BH_TESTS_DIR) / "replays";
}

int Screen::index(int x, int y) const {
    if (pic.pixels.empty() || palette.size() < 48 || x < 0 || y < 0 || x >= pic.width ||
        y >= pic.height)
        return -1;
    const std::uint32_t rgb = pic.at(x, y);
    for (int c = 0; c < 16; ++c) {
        auto v = [&](int i) {
            // Six-bit components are stretched to eight bits, rounding down: 63 gives 255, 32
            // gives 129. The match below is exact.
            return static_cast<std::uint32_t>((palette[static_cast<std::size_t>(3 * c + i)] & 63) *
                                              255 / 63);
        };
        // When two entries share a colour, the lower index wins.
        if ((v(0) << 16 | v(1) << 8 | v(2)) == rgb) return c;
    }
    return -1;
}

bool Screen::shows(int x, int y, const std::string& text, int colour) const {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int c = static_cast<unsigned char>(text[i]);
        // Glyphs start at code 32 and lie 32 bytes apart, with the first 8 bytes read here: 'A'
        // (65) begins at 1056.
        if (c < 32 || c > 127 || font.size() < static_cast<std::size_t>(32 * (c - 32) + 8))
            return false;
        const auto* g = reinterpret_cast<const unsigned char*>(font.data()) + 32 * (c - 32);
        for (int r = 0; r < 8; ++r)
            for (int b = 0; b < 8; ++b) {
                const bool ink = (g[r] >> (7 - b)) & 1;
                // Both ways count: ink must have `colour`, and the background must not.
                if (ink != (index(x + 8 * static_cast<int>(i) + b, y + r) == colour)) return false;
            }
    }
    return true;
}

void GameRunTest::SetUp() {
    // The base must go first, since it creates `dir`.
    HostTest::SetUp();
    for (const char* f : {"barhav.cfg", "barhav.pal", "barhav.fnt", "barhav.ttl", "barhav.til",
                          "barhav16.til", "barhav4.til", "barhav.tbl", "bhchop.spr", "bhchop4.spr",
                          "bhtruck.spr", "barhav.hlp"})
        std::filesystem::copy_file(std::filesystem::path(BH_RUN_DIR) / f, dir / f);
}

void GameRunTest::use(const std::string& recording) const {
    std::filesystem::copy_file(replays_dir() / recording, dir / recording,
                               std::filesystem::copy_options::overwrite_existing);
}

Screen GameRunTest::screen(const std::string& png) const {
    return {read_png(dir / png), read_file(dir / "barhav.pal"), read_file(dir / "barhav.fnt")};
}

}  // namespace bh::test
