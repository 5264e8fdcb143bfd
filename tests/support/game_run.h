// Whole runs of the real program: a fresh folder holding the data files the
// build wrote, the game run there (bounded in time), and its screenshot read
// back as palette indices and text.
#pragma once

#include <filesystem>
#include <string>

#include "support/png_read.h"
#include "support/test_host.h"

namespace bh::test {

struct RunResult {
    int status = -1;  // the exit status; 124 when the run had to be stopped
    std::string out;  // standard output and standard error
};

// Runs a shell command, capturing what it prints.
RunResult run_command(const std::string& command);
// Runs the game with `args` in the current folder, for at most 120 seconds.
RunResult run_game(const std::string& args);
// Runs the program `exe` so, with BARRELHAVEN_DATA_PATH as the test has it,
// not set at all, or set to `data_path`. `args` may quote with '...'.
RunResult run_program(const std::string& exe, const std::string& args);
RunResult run_without_data_path(const std::string& exe, const std::string& args);
RunResult run_with_data_path(const std::string& exe, const std::string& args,
                             const std::string& data_path);
// Copies the game (with the libraries it needs beside it on Windows) into
// `folder` as a player's copy; answers the program's path there.
std::filesystem::path copy_game_to(const std::filesystem::path& folder);
// tests/replays, where the recordings live.
std::filesystem::path replays_dir();

// A screenshot with the palette and font it was drawn with.
struct Screen {
    Picture pic;
    std::string palette;
    std::string font;
    // The palette index of a pixel, -1 when no colour of the palette matches.
    int index(int x, int y) const;
    // Whether `text` stands at (x, y) in `colour`.
    bool shows(int x, int y, const std::string& text, int colour) const;
};

class GameRunTest : public HostTest {
   protected:
    void SetUp() override;
    // Copies a recording of tests/replays into the run's folder.
    void use(const std::string& recording) const;
    Screen screen(const std::string& png) const;
};

}  // namespace bh::test
