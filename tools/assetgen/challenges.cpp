// The challenges the game ships: each is read back through the game's own
// reader and written in its canonical form, so a line the game would refuse
// stops the build here.
#include <stdexcept>

#include "assets.h"
#include "planner/challenge.h"

namespace bh::assetgen {

namespace {

// Keeps the challenge scripts as string literals in a constant table and turns them into pairs of
// file name and file text. build_challenges walks the table in order, parses each script into a
// Challenge and then writes that object back out as text, so callers receive what the parser
// understood and not the literal itself. The table is never modified, and the function touches no
// files: it only returns the pairs.
struct Source {
    // Serves three uses: the challenge's name, the stem of its file name and the label in a parse
    // error. The leading number is typed by hand, so moving an entry in the table does not
    // renumber it.
    const char* name;
    // Each raw literal opens right after the parenthesis, which makes the "barrelhaven challenge
    // 1" header its very first line with no blank line before it.
    const char* text;
};

// In the order a new player meets them: one control, then the margin, the
// gasoline grade, the crude choice, a year of events, and the whole plan.
constexpr Source SOURCES[] = {
    {"1-first-barrel", R"(barrelhaven challenge 1
title First barrel
about The refinery stands idle. Open the Crude Unit and drag its feed bar:
about run 300 thousand barrels of crude through it within the month.
days 30
goal crude-run days 1-30 pass 300 best 1500 points 100
)"},
    {"2-a-month-at-a-margin", R"(barrelhaven challenge 1
title A month at a margin
about Crude alone pays nothing: the products pay. Run the crude unit, the
about conversion units and the blenders so the month's net operating margin
about averages $2.50 a barrel or more, and keep at least 40 MBPD running.
days 30
goal margin days 1-30 pass 2.5 best 6 points 100
goal crude-run days 1-30 pass 1200 best 2000 points 50
)"},
    {"3-premium-grade", R"(barrelhaven challenge 1
title Premium on specification
about The stations want premium gasoline: 28 thousand barrels a day at $34.
about Blend premium on specification and meet the demand on 20 of 30 days:
about not one barrel of gasoline may be sold off its specification.
days 30
price premium 34
demand premium 28
goal demand-met premium days 1-30 pass 20 best 29 points 100
goal make premium days 1-30 pass 600 best 840 points 50
goal off-grade days 1-30 pass 0 best 0 points 50
)"},
    {"4-heavy-through-a-rise", R"(barrelhaven challenge 1
title Heavy crude through a price rise
about Light and medium crude are dear this winter; heavy is cheap, until it
about rises by $3 on day 31. Run heavy crude and keep earning through the rise.
days 60
crude "light" 27
crude "medium" 25
crude "heavy" 14
event 31 crude-price "heavy" 17
goal profit days 1-60 pass 12000 best 30000 points 100
goal margin days 31-60 pass 3 best 7 points 100
)"},
    {"5-a-year-with-a-unit-down", R"(barrelhaven challenge 1
title A year with a unit down
about A whole year: the FCC Unit is down for a month in the spring, the
about crude unit burns for three days in May, the hydrocracker runs at half
about rate in the autumn, heavy crude rises in the summer and premium falls.
about Earn through all of it.
start 1993-01-01
days 365
event 60 capacity "FCC Unit" 0 30
event 130 fire "Crude Unit" 3
event 150 crude-price "heavy" 19
event 200 price premium 29
event 270 capacity "Hydrocracker" 50 30
goal profit days 1-365 pass 60000 best 120000 points 200
goal margin days 1-365 pass 2 best 5 points 100
)"},
    {"6-the-planners-test", R"(barrelhaven challenge 1
title The planner's test
about A spot market: what is sold beyond the forecast fetches 40% of the
about price, and the demands are low. Only a planned set of cut points,
about recipe and crude choice reaches the margin.
days 60
crude "light" 21
crude "medium" 19
crude "heavy" 18
price premium 33
demand premium 14
demand unleaded 10
demand jet 22
demand diesel 18
demand fuel-oil 8
spot 0.4
goal margin days 1-60 pass 4 best 6 points 200
)"},
};

}  // namespace

// The pairs come out in table order. One refused script throws and discards the pairs already
// built, so a caller gets the full set or none.
std::vector<std::pair<std::string, std::string>> build_challenges() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Source& s : SOURCES) {
        // A fresh object for each script keeps one challenge's prices, events and goals out of the
        // next.
        Challenge c;
        // The scripts have a title line but none for the name, so it is supplied from the table.
        c.name = s.name;
        std::string why;
        // The parser's reason follows the entry's name in the exception, as in "challenge
        // 3-premium-grade: " and then the reason.
        if (!parse_challenge(s.text, c, &why))
            throw std::runtime_error(std::string("challenge ") + s.name + ": " + why);
        // Only the file name gets the extension: "1-first-barrel" becomes "1-first-barrel.chl",
        // while c.name was set without it.
        out.emplace_back(std::string(s.name) + ".chl", challenge_text(c));
    }
    return out;
}

}  // namespace bh::assetgen
