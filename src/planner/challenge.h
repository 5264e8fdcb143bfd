// Challenges: the default refinery with a market, events and goals of its
// own, a number of days to reach them, and a score for doing better.
//
// A challenge is a small text file ("NAME.chl", see the README for its
// lines). Its goals are judged from the history's hourly samples, the same
// figures the reports and the Trends window show. A plan (the same lines'
// "setup" steps in a file of their own) is what a player would set at the
// start; the batch run applies one to score it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/history.h"
#include "sim/model.h"

namespace bh {

inline constexpr const char CHALLENGE_MAGIC[] = "barrelhaven challenge 1";
inline constexpr const char PLAN_MAGIC[] = "barrelhaven plan 1";
// The longest challenge the hourly history holds whole.
inline constexpr int CHALLENGE_MAX_DAYS = HISTORY_HOURLY_DAYS;

// One thing a player sets at the start: a stream bar, a unit's bar, a cut
// point, the crude choice, a blender's AUTOFLOW, the gasoline grade.
struct PlanStep {
    enum Kind { FEED, PARAM, CUT, CRUDE, AUTOFLOW, GRADE } kind = FEED;
    std::string unit;  // FEED, PARAM, AUTOFLOW: a unit's name; CRUDE: a crude's name
    int index = 0;     // FEED: port; PARAM: parameter; CUT: boundary 2..7
    double value = 0;  // the flow, the bar's value, the offset; AUTOFLOW, GRADE: 0 or 1
};

struct ChallengeEvent {
    // FIRE: the unit is shut down, its feed stopped, for `days` days, as the
    // crew isolates and repairs it; then it runs again at its former feed.
    enum Kind { CRUDE_PRICE, PRODUCT_PRICE, CAPACITY, FIRE } kind = CRUDE_PRICE;
    int day = 1;       // the day it happens on, 1 the first day
    std::string name;  // the crude or the unit
    int product = -1;  // PRODUCT_PRICE: report order
    double value = 0;  // the new price, or the capacity left in percent (FIRE: 0)
    int days = 0;      // CAPACITY, FIRE: how long the unit is down
};

struct ChallengeGoal {
    // OFF_GRADE counts down, not up: the thousand barrels of gasoline sold
    // off its grade's specification must stay at or below the pass mark, and
    // the score grows as the figure goes from it down to `best`.
    enum Figure { MARGIN, PROFIT, CRUDE_RUN, MAKE, DEMAND_MET, OFF_GRADE } figure = MARGIN;
    int product = -1;  // MAKE, DEMAND_MET: report order
    int from = 1;      // the first day the figure covers
    int by = 1;        // the last day: the goal is judged when it is over
    double pass = 0;   // the mark to reach
    double best = 0;   // where the score for doing better stops growing
    int points = 0;    // for reaching the mark; as many again for reaching best
};

struct Challenge {
    std::string name;   // the file's name without ".chl"
    std::string title;  // as the list shows it
    std::vector<std::string> about;
    int start_day = 0;  // days after Jan 1, 1992
    int days = 1;
    struct Offer {
        std::string crude;
        double price = 0;
    };
    std::vector<Offer> crudes;
    std::array<std::optional<double>, 7> prices{};  // report order
    std::array<std::optional<int>, 7> demands{};    // thousand barrels a day
    double spot_share = 1;  // the part of the price a barrel beyond demand fetches
    std::vector<PlanStep> setup;
    std::vector<ChallengeEvent> events;
    std::vector<ChallengeGoal> goals;
};

// Reads a challenge's text. A text it cannot take whole is refused with the
// line and the reason in `reason`, and `out` is left as it was.
bool parse_challenge(const std::string& text, Challenge& out, std::string* reason);
// The text of a challenge, as parse_challenge reads it back.
std::string challenge_text(const Challenge& c);
// Reads a plan's text (its first line PLAN_MAGIC, then setup lines).
bool parse_plan(const std::string& text, std::vector<PlanStep>& out, std::string* reason);
std::string plan_text(const std::vector<PlanStep>& steps);

// Reads "NAME.chl" from the file `path`; a missing, unreadable or damaged
// file is refused with the reason.
bool load_challenge_file(const std::string& path, const std::string& name, Challenge& out,
                         std::string* reason);

// Puts the challenge on the loaded refinery: its date, its market, its spot
// price and its setup. Answers false, with the reason, when a name it sets
// is not in the refinery (nothing is half set then only for the market).
bool challenge_begin(const Challenge& c, std::string* reason);
// Applies plan steps to the loaded refinery (what a player would set).
bool apply_plan(const std::vector<PlanStep>& steps, std::string* reason);
// The events of day `day` (1 the first): a price change, a capacity cut or
// a fire, and the end of one. A fire is told through `sim_hooks().unit_fire`
// (the plant picture burns), when it starts and when it is out.
void challenge_day_events(const Challenge& c, int day);
// The units down now (a fire), for whoever shows them.
std::vector<Ref<Unit>> challenge_units_on_fire();
// The streams whose capacity a cut or a fire holds down now, each with the
// capacity it has again when that is over.
std::vector<std::pair<Ref<Stream>, double>> challenge_cut_capacities();
// The unit's feed stream that a capacity or fire event takes down (its
// first port's); null when the refinery has no such unit.
Ref<Stream> challenge_event_stream(const std::string& unit);

// The challenge the game runs now, for the screens that plan inside it (the
// Advisor): null when none runs.
struct RunningChallenge {
    Challenge challenge;
    std::int64_t start_hour = 0;  // the hour it began at
};
const RunningChallenge* running_challenge();
void set_running_challenge(const Challenge* c, std::int64_t start_hour);
// The challenge's day that runs at `sim_seconds` (1 the first), held to its
// days.
int challenge_day_at(const RunningChallenge& r, std::int64_t sim_seconds);
// The game's own market again: every barrel at its full price.
void challenge_end_market();

struct GoalResult {
    std::string text;     // the goal in words
    double value = 0;     // the figure so far
    double covered = 0;   // the days of its span the history holds
    bool gasoline_sold = false;  // any premium or unleaded made in its span
    bool judged = false;  // its last day is over
    bool passed = false;
    int score = 0;
};
struct ChallengeVerdict {
    std::vector<GoalResult> goals;
    bool over = false;  // every day has run
    bool passed = false;
    int score = 0;
};
// The goals judged from the history's hourly samples since `start_hour` (the
// hour the challenge began at), `days_run` days into it.
ChallengeVerdict judge_challenge(const Challenge& c, const History& h, std::int64_t start_hour,
                                 int days_run);
// A goal in words ("Net margin averaged over days 1-30 at least $3.00/bbl").
std::string goal_words(const ChallengeGoal& g);
// A goal's figure in its own units ("$3.10/bbl", "840 MBbls", "20 days").
std::string goal_value_text(const ChallengeGoal& g, double v);
// Whether a figure reaches a goal's pass mark, and the score it earns then
// (0 when it does not). Gasoline off its grade stays at or below its mark, and
// only counts when gasoline was sold at all (`gasoline_sold`): a refinery
// that sells none has not blended any on specification.
bool goal_reached(const ChallengeGoal& g, double value, bool gasoline_sold = true);
int goal_score(const ChallengeGoal& g, double value, bool gasoline_sold = true);

}  // namespace bh
