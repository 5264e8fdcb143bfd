#include "sim/history.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/safe_file.h"
#include "sim/clock.h"
#include "sim/report_figures.h"
#include "sim/sim_hooks.h"
#include "system/notice.h"
#include "system/trace.h"

namespace bh {

const std::array<HistorySeriesInfo, HS_COUNT> HISTORY_SERIES = {{
    // clang-format off
    {"Margin", "$/Bbl"},
    {"Crude Run", "MBPD"},
    {"LPG", "MBPD"},
    {"Premium", "MBPD"},
    {"Unleaded", "MBPD"},
    {"Jet A", "MBPD"},
    {"Diesel", "MBPD"},
    {"Fuel Oil", "MBPD"},
    {"Asphalt", "MBPD"},
    {"LPG Demand", "MBPD"},
    {"Premium Demand", "MBPD"},
    {"Unleaded Demand", "MBPD"},
    {"Jet A Demand", "MBPD"},
    {"Diesel Demand", "MBPD"},
    {"Fuel Oil Demand", "MBPD"},
    {"Asphalt Demand", "MBPD"},
    {"Inventory", "MBbls"},
    {"Crude Bought", "k$/day"},
    {"Products Sold", "k$/day"},
    {"Gasoline Off Grade", "MBPD"},
    // clang-format on
}};

namespace {

History g_history;
// A failed history write is told once, until one succeeds again.
constexpr const char* HISTORY_NOTICE = "history";
// The message of the last refused history, until it is taken.
std::string g_load_problem;
bool g_sampling = true;

constexpr std::int64_t SECONDS_PER_HOUR = 3600;

// Floor division, so that a time before the calendar's start still falls in
// the hour before it.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    // C++ division truncates towards zero, so a quotient with a remainder and operands of opposite
    // sign is one too high. For -1 / 3600 it gives 0 with remainder -1, and the correction makes
    // it -1; -3600 / 3600 has no remainder and stays -1.
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// ---- Little-endian bytes ------------------------------------------------------------

template <typename T>
void put_le(std::vector<std::uint8_t>& out, T v) {
    for (std::size_t i = 0; i < sizeof v; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) { put_le(out, v); }
void put_u64(std::vector<std::uint8_t>& out, std::uint64_t v) { put_le(out, v); }
void put_double(std::vector<std::uint8_t>& out, double d) {
    std::uint64_t v;
    std::memcpy(&v, &d, sizeof v);
    put_u64(out, v);
}
void put_sample(std::vector<std::uint8_t>& out, const HistorySample& s) {
    put_u64(out, static_cast<std::uint64_t>(s.hour));
    for (double d : s.values) put_double(out, d);
    put_double(out, s.cash);
}

std::uint64_t fnv1a(std::span<const std::uint8_t> bytes) {
    // 64-bit FNV-1a: each byte is mixed in before the multiplication, and the unsigned product
    // wraps by design. Changing the order or either constant would make existing history files
    // fail their checksum.
    std::uint64_t h = 14695981039346656037ull;
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

class Reader {
   public:
    explicit Reader(std::span<const std::uint8_t> b) : b_(b) {}
    bool u32(std::uint32_t& v) { return le(v); }
    bool u64(std::uint64_t& v) { return le(v); }
    bool i64(std::int64_t& v) {
        std::uint64_t u;
        if (!u64(u)) return false;
        v = static_cast<std::int64_t>(u);
        return true;
    }
    bool real(double& d) {
        std::uint64_t u;
        if (!u64(u)) return false;
        std::memcpy(&d, &u, sizeof d);
        return true;
    }
    // A sample of `series` figures, then its cash when the file keeps it;
    // the figures a file of fewer does not hold read as 0.
    bool sample(HistorySample& s, std::size_t series, bool with_cash) {
        if (!i64(s.hour)) return false;
        s.values.fill(0);
        for (std::size_t i = 0; i < series && i < s.values.size(); ++i)
            if (!real(s.values[i])) return false;
        return !with_cash || real(s.cash);
    }
    std::size_t left() const { return b_.size() - at_; }

   private:
    template <typename T>
    bool le(T& v) {
        if (left() < sizeof v) return false;
        v = 0;
        for (std::size_t i = 0; i < sizeof v; ++i) v |= static_cast<T>(static_cast<T>(b_[at_ + i]) << (8 * i));
        at_ += sizeof v;
        return true;
    }

    std::span<const std::uint8_t> b_;
    std::size_t at_ = 0;
};

constexpr std::size_t SAMPLE_BYTES = 8 + 8 * HS_COUNT + 8;  // hour, figures, cash
// Magic, series count, clock, two counts, the day being filled (day, count, sums).
constexpr std::size_t HEADER_BYTES = 8 + 4 + 8 + 4 + 4 + 8 + 4 + 8 * HS_COUNT;
constexpr std::size_t SCENARIO_SUM_BYTES = 8;
constexpr std::size_t CHECKSUM_BYTES = 8;
constexpr std::size_t MAX_FILE_BYTES =
    HEADER_BYTES + SAMPLE_BYTES * (HISTORY_HOURLY_CAPACITY + HISTORY_DAILY_CAPACITY) +
    SCENARIO_SUM_BYTES + CHECKSUM_BYTES;

bool all_finite(const HistorySample& s) {
    for (double d : s.values)
        if (!std::isfinite(d)) return false;
    return std::isfinite(s.cash);
}

// A balance with `earned` added; one that would no longer be a number (the
// figures of a damaged scenario, summed) stays where it was, so that a
// history always saves as a file that reads back.
double plus(double cash, double earned) {
    const double sum = cash + earned;
    return std::isfinite(sum) ? sum : cash;
}

// The balances of a history written before samples kept them: from the
// opening sum, the days older than the hourly samples at their daily
// averages, then every hour; a day the hours cover ends at its last hour's.
void rebuild_cash(std::vector<HistorySample>& hourly, std::vector<HistorySample>& daily) {
    double cash = OPENING_CASH;
    const std::int64_t first_hour = hourly.empty() ? INT64_MAX : hourly.front().hour;
    std::size_t d = 0;
    for (; d < daily.size() && daily[d].hour + 24 <= first_hour; ++d) {
        cash = plus(cash, sample_profit_per_day(daily[d]));
        daily[d].cash = cash;
    }
    const double before_hours = cash;
    for (HistorySample& h : hourly) {
        cash = plus(cash, sample_profit_per_day(h) / 24.0);
        h.cash = cash;
    }
    std::size_t j = 0;  // the last hour of the day daily[d], when there is one
    for (; d < daily.size(); ++d) {
        const std::int64_t end = daily[d].hour + 24;
        while (j + 1 < hourly.size() && hourly[j + 1].hour < end) ++j;
        daily[d].cash = !hourly.empty() && hourly[j].hour < end ? hourly[j].cash : before_hours;
    }
}

}  // namespace

HistorySample history_figures(std::int64_t hour) {
    HistorySample s;
    s.hour = hour;
    const OperatingMargin m = operating_margin();
    const std::array<ProductRow, REPORT_PRODUCTS> rows = product_rows();
    auto& v = s.values;
    v[HS_MARGIN] = m.net_operating_margin;
    const bool running = std::isfinite(m.crude_feed) && m.crude_feed > 0;
    const double crude = running ? m.crude_feed : 0.0;
    v[HS_CRUDE_RUN] = crude / 1000.0;
    double inventory = 0;
    for (int i = 0; i < REPORT_PRODUCTS; ++i) {
        const ProductRow& r = rows[static_cast<std::size_t>(i)];
        v[static_cast<std::size_t>(HS_MAKE + i)] = r.make / 1000.0;
        v[static_cast<std::size_t>(HS_DEMAND + i)] = r.demand;
        inventory += r.level;
    }
    v[HS_INVENTORY] = inventory / 1000.0;
    // The report's per-barrel figures times the barrels run: what a day at
    // today's rates costs and brings in.
    v[HS_CRUDE_BOUGHT] = running ? crude * m.crude_price / 1000.0 : 0.0;
    v[HS_PRODUCTS_SOLD] = crude * m.products_value / 1000.0;
    v[HS_OFF_GRADE] = off_grade_gasoline() / 1000.0;
    // A figure that is not a number (a damaged scenario) reads as 0, so that
    // one bad hour cannot poison a day's average or the file.
    for (double& d : v)
        if (!std::isfinite(d)) d = 0;
    return s;
}

// ---- SampleRing ----------------------------------------------------------------------

void SampleRing::push(const HistorySample& s) {
    // A ring without capacity drops the sample here, before the modulo below could divide by zero.
    if (capacity_ == 0) return;
    if (items_.size() < capacity_) {
        // Reserves at most 1024 samples at first, so the century-long daily ring doesn't claim its
        // full memory for a new game; the vector grows beyond that as needed.
        if (items_.capacity() == 0) items_.reserve(capacity_ < 1024 ? capacity_ : 1024);
        items_.push_back(s);
        return;
    }
    // Once full, start_ marks the oldest sample, which is overwritten before start_ moves on. With
    // capacity 3 holding hours 1, 2, 3, pushing 4 replaces slot 0 and sets start_ to 1, so at(0)
    // is hour 2 and back() is hour 4. Until then start_ stays 0.
    items_[start_] = s;
    start_ = (start_ + 1) % capacity_;
}

// ---- History ---------------------------------------------------------------------------

History& history() { return g_history; }

double sample_profit_per_day(const HistorySample& s) {
    const double p = s.values[HS_MARGIN] * s.values[HS_CRUDE_RUN] * 1000.0;
    return std::isfinite(p) ? p : 0.0;
}

double History::cash() const {
    return hourly_.empty() ? OPENING_CASH : hourly_.back().cash;
}

double history_cash(const History& h) {
    return h.cash();
}

double history_earned_from(const History& h, std::int64_t first_hour) {
    const SampleRing& hours = h.hourly();
    if (hours.empty()) return 0;
    // The last sample before `first_hour` holds the balance then; the hours
    // are in order, so it is found by halving.
    std::size_t lo = 0, hi = hours.size();  // the first from `first_hour` on is in [lo, hi]
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (hours.at(mid).hour < first_hour)
            lo = mid + 1;
        else
            hi = mid;
    }
    double base;
    if (lo > 0) {
        base = hours.at(lo - 1).cash;
    } else {
        // Every sample is later: from the balance before the first of them,
        // or the older days' balance when the history reaches further back.
        const HistorySample& first = hours.at(0);
        base = first.cash - sample_profit_per_day(first) / 24.0;
        const SampleRing& days = h.daily();
        for (std::size_t i = days.size(); i-- > 0;)
            if (days.at(i).hour + 24 <= first_hour) {
                base = days.at(i).cash;
                break;
            }
    }
    return h.cash() - base;
}

namespace {
// Days from 1 January 1970 to a date (month 1..12).
std::int64_t civil_days(std::int64_t y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
}  // namespace

std::int64_t hour_of_date(std::int64_t year, int month0, int day) {
    return floor_div(civil_days(year, month0 + 1, day) * 86400 - calendar_base, SECONDS_PER_HOUR);
}

std::int64_t month_start_hour(std::int64_t hour) {
    const UtcTime t = utc_from_seconds(hour * SECONDS_PER_HOUR + calendar_base);
    return hour_of_date(t.year, t.month, 1);
}

std::int64_t year_start_hour(std::int64_t hour) {
    const UtcTime t = utc_from_seconds(hour * SECONDS_PER_HOUR + calendar_base);
    return hour_of_date(t.year, 0, 1);
}

std::string money_text(double dollars) {
    if (!std::isfinite(dollars)) return "$0";
    const double a = std::fabs(dollars);
    char s[32];
    const char* sign = dollars < 0 ? "-" : "";
    // Three figures at most, so that the text stays short at any size.
    if (a < 1e3)
        std::snprintf(s, sizeof s, "%s$%.0f", sign, a);
    else if (a < 1e6)
        std::snprintf(s, sizeof s, "%s$%.*fk", sign, a < 1e4 ? 2 : a < 1e5 ? 1 : 0, a / 1e3);
    else if (a < 1e9)
        std::snprintf(s, sizeof s, "%s$%.*fM", sign, a < 1e7 ? 2 : a < 1e8 ? 1 : 0, a / 1e6);
    else
        std::snprintf(s, sizeof s, "%s$%.1fB", sign, a / 1e9);
    return s;
}

void History::clear() {
    hourly_.clear();
    daily_.clear();
    day_ = -1;
    day_count_ = 0;
    day_sums_.fill(0);
    day_cash_ = 0;
    loaded_clock_ = -1;
    ++generation_;
}

void History::add(const HistorySample& sample) {
    if (!hourly_.empty() && sample.hour <= hourly_.back().hour) return;
    HistorySample s = sample;
    s.cash = plus(cash(), sample_profit_per_day(s) / 24.0);
    const std::int64_t day = floor_div(s.hour, 24);
    if (day_count_ > 0 && day != day_) {
        HistorySample avg;
        avg.hour = day_ * 24;
        for (std::size_t i = 0; i < avg.values.size(); ++i) avg.values[i] = day_sums_[i] / day_count_;
        avg.cash = day_cash_;
        daily_.push(avg);
        day_count_ = 0;
        day_sums_.fill(0);
    }
    day_ = day;
    ++day_count_;
    for (std::size_t i = 0; i < s.values.size(); ++i) day_sums_[i] += s.values[i];
    day_cash_ = s.cash;
    hourly_.push(s);
    ++generation_;
}

bool History::partial_day(HistorySample& out) const {
    if (day_count_ == 0) return false;
    out.hour = day_ * 24;
    for (std::size_t i = 0; i < out.values.size(); ++i) out.values[i] = day_sums_[i] / day_count_;
    out.cash = day_cash_;
    return true;
}

std::vector<std::uint8_t> History::to_bytes(std::int64_t sim_seconds,
                                            std::uint64_t scenario_sum) const {
    std::vector<std::uint8_t> out;
    out.reserve(HEADER_BYTES + SAMPLE_BYTES * (hourly_.size() + daily_.size()) +
                SCENARIO_SUM_BYTES + CHECKSUM_BYTES);
    for (char c : HISTORY_MAGIC) out.push_back(static_cast<std::uint8_t>(c));
    put_u32(out, HS_COUNT);
    put_u64(out, static_cast<std::uint64_t>(sim_seconds));
    put_u32(out, static_cast<std::uint32_t>(hourly_.size()));
    put_u32(out, static_cast<std::uint32_t>(daily_.size()));
    put_u64(out, static_cast<std::uint64_t>(day_));
    put_u32(out, day_count_);
    for (double d : day_sums_) put_double(out, d);
    for (std::size_t i = 0; i < hourly_.size(); ++i) put_sample(out, hourly_.at(i));
    for (std::size_t i = 0; i < daily_.size(); ++i) put_sample(out, daily_.at(i));
    put_u64(out, scenario_sum);
    put_u64(out, fnv1a(out));
    return out;
}

bool History::from_bytes(std::span<const std::uint8_t> bytes, std::int64_t& sim_seconds,
                         std::string* reason, std::optional<std::uint64_t>* scenario_sum) {
    auto refuse = [&](const char* why) {
        if (reason) *reason = why;
        return false;
    };
    if (bytes.size() < sizeof HISTORY_MAGIC) return refuse("not a history file");
    // Three versions: today's, the one before samples kept their cash, and
    // the one before histories held their scenario's checksum.
    const bool with_cash = std::memcmp(bytes.data(), HISTORY_MAGIC, sizeof HISTORY_MAGIC) == 0;
    const bool paired =
        with_cash || std::memcmp(bytes.data(), HISTORY_MAGIC_NO_CASH, sizeof HISTORY_MAGIC) == 0;
    if (!paired && std::memcmp(bytes.data(), HISTORY_MAGIC_UNPAIRED, sizeof HISTORY_MAGIC) != 0)
        return refuse("not a history file");
    const std::size_t pair_bytes = paired ? SCENARIO_SUM_BYTES : 0;
    // The header of the fewest figures a history may hold.
    constexpr std::size_t LEAST_HEADER_BYTES =
        HEADER_BYTES - 8 * static_cast<std::size_t>(HS_COUNT - HS_COUNT_BEFORE_OFF_GRADE);
    if (bytes.size() < LEAST_HEADER_BYTES + pair_bytes + CHECKSUM_BYTES)
        return refuse("file ends inside its header");
    const std::span<const std::uint8_t> body = bytes.first(bytes.size() - CHECKSUM_BYTES);
    Reader tail(bytes.last(CHECKSUM_BYTES));
    std::uint64_t sum = 0;
    tail.u64(sum);
    Reader r(body.subspan(sizeof HISTORY_MAGIC));
    std::uint32_t series = 0, hours = 0, days = 0, day_count = 0;
    std::int64_t clock = 0, day = 0;
    r.u32(series);
    // A history written before the off-grade figure was kept has
    // one figure fewer a sample: read whole, that figure 0. Histories that
    // keep the cash came after it.
    if (series != HS_COUNT && (with_cash || series != HS_COUNT_BEFORE_OFF_GRADE))
        return refuse("kept with another set of figures");
    const std::size_t sample_bytes = 8 + 8 * static_cast<std::size_t>(series) + (with_cash ? 8 : 0);
    r.i64(clock);
    r.u32(hours);
    r.u32(days);
    r.i64(day);
    r.u32(day_count);
    if (hours > HISTORY_HOURLY_CAPACITY || days > HISTORY_DAILY_CAPACITY)
        return refuse("more samples than a history holds");
    if (r.left() !=
        8 * series + sample_bytes * (static_cast<std::size_t>(hours) + days) + pair_bytes)
        return refuse("file length does not match its counts");
    if (fnv1a(body) != sum) return refuse("damaged history: checksum does not match");
    std::array<double, HS_COUNT> sums{};
    for (std::size_t i = 0; i < series; ++i) r.real(sums[i]);
    std::vector<HistorySample> hourly(hours), daily(days);
    for (HistorySample& s : hourly) r.sample(s, series, with_cash);
    for (HistorySample& s : daily) r.sample(s, series, with_cash);
    std::uint64_t pair_sum = 0;
    if (paired) r.u64(pair_sum);

    // Sound figures on a time line that only goes forward and ends no later
    // than the clock.
    if (clock < 0) return refuse("damaged history: a clock before the calendar");
    for (const std::vector<HistorySample>* v : {&hourly, &daily})
        for (const HistorySample& s : *v)
            if (!all_finite(s)) return refuse("damaged history: a figure that is not a number");
    for (double d : sums)
        if (!std::isfinite(d)) return refuse("damaged history: a figure that is not a number");
    auto in_order = [](const std::vector<HistorySample>& v, std::int64_t step) {
        for (std::size_t i = 1; i < v.size(); ++i)
            if (v[i].hour < v[i - 1].hour + step) return false;
        return true;
    };
    if (!in_order(hourly, 1) || !in_order(daily, 24)) return refuse("damaged history: samples out of order");
    if (!with_cash) rebuild_cash(hourly, daily);
    if (!hourly.empty() && hourly.back().hour > floor_div(clock, SECONDS_PER_HOUR))
        return refuse("damaged history: samples later than its clock");
    // The day being filled holds the last hour's sample and nothing of a day
    // already averaged; only an empty history has none.
    if (day_count > 24 || (day_count == 0) != hourly.empty() || (!daily.empty() && hourly.empty()))
        return refuse("damaged history: the day being filled does not fit");
    if (day_count > 0 && (day != floor_div(hourly.back().hour, 24) ||
                          (!daily.empty() && daily.back().hour >= day * 24)))
        return refuse("damaged history: the day being filled does not fit");

    hourly_.clear();
    daily_.clear();
    for (const HistorySample& s : hourly) hourly_.push(s);
    for (const HistorySample& s : daily) daily_.push(s);
    day_ = day_count > 0 ? day : -1;
    day_count_ = day_count;
    day_sums_ = day_count > 0 ? sums : std::array<double, HS_COUNT>{};
    day_cash_ = hourly.empty() ? 0 : hourly.back().cash;
    ++generation_;
    loaded_clock_ = clock;
    sim_seconds = clock;
    if (scenario_sum)
        *scenario_sum = paired ? std::optional<std::uint64_t>(pair_sum) : std::nullopt;
    return true;
}

// ---- Sampling and files -----------------------------------------------------------------

void history_set_sampling(bool on) { g_sampling = on; }

bool history_after_step(std::int64_t seconds_before, std::int64_t seconds_after) {
    if (!g_sampling) return false;
    const std::int64_t hour = floor_div(seconds_after, SECONDS_PER_HOUR);
    if (hour <= floor_div(seconds_before, SECONDS_PER_HOUR)) return false;
    g_history.add(history_figures(hour));
    if (sim_hooks().history_changed) sim_hooks().history_changed();
    if (sim_hooks().history_sampled) sim_hooks().history_sampled();
    return true;
}

std::string history_csv(std::int64_t after_hour) {
    std::string out = "time";
    for (const HistorySeriesInfo& s : HISTORY_SERIES)
        out += std::string(",") + s.name + " (" + s.unit + ")";
    out += "\n";
    const SampleRing& hourly = g_history.hourly();
    for (std::size_t i = 0; i < hourly.size(); ++i) {
        const HistorySample& s = hourly.at(i);
        if (s.hour <= after_hour) continue;
        // A sample's hour counts from the calendar's start, so the base is added before converting
        // to a date; the month comes back counted from 0, hence the + 1 below.
        const UtcTime t = utc_from_seconds(s.hour * SECONDS_PER_HOUR + calendar_base);
        char buf[48];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month + 1, t.day,
                      t.hour, t.minute, t.second);
        out += buf;
        for (double d : s.values) {
            // Seventeen significant digits are enough for a double to be read back unchanged.
            std::snprintf(buf, sizeof buf, ",%.17g", d);
            out += buf;
        }
        out += "\n";
    }
    return out;
}

// Sets the seconds first, then derives the calendar from them, and notifies last so that listeners
// see both updated. A negative loaded clock means there is none; from_bytes refuses negative
// clocks, so -1 can't be a real one.
void history_restore_clock() {
    if (g_history.loaded_clock() < 0) return;
    sim_clock().sim_seconds = g_history.loaded_clock();
    clock_update_calendar();
    notify_clock_changed();
}

// The extension is matched in either case but written in lower case: "A.DAT" gives "A.hst", and
// "A.sav" gives "A.sav.hst".
std::string history_file_name(const std::string& scenario_file) {
    if (ends_with_ignoring_case(scenario_file, ".dat"))
        return scenario_file.substr(0, scenario_file.size() - 4) + ".hst";
    return scenario_file + ".hst";
}

std::uint64_t scenario_checksum(std::span<const std::uint8_t> file_bytes) {
    return fnv1a(file_bytes);
}

std::vector<std::uint8_t> history_file_image(std::uint64_t scenario_sum) {
    return g_history.to_bytes(sim_clock().sim_seconds, scenario_sum);
}

void history_write_told(const std::string& history_file, bool written, const std::string& why) {
    if (written) {
        notice_clear(HISTORY_NOTICE);
        return;
    }
    trace_notice("history %s not saved: %s\r\n", history_file.c_str(), why.c_str());
    notice_post(HISTORY_NOTICE, "The history " + history_file + " was not saved: " + why);
}

std::string history_keep_aside(const std::string& history_file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(history_file, ec))) return "";
    for (int n = 1; n < 100; ++n) {
        const std::string to = history_file + ".bad" + (n == 1 ? std::string() : std::to_string(n));
        if (fs::exists(fs::symlink_status(to, ec))) continue;
        fs::rename(history_file, to, ec);
        return ec ? "" : to;
    }
    return "";
}

std::optional<std::int64_t> history_saved_clock(const std::string& scenario_file) {
    // Enough for any scenario the store holds, and one byte more.
    constexpr std::size_t SCENARIO_LIMIT = 1u << 24;
    std::vector<std::uint8_t> scenario, bytes;
    if (!read_file_bounded(scenario_file, SCENARIO_LIMIT, scenario) ||
        !read_file_bounded(history_file_name(scenario_file), MAX_FILE_BYTES, bytes))
        return std::nullopt;
    History probe;
    std::int64_t clock = 0;
    std::optional<std::uint64_t> pair_sum;
    if (!probe.from_bytes(bytes, clock, nullptr, &pair_sum)) return std::nullopt;
    if (pair_sum && *pair_sum != scenario_checksum(scenario)) return std::nullopt;
    return clock;
}

std::string history_take_load_problem() {
    std::string p;
    p.swap(g_load_problem);
    return p;
}

bool history_load_beside(const std::string& scenario_file, std::uint64_t scenario_sum) {
    g_history.clear();
    const std::string name = history_file_name(scenario_file);
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!read_file_bounded(name, MAX_FILE_BYTES + 1, bytes, &why)) {
        // A scenario saved before histories were kept has none: no problem.
        trace('d', "history %s: %s\r\n", name.c_str(), why.c_str());
        return false;
    }
    std::int64_t clock = 0;
    std::optional<std::uint64_t> pair_sum;
    if (bytes.size() > MAX_FILE_BYTES) {
        why = "file too long for a history";
    } else if (g_history.from_bytes(bytes, clock, &why, &pair_sum)) {
        if (!pair_sum || *pair_sum == scenario_sum) {
            history_restore_clock();
            return true;
        }
        // Sound, but written with other bytes than this scenario file holds.
        g_history.clear();
        why = "saved with another " + scenario_file;
    }
    trace_notice("history %s not loaded, starting an empty one: %s\r\n", name.c_str(), why.c_str());
    const std::string kept = history_keep_aside(name);
    const std::string base = scenario_file.substr(scenario_file.rfind('/') + 1);
    g_load_problem = "The Trends history and the date of " + base + " could not be read.\n" +
                     "The refinery carries on from today's date; " +
                     (kept.empty() ? std::string("the next save replaces it")
                                   : "kept as " + kept.substr(kept.rfind('/') + 1));
    return false;
}

}  // namespace bh
