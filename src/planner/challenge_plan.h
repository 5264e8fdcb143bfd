// The advisor inside a challenge: the market the challenge sets, day by day.
//
// A challenge's events change the market on given days (a price, a unit's
// capacity cut or a fire). The days from today to the challenge's end fall
// into periods between those changes; each period is planned on its own,
// with the prices and capacities it will have, and the goals are forecast
// from the history so far and the periods' plans.
#pragma once

#include <string>
#include <vector>

#include "planner/challenge.h"
#include "planner/plan_advisor.h"

namespace bh {

struct PlanPeriod {
    int from = 1, to = 1;  // challenge days, both included
    Advice advice;
};

struct GoalForecast {
    std::string text;   // the goal in words
    std::string value;  // the forecast figure in the goal's units
    double figure = 0;
    bool meets = false;
    int score = 0;
};

struct ChallengePlan {
    bool advised = false;  // every period has a plan
    std::string message;   // why not
    std::vector<PlanPeriod> periods;
    std::vector<GoalForecast> goals;
    int score = 0;        // of the goals the forecast meets
    bool passes = false;  // every goal met
};

// The days on which the challenge's market changes after day `today` (an
// event starts, or a cut or fire ends), in order: the first days of the
// periods after today's.
std::vector<int> challenge_market_changes(const Challenge& c, int today);

// Plans every period from day `today` (1 the first) of the challenge running
// on the loaded refinery, whose events up to today have been applied and
// whose history since `start_hour` holds the days before; the refinery is
// left as it was.
ChallengePlan plan_challenge(const Challenge& c, int today, const History& h,
                             std::int64_t start_hour, Market market = MARKET_FORECAST);

// The plan's goals as lines ("meets", "does not meet", with the forecast).
std::vector<std::string> challenge_plan_lines(const ChallengePlan& p);
// What a period runs: its crude, or "no crude run" while the crude unit is
// down (the crude the program names then runs nothing).
std::string period_crude_words(const PlanPeriod& p);

}  // namespace bh
