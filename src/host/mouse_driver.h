// The mouse driver as the program knows it, for the hosts to share: an event
// handler with the conditions it wants, the pointer's position confined to a
// range, and the buttons down. A host keeps one and feeds it what its own
// mouse did; the Host interface's mouse functions answer from it.
#pragma once

#include "host/host.h"

namespace bh {

class MouseDriver {
   public:
    // The pointer starts in the middle of a 640 × 480 screen.
    MouseDriver() = default;

    // Function 0: removes the handler and gives the pointer the whole screen.
    void reset();
    // Function 12.
    void set_handler(int condition_mask, MouseHandler handler);
    bool handler_installed() const { return handler_ != nullptr; }
    void set_wheel_handler(WheelHandler handler) { wheel_ = handler; }
    // Function 3.
    void get_state(int& x, int& y, int& buttons) const;
    // Function 4: the position, confined to the range.
    void move_to(int x, int y);
    // Functions 7 and 8: the range (either order of its ends), and the pointer into it.
    void set_range(int x_min, int x_max, int y_min, int y_max);
    void range(int& x_min, int& x_max, int& y_min, int& y_max) const;
    // The rows of the screen the pointer moves on (480 or 350): `reset`
    // confines it to them.
    void set_screen_height(int rows) { screen_height_ = rows; }
    int screen_height() const { return screen_height_; }

    int x() const { return x_; }
    int y() const { return y_; }
    int buttons() const { return buttons_; }
    void set_buttons(int buttons) { buttons_ = buttons; }

    // Calls the handler, when one is installed and wants any of `condition`,
    // with those conditions, the buttons, the position and the mickey counts.
    void notify(int condition, int mickey_x, int mickey_y) const;
    // Calls the wheel's handler, when one is installed, at the pointer.
    void notify_wheel(int dx, int dy) const;

   private:
    static constexpr int WIDTH = 640;
    MouseHandler handler_ = nullptr;
    WheelHandler wheel_ = nullptr;
    int mask_ = 0;
    int x_ = WIDTH / 2, y_ = 240, buttons_ = 0;
    int x_min_ = 0, x_max_ = WIDTH - 1, y_min_ = 0, y_max_ = 479;
    int screen_height_ = 480;
};

}  // namespace bh
