// The challenge scores kept in the player's folder: the best pass stays, a
// fail never hides a pass, lines not ours are skipped.
#include <gtest/gtest.h>

#include "shell/challenge_play.h"
#include "support/test_host.h"

namespace bh::test {
namespace {

class ChallengeScores : public HostTest {};

// The state goes from new to failed to passed 150; the later pass with 120 and the later fail
// change nothing, and the file holds one line for each challenge.
TEST_F(ChallengeScores, TheBestPassStaysAndAFailNeverHidesIt) {
    EXPECT_EQ(challenge_state("1-first-barrel"), "new");
    challenge_keep_score("1-first-barrel", false, 0);
    EXPECT_EQ(challenge_state("1-first-barrel"), "failed");
    challenge_keep_score("1-first-barrel", true, 150);
    challenge_keep_score("1-first-barrel", true, 120);
    challenge_keep_score("1-first-barrel", false, 0);
    EXPECT_EQ(challenge_state("1-first-barrel"), "passed 150");
    challenge_keep_score("2-a-month-at-a-margin", true, 274);
    EXPECT_EQ(read_file(dir / SCORES_FILE),
              "1-first-barrel passed 150\n2-a-month-at-a-margin passed 274\n");
}

TEST_F(ChallengeScores, ADamagedFileIsReadAsFarAsItIsOursAndWrittenWhole) {
    const char damaged[] =
        "1-first-barrel passed 90\n\0\0garbage\n../x passed 5\n3-premium-grade passed -4\n"
        "2-a-month-at-a-margin failed\n";
    // The length is given because the text holds zero bytes, at which a plain C string would end;
    // the 1 taken off is the literal's own terminator.
    write_file(dir / SCORES_FILE, std::string(damaged, sizeof damaged - 1));
    EXPECT_EQ(challenge_state("1-first-barrel"), "passed 90");
    // A pass with a negative score counts as no line at all, yet the line after it is still read.
    EXPECT_EQ(challenge_state("3-premium-grade"), "new");
    EXPECT_EQ(challenge_state("2-a-month-at-a-margin"), "failed");
    challenge_keep_score("3-premium-grade", true, 300);
    // Writing keeps the two good lines and drops the other three.
    EXPECT_EQ(
        read_file(dir / SCORES_FILE),
        "1-first-barrel passed 90\n2-a-month-at-a-margin failed\n3-premium-grade passed 300\n");
}

}  // namespace
}  // namespace bh::test
