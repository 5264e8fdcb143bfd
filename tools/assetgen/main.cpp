// assetgen: writes every data file the game reads, or previews of the art.
//
//   assetgen [--art DIR] [--out DIR]        the data files (default: current folder)
//   assetgen [--art DIR] --preview FILE.png the whole plant picture at full size
//   assetgen [--art DIR] --preview-map FILE.png  the plant as the map view shows it
//   assetgen --icon-source FILE.cpp [--icon-ico FILE.ico]  the window icon compiled
//                                          into the game, and the Windows icon
//   --crop X,Y,W,H                         only that part of the --preview picture
//   assetgen [--art DIR] --title FILE.png   the title picture
//   assetgen [--art DIR] --sheet FILE.png   font, window tiles, sprites, picture table
#include <cstdio>
#include <cstring>
#include <string>

#include "assets.h"

#ifndef ASSETGEN_ART_DIR
#define ASSETGEN_ART_DIR "art"
#endif

int main(int argc, char** argv) {
    std::string art = ASSETGEN_ART_DIR, out = ".";
    std::string preview, preview_map, title, sheet, icon_source, icon_ico;
    int crop[4] = {0, 0, 0, 0};
    bool has_crop = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "assetgen: %s needs a value\n", a.c_str());
                return false;
            }
            into = argv[++i];
            return true;
        };
        bool ok = true;
        if (a == "--art") ok = value(art);
        else if (a == "--out") ok = value(out);
        else if (a == "--preview") ok = value(preview);
        else if (a == "--preview-map") ok = value(preview_map);
        else if (a == "--title") ok = value(title);
        else if (a == "--sheet") ok = value(sheet);
        else if (a == "--icon-source")
            ok = value(icon_source);
        else if (a == "--icon-ico")
            ok = value(icon_ico);
        else if (a == "--crop") {
            std::string v;
            ok = value(v) && std::sscanf(v.c_str(), "%d,%d,%d,%d", &crop[0], &crop[1], &crop[2], &crop[3]) == 4;
            has_crop = ok;
        }
        else if (a == "--help" || a == "-h") {
            std::printf(
                "usage: assetgen [--art DIR] [--out DIR] [--preview FILE.png] [--preview-map "
                "FILE.png]\n"
                "                [--title FILE.png] [--sheet FILE.png]\n"
                "                [--icon-source FILE.cpp] [--icon-ico FILE.ico]\n");
            return 0;
        } else {
            std::fprintf(stderr, "assetgen: unknown argument %s\n", a.c_str());
            ok = false;
        }
        if (!ok) return 2;
    }
    using namespace bh::assetgen;
    if (!icon_source.empty() || !icon_ico.empty()) {
        bool ok = icon_source.empty() || write_icon_source(icon_source, 64);
        ok = (icon_ico.empty() || write_icon_ico(icon_ico)) && ok;
        return ok ? 0 : 1;
    }
    if (!preview.empty() || !preview_map.empty() || !title.empty() || !sheet.empty()) {
        bool ok = true;
        if (!preview.empty()) ok = write_preview(art, preview, false, has_crop ? crop : nullptr) && ok;
        if (!preview_map.empty()) ok = write_preview(art, preview_map, true) && ok;
        if (!title.empty()) ok = write_title_preview(art, title) && ok;
        if (!sheet.empty()) ok = write_sheet(art, sheet) && ok;
        return ok ? 0 : 1;
    }
    return write_all(art, out) ? 0 : 1;
}
