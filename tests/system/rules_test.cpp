#include "system/rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace bh {
namespace {

class Rules : public ::testing::Test {
   protected:
    void TearDown() override {
        rules_note_played(-1);
        rules_reset();
    }
};

// Today's habits, each of which version 1 brought: the set a recording made
// under version 1 was made with, whatever later versions add.
const std::set<Rule> VERSION_1 = {
    RULE_CLICK_OPENS_LISTS, RULE_NUMBER_FIELD_SELECTED, RULE_ENTER_CLOSES_MESSAGE,
    RULE_SAVE_AS_BUTTONS,   RULE_SAVE_AS_CLOSE_CANCELS, RULE_ASK_BEFORE_DISCARD,
    RULE_MAX_SPEED,         RULE_AUTOSAVE_ENTRY,        RULE_TRENDS_ENTRY,
    RULE_ADVISOR_ENTRY,
};

std::set<Rule> on_now() {
    std::set<Rule> on;
    for (int r = 0; r < RULE_COUNT; ++r)
        if (rule_on(static_cast<Rule>(r))) on.insert(static_cast<Rule>(r));
    return on;
}

TEST_F(Rules, EachVersionTurnsOnTheRulesItAndTheVersionsBeforeItBrought) {
    struct Case {
        int version;
        std::set<Rule> on;
    };
    std::set<Rule> all;
    for (int r = 0; r < RULE_COUNT; ++r) all.insert(static_cast<Rule>(r));
    const Case cases[] = {
        {RULES_FIRST, {}},
        {1, VERSION_1},
        {RULES_NEWEST, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        ASSERT_TRUE(set_rules_version(c.version));
        EXPECT_EQ(rules_version(), c.version);
        EXPECT_EQ(on_now(), c.on);
    }
}

TEST_F(Rules, ANewerVersionThanTheProgramKnowsIsRefusedNotGuessed) {
    ASSERT_TRUE(set_rules_version(RULES_FIRST));
    for (const int version : {RULES_NEWEST + 1, RULES_NEWEST + 1000, -1}) {
        SCOPED_TRACE(version);
        std::string problem;
        EXPECT_FALSE(set_rules_version(version, &problem));
        EXPECT_EQ(rules_version(), RULES_FIRST) << "the rules in force stay";
        EXPECT_TRUE(on_now().empty());
        EXPECT_NE(problem.find("input rules version " + std::to_string(version)), std::string::npos)
            << problem;
        EXPECT_NE(problem.find("up to " + std::to_string(RULES_NEWEST)), std::string::npos)
            << problem;
    }
}

TEST_F(Rules, AResetPutsTheNewestInForce) {
    ASSERT_TRUE(set_rules_version(RULES_FIRST));
    rules_reset();
    EXPECT_EQ(rules_version(), RULES_NEWEST);
}

// Messages and the trace log name a rule by its row: no two rows share a
// name, and what is no rule is never on. (The rows' order and versions are
// checked when the program is compiled.)
TEST_F(Rules, EveryRuleHasANameOfItsOwn) {
    std::set<std::string> names;
    for (const RuleRow& row : RULE_ROWS) EXPECT_TRUE(names.insert(row.name).second) << row.name;
    EXPECT_FALSE(rule_on(RULE_COUNT));
}

TEST_F(Rules, WhatAnOlderPlaybackLeftOnTheScreenKeepsItsLook) {
    const Rule newest_rule = static_cast<Rule>(RULE_COUNT - 1);
    EXPECT_TRUE(rule_drawn(newest_rule)) << "no playback has ended";
    rules_note_played(RULE_ROWS[newest_rule].version - 1);
    EXPECT_TRUE(rule_on(newest_rule));
    EXPECT_FALSE(rule_drawn(newest_rule));
    EXPECT_TRUE(rule_drawn(RULE_CLICK_OPENS_LISTS)) << "the older playback had it";
    rules_note_played(RULES_NEWEST);
    EXPECT_TRUE(rule_drawn(newest_rule));
    ASSERT_TRUE(set_rules_version(0));
    EXPECT_FALSE(rule_drawn(RULE_CLICK_OPENS_LISTS)) << "not in force";
}

}  // namespace
}  // namespace bh
