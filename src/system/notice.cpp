/*
 * Holds messages in a queue until a registered callback can show them, oldest first. Posting
 * appends a message unless its key is in the told list; showing takes the front one off the queue,
 * records its key as told and passes its text to the callback. Clearing a key removes it from both
 * lists, so a later post under it is queued afresh. All of this works on one shared state object.
 */
#include "system/notice.h"

#include <algorithm>
#include <vector>

namespace bh {

namespace {

struct Notice {
    std::string key;
    std::string text;
};

struct Notices {
    std::vector<Notice> waiting;    // oldest first
    std::vector<std::string> told;  // keys told since they were last cleared
    void (*show)(const std::string&) = nullptr;
    int holds = 0;
    bool showing = false;
};
Notices g_notices;

bool was_told(const std::string& key) {
    return std::find(g_notices.told.begin(), g_notices.told.end(), key) != g_notices.told.end();
}

}  // namespace

void notice_post(const std::string& key, const std::string& text) {
    if (was_told(key)) return;
    for (Notice& n : g_notices.waiting)
        if (n.key == key) {
            n.text = text;
            return;
        }
    g_notices.waiting.push_back({key, text});
}

void notice_clear(const std::string& key) {
    auto& w = g_notices.waiting;
    w.erase(std::remove_if(w.begin(), w.end(), [&](const Notice& n) { return n.key == key; }),
            w.end());
    auto& t = g_notices.told;
    t.erase(std::remove(t.begin(), t.end(), key), t.end());
}

bool notice_waiting() {
    return !g_notices.waiting.empty();
}

void notice_show_next() {
    if (g_notices.waiting.empty() || !g_notices.show || g_notices.showing || g_notices.holds > 0)
        return;
    // Copied and taken off the queue before the callback runs: the callback may post, clear or
    // come back here, and a reference into the vector would not survive that.
    const Notice n = g_notices.waiting.front();
    g_notices.waiting.erase(g_notices.waiting.begin());
    // Marked as told before the showing, so the same failure posted while its message is on the
    // screen stays quiet.
    g_notices.told.push_back(n.key);
    // Cleared however the showing ends (a fatal error in a test throws).
    struct Showing {
        Showing() { g_notices.showing = true; }
        ~Showing() { g_notices.showing = false; }
    } showing;
    g_notices.show(n.text);
}

void notice_set_shower(void (*show)(const std::string& text)) {
    g_notices.show = show;
}

bool notice_showing() {
    return g_notices.showing;
}

void notice_hold() {
    ++g_notices.holds;
}

void notice_release() {
    // An unmatched release is ignored. If the count fell to -1, the next hold would only bring it
    // back to 0 and would hold nothing.
    if (g_notices.holds > 0) --g_notices.holds;
}

void notice_reset() {
    void (*show)(const std::string&) = g_notices.show;
    g_notices = Notices{};
    g_notices.show = show;
}

}  // namespace bh
