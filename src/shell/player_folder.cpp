/*
 * Finds a per-user data folder from the environment and moves the process into it. The path is
 * worked out first, and an empty one ends the attempt before the disk is touched.
 */
#include "shell/player_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace bh {

std::string player_folder_path() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    // A relative value falls through to HOME: "data" is skipped, while "/data" gives
    // "/data/barrelhaven".
    if (data_home && data_home[0] == '/') return std::string(data_home) + "/barrelhaven";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/barrelhaven";
    return {};
}

bool enter_player_folder(std::string* why) {
    namespace fs = std::filesystem;
    const std::string path = player_folder_path();
    if (path.empty()) {
        if (why) *why = "neither XDG_DATA_HOME nor HOME names a folder";
        return false;
    }
    std::error_code ec;
    // Permissions are set only on a folder created here; an existing one keeps its own.
    if (!fs::is_directory(path, ec)) {
        fs::create_directories(path, ec);
        // The player's saves are theirs alone.
        if (!ec) fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, ec);
        if (ec) {
            if (why) *why = path + ": " + ec.message();
            return false;
        }
    }
    fs::current_path(path, ec);
    if (ec) {
        if (why) *why = path + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace bh
