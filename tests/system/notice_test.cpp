/*
 * Checks how notices are queued, shown and dropped. The fixture installs a shower that appends
 * each text to one static list; a test posts notices under keys, calls quiet() to show whatever
 * waits, and compares the list with the texts it expects. The notices and the shower outlive a
 * single test, so both are put back before and after each one.
 */
#include "system/notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bh {
namespace {

class Notices : public ::testing::Test {
   protected:
    // Static because the shower lambdas capture nothing and so cannot reach a member of the
    // fixture. SetUp empties it, since it lasts from test to test.
    static std::vector<std::string>& shown() {
        static std::vector<std::string> s;
        return s;
    }
    void SetUp() override {
        notice_reset();
        shown().clear();
        notice_set_shower([](const std::string& text) { shown().push_back(text); });
    }
    void TearDown() override {
        notice_set_shower(nullptr);
        notice_reset();
    }
    // The quiet moments of the main wait, as many as there are notices.
    static void quiet() {
        while (notice_waiting()) notice_show_next();
    }
};

TEST_F(Notices, AFailureIsToldOnceUntilTheSameWriteSucceeds) {
    notice_post("autosave", "Autosave failed: disk full");
    EXPECT_TRUE(shown().empty()) << "never where the write failed";
    quiet();
    // The key has been told and not cleared since, so this second post adds nothing to the list.
    notice_post("autosave", "Autosave failed: disk full");
    quiet();
    EXPECT_EQ(shown(), std::vector<std::string>{"Autosave failed: disk full"});

    notice_clear("autosave");  // it worked again
    notice_post("autosave", "Autosave failed: not a regular file");
    quiet();
    EXPECT_EQ(shown(), (std::vector<std::string>{"Autosave failed: disk full",
                                                 "Autosave failed: not a regular file"}));
}

TEST_F(Notices, WaitingNoticesAreToldInTurnEachKeyWithItsLatestText) {
    notice_post("recording", "Recording a.rec stopped");
    notice_post("history", "The history h.hst was not saved: 1");
    // Replaces the waiting text but keeps its place: history is still told second, before
    // autosave, and the text ending in 1 is never seen.
    notice_post("history", "The history h.hst was not saved: 2");
    notice_post("autosave", "Autosave failed");
    quiet();
    EXPECT_EQ(shown(),
              (std::vector<std::string>{"Recording a.rec stopped",
                                        "The history h.hst was not saved: 2", "Autosave failed"}));
}

TEST_F(Notices, AWriteThatWorksBeforeTheQuietMomentDropsItsNotice) {
    notice_post("autosave", "Autosave failed");
    notice_clear("autosave");
    EXPECT_FALSE(notice_waiting());
    quiet();
    EXPECT_TRUE(shown().empty());
}

TEST_F(Notices, NothingIsShownWhileHeldOrWithoutAShower) {
    notice_post("recording", "stopped");
    notice_hold();
    notice_hold();
    notice_show_next();
    // Gives back one hold of two, so the next attempt must still show nothing.
    notice_release();
    notice_show_next();
    EXPECT_TRUE(shown().empty()) << "holds nest";
    notice_release();
    notice_set_shower(nullptr);
    notice_show_next();
    EXPECT_TRUE(notice_waiting()) << "kept until someone can show it";
    notice_set_shower([](const std::string& text) { shown().push_back(text); });
    notice_show_next();
    EXPECT_EQ(shown(), std::vector<std::string>{"stopped"});
}

// The message box that shows a notice waits for the player, and its wait is
// a quiet moment too: the next notice comes after it, not on top of it.
TEST_F(Notices, ANoticeIsNeverShownOverAnother) {
    notice_post("a", "first");
    notice_post("b", "second");
    notice_set_shower([](const std::string& text) {
        EXPECT_TRUE(notice_showing());
        shown().push_back(text + " opens");
        // Has to return without showing "second". If it nested, "second opens" would come before
        // "first closes" in the list.
        notice_show_next();  // the box's own wait
        shown().push_back(text + " closes");
    });
    notice_show_next();
    EXPECT_FALSE(notice_showing());
    notice_show_next();
    EXPECT_EQ(shown(), (std::vector<std::string>{"first opens", "first closes", "second opens",
                                                 "second closes"}));
}

}  // namespace
}  // namespace bh
