// The help file's source is a text file of topics; see art/help.txt.
#include "assets.h"

namespace bh::assetgen {

std::string build_help(const std::string& art_dir) { return read_text(art_dir, "help.txt"); }

}  // namespace bh::assetgen
