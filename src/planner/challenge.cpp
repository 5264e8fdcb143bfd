/*
 * Reads and writes two line-based text formats, a challenge and a plan of setup steps, then plays
 * a challenge on the loaded refinery and scores it. Text is parsed into a local value and handed
 * over only when the whole of it holds, and the writers produce lines the parsers accept. Starting
 * a challenge resets clock, history, prices and demands and runs its setup steps; after that the
 * day's events must be applied once for each day. Capacities taken down by events are kept in one
 * shared list until their last day has passed or the challenge ends. Judging keeps no state and
 * works out each goal afresh from the hourly samples.
 */
#include "planner/challenge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "sim/clock.h"
#include "sim/model.h"
#include "sim/report_figures.h"
#include "sim/sim_hooks.h"
#include "units/unit_io.h"
#include "units/unit_routines.h"

namespace bh {

namespace {

// Keys of the product rows in the file, report order.
constexpr std::array<const char*, REPORT_PRODUCTS> PRODUCT_KEYS = {
    "lpg", "premium", "unleaded", "jet", "diesel", "fuel-oil", "asphalt"};
// The order must be that of ChallengeGoal::Figure: the parser casts a position in this table to
// the enum, and the writer indexes the table by the enum.
constexpr std::array<const char*, 6> FIGURE_KEYS = {"margin", "profit",     "crude-run",
                                                    "make",   "demand-met", "off-grade"};
// Larger than any challenge we write by far; a bigger file is not one.
constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;
// Measured after a carriage return at the end of the line has been dropped.
constexpr std::size_t MAX_LINE_BYTES = 400;
// The limit is checked after an item is added, so 100 of a kind pass and the 101st is refused. The
// about lines of a challenge are held to it as well.
constexpr std::size_t MAX_ITEMS = 100;  // of each list: offers, steps, events, goals

// A line cut into words; "double quoted" words may hold blanks.
bool split_words(const std::string& line, std::vector<std::string>& out, std::string& why) {
    // The caller's vector is reused from line to line, so old words must go first. After a failure
    // it may hold the words before the fault, or none at all.
    out.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        if (line[i] == '"') {
            const std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                why = "a quote is not closed";
                return false;
            }
            // An empty pair of quotes gives an empty word, so a right word count does not prove
            // that a name is there; the callers test for that themselves. Text may follow the
            // closing quote without a blank and starts a new word.
            out.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        // An unquoted word runs to the next blank or the end of the line. When no quote is left,
        // find gives npos, which is larger than any end, so the test below lets the word through.
        std::size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        // A quote inside a word would be written back as a quote that ends
        // the word early: the file would not read back as it was meant.
        if (line.find('"', i) < end) {
            why = "a quote inside a word";
            return false;
        }
        out.push_back(line.substr(i, end - i));
        i = end;
    }
    return true;
}

bool number(const std::string& s, double lo, double hi, double& out) {
    // strtod reads nothing from an empty string and leaves its end pointer on the terminating
    // zero, which would pass the test below as a value of 0.
    if (s.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The whole word must be used up, so "12x" is refused, and so are infinities and NaN. Both
    // limits are allowed values. On failure out keeps what it had, which leaves a field's default
    // in place.
    if (*end != '\0' || !std::isfinite(v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool whole(const std::string& s, int lo, int hi, int& out) {
    double v = 0;
    // The value is read as a double, so "1e2" is taken as 100 while "2.5" is refused. The limits
    // are ints, so a value between them fits the cast that follows.
    if (!number(s, lo, hi, v) || v != std::floor(v)) return false;
    out = static_cast<int>(v);
    return true;
}

int product_key(const std::string& s) {
    for (int i = 0; i < REPORT_PRODUCTS; ++i)
        if (s == PRODUCT_KEYS[static_cast<std::size_t>(i)]) return i;
    // No such product; callers test for a negative number before they use it as an index.
    return -1;
}

// Days from 1 January 1992 to a "YYYY-MM-DD" date (from 1992 to 2099).
bool date_day(const std::string& s, int& out) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // The extra %c catches anything after the day: a clean date fills three fields, "1992-03-01x"
    // fills four and is refused. The widths are upper limits, so "1992-3-1" is read too.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return false;
    if (y < 1992 || y > 2099 || m < 1 || m > 12 || d < 1) return false;
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    auto leap = [](int yr) { return yr % 4 == 0 && (yr % 100 != 0 || yr % 400 == 0); };
    // February's extra day is added here for the check of the day, and again in the sum below for
    // months after February.
    const int month_days = lengths[m - 1] + (m == 2 && leap(y) ? 1 : 0);
    if (d > month_days) return false;
    int days = 0;
    for (int yr = 1992; yr < y; ++yr) days += leap(yr) ? 366 : 365;
    for (int mo = 1; mo < m; ++mo) days += lengths[mo - 1] + (mo == 2 && leap(y) ? 1 : 0);
    // 1 January 1992 is day 0, hence the minus one. 1992-03-01 gives 31 + 29 + 1 - 1 = 60, and
    // 1993-01-01 gives 366.
    out = days + d - 1;
    return true;
}

std::string day_date(int day) {
    // Widened before the multiplication: from day 24856 on, the seconds no longer fit in 32 bits,
    // and date_day accepts dates beyond that. The month comes back counted from 0, so one is added
    // when it is printed.
    const UtcTime t = utc_from_seconds(calendar_base + static_cast<std::int64_t>(day) * 86400);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month + 1, t.day);
    return buf;
}

std::string quoted(const std::string& s) {
    // No escaping is done. A word that came through split_words cannot hold a quote, so names read
    // from a file survive being written and read again.
    return "\"" + s + "\"";
}

std::string num_text(double v) {
    char buf[40];
    // Ten significant digits without trailing zeros: 72.5 is written as "72.5" and 1e9 as
    // "1000000000", not in exponent form.
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// A setup step from its words; "" when it is one, else why not. The words
// of a line the step does not know give "unknown".
std::string parse_step(const std::vector<std::string>& w, PlanStep& s, bool& known) {
    // Stays true for a step that is recognised but badly written, so the caller can report the
    // exact fault rather than an unknown line. The words must not be empty, since the first is
    // read at once.
    known = true;
    const std::string& k = w[0];
    // The count includes the keyword, so a feed line of four words has three arguments.
    auto need = [&](std::size_t n) { return w.size() == n; };
    if (k == "feed" || k == "param") {
        if (!need(4)) return k + " wants a unit's name, a number and a value";
        s.kind = k == "feed" ? PlanStep::FEED : PlanStep::PARAM;
        s.unit = w[1];
        if (s.unit.empty()) return "the unit's name is empty";
        // This bound only limits what a file may say. Whether the unit really has such a port or
        // parameter is found out in apply_plan, when a refinery is there to ask.
        if (!whole(w[2], 0, 63, s.index)) return "not a port or parameter number: " + w[2];
        // A feed cannot be negative, while a parameter may be, so the lower limit depends on the
        // keyword.
        if (!number(w[3], k == "feed" ? 0 : -1e6, 1e6, s.value)) return "not a value: " + w[3];
        return "";
    }
    if (k == "cut") {
        if (!need(3)) return "cut wants a boundary (2 to 7) and an offset";
        s.kind = PlanStep::CUT;
        if (!whole(w[1], 2, 7, s.index)) return "not a boundary from 2 to 7: " + w[1];
        if (!number(w[2], -1000, 1000, s.value)) return "not an offset: " + w[2];
        return "";
    }
    if (k == "choose") {
        if (!need(2) || w[1].empty()) return "choose wants a crude's name";
        s.kind = PlanStep::CRUDE;
        // The unit field carries the crude's name for this kind of step.
        s.unit = w[1];
        return "";
    }
    if (k == "autoflow") {
        if (!need(3) || (w[2] != "on" && w[2] != "off"))
            return "autoflow wants a unit's name and on or off";
        s.kind = PlanStep::AUTOFLOW;
        s.unit = w[1];
        s.value = w[2] == "on" ? 1 : 0;
        return "";
    }
    if (k == "grade") {
        if (!need(2) || (w[1] != "premium" && w[1] != "regular"))
            return "grade wants premium or regular";
        s.kind = PlanStep::GRADE;
        s.value = w[1] == "premium" ? 1 : 0;
        return "";
    }
    // Reached when no keyword matched. The caller words the message itself, since it knows the
    // line.
    known = false;
    return "unknown";
}

// The reverse of parse_step, one line without its line end. Names are quoted so that blanks in
// them survive. apply_plan also uses this text to say which step it refused.
std::string step_text(const PlanStep& s) {
    switch (s.kind) {
        case PlanStep::FEED:
        case PlanStep::PARAM:
            return std::string(s.kind == PlanStep::FEED ? "feed " : "param ") + quoted(s.unit) +
                   " " + std::to_string(s.index) + " " + num_text(s.value);
        case PlanStep::CUT:
            return "cut " + std::to_string(s.index) + " " + num_text(s.value);
        case PlanStep::CRUDE:
            return "choose " + quoted(s.unit);
        case PlanStep::AUTOFLOW:
            return "autoflow " + quoted(s.unit) + (s.value != 0 ? " on" : " off");
        case PlanStep::GRADE:
            return std::string("grade ") + (s.value != 0 ? "premium" : "regular");
    }
    return "";
}

// Cuts the text into lines, drops comments and blanks; refuses what is not
// text of ours. `first` gets the first line's words.
bool text_lines(const std::string& text, const char* magic,
                std::vector<std::pair<int, std::string>>& lines, std::string* reason) {
    auto refuse = [&](const std::string& why) {
        if (reason) *reason = why;
        return false;
    };
    if (text.size() > MAX_FILE_BYTES) return refuse("the file is larger than any it could be");
    // A zero byte would end the C strings that strtod and sscanf read, so a word could pass as a
    // number while holding more than was checked.
    if (text.find('\0') != std::string::npos) return refuse("the file is not text");
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines too, so the numbers in messages match what an editor
        // shows.
        ++n;
        // getline removes the line feed only; a file with CRLF line ends would otherwise keep a
        // carriage return in its last word and fail the first-line test.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > MAX_LINE_BYTES)
            return refuse("line " + std::to_string(n) + " is too long");
        const std::size_t start = line.find_first_not_of(" \t");
        // A # starts a comment only as the first thing on a line; further on it is plain text, as
        // in "title Day #2". The lines kept start with something other than a blank, so splitting
        // one yields a word or an error, and callers may read the first word.
        if (start == std::string::npos || line[start] == '#') continue;
        lines.emplace_back(n, line.substr(start));
    }
    // Leading blanks are gone by now but trailing ones are not, so the first line must otherwise
    // match to the byte. Comments and blank lines may stand before it.
    if (lines.empty() || lines[0].second != magic)
        return refuse(std::string("the first line is not \"") + magic + "\"");
    return true;
}

}  // namespace

bool parse_challenge(const std::string& text, Challenge& out, std::string* reason) {
    std::vector<std::pair<int, std::string>> lines;
    if (!text_lines(text, CHALLENGE_MAGIC, lines, reason)) return false;
    Challenge c;
    // The text does not carry the name, so the one the caller has put in out is kept when the
    // whole value is replaced at the end.
    c.name = out.name;
    bool have_days = false;
    std::vector<std::string> w;
    for (std::size_t li = 1; li < lines.size(); ++li) {
        // Named, not a structured binding: the lambdas below capture them,
        // which not every compiler allows of a binding.
        const auto n = lines[li].first;
        const std::string& line = lines[li].second;
        std::string why;
        auto fail = [&](const std::string& what) {
            if (reason) *reason = "line " + std::to_string(n) + ": " + what;
            return false;
        };
        // Title and about lines go through this as well, so quotes in their text must be closed
        // and may not stand inside a word, although the text itself is then taken from the raw
        // line.
        if (!split_words(line, w, why)) return fail(why);
        const std::string& k = w[0];
        // The text after the keyword just as written, with its inner blanks and quotes, which the
        // split words have lost. A keyword alone, or one followed by blanks only, gives an empty
        // string.
        auto rest = [&]() {
            const std::size_t at = line.find_first_of(" \t");
            const std::size_t from =
                at == std::string::npos ? line.size() : line.find_first_not_of(" \t", at);
            return from == std::string::npos ? std::string() : line.substr(from);
        };
        if (k == "title") {
            // A second title replaces the first, as repeated start, days, spot, price and demand
            // lines do; about, crude, event, goal and step lines add up.
            c.title = rest();
            if (c.title.empty()) return fail("the title is empty");
        } else if (k == "about") {
            // An empty about line is kept, and survives being written and read back.
            c.about.push_back(rest());
        } else if (k == "start") {
            if (w.size() != 2 || !date_day(w[1], c.start_day))
                return fail("start wants a date from 1992-01-01 to 2099-12-31 (YYYY-MM-DD)");
        } else if (k == "days") {
            if (w.size() != 2 || !whole(w[1], 1, CHALLENGE_MAX_DAYS, c.days))
                return fail("days wants a whole number from 1 to " +
                            std::to_string(CHALLENGE_MAX_DAYS));
            // The days line is required, and this flag tells a line that was read from a value
            // that was merely there by default. A missing start line is not refused.
            have_days = true;
        } else if (k == "crude") {
            Challenge::Offer o;
            if (w.size() != 3 || w[1].empty() || !number(w[2], 0, 1e4, o.price))
                return fail("crude wants a crude's name and its price");
            o.crude = w[1];
            c.crudes.push_back(o);
        } else if (k == "price" || k == "demand") {
            // The word count is tested first, so that a short line never reaches the second word;
            // it ends in the same message as an unknown product.
            const int p = w.size() == 3 ? product_key(w[1]) : -1;
            if (p < 0)
                return fail(k +
                            " wants a product (lpg, premium, unleaded, jet, diesel, fuel-oil, "
                            "asphalt) and a value");
            double v = 0;
            if (k == "price") {
                if (!number(w[2], 0, 1e4, v)) return fail("not a price: " + w[2]);
                c.prices[static_cast<std::size_t>(p)] = v;
            } else {
                int d = 0;
                // The upper limit is the largest 16-bit signed value, because challenge_begin
                // stores the demand in a field of that size.
                if (!whole(w[2], 0, 32767, d))
                    return fail(
                        "a demand is a whole number of thousand barrels a day from 0 to 32767: " +
                        w[2]);
                c.demands[static_cast<std::size_t>(p)] = d;
            }
        } else if (k == "spot") {
            if (w.size() != 2 || !number(w[1], 0, 1, c.spot_share))
                return fail("spot wants the share of the price sold beyond demand, from 0 to 1");
        } else if (k == "event") {
            ChallengeEvent e;
            // Checked here against the longest challenge allowed only, since the days line may
            // still follow. The check against the challenge's own length comes after the loop.
            if (w.size() < 3 || !whole(w[1], 1, CHALLENGE_MAX_DAYS, e.day))
                return fail("event wants its day and what happens");
            const std::string& what = w[2];
            if (what == "crude-price") {
                if (w.size() != 5 || w[3].empty() || !number(w[4], 0, 1e4, e.value))
                    return fail("a crude-price event wants a crude's name and its new price");
                e.kind = ChallengeEvent::CRUDE_PRICE;
                e.name = w[3];
            } else if (what == "price") {
                e.kind = ChallengeEvent::PRODUCT_PRICE;
                e.product = w.size() == 5 ? product_key(w[3]) : -1;
                if (e.product < 0 || !number(w[4], 0, 1e4, e.value))
                    return fail("a price event wants a product and its new price");
            } else if (what == "capacity") {
                // The value is the percentage of capacity that stays: 75 leaves three quarters, 0
                // leaves nothing and 100 changes nothing.
                if (w.size() != 6 || w[3].empty() || !number(w[4], 0, 100, e.value) ||
                    !whole(w[5], 1, CHALLENGE_MAX_DAYS, e.days))
                    return fail(
                        "a capacity event wants a unit's name, the percent left and the days it "
                        "lasts");
                e.kind = ChallengeEvent::CAPACITY;
                e.name = w[3];
            } else if (what == "fire") {
                if (w.size() != 5 || w[3].empty() || !whole(w[4], 1, CHALLENGE_MAX_DAYS, e.days))
                    return fail("a fire event wants a unit's name and the days it is down");
                e.kind = ChallengeEvent::FIRE;
                e.name = w[3];
            } else {
                return fail("an event that is not crude-price, price, capacity or fire: " + what);
            }
            c.events.push_back(e);
        } else if (k == "goal") {
            // goal FIGURE [PRODUCT] days FROM-BY pass X best Y points N
            ChallengeGoal g;
            // Position of the next word to read. Two figures take a product and the others do not,
            // so the rest of the line is found relative to this and not at fixed places.
            std::size_t i = 1;
            // A line without a figure looks up an empty string, which matches no key and so gives
            // the message below.
            const auto f =
                std::find(FIGURE_KEYS.begin(), FIGURE_KEYS.end(), w.size() > 1 ? w[1] : "");
            if (f == FIGURE_KEYS.end())
                return fail(
                    "goal wants a figure: margin, profit, crude-run, make, demand-met or off-grade");
            g.figure = static_cast<ChallengeGoal::Figure>(f - FIGURE_KEYS.begin());
            ++i;
            if (g.figure == ChallengeGoal::MAKE || g.figure == ChallengeGoal::DEMAND_MET) {
                g.product = i < w.size() ? product_key(w[i]) : -1;
                if (g.product < 0) return fail("a " + w[1] + " goal wants a product");
                ++i;
            }
            // Eight words must follow. "goal margin days 5-30 pass 2.5 best 4 points 100" has ten
            // words with i at 2; a make goal has eleven with i at 3. The size is tested first,
            // which keeps the other lookups within the vector.
            if (w.size() != i + 8 || w[i] != "days" || w[i + 2] != "pass" || w[i + 4] != "best" ||
                w[i + 6] != "points")
                return fail("goal wants: days FROM-BY pass X best Y points N");
            const std::string& span = w[i + 1];
            // "5-30" gives from 5 and by 30. The first day must be read before the last, because
            // it serves as the last day's lower limit.
            const std::size_t dash = span.find('-');
            if (dash == std::string::npos ||
                !whole(span.substr(0, dash), 1, CHALLENGE_MAX_DAYS, g.from) ||
                !whole(span.substr(dash + 1), g.from, CHALLENGE_MAX_DAYS, g.by))
                return fail("a goal's days are FROM-BY, the first not after the last: " + span);
            if (g.figure == ChallengeGoal::OFF_GRADE) {
                // Barrels off specification: the fewer the better.
                if (!number(w[i + 3], 0, 1e9, g.pass) || !number(w[i + 5], 0, g.pass, g.best))
                    return fail("an off-grade goal wants a pass mark and a best not above it");
            } else if (!number(w[i + 3], -1e9, 1e9, g.pass) ||
                       !number(w[i + 5], g.pass, 1e9, g.best)) {
                return fail("a goal wants a pass mark and a best not below it");
            }
            // A goal can bring up to twice its points, so this limit allows a score of 20000 for
            // one goal.
            if (!whole(w[i + 7], 0, 10000, g.points))
                return fail("points are a whole number from 0 to 10000");
            c.goals.push_back(g);
        } else {
            // Any other keyword is tried as a setup step. Steps keep the order they have in the
            // file, which is the order they are applied in.
            PlanStep s;
            bool known = false;
            const std::string err = parse_step(w, s, known);
            if (!known) return fail("unknown line \"" + k + "\"");
            if (!err.empty()) return fail(err);
            c.setup.push_back(s);
        }
        if (c.crudes.size() > MAX_ITEMS || c.setup.size() > MAX_ITEMS ||
            c.events.size() > MAX_ITEMS || c.goals.size() > MAX_ITEMS || c.about.size() > MAX_ITEMS)
            return fail("more lines of one kind than any challenge has");
    }
    auto refuse = [&](const std::string& why) {
        if (reason) *reason = why;
        return false;
    };
    // What can be judged only with the whole file read: lines may come in any order, so neither a
    // missing line nor a day past the end is known earlier.
    if (c.title.empty()) return refuse("the challenge has no title");
    if (!have_days) return refuse("the challenge has no days line");
    if (c.goals.empty()) return refuse("the challenge has no goal");
    for (const ChallengeGoal& g : c.goals)
        if (g.by > c.days)
            return refuse("a goal ends on day " + std::to_string(g.by) +
                          ", after the challenge's last day");
    for (const ChallengeEvent& e : c.events)
        if (e.day > c.days)
            return refuse("an event on day " + std::to_string(e.day) +
                          ", after the challenge's last day");
    // Reached only when every check has held; until here out is untouched, so a refused text
    // leaves the caller's challenge as it was.
    out = std::move(c);
    return true;
}

// Writes the lines in one fixed order, whatever order they were read in. Comments, blank lines and
// the challenge's name are not part of the result.
std::string challenge_text(const Challenge& c) {
    std::string t = std::string(CHALLENGE_MAGIC) + "\n";
    t += "title " + c.title + "\n";
    for (const std::string& a : c.about) t += "about " + a + "\n";
    t += "start " + day_date(c.start_day) + "\n";
    t += "days " + std::to_string(c.days) + "\n";
    for (const Challenge::Offer& o : c.crudes)
        t += "crude " + quoted(o.crude) + " " + num_text(o.price) + "\n";
    for (int i = 0; i < REPORT_PRODUCTS; ++i) {
        const std::size_t u = static_cast<std::size_t>(i);
        // Prices and demands are optional, and one that is not set gets no line, so after reading
        // back it still leaves the refinery's own value alone.
        if (c.prices[u])
            t += std::string("price ") + PRODUCT_KEYS[u] + " " + num_text(*c.prices[u]) + "\n";
        if (c.demands[u])
            t += std::string("demand ") + PRODUCT_KEYS[u] + " " + std::to_string(*c.demands[u]) +
                 "\n";
    }
    // A full share of 1 is not written.
    if (c.spot_share < 1) t += "spot " + num_text(c.spot_share) + "\n";
    for (const PlanStep& s : c.setup) t += step_text(s) + "\n";
    for (const ChallengeEvent& e : c.events) {
        t += "event " + std::to_string(e.day) + " ";
        switch (e.kind) {
            case ChallengeEvent::CRUDE_PRICE:
                t += "crude-price " + quoted(e.name) + " " + num_text(e.value);
                break;
            case ChallengeEvent::PRODUCT_PRICE:
                t += std::string("price ") + PRODUCT_KEYS[static_cast<std::size_t>(e.product)] +
                     " " + num_text(e.value);
                break;
            case ChallengeEvent::CAPACITY:
                t += "capacity " + quoted(e.name) + " " + num_text(e.value) + " " +
                     std::to_string(e.days);
                break;
            case ChallengeEvent::FIRE:
                t += "fire " + quoted(e.name) + " " + std::to_string(e.days);
                break;
        }
        t += "\n";
    }
    for (const ChallengeGoal& g : c.goals) {
        t += std::string("goal ") + FIGURE_KEYS[static_cast<std::size_t>(g.figure)];
        // A negative product means the figure takes none. The parser would refuse a product word
        // after such a figure.
        if (g.product >= 0)
            t += std::string(" ") + PRODUCT_KEYS[static_cast<std::size_t>(g.product)];
        t += " days " + std::to_string(g.from) + "-" + std::to_string(g.by) + " pass " +
             num_text(g.pass) + " best " + num_text(g.best) + " points " +
             std::to_string(g.points) + "\n";
    }
    return t;
}

bool parse_plan(const std::string& text, std::vector<PlanStep>& out, std::string* reason) {
    std::vector<std::pair<int, std::string>> lines;
    if (!text_lines(text, PLAN_MAGIC, lines, reason)) return false;
    // Filled apart from out, so a plan with a bad line changes nothing for the caller. A plan with
    // its first line alone is valid and has no steps.
    std::vector<PlanStep> steps;
    std::vector<std::string> w;
    for (std::size_t li = 1; li < lines.size(); ++li) {
        // Named, not a structured binding: the lambdas below capture them,
        // which not every compiler allows of a binding.
        const auto n = lines[li].first;
        const std::string& line = lines[li].second;
        std::string why;
        PlanStep s;
        bool known = false;
        if (split_words(line, w, why)) why = parse_step(w, s, known);
        // known is also false when the words could not be split, and then w may be empty. Testing
        // the text as well keeps that case away from w[0] and keeps its own message.
        if (!known && why == "unknown") why = "unknown line \"" + w[0] + "\"";
        if (!why.empty()) {
            if (reason) *reason = "line " + std::to_string(n) + ": " + why;
            return false;
        }
        steps.push_back(s);
        if (steps.size() > MAX_ITEMS) {
            if (reason) *reason = "more steps than any plan has";
            return false;
        }
    }
    out = std::move(steps);
    return true;
}

std::string plan_text(const std::vector<PlanStep>& steps) {
    std::string t = std::string(PLAN_MAGIC) + "\n";
    for (const PlanStep& s : steps) t += step_text(s) + "\n";
    return t;
}

bool load_challenge_file(const std::string& path, const std::string& name, Challenge& out,
                         std::string* reason) {
    // Binary, so the bytes arrive as stored and the size limit counts the same on each platform;
    // text_lines deals with the carriage returns.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (reason) *reason = "it cannot be opened";
        return false;
    }
    std::string text;
    char buf[4096];
    // The last block is usually short, which makes read fail although bytes did arrive; gcount
    // tells that from a real end.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        // Stops soon after the limit is passed, so a huge file is not read whole. What was read is
        // over the limit, and parse_challenge refuses it with the proper message.
        if (text.size() > MAX_FILE_BYTES) break;
    }
    Challenge c;
    // Must be set before parsing, which carries the name over from the value it is given.
    c.name = name;
    if (!parse_challenge(text, c, reason)) return false;
    out = std::move(c);
    return true;
}

// ---- On the refinery --------------------------------------------------------------------

namespace {

Ref<Unit> unit_named(const std::string& name) {
    const RefineryRecord* root = the_refinery();
    // Walks the refinery's linked list and takes the first unit of that name. Units without a name
    // are passed over, and with no refinery loaded the answer is null.
    for (Ref<Unit> u = root ? root->units : Ref<Unit>::null(); u; u = get(u)->next)
        if (get(u)->name && name == text(get(u)->name)) return u;
    return Ref<Unit>::null();
}

Ref<Material> crude_named(const std::string& name) {
    const RefineryRecord* root = the_refinery();
    if (!root) return Ref<Material>::null();
    // Looks through the crudes on offer only, so another material of the same name is not found
    // here.
    for (Ref<Material> m : list_items(root->crudes))
        if (get(m) && get(m)->name && name == text(get(m)->name)) return m;
    return Ref<Material>::null();
}

Ref<Stream> feed_stream(Ref<Unit> u, int port) {
    // A port number outside the unit's range gives null instead of a read past the ports. A port
    // within range may also have no stream, so callers test the result in both cases.
    const std::span<Port> ports = unit_ports(u);
    return port >= 0 && static_cast<std::size_t>(port) < ports.size()
               ? ports[static_cast<std::size_t>(port)].stream
               : Ref<Stream>::null();
}

Material* product_material(int product) {
    RefineryRecord* root = the_refinery();
    // The product counts in report order, while the refinery keeps its materials under other
    // indices; a negative one means this product has none.
    const int i = product_material_index(product);
    return root && i >= 0 ? get(root->material_refs[i]) : nullptr;
}

// The capacities a cut or a fire took down, to give back when it ends.
struct CapacityCut {
    Ref<Stream> stream;
    // What the stream is given back at the end, not what is left of it during the cut.
    double capacity;
    int until;  // the first day it is back
    // A fire: the unit, and the feed it ran at, which it takes up again.
    Ref<Unit> burning = Ref<Unit>::null();
    double feed = 0;
};
// Entries stand in the order they began, and a stream may have several. challenge_cut_capacities
// relies on that order.
std::vector<CapacityCut> cuts;

void tell_fire(Ref<Unit> u, int burning, int days) {
    // The hook is optional. A burning of 1 starts a fire and 0 puts it out, in which case the days
    // are passed as 0.
    if (sim_hooks().unit_fire) sim_hooks().unit_fire(u, burning, days);
}

// No cut or fire is kept any more (the challenge ends or starts again): a
// fire's flames go out with it.
void forget_cuts() {
    // The list is emptied before the hook is called, so a hook that asks which units burn already
    // gets none. Capacities are not given back here; a caller who needs the old ones has to ask
    // challenge_cut_capacities first.
    std::vector<CapacityCut> was;
    was.swap(cuts);
    for (const CapacityCut& k : was)
        if (k.burning) tell_fire(k.burning, 0, 0);
}

}  // namespace

bool apply_plan(const std::vector<PlanStep>& steps, std::string* reason) {
    RefineryRecord* root = the_refinery();
    if (!root) {
        if (reason) *reason = "no refinery is loaded";
        return false;
    }
    // Steps run in order and stop at the first refusal. Steps already applied are not undone, so
    // after a failure the refinery holds part of the plan.
    for (const PlanStep& s : steps) {
        auto refuse = [&](const std::string& why) {
            if (reason) *reason = step_text(s) + ": " + why;
            return false;
        };
        switch (s.kind) {
            case PlanStep::FEED: {
                const Ref<Unit> u = unit_named(s.unit);
                // A missing unit and a missing stream both end in a null stream; the message below
                // looks at the unit again to tell them apart.
                const Ref<Stream> st = u ? feed_stream(u, s.index) : Ref<Stream>::null();
                if (!st)
                    return refuse(u ? "that unit has no stream on that port"
                                    : "no unit of that name");
                const StreamSetting one[1] = {{st, s.value}};
                set_stream_demands(u, one);
                break;
            }
            case PlanStep::PARAM: {
                const Ref<Unit> u = unit_named(s.unit);
                // A negative index turns into a huge unsigned number in the cast and is refused by
                // the same comparison.
                if (!u || static_cast<std::size_t>(s.index) >= unit_params(u).size())
                    return refuse(u ? "that unit has no such parameter" : "no unit of that name");
                set_param_value(u, s.index, s.value);
                break;
            }
            case PlanStep::CUT: {
                // The step names no unit: the cut belongs to the refinery's one crude unit, and
                // the grade step below likewise goes to its gasoline blender.
                const Ref<Unit> u = root->unit_refs[UREF_CRUDE_UNIT];
                if (!u) return refuse("the refinery has no crude unit");
                set_cut_offset(u, s.index, s.value);
                break;
            }
            case PlanStep::CRUDE: {
                const Ref<Material> m = crude_named(s.unit);
                if (!m) return refuse("no crude of that name is offered");
                // Before the first purchase the tank is empty: the choice is
                // the crude it will hold.
                root->next_crude = m;
                const Ref<Unit> tank = root->tank_refs[TREF_CRUDE];
                const std::span<UnitParameter> tp =
                    tank ? unit_params(tank) : std::span<UnitParameter>();
                // The choice always sets the next crude. With an empty tank it becomes the current
                // crude as well; with something in the tank, the current crude stays as it is.
                if (tp.empty() || tp[0].value <= 0) root->crude = m;
                break;
            }
            case PlanStep::AUTOFLOW: {
                const Ref<Unit> u = unit_named(s.unit);
                const UnitType* row = u ? unit_type_of(u) : nullptr;
                // A unit type without a handler has no such mode, and gets the same answer as a
                // name that is not found.
                if (!row || !row->autoflow) return refuse("no unit of that name with AUTOFLOW");
                // The handler is called only when the flag differs from what is wanted, so asking
                // for a state the unit is already in does nothing.
                if (((unit_flags(u) & UF_AUTOFLOW) != 0) != (s.value != 0))
                    row->autoflow(u, s.value != 0 ? 1 : 0);
                break;
            }
            case PlanStep::GRADE: {
                const Ref<Unit> u = root->unit_refs[UREF_GASOLINE_BLENDER];
                if (!u) return refuse("the refinery has no gasoline blender");
                gasoline_set_grade(u, s.value != 0 ? 1 : 0);
                break;
            }
        }
        // Evaluated after each step and not once at the end, so that the next step works on a
        // network that already reflects this one.
        network_evaluate();
    }
    return true;
}

bool challenge_begin(const Challenge& c, std::string* reason) {
    RefineryRecord* root = the_refinery();
    if (!root) {
        if (reason) *reason = "no refinery is loaded";
        return false;
    }
    // Comes first, so that fires and cuts of an earlier challenge cannot end during this one and
    // write their old capacities into it.
    forget_cuts();
    // The challenge's goals read its own samples alone.
    history().clear();
    SimClock& clock = sim_clock();
    // The start day counts from the same day 0 as the clock's seconds, and the calendar fields
    // have to be brought up to date after the seconds are set.
    clock.sim_seconds = static_cast<std::int64_t>(c.start_day) * 86400;
    clock_update_calendar();
    for (const Challenge::Offer& o : c.crudes) {
        Material* m = get(crude_named(o.crude));
        if (!m) {
            // A refusal here comes after the clock, the history and perhaps some prices have been
            // changed; none of that is put back.
            if (reason) *reason = "the refinery offers no crude \"" + o.crude + "\"";
            return false;
        }
        m->price = o.price;
    }
    for (int i = 0; i < REPORT_PRODUCTS; ++i) {
        const std::size_t u = static_cast<std::size_t>(i);
        Material* m = product_material(i);
        // A product this refinery has no material for is passed over without an error, unlike a
        // crude that is missing.
        if (!m) continue;
        if (c.prices[u]) m->price = *c.prices[u];
        // The parser keeps demands within 0 to 32767, so the cast loses nothing.
        if (c.demands[u]) m->rate = static_cast<std::int16_t>(*c.demands[u]);
    }
    set_spot_price_share(c.spot_share);
    // The setup steps start from a network that already knows the new prices and demands.
    network_evaluate();
    return apply_plan(c.setup, reason);
}

// Meant to be called once for each day, in order. A second call for the same day would cut again:
// 80 percent twice leaves 64. A day left out loses its events, though cuts that ran out meanwhile
// still end at the next call.
void challenge_day_events(const Challenge& c, int day) {
    // Cuts that are over first, so a new cut of the same unit holds.
    for (auto it = cuts.begin(); it != cuts.end();) {
        if (it->until > day) {
            ++it;
            continue;
        }
        // Copied, because the erase on the next line destroys the entry; the iterator it returns
        // already stands on the following one.
        const CapacityCut done = *it;
        it = cuts.erase(it);
        Stream* s = get(done.stream);
        // A cut that ends while the unit burns leaves it down: the fire
        // gives the capacity back when it is out.
        const bool still_burning = std::any_of(cuts.begin(), cuts.end(), [&](const CapacityCut& k) {
            // Only a fire that lasts beyond today counts. One that ends today but has not yet been
            // reached in the list must not hold the capacity back.
            return k.burning && k.stream == done.stream && k.until > day;
        });
        if (s && !still_burning) s->capacity = done.capacity;
        if (done.burning) {
            // Repaired and restarted: the feed it ran at before the fire.
            if (s) {
                // The feed is held to the capacity given back, so a unit that ran at 40 with a
                // capacity of 50 takes up 40 again.
                const StreamSetting one[1] = {{done.stream, std::min(done.feed, done.capacity)}};
                set_stream_demands(done.burning, one);
            }
            tell_fire(done.burning, 0, 0);
        }
    }
    for (const ChallengeEvent& e : c.events) {
        // Events need not be sorted by day, so the whole list is looked through. Those of one day
        // take effect in the order of the file.
        if (e.day != day) continue;
        switch (e.kind) {
            case ChallengeEvent::CRUDE_PRICE:
                if (Material* m = get(crude_named(e.name))) m->price = e.value;
                break;
            case ChallengeEvent::PRODUCT_PRICE:
                if (Material* m = product_material(e.product)) m->price = e.value;
                break;
            case ChallengeEvent::CAPACITY: {
                const Ref<Unit> u = unit_named(e.name);
                // Cuts and fires act on the stream at port 0, the one challenge_event_stream gives
                // for a unit.
                const Ref<Stream> st = u ? feed_stream(u, 0) : Ref<Stream>::null();
                Stream* s = get(st);
                // A unit or stream that this refinery lacks makes the event pass without effect,
                // as it does for a fire.
                if (!s) break;
                // The capacity is saved before it is changed. An event on day 5 that lasts 3 days
                // is over on day 8, so it holds on days 5, 6 and 7.
                cuts.push_back({st, s->capacity, e.day + e.days});
                // A capacity of 60 with 75 percent left becomes 45. The flow is then lowered to
                // that if it was higher, and is left where it was if not.
                s->capacity = s->capacity * e.value / 100.0;
                const StreamSetting one[1] = {{st, std::min(static_cast<double>(s->dflow),
                                                            static_cast<double>(s->capacity))}};
                set_stream_demands(u, one);
                break;
            }
            case ChallengeEvent::FIRE: {
                const Ref<Unit> u = unit_named(e.name);
                const Ref<Stream> st = u ? feed_stream(u, 0) : Ref<Stream>::null();
                Stream* s = get(st);
                if (!s) break;
                // A unit already down keeps the capacity and feed it had
                // before its first cut, so the fire gives back the right ones.
                double capacity = s->capacity;
                for (const CapacityCut& k : cuts)
                    if (k.stream == st) capacity = k.capacity;
                cuts.push_back({st, capacity, e.day + e.days, u, static_cast<double>(s->dflow)});
                // The feed is set to zero along with the capacity, and the hook is told only once
                // the unit is down.
                s->capacity = 0;
                const StreamSetting one[1] = {{st, 0.0}};
                set_stream_demands(u, one);
                tell_fire(u, 1, e.days);
                break;
            }
        }
    }
    // One evaluation covers all that the day changed, ended cuts included.
    network_evaluate();
}

// Drops the cuts, puts out the fires and brings the spot share back to the full price. Prices and
// demands that the challenge set are not changed back here.
void challenge_end_market() {
    forget_cuts();
    set_spot_price_share(1.0);
}

std::vector<std::pair<Ref<Stream>, double>> challenge_cut_capacities() {
    std::vector<std::pair<Ref<Stream>, double>> out;
    // The first cut of a stream holds the capacity it had before any.
    for (const CapacityCut& k : cuts)
        if (std::none_of(out.begin(), out.end(),
                         [&](const auto& o) { return o.first == k.stream; }))
            out.emplace_back(k.stream, k.capacity);
    return out;
}

Ref<Stream> challenge_event_stream(const std::string& unit) {
    const Ref<Unit> u = unit_named(unit);
    // Null when there is no such unit or it has nothing on that port.
    return u ? feed_stream(u, 0) : Ref<Stream>::null();
}

namespace {
// Holds its own copy of the challenge, so the caller's may change or go away once it is set.
std::optional<RunningChallenge> g_running;
}  // namespace

const RunningChallenge* running_challenge() {
    // The pointer leads into the shared value and must not be kept across a call of
    // set_running_challenge.
    return g_running ? &*g_running : nullptr;
}

// A null challenge means that none is running any more; the start hour is then ignored.
void set_running_challenge(const Challenge* c, std::int64_t start_hour) {
    if (c)
        g_running = RunningChallenge{*c, start_hour};
    else
        g_running.reset();
}

int challenge_day_at(const RunningChallenge& r, std::int64_t sim_seconds) {
    // With a start hour of 100, hour 100 and hour 123 are on day 1 and hour 124 begins day 2. A
    // sample stamped 124 still counts for day 1 in judge_challenge, where the first sample is hour
    // 101.
    const std::int64_t hours = sim_seconds / 3600 - r.start_hour;
    // Held between day 1 and the last day, also before the start and after the end. clamp needs
    // limits in the right order, which the parser grants by refusing fewer than 1 day.
    return static_cast<int>(std::clamp<std::int64_t>(hours / 24 + 1, 1, r.challenge.days));
}

std::vector<Ref<Unit>> challenge_units_on_fire() {
    std::vector<Ref<Unit>> out;
    // Goes by entry and not by unit, so a unit with two fires running is listed twice.
    for (const CapacityCut& k : cuts)
        if (k.burning) out.push_back(k.burning);
    return out;
}

// ---- Judging -------------------------------------------------------------------------------

bool goal_reached(const ChallengeGoal& g, double value, bool gasoline_sold) {
    // Off-grade is the one figure where less is better. It also needs gasoline sold, as otherwise
    // a refinery that made none would pass with a perfect zero.
    return g.figure == ChallengeGoal::OFF_GRADE ? gasoline_sold && value <= g.pass : value >= g.pass;
}

int goal_score(const ChallengeGoal& g, double value, bool gasoline_sold) {
    if (!goal_reached(g, value, gasoline_sold)) return 0;
    // How far the figure went from the pass mark towards the best, 0 to 1.
    const double span = g.figure == ChallengeGoal::OFF_GRADE ? g.pass - g.best : g.best - g.pass;
    // Not negative, since a goal that was missed has already returned 0.
    const double gone = g.figure == ChallengeGoal::OFF_GRADE ? g.pass - value : value - g.pass;
    // With the best mark equal to the pass mark there is no way to go, and reaching it counts as
    // the best; this also avoids dividing by zero.
    const double better = span > 0 ? std::clamp(gone / span, 0.0, 1.0) : 1.0;
    // The points for passing plus up to as many again. With 100 points, pass 2 and best 4, a value
    // of 3 is half way and scores 150. For off-grade with pass 10 and best 0, a value of 2.5
    // scores 175.
    return g.points + static_cast<int>(std::lround(g.points * better));
}

std::string goal_words(const ChallengeGoal& g) {
    char buf[200];
    // The names for display, not the keys of the file. The string is empty for figures without a
    // product, whose texts do not use it.
    const char* product = g.product >= 0 ? PRODUCT_NAMES[static_cast<std::size_t>(g.product)] : "";
    switch (g.figure) {
        case ChallengeGoal::MARGIN:
            std::snprintf(buf, sizeof buf, "Net margin, days %d-%d: at least $%.2f/bbl on average",
                          g.from, g.by, g.pass);
            break;
        case ChallengeGoal::PROFIT:
            std::snprintf(buf, sizeof buf, "Net margin earned, days %d-%d: at least $%.0fk", g.from,
                          g.by, g.pass);
            break;
        case ChallengeGoal::CRUDE_RUN:
            std::snprintf(buf, sizeof buf, "Crude run, days %d-%d: at least %.0f MBbls", g.from,
                          g.by, g.pass);
            break;
        case ChallengeGoal::MAKE:
            std::snprintf(buf, sizeof buf, "%s made, days %d-%d: at least %.0f MBbls", product,
                          g.from, g.by, g.pass);
            break;
        case ChallengeGoal::DEMAND_MET:
            std::snprintf(buf, sizeof buf, "%s demand met, days %d-%d: at least %.0f days", product,
                          g.from, g.by, g.pass);
            break;
        case ChallengeGoal::OFF_GRADE:
            std::snprintf(buf, sizeof buf, "Gasoline sold, days %d-%d: at most %.0f MBbls off spec",
                          g.from, g.by, g.pass);
            break;
    }
    return buf;
}

std::string goal_value_text(const ChallengeGoal& g, double v) {
    char buf[40];
    switch (g.figure) {
        case ChallengeGoal::MARGIN:
            std::snprintf(buf, sizeof buf, "$%.2f/bbl", v);
            break;
        case ChallengeGoal::PROFIT:
            std::snprintf(buf, sizeof buf, "$%.0fk", v);
            break;
        case ChallengeGoal::DEMAND_MET:
            std::snprintf(buf, sizeof buf, "%.0f days", v);
            break;
        case ChallengeGoal::OFF_GRADE:
            // A tenth shown, so that a little gasoline off its grade never
            // reads as none.
            std::snprintf(buf, sizeof buf, "%.1f MBbls", v);
            break;
        // Crude run and make, both plain volumes.
        default:
            std::snprintf(buf, sizeof buf, "%.0f MBbls", v);
            break;
    }
    return buf;
}

ChallengeVerdict judge_challenge(const Challenge& c, const History& h, std::int64_t start_hour,
                                 int days_run) {
    ChallengeVerdict v;
    // days_run counts days that are finished, so the challenge is over when its last day is
    // complete.
    v.over = days_run >= c.days;
    const SampleRing& ring = h.hourly();
    bool all = true;
    for (const ChallengeGoal& g : c.goals) {
        GoalResult r;
        r.text = goal_words(g);
        // Hour k of the challenge (1 the first sample) is on day (k - 1) / 24 + 1.
        const std::int64_t first = start_hour + static_cast<std::int64_t>(g.from - 1) * 24 + 1;
        // With a start hour of 1000, days 2-3 run from hour 1025 to hour 1072, both included,
        // which is 48 samples.
        const std::int64_t last = start_hour + static_cast<std::int64_t>(g.by) * 24;
        double sum = 0;
        int hours = 0;
        // No real day is -1, so the first sample always opens one. The close that goes with it
        // finds no hours and counts nothing.
        std::int64_t day = -1;
        double day_make = 0, day_demand = 0;
        int day_hours = 0, days_met = 0;
        auto close_day = [&]() {
            // A day counts only with all of its 24 samples, so a day cut short cannot pass on a
            // few good hours. A day without demand does not count as met. Make and demand are
            // summed over the same hours, so comparing the sums compares their daily averages.
            if (day_hours == 24 && day_demand > 0 && day_make >= day_demand) ++days_met;
            day_make = day_demand = 0;
            day_hours = 0;
        };
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const HistorySample& s = ring.at(i);
            // Samples outside the goal's days are passed over; hours the ring does not hold simply
            // add nothing.
            if (s.hour < first || s.hour > last) continue;
            const auto& x = s.values;
            ++hours;
            // Offsets 1 and 2 are premium and unleaded in the report's product order. One hour in
            // which either was made is enough for the whole span.
            if (x[HS_MAKE + 1] > 0 || x[HS_MAKE + 2] > 0) r.gasoline_sold = true;
            switch (g.figure) {
                case ChallengeGoal::MARGIN:
                    // A plain mean over the hours, not weighted by how much crude was run in each.
                    sum += x[HS_MARGIN];
                    break;
                case ChallengeGoal::PROFIT:
                    // Dollars a barrel times thousand barrels a day, over 24, gives thousands of
                    // dollars for the hour: a margin of 3 at a run of 120 earns 15. The other
                    // volumes are daily rates too and are divided the same way.
                    sum += x[HS_MARGIN] * x[HS_CRUDE_RUN] / 24.0;
                    break;
                case ChallengeGoal::CRUDE_RUN:
                    sum += x[HS_CRUDE_RUN] / 24.0;
                    break;
                case ChallengeGoal::MAKE:
                    sum += x[static_cast<std::size_t>(HS_MAKE + g.product)] / 24.0;
                    break;
                case ChallengeGoal::OFF_GRADE:
                    sum += x[HS_OFF_GRADE] / 24.0;
                    break;
                case ChallengeGoal::DEMAND_MET: {
                    // Counts days from the goal's first day, not the challenge's. The samples have
                    // to come in order of time, as a change of day closes the one before for good.
                    const std::int64_t d = (s.hour - first) / 24;
                    if (d != day) {
                        close_day();
                        day = d;
                    }
                    day_make += x[static_cast<std::size_t>(HS_MAKE + g.product)];
                    day_demand += x[static_cast<std::size_t>(HS_DEMAND + g.product)];
                    ++day_hours;
                    break;
                }
            }
        }
        // The last day has no later sample to close it. For the other figures this counts nothing.
        close_day();
        // Days' worth of samples found, which shows how much of the span the value rests on.
        r.covered = hours / 24.0;
        // The margin is a mean, and 0 with no samples rather than a division by zero; demand met
        // is a count of days; the rest are totals.
        r.value = g.figure == ChallengeGoal::MARGIN       ? (hours > 0 ? sum / hours : 0)
                  : g.figure == ChallengeGoal::DEMAND_MET ? days_met
                                                          : sum;
        // Before its last day is done a goal shows its value so far, but it neither passes nor
        // scores, even with its mark already reached.
        r.judged = days_run >= g.by;
        r.passed = r.judged && goal_reached(g, r.value, r.gasoline_sold);
        if (r.passed) r.score = goal_score(g, r.value, r.gasoline_sold);
        // One goal missed or not yet judged keeps the whole challenge from passing, while the
        // points of the goals that passed still add up.
        all = all && r.passed;
        v.score += r.score;
        v.goals.push_back(r);
    }
    v.passed = v.over && all;
    return v;
}

}  // namespace bh
