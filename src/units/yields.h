// The fixed yields of the process units, as tables. The unit routines turn
// their feeds into products through them, and the planning advisor writes
// its program from them, so the plan cannot drift from the simulation.
//
// Each output follows the unit's feed f in one of a few ways, worked out in
// the order the routines have always multiplied (so that every flow keeps its
// last bit): a share of the feed, the feed itself, hydrogen in standard cubic
// feet a barrel (thousands a day), or sour water made at a rate per barrel
// per minute of the day.
#pragma once

#include <span>

namespace bh {

enum YieldKind : int {
    YIELD_SHARE,       // k × f
    YIELD_FEED,        // f
    YIELD_SCF,         // f × k / 1000: k standard cubic feet a barrel, in thousands
    YIELD_PER_MINUTE,  // f × k × 24 × 60
};

struct PortYield {
    int port;
    YieldKind kind;
    double k;
};

constexpr double yield_flow(const PortYield& y, double f) {
    switch (y.kind) {
        case YIELD_SHARE:
            return y.k * f;
        case YIELD_FEED:
            return f;
        case YIELD_SCF:
            return f * y.k / 1000;
        case YIELD_PER_MINUTE:
            return f * y.k * 24 * 60;
    }
    return 0;
}

// What one barrel of feed makes on the table's `port` (0 when it has none).
constexpr double yield_per_barrel(std::span<const PortYield> table, int port) {
    for (const PortYield& y : table)
        if (y.port == port) return yield_flow(y, 1.0);
    return 0;
}

// FCC unit, feed on port 0: C3-C4, FCC lt gaso, FCC hvy gaso, LCO, HCO,
// coke and sour water.
inline constexpr PortYield FCC_YIELDS[] = {{1, YIELD_SHARE, 0.35},       {2, YIELD_SHARE, 0.37},
                                           {3, YIELD_SHARE, 0.18},       {4, YIELD_SHARE, 0.12},
                                           {5, YIELD_SHARE, 0.08},       {6, YIELD_SHARE, 0.268},
                                           {7, YIELD_PER_MINUTE, 0.0013}};

// Hydrocracker, feeds on ports 0 and 1: C3-C4, HC lt gaso, HC hvy gaso, HC
// jet, HC diesel; 2500 scf of hydrogen a barrel; fuel gas and sour water.
inline constexpr PortYield HYDROCRACKER_YIELDS[] = {
    {3, YIELD_SHARE, 0.1},   {4, YIELD_SHARE, 0.21},      {5, YIELD_SHARE, 0.73},
    {6, YIELD_SHARE, 0.08},  {7, YIELD_SHARE, 0.09},      {2, YIELD_SCF, 2500},
    {8, YIELD_SHARE, 0.678}, {9, YIELD_PER_MINUTE, 0.001}};

// Catalytic reformer, feed on port 0: what does not follow the severity
// (fuel gas and sour water); reformate, hydrogen and light ends do.
inline constexpr PortYield REFORMER_FIXED_YIELDS[] = {{5, YIELD_SHARE, 0.06},
                                                      {6, YIELD_PER_MINUTE, 0.0005}};

// Jet hydrofiner, feed on port 0: the jet, 75 scf of hydrogen a barrel,
// fuel gas, sour water.
inline constexpr PortYield JET_HYDROFINER_YIELDS[] = {
    {2, YIELD_FEED, 0}, {1, YIELD_SCF, 75}, {3, YIELD_SHARE, 0.1}, {4, YIELD_PER_MINUTE, 0.001}};

// Diesel hydrofiner, feeds on ports 0 and 2: the diesel, 125 scf of
// hydrogen a barrel, fuel gas, sour water.
inline constexpr PortYield DIESEL_HYDROFINER_YIELDS[] = {
    {3, YIELD_FEED, 0}, {1, YIELD_SCF, 125}, {4, YIELD_SHARE, 0.17}, {5, YIELD_PER_MINUTE, 0.001}};

// FCC feed hydrofiner, feed on port 1: the VGO, 50 scf of hydrogen a
// barrel, fuel gas, sour water.
inline constexpr PortYield FCC_FEED_HYDROFINER_YIELDS[] = {
    {2, YIELD_FEED, 0}, {0, YIELD_SCF, 50}, {3, YIELD_SHARE, 0.5}, {4, YIELD_PER_MINUTE, 0.002}};

// Alkylation plant. Its four C3-C4 feeds (ports 0..3) differ in
// composition: A, B and C are the parts that pass through to C3, to C4 and
// against the isobutane demand; D and E the olefins that only the FCC's feed
// (port 3) carries.
struct AlkylationYields {
    double a[4], b[4], c[4];  // per barrel of each feed
    double d, e;              // per barrel of the FCC's feed
    double ic4_per_d, ic4_per_e;
    double c3_per_d;
    double c4_per_e;
    double alkylate_per_d, alkylate_per_e;
};
inline constexpr AlkylationYields ALKYLATION_YIELDS = {{0.3, 0.2, 0.48, 0.11},
                                                       {0.4, 0.6, 0.15, 0.08},
                                                       {0.3, 0.2, 0.37, 0.24},
                                                       0.26,
                                                       0.31,
                                                       1.6,
                                                       1.2,
                                                       0.3,
                                                       0.1,
                                                       1.8,
                                                       1.7};

// The hydrogen plant asks for a thousand cubic feet of natural gas for every
// four of hydrogen it makes.
inline constexpr double HYDROGEN_PER_NATURAL_GAS = 4;

}  // namespace bh
