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
    // The folder's name is UTF-8 (a Windows user called José has one): a
    // path made from a plain string would read it in the local code page.
    const fs::path where(std::u8string(path.begin(), path.end()));
    std::error_code ec;
    if (!fs::is_directory(where, ec)) {
        fs::create_directories(where, ec);
        // The player's saves are theirs alone.
        if (!ec) fs::permissions(where, fs::perms::owner_all, fs::perm_options::replace, ec);
        if (ec) {
            if (why) *why = path + ": " + ec.message();
            return false;
        }
    }
    fs::current_path(where, ec);
    if (ec) {
        if (why) *why = path + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace bh
