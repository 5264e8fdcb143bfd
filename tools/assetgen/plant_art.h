// The pictures of the plant, each drawn whole before it is cut into tiles.
#pragma once

#include <string>

#include "draw.h"

namespace bh::assetgen {

// Unit pictures (entries 1 to 12 of the picture table) and the H2 compressor.
Canvas draw_crude_unit(const Font& f, int glow_phase);
Canvas draw_fcc_unit(const Font& f);
Canvas draw_hydrocracker(const Font& f);
Canvas draw_alkylation(const Font& f);
Canvas draw_hydrofiner(const Font& f, const std::string& name, bool mirrored, int accent);
Canvas draw_fcc_feed_hydrofiner(const Font& f);
Canvas draw_reformer(const Font& f);
Canvas draw_blender(const Font& f);
Canvas draw_sulfur_plant(const Font& f);
Canvas draw_asphalt_plant(const Font& f);
Canvas draw_hydrogen_plant(const Font& f);
Canvas draw_h2_compressor(const Font& f);

// Things on the site, each on its own ground (`ground` is a ground tile kind).
Canvas draw_tank(int w, int h, int roof, int band, bool floating_roof);  // 3/4 view storage tank
Canvas draw_sphere_tank();
Canvas draw_helipad();
Canvas draw_loading_rack();
Canvas draw_flare(int frame);          // 16 x 64; frame -1 = resting pilot flame
Canvas draw_cooling_tower(int frame);  // 32 x 48; frame -1 = resting plume
Canvas draw_beacon_stack(int frame);   // 16 x 64; frame -1 = lamp at rest
Canvas draw_catalyst_hoppers();
Canvas draw_tree(int variant);
Canvas draw_building(char kind, const Font& f);
Canvas draw_jetty();
Canvas draw_equipment(char kind);  // a air coolers, d drum, m pumps, u switch house, i clarifier, t truck bay

// Roads, track and pipes, by their exits (bit 1 north, 2 east, 4 south, 8 west).
Canvas draw_road(int exits);
Canvas draw_road_bridge(bool road_north_south);
Canvas draw_track(int exits);
Canvas draw_pipes(int exits);

// Animation pictures.
Canvas draw_flame(int frame);                  // 16 x 16
Canvas draw_traveller();                       // 32 x 80, heading south
Canvas draw_convoy_car(bool lead, bool north_south);  // 16 x 32 or 32 x 16

// Buttons and pictures of the windows.
Canvas draw_tool_button(int index, bool pressed, const Font& f);     // entries 25..38
Canvas draw_map_button(int index, bool pressed, const Font& f);      // buttons 0..17
Canvas draw_report_picture(int entry, const Font& f);               // 112, 114..116, 125

}  // namespace bh::assetgen
