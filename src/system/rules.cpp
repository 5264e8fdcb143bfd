/*
 * Decides whether an input habit applies by comparing the version in its table row with the one
 * version number in force. A playback's version is kept separately once noted, and it affects only
 * the question of what is drawn. The order of the table is proved while compiling, which lets the
 * lookups use a rule directly as an index.
 */
#include "system/rules.h"

namespace bh {

namespace {

// A row out of place would quietly give one habit another's version.
constexpr bool rows_in_order() {
    for (int i = 0; i < RULE_COUNT; ++i) {
        if (RULE_ROWS[i].rule != i) return false;
        if (RULE_ROWS[i].version <= RULES_FIRST || RULE_ROWS[i].version > RULES_NEWEST)
            return false;
        if (i > 0 && RULE_ROWS[i].version < RULE_ROWS[i - 1].version) return false;
    }
    return true;
}
static_assert(rows_in_order(),
              "rules are appended in the enum's order, with versions that only grow");

int g_version = RULES_NEWEST;
int g_last_played = -1;

}  // namespace

bool rule_on(Rule rule) {
    // RULE_COUNT is itself a value of the enum, and would read one row past the table.
    if (rule < 0 || rule >= RULE_COUNT) return false;
    return RULE_ROWS[rule].version <= g_version;
}

int rules_version() {
    return g_version;
}

bool set_rules_version(int version, std::string* problem) {
    if (version < RULES_FIRST || version > RULES_NEWEST) {
        if (problem)
            *problem = "made under input rules version " + std::to_string(version) +
                       "; this Barrelhaven knows up to " + std::to_string(RULES_NEWEST);
        return false;
    }
    g_version = version;
    return true;
}

void rules_reset() {
    g_version = RULES_NEWEST;
}

void rules_note_played(int version) {
    g_last_played = version;
}

int rules_last_played() {
    return g_last_played;
}

bool rule_drawn(Rule rule) {
    // With version 11 in force and a last playback at 5, a rule from version 6 is on but not
    // drawn, since 5 < 6; one from version 5 is both.
    return rule_on(rule) && (g_last_played < 0 || g_last_played >= RULE_ROWS[rule].version);
}

}  // namespace bh
