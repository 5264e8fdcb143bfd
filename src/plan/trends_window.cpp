// The "Trends" window: the refinery's history as line plots on a frame with
// labelled axes, a legend whose entries show or hide their series, and the
// spans Day, Week, Month, Year and All. It stays open, follows the clock
// (redrawn when a new sample comes, not at every tick) and can be moved,
// resized and zoomed like the other windows. Today the legend also has the
// cash, each unit of measure has its own pane and value axis, a click on the
// plot reads out the values under it, and the span and lines chosen are
// kept in the player's settings.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "plan/reports.h"
#include "sim/clock.h"
#include "sim/history.h"
#include "system/events.h"
#include "system/rules.h"
#include "system/settings.h"
#include "ui/controls.h"
#include "unit_windows/unit_window.h"

namespace bh {

namespace {

constexpr int TRENDS_FLAGS =
    WF_CLOSE_BOX | WF_SIZE_BOX | WF_TITLE_BAR | WF_ZOOM_BOX | WF_TITLE_TEXT | WF_FILL;
constexpr const char* TRENDS_TITLE = "Trends";
constexpr int FILL_COLOUR = 12;
constexpr int TEXT_COLOUR = 0;
constexpr int PLOT_COLOUR = 15;
constexpr int GRID_COLOUR = 12;
constexpr int HIDDEN_COLOUR = 8;

// The content's size when the window opens (less on a small screen), and the
// least it can be resized to.
constexpr int OPEN_WIDTH = 592, OPEN_HEIGHT = 304;
constexpr int MIN_WIDTH = 368, MIN_HEIGHT = 176;

// ---- Layout -----------------------------------------------------------------------------

// The span buttons along the top.
struct SpanRow {
    const char* label;
    int cells;  // button width in 16-pixel cells
    std::int64_t hours;  // 0: everything
    bool daily;          // plots the daily averages
};
enum : int { SPAN_DAY, SPAN_WEEK, SPAN_MONTH, SPAN_YEAR, SPAN_ALL, SPAN_COUNT };
constexpr std::array<SpanRow, SPAN_COUNT> SPANS = {{
    {"Day", 3, 24, false},
    {"Week", 3, 24 * 7, false},
    {"Month", 4, 24 * 30, false},
    {"Year", 3, 24 * 365, true},
    {"All", 3, 0, true},
}};
constexpr int SPAN_X = 8, SPAN_Y = 4, SPAN_GAP = 8;

// The legend on the right: a marker and a name a row.
constexpr int LEGEND_WIDTH = 152;
constexpr int LEGEND_TOP = 28;
constexpr int LEGEND_ROW = 12;
constexpr int MARKER_WIDTH = 12;
// The closest the legend's rows stand in a short window (today's rules), and
// the least height that keeps them all in it.
constexpr int LEGEND_ROW_CLOSE = 9;

// The lines the legend offers: the history's figures, and today the cash.
constexpr int TS_CASH = HS_CHARTED;
constexpr int TS_MAX = HS_CHARTED + 1;
int series_count() {
    return rule_drawn(RULE_TRENDS_CASH) ? TS_MAX : HS_CHARTED;
}
const char* series_name(int series) {
    return series == TS_CASH ? "Cash" : HISTORY_SERIES[static_cast<std::size_t>(series)].name;
}
const char* series_unit(int series) {
    return series == TS_CASH ? "k$" : HISTORY_SERIES[static_cast<std::size_t>(series)].unit;
}
double series_value(const HistorySample& s, int series) {
    return series == TS_CASH ? s.cash / 1000.0 : s.values[static_cast<std::size_t>(series)];
}

int min_height_legend() {
    return LEGEND_TOP + LEGEND_ROW_CLOSE * series_count() + 4;
}

int legend_row(int height) {
    if (!rule_on(RULE_TRENDS_LEGEND_FITS)) return LEGEND_ROW;
    return std::clamp((height - LEGEND_TOP - 4) / series_count(), LEGEND_ROW_CLOSE, LEGEND_ROW);
}

// The plot: value labels on its left, dates below.
constexpr int PLOT_LEFT = 64;
constexpr int PLOT_TOP = 40;
constexpr int PLOT_BELOW = 24;  // room for the dates under the plot
constexpr int UNIT_Y = 24;      // the unit line above the plot

// The line of each series; a demand is drawn dashed in its product's colour.
constexpr std::array<int, TS_MAX> SERIES_COLOURS = {
    4,                       // margin: red
    0,                       // crude run: black
    6,  3, 10, 7, 5, 13, 8,  // products' make
    6,  3, 10, 7, 5, 13, 8,  // products' demand
    2,                       // inventory: dark green
    9,                       // crude bought: khaki
    1,                       // products sold: sulfur yellow
    11,                      // cash: sky blue
};
bool dashed(int series) { return series >= HS_DEMAND && series < HS_DEMAND + 7; }

// What a player sees first: the crude run and what it makes.
constexpr std::uint32_t DEFAULT_SHOWN = (1u << HS_CRUDE_RUN) | (0x7Fu << HS_MAKE);

struct TrendsState {
    int span = SPAN_WEEK;
    std::uint32_t shown = DEFAULT_SHOWN;
    std::uint64_t drawn_generation = 0;
    // The hour of the sample read out, -1 none.
    std::int64_t readout_hour = -1;
};

// The player's settings that keep the span and the lines shown.
constexpr const char* SPAN_SETTING = "trends.span";
constexpr const char* LINES_SETTING = "trends.lines";
constexpr int LINES_ALL = (1 << TS_MAX) - 1;

Window* g_trends = nullptr;
TrendsState g_state;

const char* const MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

UtcTime time_of_hour(std::int64_t hour) { return utc_from_seconds(hour * 3600 + calendar_base); }

// The samples a span plots, oldest first.
std::vector<const HistorySample*> span_samples(int span, HistorySample& partial) {
    std::vector<const HistorySample*> out;
    const History& h = history();
    const SpanRow& row = SPANS[static_cast<std::size_t>(span)];
    const SampleRing& ring = row.daily ? h.daily() : h.hourly();
    std::int64_t last = 0;
    const bool has_partial = row.daily && h.partial_day(partial);
    if (has_partial) last = partial.hour;
    else if (!ring.empty()) last = ring.back().hour;
    else return out;
    const std::int64_t first = row.hours > 0 ? last - row.hours : INT64_MIN;
    for (std::size_t i = 0; i < ring.size(); ++i)
        if (ring.at(i).hour >= first) out.push_back(&ring.at(i));
    if (has_partial) out.push_back(&partial);
    return out;
}

// A step of 1, 2 or 5 times a power of ten that cuts `range` into about `parts`.
double nice_step(double range, int parts) {
    if (!(range > 0)) return 1;
    const double raw = range / parts;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    return 10 * power;
}

std::string value_label(double v, double step) {
    char buf[24];
    if (std::fabs(v) < step / 2) v = 0;
    if (step >= 1) std::snprintf(buf, sizeof buf, "%7.0f", v);
    else if (step >= 0.1) std::snprintf(buf, sizeof buf, "%7.1f", v);
    else std::snprintf(buf, sizeof buf, "%7.2f", v);
    return buf;
}

std::string date_label(std::int64_t hour, int span) {
    const UtcTime t = time_of_hour(hour);
    char buf[24];
    if (span == SPAN_DAY) std::snprintf(buf, sizeof buf, "%02d:00", t.hour);
    else if (span == SPAN_ALL) std::snprintf(buf, sizeof buf, "%s %d", MONTHS[t.month], t.year);
    else if (span == SPAN_YEAR) std::snprintf(buf, sizeof buf, "%s", MONTHS[t.month]);
    else std::snprintf(buf, sizeof buf, "%s %d", MONTHS[t.month], t.day);
    return buf;
}

// The hours at which the date axis has a mark, from `first` to `last`.
std::vector<std::int64_t> date_marks(std::int64_t first, std::int64_t last, int span, int width) {
    std::vector<std::int64_t> marks;
    const std::int64_t range = std::max<std::int64_t>(last - first, 1);
    // Each label wants about 64 pixels.
    const std::int64_t room = std::max(1, width / 64);
    if (span == SPAN_YEAR || span == SPAN_ALL) {
        // Month starts, every n-th month.
        const std::int64_t months = range / (24 * 30) + 1;
        const std::int64_t every = std::max<std::int64_t>(1, (months + room - 1) / room);
        UtcTime t = time_of_hour(first);
        int year = t.year, month = t.month;
        for (int guard = 0; guard < 100000; ++guard) {
            if (++month == 12) {
                month = 0;
                ++year;
            }
            const std::int64_t hour = hour_of_date(year, month, 1);
            if (hour > last) break;
            if (((year * 12 + month) % every) == 0) marks.push_back(hour);
        }
        return marks;
    }
    const std::int64_t unit = span == SPAN_DAY ? 1 : 24;
    const std::int64_t units = range / unit + 1;
    std::int64_t every = std::max<std::int64_t>(1, (units + room - 1) / room);
    if (span == SPAN_DAY) every = every <= 3 ? 3 : every <= 6 ? 6 : 12;
    for (std::int64_t h = (first / (unit * every) + 1) * unit * every; h <= last; h += unit * every)
        marks.push_back(h);
    return marks;
}

struct Layout {
    int width, height;                          // content
    int plot_x1, plot_y1, plot_x2, plot_y2;     // the plot's inside, x2 and y2 exclusive
    int legend_x;
};

Layout layout_for(const Window* w) {
    const WinSize c = win_content_size(w);
    Layout l{};
    l.width = c.width;
    l.height = c.height;
    l.legend_x = c.width - LEGEND_WIDTH;
    l.plot_x1 = PLOT_LEFT;
    l.plot_y1 = PLOT_TOP;
    l.plot_x2 = l.legend_x - 16;
    l.plot_y2 = c.height - PLOT_BELOW;
    return l;
}

std::string units_of_shown(std::uint32_t shown) {
    std::string out;
    for (int i = 0; i < series_count(); ++i) {
        if (!(shown & (1u << i))) continue;
        const std::string u = series_unit(i);
        if (out.find(u) == std::string::npos) out += (out.empty() ? "" : ", ") + u;
    }
    return out;
}

// One series as a line through its samples: between two samples every
// column is joined to the one before by a vertical run.
void plot_series(Window* w, const Layout& l, const std::vector<const HistorySample*>& samples,
                 int series, std::int64_t first, std::int64_t last, double low, double high) {
    const int colour = SERIES_COLOURS[static_cast<std::size_t>(series)];
    const double xs = static_cast<double>(l.plot_x2 - 1 - l.plot_x1) / static_cast<double>(std::max<std::int64_t>(last - first, 1));
    const double ys = static_cast<double>(l.plot_y2 - 1 - l.plot_y1) / (high - low);
    auto column = [&](std::int64_t hour) { return l.plot_x1 + static_cast<int>(std::lround(static_cast<double>(hour - first) * xs)); };
    auto row = [&](double v) {
        const double y = l.plot_y2 - 1 - (v - low) * ys;
        return static_cast<int>(std::lround(std::clamp(y, static_cast<double>(l.plot_y1), static_cast<double>(l.plot_y2 - 1))));
    };
    // Samples that fall in one column make one vertical run from their
    // least to their greatest value, drawn when the line leaves the column.
    int px = 0, py = 0, low_y = 0, high_y = 0;
    bool have = false;
    for (const HistorySample* s : samples) {
        const int x = column(s->hour);
        const int y = row(series_value(*s, series));
        if (have && x == px) {
            low_y = std::min(low_y, y);
            high_y = std::max(high_y, y);
            py = y;
            continue;
        }
        if (have) {
            draw_vline(w, px, low_y, high_y, colour);
            for (int cx = px + 1; cx < x; ++cx) {
                const int from = py + (y - py) * (cx - 1 - px) / (x - px);
                const int to = py + (y - py) * (cx - px) / (x - px);
                if (dashed(series) && (cx / 4) % 2 == 1) continue;
                draw_vline(w, cx, from, to, colour);
            }
            // The run into this sample's column starts where the last one ended.
            const int from = py + (y - py) * (x - 1 - px) / (x - px);
            low_y = std::min(from, y);
            high_y = std::max(from, y);
            if (dashed(series) && (x / 4) % 2 == 1) low_y = high_y = y;
        } else {
            low_y = high_y = y;
        }
        px = x;
        py = y;
        have = true;
    }
    if (have) draw_vline(w, px, low_y, high_y, colour);
}

// One pane of the plot: the rows from y1 to y2 (exclusive) and the lines it
// shows. Under the first rules every line shares one pane.
struct Pane {
    int y1, y2;
    std::uint32_t series;
    const char* unit;  // named on the pane when the plot is split by units
};

std::vector<Pane> panes_for(const Layout& l, std::uint32_t shown) {
    if (!rule_drawn(RULE_TRENDS_AXES)) return {Pane{l.plot_y1, l.plot_y2, shown, nullptr}};
    // The units in the legend's order, each with its lines.
    std::vector<Pane> panes;
    for (int i = 0; i < series_count(); ++i) {
        if (!(shown & (1u << i))) continue;
        const std::string_view unit = series_unit(i);
        auto same =
            std::find_if(panes.begin(), panes.end(), [&](const Pane& p) { return unit == p.unit; });
        if (same == panes.end())
            panes.push_back(Pane{0, 0, 1u << i, series_unit(i)});
        else
            same->series |= 1u << i;
    }
    if (panes.empty()) panes.push_back(Pane{0, 0, 0, nullptr});
    // Stacked top to bottom, a gap between two wells.
    constexpr int GAP = 8;
    const int n = static_cast<int>(panes.size());
    const int height = (l.plot_y2 - l.plot_y1 - GAP * (n - 1)) / n;
    for (int i = 0; i < n; ++i) {
        Pane& p = panes[static_cast<std::size_t>(i)];
        p.y1 = l.plot_y1 + i * (height + GAP);
        p.y2 = i + 1 == n ? l.plot_y2 : p.y1 + height;
    }
    return panes;
}

// The plot's columns: the hour `first` at x1, `last` at x2 - 1.
double column_scale(const Layout& l, std::int64_t first, std::int64_t last) {
    return static_cast<double>(l.plot_x2 - 1 - l.plot_x1) /
           static_cast<double>(std::max<std::int64_t>(last - first, 1));
}

// A pane's value axis and its lines; the date labels go under the last pane.
void draw_pane(Window* w, const Layout& base, const Pane& pane,
               const std::vector<const HistorySample*>& samples, std::int64_t first,
               std::int64_t last, bool date_labels) {
    const TrendsState& st = g_state;
    Layout l = base;
    l.plot_y1 = pane.y1;
    l.plot_y2 = pane.y2;
    // The pane's lines, and the range of their values and 0.
    std::vector<int> lines;
    for (int i = 0, n = series_count(); i < n; ++i)
        if (pane.series & (1u << i)) lines.push_back(i);
    double low = 0, high = 0;
    for (const HistorySample* s : samples)
        for (const int i : lines) {
            const double v = series_value(*s, i);
            low = std::min(low, v);
            high = std::max(high, v);
        }
    const double step = nice_step(high - low, std::max(2, (l.plot_y2 - l.plot_y1) / 40));
    // Whole steps, with room above and below so that no line runs along the
    // plot's edge.
    const double top = high, bottom = low;
    low = std::floor(low / step) * step;
    high = std::ceil(high / step) * step;
    if (high - top < step / 4) high += step;
    if (bottom < 0 && bottom - low < step / 4) low -= step;
    if (high <= low) high = low + step;

    // Value lines and their labels.
    const double ys = static_cast<double>(l.plot_y2 - 1 - l.plot_y1) / (high - low);
    for (double v = low; v <= high + step / 2; v += step) {
        const int y = l.plot_y2 - 1 - static_cast<int>(std::lround((v - low) * ys));
        if (v > low && v < high - step / 2) draw_hline(w, l.plot_x1, l.plot_x2, y, GRID_COLOUR);
        draw_text(w, 0, y - 4, value_label(v, step).c_str(), TEXT_COLOUR);
    }
    // Date marks and labels; a label that would run into the one before it
    // or past the plot is left out (its mark stays).
    int free_x = 0;
    const double xs = column_scale(l, first, last);
    for (std::int64_t h : date_marks(first, last, st.span, l.plot_x2 - l.plot_x1)) {
        const int mx =
            l.plot_x1 + static_cast<int>(std::lround(static_cast<double>(h - first) * xs));
        draw_vline(w, mx, l.plot_y1, l.plot_y2 - 1, GRID_COLOUR);
        if (!date_labels) continue;
        draw_vline(w, mx, l.plot_y2 + 2, l.plot_y2 + 5, TEXT_COLOUR);
        const std::string label = date_label(h, st.span);
        const int lw = 8 * static_cast<int>(label.size());
        const int lx = std::clamp(mx - lw / 2, 0, std::max(0, l.plot_x2 - lw)) & ~7;
        if (lx < free_x || lx + lw > l.plot_x2) continue;
        draw_text(w, lx, l.plot_y2 + 8, label.c_str(), TEXT_COLOUR);
        free_x = lx + lw + 8;
    }
    for (const int i : lines) plot_series(w, l, samples, i, first, last, low, high);
    // The pane's unit at its top left, over the lines.
    if (pane.unit) {
        const int n = static_cast<int>(std::strlen(pane.unit));
        draw_fill(w, l.plot_x1, l.plot_y1, l.plot_x1 + 8 * n + 2, l.plot_y1 + 10, PLOT_COLOUR);
        draw_text(w, l.plot_x1, l.plot_y1 + 1, pane.unit, TEXT_COLOUR);
    }
}

// The sample closest to `hour`, or null when there are none.
const HistorySample* sample_near(const std::vector<const HistorySample*>& samples,
                                 std::int64_t hour) {
    const HistorySample* best = nullptr;
    for (const HistorySample* s : samples)
        if (!best || std::llabs(s->hour - hour) < std::llabs(best->hour - hour)) best = s;
    return best;
}

std::string readout_date(std::int64_t hour, bool daily) {
    const UtcTime t = time_of_hour(hour);
    char buf[32];
    if (daily)
        std::snprintf(buf, sizeof buf, "%s %d, %d", MONTHS[t.month], t.day, t.year);
    else
        std::snprintf(buf, sizeof buf, "%s %d, %d %02d:00", MONTHS[t.month], t.day, t.year, t.hour);
    return buf;
}

std::string readout_value(int series, double v) {
    const std::string_view unit = series_unit(series);
    const int decimals = unit == "$/Bbl" ? 2 : unit == "MBPD" || unit == "MBbls" ? 1 : 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%-15s %9.*f %s", series_name(series), decimals, v,
                  series_unit(series));
    return buf;
}

// The read-out of one sample: a dotted line through the plot at its column
// and a box with its date and each shown line's value, on the side of the
// plot away from the line.
void draw_readout(Window* w, const Layout& l, const std::vector<Pane>& panes,
                  const HistorySample& s, std::int64_t first, std::int64_t last) {
    const TrendsState& st = g_state;
    const int x = l.plot_x1 + static_cast<int>(std::lround(static_cast<double>(s.hour - first) *
                                                           column_scale(l, first, last)));
    for (const Pane& p : panes)
        for (int y = p.y1; y < p.y2; y += 4)
            draw_vline(w, x, y, std::min(y + 1, p.y2 - 1), TEXT_COLOUR);
    std::vector<std::string> lines{
        readout_date(s.hour, SPANS[static_cast<std::size_t>(st.span)].daily)};
    std::vector<int> series{-1};  // the line of each row; the date has none
    for (int i = 0; i < series_count(); ++i)
        if (st.shown & (1u << i)) {
            lines.push_back(readout_value(i, series_value(s, i)));
            series.push_back(i);
        }
    std::size_t chars = 0;
    for (const std::string& t : lines) chars = std::max(chars, t.size());
    constexpr int ROW = 10;
    const int bw = 16 + 8 * static_cast<int>(chars) + 4;
    // Below the first pane's unit, inside the plot as far as it goes.
    constexpr int BELOW_UNIT = 12;
    const int rows = std::min(static_cast<int>(lines.size()),
                              std::max(1, (l.plot_y2 - l.plot_y1 - BELOW_UNIT - 6) / ROW));
    const int bh = rows * ROW + 4;
    const bool right = x < (l.plot_x1 + l.plot_x2) / 2;
    int bx = right ? l.plot_x2 - 4 - bw : l.plot_x1 + 4;
    bx = std::clamp(bx, 0, std::max(0, l.width - bw)) & ~7;
    const int by = l.plot_y1 + BELOW_UNIT;
    draw_fill(w, bx, by, bx + bw, by + bh, PLOT_COLOUR);
    draw_frame(w, bx, by, bx + bw, by + bh, TEXT_COLOUR);
    for (int r = 0; r < rows; ++r) {
        const int ty = by + 3 + r * ROW;
        // The line's marker, as the legend draws it.
        const int i = series[static_cast<std::size_t>(r)];
        if (i >= 0)
            for (int m = 0; m < MARKER_WIDTH; ++m)
                if (!dashed(i) || (m / 3) % 2 == 0)
                    draw_vline(w, bx + 2 + m, ty + 2, ty + 5,
                               SERIES_COLOURS[static_cast<std::size_t>(i)]);
        draw_text(w, bx + 16, ty, lines[static_cast<std::size_t>(r)].c_str(), TEXT_COLOUR);
    }
}

// The samples the span plots and the hours of the plot's two edges; false
// when there are none.
bool span_range(std::vector<const HistorySample*>& samples, HistorySample& partial,
                std::int64_t& first, std::int64_t& last) {
    samples = span_samples(g_state.span, partial);
    if (samples.empty()) return false;
    const SpanRow& span = SPANS[static_cast<std::size_t>(g_state.span)];
    last = samples.back()->hour;
    first = span.hours > 0 ? last - span.hours : samples.front()->hour;
    return true;
}

// A click on the plot reads out the sample under it; one on the sample read
// out already takes the read-out away.
void click_plot(Window* w, const Layout& l) {
    HistorySample partial;
    std::vector<const HistorySample*> samples;
    std::int64_t first = 0, last = 0;
    if (!span_range(samples, partial, first, last)) return;
    const double xs = column_scale(l, first, last);
    const int x = mouse_x - w->origin_x;
    const std::int64_t hour = first + std::llround(static_cast<double>(x - l.plot_x1) / xs);
    const HistorySample* s = sample_near(samples, hour);
    if (!s) return;
    g_state.readout_hour = s->hour == g_state.readout_hour ? -1 : s->hour;
    win_invalidate_content(w);
}

void draw_trends(Window* w) {
    TrendsState& st = g_state;
    const Layout l = layout_for(w);

    // The spans: the one shown looks pressed.
    int x = SPAN_X;
    for (int i = 0; i < SPAN_COUNT; ++i) {
        const SpanRow& s = SPANS[static_cast<std::size_t>(i)];
        if (unit_button(w, x, SPAN_Y, s.cells, s.label, TEXT_COLOUR, i == st.span)) trends_choose_span(i);
        x += 16 * s.cells + SPAN_GAP;
    }

    // The legend: a click on an entry shows or hides its series. Today its
    // rows close up in a short window, so that every entry stays in reach.
    const int row = legend_row(l.height);
    for (int i = 0; i < series_count(); ++i) {
        const int y = LEGEND_TOP + row * i;
        const bool on = (st.shown & (1u << i)) != 0;
        hit_flag = 0;
        draw_fill(w, l.legend_x, y - 2, l.width, y + row - 2, FILL_COLOUR);
        if (take_hit()) {
            st.shown ^= 1u << i;
            if (rule_drawn(RULE_TRENDS_REMEMBERED))
                setting_put_int(LINES_SETTING, static_cast<int>(st.shown & LINES_ALL));
            win_invalidate_content(w);
        }
        const int colour = SERIES_COLOURS[static_cast<std::size_t>(i)];
        if (on) {
            for (int m = 0; m < MARKER_WIDTH; ++m)
                if (!dashed(i) || (m / 3) % 2 == 0) draw_vline(w, l.legend_x + m, y + 2, y + 5, colour);
        } else {
            draw_frame(w, l.legend_x, y + 1, l.legend_x + MARKER_WIDTH, y + 7, HIDDEN_COLOUR);
        }
        // Text stands on whole 8-pixel columns.
        draw_text(w, l.legend_x + MARKER_WIDTH + 4, y, series_name(i),
                  on ? TEXT_COLOUR : HIDDEN_COLOUR);
    }
    hit_flag = 0;
    const bool plot_fits = l.plot_x2 - l.plot_x1 >= 32 && l.plot_y2 - l.plot_y1 >= 32;
    if ((paint_mode & PAINT_HIT_TEST) && plot_fits && rule_drawn(RULE_TRENDS_READOUT)) {
        draw_fill(w, l.plot_x1, l.plot_y1, l.plot_x2, l.plot_y2, PLOT_COLOUR);
        if (take_hit()) click_plot(w, l);
        hit_flag = 0;
    }
    if (paint_mode != PAINT_DRAW) return;

    // The plot.
    if (!plot_fits) return;
    draw_fill(w, 0, UNIT_Y - 2, l.legend_x, l.height, FILL_COLOUR);
    const std::vector<Pane> panes = panes_for(l, st.shown);
    for (const Pane& p : panes)
        draw_well(w, l.plot_x1 - 2, p.y1 - 2, l.plot_x2 + 2, p.y2 + 2, PLOT_COLOUR);
    HistorySample partial;
    std::vector<const HistorySample*> samples;
    std::int64_t first = 0, last = 0;
    const bool any = span_range(samples, partial, first, last);
    draw_text(w, 8, UNIT_Y, units_of_shown(st.shown).c_str(), TEXT_COLOUR);
    if (!any) {
        draw_text(w, l.plot_x1 + 8, l.plot_y1 + 8, "No history yet", HIDDEN_COLOUR);
        st.drawn_generation = history().generation();
        return;
    }
    for (std::size_t i = 0; i < panes.size(); ++i)
        draw_pane(w, l, panes[i], samples, first, last, i + 1 == panes.size());
    if (st.readout_hour >= first && st.readout_hour <= last && rule_drawn(RULE_TRENDS_READOUT))
        if (const HistorySample* s = sample_near(samples, st.readout_hour))
            draw_readout(w, l, panes, *s, first, last);
    st.drawn_generation = history().generation();
}

int trends_handler(Window* w, int message, int a, int b) {
    switch (message) {
        case MSG_DRAW:
        case MSG_CLICK:
        case MSG_REDRAW:
            win_set_origin(w, ORIGIN_CONTENT);
            draw_trends(w);
            hit_flag = 0;
            return 0;
        case MSG_RESIZE:
            // Never so small that the legend and the plot cannot stand.
            // Today the frame's own rows (title, borders, the size box's bar)
            // and the snap to whole tiles are allowed for, so the content is
            // never shorter than the legend needs.
            win_resize(w, std::max(a, MIN_WIDTH + 16),
                       std::max(b, rule_on(RULE_TRENDS_LEGEND_FITS)
                                       ? min_height_legend() + win_size(w).height -
                                             win_content_size(w).height + 15
                                       : MIN_HEIGHT + 32));
            return 0;
        case MSG_CLOSE:
            if (w == g_trends) g_trends = nullptr;
            return win_default_handler(w, message, a, b);
        default:
            return win_default_handler(w, message, a, b);
    }
}

}  // namespace

void trends_open() {
    if (g_trends) {
        win_to_front(g_trends);
        return;
    }
    // Today the window opens as the player left it at the last start. The
    // settings answer their fallbacks while a recording plays, so a
    // recording opens it as it was made.
    if (rule_drawn(RULE_TRENDS_REMEMBERED)) {
        g_state.span = setting_int(SPAN_SETTING, g_state.span, 0, SPAN_COUNT - 1);
        g_state.shown = static_cast<std::uint32_t>(
            setting_int(LINES_SETTING, static_cast<int>(g_state.shown), 0, LINES_ALL));
    }
    Window* w = win_create(TRENDS_FLAGS, TRENDS_TITLE, FILL_COLOUR, &trends_handler, 0, 0, 16, 16);
    win_set_margins(w, 0, 0, 0, 0);
    // Content below the menu bar, inside the frame's top and bottom borders.
    const int width = std::min(OPEN_WIDTH, screen_width - 16 - 16);
    const int height = std::min(OPEN_HEIGHT, screen_height - 16 - 16 - 16 - 16);
    win_centre(w, width, height);
    if (w->y1 < 16) win_move(w, w->x1, 16);  // never over the menu bar
    g_trends = w;
    g_state.drawn_generation = history().generation();
    win_open(w);
}

Window* trends_window() { return g_trends; }

void trends_choose_span(int span) {
    if (span < 0 || span >= SPAN_COUNT || span == g_state.span) return;
    g_state.span = span;
    g_state.readout_hour = -1;
    if (rule_drawn(RULE_TRENDS_REMEMBERED)) setting_put_int(SPAN_SETTING, span);
    if (g_trends) win_invalidate_content(g_trends);
}

void trends_changed() {
    if (g_trends && history().generation() != g_state.drawn_generation) {
        g_state.drawn_generation = history().generation();
        win_invalidate_content(g_trends);
    }
}

void trends_reset() {
    g_trends = nullptr;
    g_state = TrendsState{};
}

}  // namespace bh
