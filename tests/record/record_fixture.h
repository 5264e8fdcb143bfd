// A screen with windows, the recorder and the operator log installed, and
// helpers that drive them through the headless host's script.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "record/oplog.h"
#include "record/recorder.h"
#include "sim/clock.h"
#include "support/recording_writer.h"
#include "system/fatal.h"
#include "system/notice.h"
#include "system/rules.h"
#include "ui/fields.h"
#include "ui/menu_hooks.h"
#include "ui/ui_fixture.h"

namespace bh::test {

inline constexpr int KEY_CTRL_C = 3;
inline constexpr int KEY_CTRL_L = 12;
inline constexpr int KEY_CTRL_N = 14;
inline constexpr int KEY_CTRL_P = 16;
inline constexpr int KEY_CTRL_R = 18;
inline constexpr int KEY_CTRL_X = 24;
inline constexpr int KEY_ENTER = 13;
inline constexpr int KEY_ESCAPE = 27;

class RecordTest : public UiTest {
   protected:
    void SetUp() override {
        UiTest::SetUp();
        recorder_reset();
        oplog_reset();
        fields_reset();
        clock_reset();
        menu_settings() = MenuSettings{};
        recorder_install();
        notice_set_shower(&message_box);
        watcher() = nullptr;
        control_hooks().before_idle = &before_idle;
    }
    void TearDown() override {
        watcher() = nullptr;
        recorder_reset();
        oplog_reset();
        shutdown_hooks().recorder_close = nullptr;
        UiTest::TearDown();
    }

    void type(const std::string& s) {
        for (unsigned char c : s) machine.push_key(c);
    }
    void key(int code) { machine.push_key(static_cast<std::uint16_t>(code)); }

    // Waits as the main loop does until the script is used up and nothing
    // is queued; answers the keys handed over.
    std::string run_script() {
        std::string keys;
        while (!machine.script_empty() || machine.key_waiting() || ring_count() > 0) take(keys);
        return keys;
    }
    // Waits until playback has stopped; answers the keys handed over.
    std::string play_to_end() {
        std::string keys;
        while (is_playing()) take(keys);
        return keys;
    }

    // Ctrl-R with a file name typed into the prompt.
    void start_recording_as(const std::string& name) {
        key(KEY_CTRL_R);
        type(name);
        key(KEY_ENTER);
        run_script();
    }

    // Called whenever the program is about to wait for the host, with the
    // screen painted: lets a test look at a dialog while it is up.
    static std::function<void()>& watcher() {
        static std::function<void()> w;
        return w;
    }

    // The characters of a content row of `w` (origin mode 2, no margins).
    static std::string content_text(const Window* w, int x, int y, int count) {
        return text_at(w->x1 + x, w->y1 + border_top(*w) + y, count, 0);
    }
    static std::string content_row(const Window* w, int y) {
        return content_text(w, 0, y, (w->x2 - w->x1) / 8);
    }

    static std::string file(const std::string& name) { return read_file(name); }

   private:
    static void before_idle() {
        if (watcher()) watcher()();
    }
    void take(std::string& keys) {
        if (wait_event(EV_MOUSE | EV_KEY | EV_TICK) == EV_KEY) keys += static_cast<char>(key_code);
    }
};

// A recording as the recorder begins it here: the newest rules, and no Sound
// entry (the fixture's machine has none).
inline RecordingBytes recorded() {
    return RecordingBytes().rules(rules_word({RULES_NEWEST, false}));
}

inline std::string words(std::initializer_list<int> ws) {
    RecordingBytes b;
    for (int w : ws) b.word(w);
    return b.bytes();
}

}  // namespace bh::test
