/*
 * Drives run_batch with lists of options and checks the status it returns, its text on stderr and
 * the files it leaves in the current folder. Success is 0; refused options and files that cannot
 * be loaded or saved give 2. The helper runs it in this process, so a test can look at the store
 * afterwards, and has to empty it where a second call must not lean on the first.
 */
#include "shell/batch_command.h"
#include "sim/batch.h"

#include <string>
#include <vector>

#include "sim/scenario_file.h"
#include "store/store_fixture.h"
#include "sim/default_refinery.h"

namespace bh::test {
namespace {

using Batch = StoreTest;

// Runs the batch with these arguments; answers the status and what it wrote
// on stderr.
std::pair<int, std::string> batch(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    ::testing::internal::CaptureStderr();
    const int status = run_batch(static_cast<int>(argv.size()), argv.data());
    return {status, ::testing::internal::GetCapturedStderr()};
}

TEST_F(Batch, SavesANewScenario) {
    const auto [status, err] = batch({"--save", "new.dat"});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err, "");
    const std::string f = read_file("new.dat");
    ASSERT_GT(f.size(), 100u);
    EXPECT_EQ(f.substr(0, 6), "OBJDAT");
    // Offset 86 is the first byte after the 6 of OBJDAT and 80 more, the same lengths bad.dat is
    // built from further down.
    EXPECT_EQ(f[86], 11);
    EXPECT_FALSE(std::filesystem::exists("new.dat.tmp"));

    // The same bytes as a new scenario made here and saved.
    new_scenario();
    // Compared inside EXPECT_TRUE, so a mismatch does not print two whole binary files.
    EXPECT_TRUE(f == scenario_bytes());
}

TEST_F(Batch, LoadingAndSavingAgainGivesTheSameBytes) {
    ASSERT_EQ(batch({"--save", "a.dat"}).first, 0);
    store_empty();
    ASSERT_EQ(batch({"--scenario", "a.dat", "--save", "b.dat"}).first, 0);
    EXPECT_TRUE(read_file("a.dat") == read_file("b.dat"));
}

TEST_F(Batch, WithoutSaveWritesNothing) {
    EXPECT_EQ(batch({}).first, 0);
    EXPECT_NE(the_refinery(), nullptr);
    EXPECT_TRUE(std::filesystem::is_empty("."));
}

TEST_F(Batch, AFileThatCannotBeLoadedIsReportedWithStatus2) {
    auto [status, err] = batch({"--scenario", "missing.dat"});
    EXPECT_EQ(status, 2);
    EXPECT_EQ(err.rfind("barrelhaven: cannot load missing.dat: cannot open file", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);

    write_file("bad.dat", "OBJDAT" + std::string(80, '\0') + "garbage");
    // The file to load is also the one to save: the failed load has to end the run before the
    // save, or the bytes checked below would be overwritten.
    std::tie(status, err) = batch({"--scenario", "bad.dat", "--save", "bad.dat"});
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find("cannot load bad.dat: damaged scenario"), std::string::npos) << err;
    EXPECT_EQ(read_file("bad.dat"), "OBJDAT" + std::string(80, '\0') + "garbage");
}

TEST_F(Batch, AFileThatCannotBeSavedIsReportedWithStatus2) {
    const auto [status, err] = batch({"--save", "no/such/dir/x.dat"});
    EXPECT_EQ(status, 2);
    EXPECT_EQ(err.rfind("barrelhaven: cannot save no/such/dir/x.dat: cannot create file", 0), 0u)
        << err;
}

// A history that cannot be written is a file asked for and not written, in
// a run and in a plan alike; a history that cannot be taken is told.
TEST_F(Batch, AHistoryNotWrittenOrNotTakenIsTold) {
    // A folder in the place of x.dat's history file makes writing that file fail.
    std::filesystem::create_directory("x.hst");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--save", "x.dat"},
          std::vector<std::string>{"--advise", "--save", "x.dat"}}) {
        const auto [status, err] = batch(args);
        EXPECT_NE(status, 0) << args[0];
        EXPECT_NE(err.find("cannot save x.hst: not a regular file"), std::string::npos) << err;
    }
    std::filesystem::remove("x.hst");
    ASSERT_EQ(batch({"--steps", "30", "--save", "x.dat"}).first, 0);
    // Another save: the same plant with another short description.
    std::string other = read_file("x.dat");
    // Byte 6 is the first after OBJDAT, so the two saves differ only in their description;
    // renaming x.hst then puts a history beside a scenario it was not saved with.
    other[6] = 'Z';
    write_file("y.dat", other);
    std::filesystem::rename("x.hst", "y.hst");
    const auto [status, err] = batch({"--scenario", "y.dat"});
    // A refused history does not fail the run: the scenario loads without it and the status stays
    // 0.
    EXPECT_EQ(status, 0);
    EXPECT_NE(err.find("The Trends history and the date of y.dat could not be read. The refinery "
                       "carries on from today's date; kept as y.hst.bad"),
              std::string::npos)
        << err;
}

TEST_F(Batch, BadOptionsAreRefused) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--frobnicate"}, std::vector<std::string>{"--save"},
          std::vector<std::string>{"--scenario"}}) {
        const auto [status, err] = batch(args);
        EXPECT_EQ(status, 2) << args[0];
        EXPECT_NE(err.find("usage"), std::string::npos);
    }
}

}  // namespace
}  // namespace bh::test
