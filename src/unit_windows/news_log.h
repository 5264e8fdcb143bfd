// The news list: accident reports and tank alarms as dated lines, newest
// first, kept for the session. The "News" window (Windows > News) shows it;
// a click on a line opens what it tells of (the accident's report, the
// tank's window). The menu bar marks a line the player has not seen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "sim/model.h"
#include "ui/window.h"

namespace bh {

// Opens what a line tells of; `arg` is the line's own.
using NewsOpener = void (*)(int arg);

struct NewsItem {
    std::string date;  // the simulated date it came, as the reports show it
    std::string text;
    NewsOpener open = nullptr;  // null: the line names a unit by `unit_name`
    int arg = 0;
    std::string unit_name;  // looked up when opened: the scenario may have changed
};

// A longer list forgets its oldest lines.
inline constexpr std::size_t NEWS_MOST_ITEMS = 1000;

// A line that opens with `open` (arg).
void news_add(const std::string& text, NewsOpener open, int arg);
// A tank that ran over or empty (TANK_OVERFLOW, TANK_EMPTY): its line opens
// the tank's window.
void news_tank_alarm(Ref<Unit> tank, int status);

// Newest first.
const std::deque<NewsItem>& news_items();
// Lines that came since the News window was last on the screen.
int news_unseen();
// Opens the line's subject (a row of the News window does this).
void news_open_item(std::size_t index);

// Whether accident reports open at Ultra and Max too (the player's choice in
// the News window; off at start-up).
bool news_reports_pop_up();
void news_set_reports_pop_up(bool on);

// Windows > News: opens the window, or brings it to the front.
void news_window_open();
Window* news_window();

// Call points to the menu bar, which marks unseen lines.
struct NewsHooks {
    void (*changed)() = nullptr;
};
NewsHooks& news_hooks();

void news_log_reset();  // start-up and tests

}  // namespace bh
