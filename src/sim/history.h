// The refinery's history: every simulated hour a sample of the figures a
// manager follows, taken from the same report figures the report windows and
// the batch run show.
//
// Hourly samples are kept for the last 400 simulated days and daily averages
// for a century; both live in rings of fixed size, so a game left running for
// ever never holds more than that. The history is saved beside its scenario
// ("NAME.hst" beside "NAME.dat") together with the simulated clock, so that a
// loaded scenario carries on from the date it was saved at.
//
// A scenario and its history are one save: the history holds the checksum of
// the bytes of the scenario file it was written with, and is taken only
// beside that very file. A history beside another save of the same name (a
// kill between the two files' renames, a scenario copied in by hand) or a
// damaged one is kept aside and told, never used and never saved over.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace bh {

// The figures of a sample, in this order.
enum HistorySeries : int {
    HS_MARGIN,           // net operating margin, $ per barrel of crude
    HS_CRUDE_RUN,        // crude feed, thousand barrels per day
    HS_MAKE,             // seven products' make (tank inflow), MBPD, report order
    HS_DEMAND = HS_MAKE + 7,  // seven products' demand, MBPD
    HS_INVENTORY = HS_DEMAND + 7,  // the product tanks' levels together, MBbls
    HS_CRUDE_BOUGHT,     // crude run × crude price, thousand $ a day
    HS_PRODUCTS_SOLD,    // product flows × their prices, thousand $ a day
    // The series the Trends window charts end here; the ones after are
    // kept for the challenges' goals (and the CSV) alone.
    HS_OFF_GRADE,         // gasoline sold off its grade's specification, MBPD
    HS_COUNT
};
inline constexpr int HS_CHARTED = HS_OFF_GRADE;
// Histories written before the off-grade figure was kept hold this
// many series a sample; they are still read, the figure then 0.
inline constexpr int HS_COUNT_BEFORE_OFF_GRADE = HS_OFF_GRADE;

struct HistorySeriesInfo {
    const char* name;  // as the Trends window's legend shows it
    const char* unit;
};
extern const std::array<HistorySeriesInfo, HS_COUNT> HISTORY_SERIES;

inline constexpr int HISTORY_HOURLY_DAYS = 400;
inline constexpr std::size_t HISTORY_HOURLY_CAPACITY = HISTORY_HOURLY_DAYS * 24;
inline constexpr std::size_t HISTORY_DAILY_CAPACITY = 36525;  // a hundred years

struct HistorySample {
    // Whole simulated hours since the start of the calendar: the hour the
    // sample was taken at (for a daily average, the day's first hour).
    std::int64_t hour = 0;
    std::array<double, HS_COUNT> values{};
    // The refinery's cash in dollars after this hour (for a daily average, at
    // the end of the day): kept by the history as samples are added, not a
    // figure of the refinery's state.
    double cash = 0;
};

// The figures of the refinery as it is now, stamped with `hour`.
HistorySample history_figures(std::int64_t hour);

// A ring of samples of fixed capacity: the oldest goes when a new one comes.
class SampleRing {
   public:
    explicit SampleRing(std::size_t capacity) : capacity_(capacity) {}
    void push(const HistorySample& s);
    void clear() {
        items_.clear();
        start_ = 0;
    }
    std::size_t size() const { return items_.size(); }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return items_.empty(); }
    // 0 is the oldest.
    const HistorySample& at(std::size_t i) const { return items_[(start_ + i) % items_.size()]; }
    const HistorySample& back() const { return at(items_.size() - 1); }

   private:
    std::size_t capacity_;
    std::size_t start_ = 0;
    std::vector<HistorySample> items_;
};

class History {
   public:
    History() : hourly_(HISTORY_HOURLY_CAPACITY), daily_(HISTORY_DAILY_CAPACITY) {}
    // Adds a sample; one not later than the last is ignored (the time line
    // only goes forward).
    void add(const HistorySample& s);
    void clear();
    const SampleRing& hourly() const { return hourly_; }
    const SampleRing& daily() const { return daily_; }
    // The average of the day now being filled (hour = its first hour), when
    // it has any samples.
    bool partial_day(HistorySample& out) const;
    // The cash after the last sample: OPENING_CASH before the first.
    double cash() const;
    // Counts up every sample ever added (the Trends window redraws when it moves).
    std::uint64_t generation() const { return generation_; }
    // The clock of the file this history was loaded from; -1 when it was not
    // loaded from a file (or has been cleared since).
    std::int64_t loaded_clock() const { return loaded_clock_; }

    // The file image (clock and the checksum of its scenario file included)
    // and reading it back; a refused image leaves the history as it was and
    // says why. `scenario_sum`, when given, gets the scenario checksum the
    // file holds, or stays empty for a file written before histories held one.
    std::vector<std::uint8_t> to_bytes(std::int64_t sim_seconds,
                                       std::uint64_t scenario_sum = 0) const;
    bool from_bytes(std::span<const std::uint8_t> bytes, std::int64_t& sim_seconds,
                    std::string* reason, std::optional<std::uint64_t>* scenario_sum = nullptr);

   private:
    SampleRing hourly_;
    SampleRing daily_;
    std::int64_t day_ = -1;  // the day being filled, -1 none
    std::uint32_t day_count_ = 0;
    std::array<double, HS_COUNT> day_sums_{};
    double day_cash_ = 0;  // the cash after the day's last hour so far
    std::uint64_t generation_ = 0;
    std::int64_t loaded_clock_ = -1;
};

// The one history of the program.
History& history();

// The refinery's cash: an opening sum, the day the history begins, and from
// then every hour what the Operating Margin Report says the refinery earns
// (its net operating margin a barrel times the crude run, for an hour). Each
// sample keeps the balance after it and the history file keeps them, so the
// cash is saved and loaded with the history and starts again from the
// opening sum with a new refinery. A history file written before samples kept
// their balance has it worked out again from its samples (days older than its
// hourly samples at their daily averages).
inline constexpr double OPENING_CASH = 10'000'000.0;
// What a sample says the refinery earns a day, in dollars.
double sample_profit_per_day(const HistorySample& s);
double history_cash(const History& h);
// What the refinery earned in the samples from `first_hour` on: the change of
// the cash since the sample before it (the history's start when there is
// none, as for a month the history began in).
double history_earned_from(const History& h, std::int64_t first_hour);
// The hour a date begins at on the calendar (month 0..11, day 1..31).
std::int64_t hour_of_date(std::int64_t year, int month0, int day);
// The first hour of the month and of the year the hour `hour` falls in.
std::int64_t month_start_hour(std::int64_t hour);
std::int64_t year_start_hour(std::int64_t hour);
// Dollars in a few characters for the menu bar: "$10.0M", "-$512k", "$87".
std::string money_text(double dollars);

// Whether the clock's steps take samples (on unless a batch run measures
// itself without them).
void history_set_sampling(bool on);

// Called after every simulation step with the seconds before and after it:
// takes a sample when the step reached a new simulated hour, and then tells
// the screens through `sim_hooks().history_changed`. Answers whether it did.
bool history_after_step(std::int64_t seconds_before, std::int64_t seconds_after);

// The hourly samples later than `after_hour` as comma-separated values: a
// header row of names with their units, then one row an hour, its time as an
// ISO date ("1992-01-01T01:00:00Z") and every figure at full precision.
std::string history_csv(std::int64_t after_hour);

// The history file of a scenario file: its name with ".hst" in place of
// ".dat" (or added when it has no ".dat").
std::string history_file_name(const std::string& scenario_file);

inline constexpr const char HISTORY_MAGIC[8] = {'B', 'H', 'H', 'I', 'S', 'T', '0', '3'};
// Histories written before every sample kept its cash: still read, their cash
// worked out again from their samples.
inline constexpr const char HISTORY_MAGIC_NO_CASH[8] = {'B', 'H', 'H', 'I', 'S', 'T', '0', '2'};
// Histories written before they held their scenario's checksum: still read,
// beside whatever scenario they stand.
inline constexpr const char HISTORY_MAGIC_UNPAIRED[8] = {'B', 'H', 'H', 'I', 'S', 'T', '0', '1'};

// The checksum a history keeps of its scenario file's bytes (64-bit FNV-1a).
// A scenario file that matches the one its history holds is byte for byte
// the file that was saved with it.
std::uint64_t scenario_checksum(std::span<const std::uint8_t> file_bytes);

// The history file of the running history and clock, for the scenario file
// whose checksum is `scenario_sum`.
std::vector<std::uint8_t> history_file_image(std::uint64_t scenario_sum);

// Says whether the history `history_file` was written: a failure is told once
// (a notice, and the trace log), until a history write succeeds again.
void history_write_told(const std::string& history_file, bool written, const std::string& why);

// Reads the history beside `scenario_file`, whose bytes have the checksum
// `scenario_sum`. When it is there, sound and written with that very file,
// the history takes its samples and the clock its date. Otherwise the history
// is empty and the clock stays where it is: a missing file is no problem; a
// damaged one, or one written with another scenario file, is moved aside
// (see history_keep_aside) and the player's message for it is kept for
// history_take_load_problem. Answers whether a history was loaded.
bool history_load_beside(const std::string& scenario_file, std::uint64_t scenario_sum);

// The clock the history beside `scenario_file` was saved at, when that
// history is sound and was saved with that very file; nothing otherwise.
// Reads both files, changes nothing.
std::optional<std::int64_t> history_saved_clock(const std::string& scenario_file);

// The message of the last history refused by history_load_beside, once;
// empty when none was refused since it was last taken.
std::string history_take_load_problem();

// Moves `history_file` out of the way of the next save, to the first free
// name of "NAME.hst.bad", "NAME.hst.bad2", ... Answers the name it now has,
// empty when there was nothing to move or it could not be moved.
std::string history_keep_aside(const std::string& history_file);

// Start-up sets the clock to its defaults after the scenario was loaded: this
// puts it back to the date the loaded history was saved at, when there is one.
void history_restore_clock();

}  // namespace bh
