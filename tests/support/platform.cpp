#include "support/platform.h"

#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <tlhelp32.h>
#else
#include <unistd.h>
#endif

namespace bh::test {

#ifdef _WIN32
namespace {
std::wstring wide(const char* utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring out(n > 0 ? n : 1, L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out.data(), n);
    out.resize(out.size() - 1);
    return out;
}
}  // namespace
#endif

void set_env(const char* name, const char* value) {
#ifdef _WIN32
    // An empty value would remove the name there; a lone separator keeps it
    // set and names no folder (the only empty setting the tests make is of
    // the data path). Values are UTF-8, as the game's own paths are.
    ::_wputenv_s(wide(name).c_str(), value[0] ? wide(value).c_str() : L";");
#else
    ::setenv(name, value, 1);
#endif
}

void unset_env(const char* name) {
#ifdef _WIN32
    ::_putenv_s(name, "");
#else
    ::unsetenv(name);
#endif
}

int run_shell(const std::string& command) {
    // cmd.exe drops the first and the last quote of a line that has more.
    return std::system(ON_WINDOWS ? ("\"" + command + "\"").c_str() : command.c_str());
}

long process_id() {
#ifdef _WIN32
    return static_cast<long>(::_getpid());
#else
    return static_cast<long>(::getpid());
#endif
}

#ifdef _WIN32
long live_pid() {
    // Any process but this one: Wine's own services always run.
    long found = 0;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W e{};
    e.dwSize = sizeof e;
    for (BOOL more = Process32FirstW(snap, &e); more && !found; more = Process32NextW(snap, &e))
        if (e.th32ProcessID != 0 && e.th32ProcessID != GetCurrentProcessId())
            found = static_cast<long>(e.th32ProcessID);
    CloseHandle(snap);
    return found;
}
#endif

}  // namespace bh::test
