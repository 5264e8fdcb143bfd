// Everything start-up and the rest of the program need from the graphics code:
// the screen model, the drawing primitives, the asset loaders and the lists of
// visible rectangles.
//
// Start-up order: read_config(), init_screen(), (timer and mouse), load_palette(),
// show_title_picture(), load_window_tiles(), load_font(), ... the title wait,
// clear_screen(). Install present_display() as control_hooks().before_idle.
#pragma once

#include "gfx/assets.h"
#include "gfx/clip_list.h"
#include "gfx/display.h"
#include "gfx/draw.h"
