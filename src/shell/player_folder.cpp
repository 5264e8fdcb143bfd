#include "shell/player_folder.h"

#include <filesystem>
#include <system_error>

#include "base/os.h"

namespace bh {

std::string player_folder_path() {
    return os::player_folder();
}

bool enter_player_folder(std::string* why) {
    namespace fs = std::filesystem;
    const std::string path = player_folder_path();
    if (path.empty()) {
        if (why) *why = "the environment names no home folder (XDG_DATA_HOME, HOME or APPDATA)";
        return false;
    }
    std::error_code ec;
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
