// Every moment a save can be stopped at. For Save, Save As and autosave of a
// scenario with a long history, a child process runs the write and is killed
// (or has the call fail) at its Nth create, write, flush or rename, for every
// N until the write goes through untouched; then every file is looked at.
// A scenario must still load as the old or the new file, and its history
// must be the one saved with it or be refused and told: never a mixed pair
// taken as one, never a good save lost.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/safe_file.h"
#include "menu_fixture.h"
#include "shell/autosave.h"
#include "sim/history.h"

namespace bh {
namespace {

namespace fs = std::filesystem;

// What the child does at the Nth step.
enum class Stop { Kill, Fail };

struct StepCounter {
    int target = 0;
    int seen = 0;
    Stop how = Stop::Kill;
    bool reached = false;
};
StepCounter g_steps;

bool count_step(FileStep, const std::string&) {
    if (++g_steps.seen != g_steps.target) return false;
    g_steps.reached = true;
    if (g_steps.how == Stop::Kill) std::_Exit(42);  // no clean-up of any kind
    return true;
}

// Exit codes of the child.
constexpr int WROTE = 1, REACHED = 2, KILLED = 42;

struct Counts {
    int points = 0;           // kills and failures tried
    int pairs = 0;            // scenario and history pairs looked at afterwards
    int old_pairs = 0;        // the old pair, whole
    int new_pairs = 0;        // the new pair, whole
    int refused = 0;          // a history refused and told
    int none_yet = 0;         // a new name not written yet: nothing to load
    int without_history = 0;  // a new name written, its history not
    int mixed = 0;            // a scenario loaded with another save's history
    int lost = 0;             // a scenario neither old nor new, or not loading
    int others_touched = 0;   // another file changed (the other autosaves)
    int leftovers = 0;        // temporaries that the next start's sweep did not clear
};

class CrashPoints : public test::MenuTest {
   protected:
    void SetUp() override {
        MenuTest::SetUp();
        autosave_reset();
        fs::create_directory("keep");
    }
    void TearDown() override {
        set_file_step_hook(nullptr);
        autosave_reset();
        MenuTest::TearDown();
    }

    // Hourly samples up to `hours`, and the clock just after the last.
    static void play_hours(std::int64_t from, std::int64_t hours) {
        for (std::int64_t h = from; h < hours; ++h) {
            HistorySample s;
            s.hour = h;
            for (std::size_t i = 0; i < s.values.size(); ++i)
                s.values[i] = static_cast<double>(h % 97 + i);
            history().add(s);
        }
        sim_clock().sim_seconds = hours * 3600 + 60;
    }

    // Runs `op` in a child with the Nth step stopped (0: none); answers the
    // child's exit code.
    static int in_child(const std::function<bool()>& op, int n, Stop how) {
#ifdef _WIN32
        (void)op;
        (void)n;
        (void)how;
        return -1;  // never called: the test is skipped without fork()
#else
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            g_steps = StepCounter{n, 0, how, false};
            set_file_step_hook(&count_step);
            int code = 0;
            try {
                code = op() ? WROTE : 0;
            } catch (...) {
                code = 0;  // a failure told in a message, which waits for a player
            }
            std::_Exit(code | (g_steps.reached ? REACHED : 0));
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    }

    static std::map<std::string, std::string> files_here() {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator("."))
            if (e.is_regular_file()) out[e.path().filename().string()] = test::read_file(e.path());
        return out;
    }

    // One kind of save: `target` is the scenario file `op` writes; `old_files`
    // what the folder holds before it (the target's old pair included).
    void try_every_point(const char* what, const std::string& target,
                         const std::function<bool()>& op,
                         const std::map<std::string, std::string>& old_files, Counts& c) {
        SCOPED_TRACE(what);
        const std::string target_history = history_file_name(target);
        auto restore = [&] {
            for (const auto& e : fs::directory_iterator("."))
                if (e.path().filename() != "keep") fs::remove_all(e.path());
            for (const auto& [name, bytes] : old_files) test::write_file(name, bytes);
            // The older slots older, so that the autosave's choice stays the same.
            int age = 100;
            for (const auto& [name, bytes] : old_files)
                fs::last_write_time(name,
                                    fs::file_time_type::clock::now() - std::chrono::minutes(age--));
            if (old_files.count(target))
                fs::last_write_time(target,
                                    fs::file_time_type::clock::now() - std::chrono::hours(10));
            autosave_reset();
            // The running game: the new plant with its long history.
            ASSERT_EQ(obj_load_checked("keep/new.dat", nullptr), 1);
            ASSERT_EQ(history_take_load_problem(), "");
        };

        // What the write leaves when nothing stops it.
        restore();
        ASSERT_EQ(in_child(op, 0, Stop::Kill), WROTE);
        const std::string new_scenario = test::read_file(target);
        const std::string new_history = test::read_file(target_history);
        ASSERT_FALSE(new_history.empty());
        const std::string old_scenario = old_files.count(target) ? old_files.at(target) : "";
        const std::string old_history =
            old_files.count(target_history) ? old_files.at(target_history) : "";
        ASSERT_NE(new_scenario, old_scenario);

        for (const Stop how : {Stop::Kill, Stop::Fail}) {
            for (int n = 1;; ++n) {
                restore();
                const int code = in_child(op, n, how);
                ASSERT_GE(code, 0) << "the child crashed at step " << n;
                // Past the last step the write went through untouched: its
                // files are looked at too, then the next way of stopping.
                const bool past_end = code != KILLED && !(code & REACHED);
                if (!past_end) ++c.points;
                // The next start sweeps what the killed write left.
                remove_stale_temporaries(".");
                const auto after = files_here();
                for (const auto& [name, bytes] : after)
                    if (name.find(".tmp-") != std::string::npos) ++c.leftovers;
                for (const auto& [name, bytes] : old_files)
                    if (name != target && name != target_history &&
                        (!after.count(name) || after.at(name) != bytes))
                        ++c.others_touched;

                const std::string scenario = test::read_file(target);
                const std::string hst =
                    fs::exists(target_history) ? test::read_file(target_history) : "";
                ++c.pairs;
                const bool had = old_files.count(target) > 0;
                const bool there = fs::exists(target);
                const bool is_old = there ? had && scenario == old_scenario : !had;
                const bool is_new = there && scenario == new_scenario;
                // A write that said it failed left the old scenario; one that
                // said it was done left the new one.
                bool lost = !is_old && !is_new;
                if (code != KILLED) lost = lost || ((code & WROTE) ? !is_new : !is_old);
                if (lost) {
                    ++c.lost;
                    ADD_FAILURE() << "step " << n
                                  << ": the scenario is neither the old nor the new one";
                    continue;
                }
                if (!there) {  // nothing was there before and nothing came
                    ++c.none_yet;
                    continue;
                }
                history().clear();
                if (obj_load_checked(target.c_str(), nullptr) != 1) {
                    ++c.lost;
                    ADD_FAILURE() << "step " << n << ": the scenario does not load";
                    continue;
                }
                const std::string told = history_take_load_problem();
                const bool history_taken = !history().hourly().empty();
                if (is_old && hst == old_history && !old_history.empty()) {
                    ++c.old_pairs;
                    EXPECT_TRUE(history_taken) << "step " << n;
                } else if (is_new && hst == new_history) {
                    ++c.new_pairs;
                    EXPECT_TRUE(history_taken) << "step " << n;
                } else if (hst.empty()) {
                    ++c.without_history;  // its history could not be written, and that was told
                    EXPECT_FALSE(history_taken);
                } else if (history_taken || told.empty()) {
                    ++c.mixed;
                    ADD_FAILURE() << "step " << n << ": a history taken beside another save";
                } else {
                    ++c.refused;
                }
                if (past_end) {
                    EXPECT_TRUE(is_new);
                    break;
                }
            }
        }
    }
};

TEST_F(CrashPoints, EveryStopLeavesTheOldPairTheNewPairOrARefusalTold) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no fork() to stop a copy of the program in mid-write";
#endif
    // The old saves: 300 days of history; the new play: 500 days, the ring
    // of hourly samples full (about 1.6 MB of history, several writes).
    history().clear();
    play_hours(0, 300 * 24);
    ASSERT_TRUE(obj_save_checked("keep/old.dat", nullptr));
    play_hours(300 * 24, 500 * 24);
    the_refinery()->fish_alive = 3;
    ASSERT_TRUE(obj_save_checked("keep/new.dat", nullptr));
    ASSERT_GT(test::read_file("keep/new.hst").size(), 4 * WRITE_PIECE);
    const std::string old_dat = test::read_file("keep/old.dat");
    const std::string old_hst = test::read_file("keep/old.hst");

    Counts c;
    // File > Save over the old barhav.dat, as the menu does it.
    try_every_point(
        "Save", DEFAULT_SCENARIO_FILE,
        [] {
            save_scenario();
            return true;
        },
        {{"barhav.dat", old_dat}, {"barhav.hst", old_hst}}, c);
    // Save As: the dialog's write of a name saved before, and of a new name.
    try_every_point(
        "Save As over a file", "plan.dat", [] { return obj_save_checked("plan.dat", nullptr); },
        {{"plan.dat", old_dat}, {"plan.hst", old_hst}, {"barhav.dat", old_dat}}, c);
    try_every_point(
        "Save As a new name", "fresh.dat", [] { return obj_save_checked("fresh.dat", nullptr); },
        {{"barhav.dat", old_dat}, {"barhav.hst", old_hst}}, c);
    // Autosave with every slot full: the oldest is replaced, the rest stay.
    try_every_point(
        "autosave", AUTOSAVE_FILE, [] { return autosave_now(); },
        {{"autosave.dat", old_dat},
         {"autosave.hst", old_hst},
         {"autosave2.dat", old_dat},
         {"autosave2.hst", old_hst},
         {"autosave3.dat", old_dat},
         {"autosave3.hst", old_hst}},
        c);

    std::printf(
        "crash points tried %d, pairs checked %d (old %d, new %d, history refused and told %d, "
        "new name not there yet %d, new name without its history %d), mixed pairs taken %d, good "
        "saves lost %d, other files "
        "touched %d, leftovers %d\n",
        c.points, c.pairs, c.old_pairs, c.new_pairs, c.refused, c.none_yet, c.without_history,
        c.mixed, c.lost, c.others_touched, c.leftovers);
    EXPECT_GT(c.points, 4 * 2 * 10)
        << "every create, write, flush and rename of four saves, two ways";
    EXPECT_EQ(c.mixed, 0);
    EXPECT_EQ(c.lost, 0);
    EXPECT_EQ(c.others_touched, 0);
    EXPECT_EQ(c.leftovers, 0);
    EXPECT_GT(c.refused, 0) << "a stop between the two renames is refused, not taken";
    EXPECT_GT(c.old_pairs, 0);
    EXPECT_EQ(c.new_pairs, 4 * 2) << "every write that went through";
}

}  // namespace
}  // namespace bh
