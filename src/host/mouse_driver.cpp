/*
 * Keeps the pointer, its range, the buttons and the two handlers. Notifying passes on the stored
 * buttons and position, so these must be updated first.
 */
#include "host/mouse_driver.h"

#include <algorithm>

namespace bh {

void MouseDriver::reset() {
    // The position and buttons stay as they were.
    handler_ = nullptr;
    wheel_ = nullptr;
    mask_ = 0;
    x_min_ = 0;
    x_max_ = WIDTH - 1;
    y_min_ = 0;
    y_max_ = screen_height_ - 1;
}

void MouseDriver::set_handler(int condition_mask, MouseHandler handler) {
    mask_ = condition_mask;
    handler_ = handler;
}

void MouseDriver::get_state(int& x, int& y, int& buttons) const {
    x = x_;
    y = y_;
    buttons = buttons_;
}

void MouseDriver::move_to(int x, int y) {
    x_ = std::clamp(x, x_min_, x_max_);
    y_ = std::clamp(y, y_min_, y_max_);
}

void MouseDriver::set_range(int x_min, int x_max, int y_min, int y_max) {
    // The ends are sorted because std::clamp needs low <= high: 400, 100 becomes 100..400.
    x_min_ = std::min(x_min, x_max);
    x_max_ = std::max(x_min, x_max);
    y_min_ = std::min(y_min, y_max);
    y_max_ = std::max(y_min, y_max);
    move_to(x_, y_);
}

void MouseDriver::range(int& x_min, int& x_max, int& y_min, int& y_max) const {
    x_min = x_min_;
    x_max = x_max_;
    y_min = y_min_;
    y_max = y_max_;
}

void MouseDriver::notify(int condition, int mickey_x, int mickey_y) const {
    // The handler hears only the conditions it asked for: condition 2 with mask 6 arrives as 2.
    if (handler_ && (condition & mask_))
        handler_(condition & mask_, buttons_, x_, y_, mickey_x, mickey_y);
}

void MouseDriver::notify_wheel(int dx, int dy) const {
    if (wheel_ && (dx != 0 || dy != 0)) wheel_(x_, y_, dx, dy);
}

}  // namespace bh
