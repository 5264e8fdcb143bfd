// What the tests need from the system beneath them, the same on Linux and on
// Windows (where they run under Wine): the environment, the process id, and
// whether the system has what a test is about (pipes, device nodes, links,
// file-size limits, the XDG folders).
#pragma once

#include <string>

namespace bh::test {

#ifdef _WIN32
inline constexpr bool ON_WINDOWS = true;
#else
inline constexpr bool ON_WINDOWS = false;
#endif

// Why a test of POSIX file kinds or tools does not run on Windows.
inline constexpr const char* NO_FIFOS = "Windows has no named pipes (FIFOs) in its folders";
inline constexpr const char* NO_LINKS = "Windows makes symbolic links only with extra rights";
inline constexpr const char* NO_SIZE_LIMIT = "Windows has no per-process file-size limit";
inline constexpr const char* NO_XVFB =
    "the windowed runs go through xvfb-run and a POSIX shell (dist/windows/wine_shots.sh "
    "runs the Windows game in a window)";
inline constexpr const char* NO_XDG =
    "the XDG folders are Linux's (the Windows folder is %APPDATA%, see the base/os tests)";

void set_env(const char* name, const char* value);
void unset_env(const char* name);
long process_id();
// std::system: a command line with "..." quotes, as either system's shell
// takes it.
int run_shell(const std::string& command);

}  // namespace bh::test
