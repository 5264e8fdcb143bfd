/*
 * Plays one challenge at a time inside the windowed game and keeps the best results in the scores
 * file. A pick in the menu reaches start(), which replaces the refinery, fills g_play and applies
 * the first day's events. After that challenge_play_sampled() carries the run forward: it applies
 * each later day's events and, once the last day is over, judges the run and stores the score. The
 * Goals window reads the same g_play, so it shows live results until the verdict is fixed and the
 * stored verdict from then on.
 */
#include "shell/challenge_play.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "base/safe_file.h"
#include "gfx/assets.h"
#include "gfx/draw.h"
#include "planner/challenge.h"
#include "record/recorder.h"
#include "shell/scenario_dialogs.h"
#include "sim/clock.h"
#include "sim/default_refinery.h"
#include "sim/history.h"
#include "sim/scenario_changes.h"
#include "system/notice.h"
#include "ui/controls.h"
#include "ui/fields.h"
#include "ui/popup.h"
#include "ui/window.h"
#include "unit_windows/unit_window.h"
#include "views/views.h"

namespace bh {

namespace {

constexpr int GOALS_FLAGS = WF_CLOSE_BOX | WF_TITLE_BAR | WF_TITLE_TEXT | WF_FILL;
constexpr const char* GOALS_TITLE = "Goals";
constexpr int FILL_COLOUR = 12;
constexpr int TEXT_COLOUR = 0;
constexpr int PASSED_COLOUR = 2;
constexpr int FAILED_COLOUR = 4;
constexpr int GOALS_WIDTH = 544;
constexpr int MAX_LISTED = 12;
constexpr const char* SCORES_NOTICE = "challenge-scores";

// The running challenge. The address of its challenge member is handed to set_running_challenge(),
// so that member is filled before the call.
struct Play {
    bool active = false;
    Challenge challenge;
    // In whole simulated hours; days are counted from here, so the clock need not start at zero.
    std::int64_t start_hour = 0;
    int events_done = 0;  // the last day whose events were applied
    // Set together with verdict. It keeps the score from being written twice and switches the
    // Goals window from judging afresh to the stored verdict.
    bool told = false;
    ChallengeVerdict verdict;
};
Play g_play;
// Null while no Goals window is open; the handler clears it on MSG_CLOSE.
Window* g_goals = nullptr;

// The scores file: best passed score, or -1 for failed only.
std::map<std::string, int> read_scores() {
    std::map<std::string, int> out;
    std::ifstream in(SCORES_FILE);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name, verdict;
        int score = -1;
        if (!(words >> name >> verdict) || !challenge_name_ok(name))
            continue;  // a line not ours is skipped
        // A "passed" line without a readable score of 0 or more is dropped. Repeated names keep
        // the best: "a failed", "a passed 40", "a passed 25" give 40, and a later "a failed"
        // changes nothing.
        if (verdict == "passed" && (words >> score) && score >= 0) {
            out[name] = std::max(out.count(name) ? out[name] : -1, score);
        } else if (verdict == "failed" && !out.count(name)) {
            out[name] = -1;
        }
    }
    return out;
}

}  // namespace

// Merges one result into the file's contents and rewrites the whole file, so repeated names shrink
// to one line and lines read_scores() skipped are not carried over. With 40 stored, a pass at 25
// or a fail leaves 40; with -1 stored, a pass at 25 gives 25.
void challenge_keep_score(const std::string& name, bool passed, int score) {
    std::map<std::string, int> scores = read_scores();
    const auto was = scores.find(name);
    if (passed)
        scores[name] = was == scores.end() ? score : std::max(was->second, score);
    else if (was == scores.end())
        scores[name] = -1;
    std::string text;
    for (const auto& [n, s] : scores)
        text += n + (s >= 0 ? " passed " + std::to_string(s) : std::string(" failed")) + "\n";
    std::string why;
    // Both outcomes use the same notice key, so a later write that succeeds clears the earlier
    // failure.
    if (write_file_replacing(SCORES_FILE, text.data(), text.size(), &why))
        notice_clear(SCORES_NOTICE);
    else
        notice_post(SCORES_NOTICE, std::string("The challenge scores could not be written to ") +
                                       SCORES_FILE + ":\n" + why);
}

namespace {

// Whole days completed, rounded down and held between 0 and the challenge's length. With
// start_hour 10 and the clock at 205200 seconds (hour 57), 47 hours have passed, which is 1 day.
int days_run() {
    const std::int64_t hours = sim_clock().sim_seconds / 3600 - g_play.start_hour;
    return static_cast<int>(std::clamp<std::int64_t>(hours / 24, 0, g_play.challenge.days));
}

// Four rows of 16 pixels for the heading and the verdict, two for each goal and 8 pixels to spare:
// three goals give 16 * 10 + 8 = 168. It must grow with the layout drawn in goals_handler().
int goals_height() {
    return 16 * (4 + 2 * static_cast<int>(g_play.challenge.goals.size())) + 8;
}

int goals_handler(Window* w, int message, int a, int b) {
    switch (message) {
        case MSG_DRAW:
        case MSG_REDRAW: {
            win_set_origin(w, ORIGIN_CONTENT);
            const Challenge& c = g_play.challenge;
            // Once told, the verdict stands (the hourly history moves on).
            const ChallengeVerdict v =
                g_play.told ? g_play.verdict
                            : judge_challenge(c, history(), g_play.start_hour, days_run());
            draw_fill(w, 0, 0, GOALS_WIDTH, goals_height(), FILL_COLOUR);
            char line[120];
            std::snprintf(line, sizeof line, "%s: day %d of %d", c.title.c_str(), days_run(),
                          c.days);
            draw_text(w, 8, 8, line, TEXT_COLOUR);
            int y = 32;
            // One index serves v.goals and c.goals, so this relies on the verdict listing its
            // results in the order of the challenge's goals.
            for (std::size_t i = 0; i < v.goals.size(); ++i) {
                const GoalResult& r = v.goals[i];
                draw_text(w, 8, y, r.text.c_str(), TEXT_COLOUR);
                // Passed is tested first; a goal neither passed nor judged yet reads "so far" in
                // the plain text colour.
                const char* state = r.passed ? "passed" : r.judged ? "failed" : "so far";
                std::snprintf(line, sizeof line, "  %s %s, score %d", state,
                              goal_value_text(c.goals[i], r.value).c_str(), r.score);
                draw_text(w, 8, y + 16, line,
                          r.passed   ? PASSED_COLOUR
                          : r.judged ? FAILED_COLOUR
                                     : TEXT_COLOUR);
                y += 32;
            }
            if (v.over) {
                std::snprintf(line, sizeof line, "Challenge %s.  Score %d",
                              v.passed ? "passed" : "failed", v.score);
                draw_text(w, 8, y + 8, line, v.passed ? PASSED_COLOUR : FAILED_COLOUR);
            }
            hit_flag = 0;
            return 0;
        }
        case MSG_CLICK:
            hit_flag = 0;
            return 0;
        case MSG_CLOSE:
            // challenge_play_stop() has already cleared g_goals when it closes the window, so the
            // pointer is compared before it is reset.
            if (w == g_goals) g_goals = nullptr;
            return win_default_handler(w, message, a, b);
        default:
            return win_default_handler(w, message, a, b);
    }
}

// Whatever can turn the start down early, an unreadable file or the player's refusal, comes before
// the current refinery is replaced. Only challenge_begin() can still fail after that, and then a
// plain new scenario is left in play.
void start(const std::string& name) {
    const std::string file = find_data_file((name + ".chl").c_str());
    Challenge c;
    std::string why;
    if (file.empty() || !load_challenge_file(file, name, c, &why)) {
        message_box("The challenge " + name + " cannot be read:\n" +
                    (file.empty() ? "it is missing" : why));
        return;
    }
    if (!may_discard_scenario("Start the challenge \"" + c.title + "\" without saving?", "Start"))
        return;
    // Comes before g_play is refilled, because the earlier challenge's window and market are ended
    // through it. It also leaves active false, so a failed begin opens no Goals window below.
    challenge_play_stop();
    close_all_unit_windows();
    new_scenario();
    // A challenge's refinery has no file of the player's: Save writes
    // "barhav.dat".
    set_scenario_in_play("");
    if (!challenge_begin(c, &why)) {
        challenge_end_market();
        new_scenario();
        message_box("The challenge " + name + " cannot start:\n" + why);
    } else {
        g_play.active = true;
        // The move empties c, so everything after this uses g_play.challenge.
        g_play.challenge = std::move(c);
        g_play.start_hour = sim_clock().sim_seconds / 3600;
        g_play.events_done = 0;
        g_play.told = false;
        set_running_challenge(&g_play.challenge, g_play.start_hour);
        // Day 1 has no day before it to wait for, so its events come at once;
        // challenge_play_sampled() goes on from day 2.
        challenge_day_events(g_play.challenge, 1);
        g_play.events_done = 1;
    }
    scenario_mark_saved();
    views_rebuild();
    if (g_play.active) goals_window_open();
}

}  // namespace

// Capitals, dots, slashes and blanks are refused. The name is therefore a single word in the
// scores file, which read_scores() splits at blanks, and cannot hold a path.
bool challenge_name_ok(const std::string& n) {
    return !n.empty() && n.size() <= 40 && std::all_of(n.begin(), n.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

std::vector<std::string> shipped_challenge_names() {
    std::set<std::string> names;
    for (const std::string& place : data_places()) {
        std::error_code ec;
        // The error code keeps a missing folder from throwing: its loop simply does not run. An
        // error partway ends that folder but keeps the names found so far. The set sorts the names
        // and drops repeats between folders.
        for (std::filesystem::directory_iterator it(place, ec), end; !ec && it != end;
             it.increment(ec))
            if (it->path().extension() == ".chl" && challenge_name_ok(it->path().stem().string()))
                names.insert(it->path().stem().string());
    }
    return {names.begin(), names.end()};
}

std::string challenge_state(const std::string& name) {
    const std::map<std::string, int> scores = read_scores();
    const auto it = scores.find(name);
    if (it == scores.end()) return "new";
    // A pass with score 0 is still "passed 0"; only the -1 mark reads as failed.
    return it->second >= 0 ? "passed " + std::to_string(it->second) : "failed";
}

bool challenge_playing() {
    return g_play.active;
}

void challenges_menu() {
    const std::vector<std::string> names = shipped_challenge_names();
    if (names.empty()) {
        message_box("No challenges are in the data folders:\n" + data_places_text());
        return;
    }
    std::vector<std::string> texts;
    // Runs parallel to texts, so the picked row indexes it directly. An empty entry marks the
    // Goals row, which no challenge can clash with since challenge_name_ok() refuses empty names.
    std::vector<std::string> listed;
    // While one runs, its Goals window (closed or not) is the first row.
    if (g_play.active) {
        texts.push_back(" Goals of \"" + g_play.challenge.title.substr(0, 30) + "\"");
        listed.push_back("");
    }
    for (const std::string& n : names) {
        // The Goals row counts too, so 11 challenges fit while one runs and 12 otherwise.
        if (listed.size() >= MAX_LISTED) break;
        Challenge c;
        std::string why;
        const std::string file = find_data_file((n + ".chl").c_str());
        // A file that does not load keeps its row; picking it makes start() show the reason.
        const std::string title =
            load_challenge_file(file, n, c, &why) ? c.title : n + " (damaged)";
        char row[80];
        std::snprintf(row, sizeof row, " %-34.34s %-11s", title.c_str(),
                      challenge_state(n).c_str());
        texts.push_back(row);
        listed.push_back(n);
    }
    std::vector<PopupItem> items;
    // The items point into the strings of texts, so they are built only once texts has stopped
    // growing.
    for (const std::string& t : texts) items.push_back({t.c_str(), 0});
    const int pick =
        popup_list(screen_window, 96, 48, 1, items.data(), static_cast<int>(items.size()), 0, 0);
    if (pick < 0 || pick >= static_cast<int>(listed.size())) return;
    if (listed[static_cast<std::size_t>(pick)].empty())
        goals_window_open();
    else
        start(listed[static_cast<std::size_t>(pick)]);
}

void goals_window_open() {
    if (!g_play.active) return;
    if (g_goals) {
        win_to_front(g_goals);
        win_invalidate_content(g_goals);
        return;
    }
    Window* w = win_create(GOALS_FLAGS, GOALS_TITLE, FILL_COLOUR, &goals_handler, 0, 0, 16, 16);
    win_set_margins(w, 0, 0, 0, 0);
    win_centre(w, GOALS_WIDTH, goals_height());
    // Centring a tall window can put its top above row 16; this brings it back down.
    if (w->y1 < 16) win_move(w, w->x1, 16);
    g_goals = w;
    win_open(w);
}

void challenge_play_stop() {
    if (!g_play.active) return;
    g_play.active = false;
    set_running_challenge(nullptr, 0);
    challenge_end_market();
    if (g_goals) {
        Window* w = g_goals;
        g_goals = nullptr;
        win_close(w);
    }
}

// Unlike challenge_play_stop(), it drops g_goals without win_close(), as that window no longer
// exists.
void challenge_play_reset() {
    g_goals = nullptr;
    if (g_play.active) {
        set_running_challenge(nullptr, 0);
        challenge_end_market();
    }
    g_play = Play{};
}

void challenge_play_sampled() {
    if (!g_play.active) return;
    const int done = days_run();
    // The events of the next day come once the day before is over, as the
    // batch run applies them.
    while (g_play.events_done < std::min(done + 1, g_play.challenge.days)) {
        ++g_play.events_done;
        challenge_day_events(g_play.challenge, g_play.events_done);
    }
    if (g_goals) win_invalidate_content(g_goals);
    if (done >= g_play.challenge.days && !g_play.told) {
        g_play.told = true;
        // Stored before the window is opened below, so it draws this verdict. The challenge stays
        // active afterwards, and later samples only redraw the window.
        g_play.verdict = judge_challenge(g_play.challenge, history(), g_play.start_hour, done);
        // A playback writes none of the player's files.
        if (!is_playing())
            challenge_keep_score(g_play.challenge.name, g_play.verdict.passed,
                                 g_play.verdict.score);
        // Told once: the Goals window comes to the front with the verdict.
        goals_window_open();
    }
}

}  // namespace bh
