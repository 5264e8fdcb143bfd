// Playing a recording back: the spacing of its entries, notes, playing and
// recording at once, and files that are damaged.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/display.h"
#include "record/record_fixture.h"
#include "system/settings.h"
#include "record/record_reader.h"

namespace bh::test {
namespace {

using Playback = RecordTest;

TEST_F(Playback, EntriesComeWithTheirRecordedSpacing) {
    write_file("p.rec", RecordingBytes()
                            .move(100, 120, 3)
                            .key('x', 4)
                            .mouse(MC_LEFT_PRESSED, 1, 110, 130, 5)
                            .bytes());
    const std::uint64_t start = ticks_seen();
    ASSERT_TRUE(start_playback("p.rec"));
    EXPECT_TRUE(is_playing());
    std::vector<std::uint64_t> at;
    while (is_playing()) {
        const int kind = wait_event(EV_MOUSE | EV_KEY | EV_TICK);
        if (kind == EV_MOUSE || kind == EV_KEY) at.push_back(ticks_seen() - start);
        if (kind == EV_MOUSE && at.size() == 1) {
            EXPECT_EQ(mouse_events, MC_MOVED);
            EXPECT_EQ(pointer_x, 100) << "a played move moves the drawn pointer";
            EXPECT_EQ(pointer_y, 120);
        }
        if (kind == EV_KEY) {
            EXPECT_EQ(key_code, 'x');
        }
    }
    EXPECT_EQ(at, (std::vector<std::uint64_t>{3, 7, 12}));
    EXPECT_EQ(mouse_events, MC_LEFT_PRESSED);
    EXPECT_EQ(mouse_x, 110);
    // At the end the driver's pointer is put where the drawn one stands.
    int x = 0, y = 0, buttons = 0;
    machine.mouse_get_state(x, y, buttons);
    EXPECT_EQ(x, 110);
    EXPECT_EQ(y, 130);
    EXPECT_EQ(playback_note_window(), nullptr);
}

// Time that passes while nothing lets playback feed (a wait that never
// looks at the recording) is a stall, told on the way out; a wait that
// feeds ends it.
TEST_F(Playback, APlaybackThatStopsAdvancingIsTold) {
    write_file("p.rec", RecordingBytes().key('a', 0).key('b', 0).bytes());
    ASSERT_TRUE(start_playback("p.rec"));
    for (int i = 0; i < PLAYBACK_STALL_TICKS; ++i) timer_tick_handler();
    EXPECT_FALSE(playback_stalled()) << "not yet";
    timer_tick_handler();
    EXPECT_TRUE(playback_stalled());
    EXPECT_EQ(wait_event(EV_KEY), EV_KEY);
    EXPECT_FALSE(playback_stalled()) << "fed again";

    for (int i = 0; i <= PLAYBACK_STALL_TICKS; ++i) timer_tick_handler();
    testing::internal::CaptureStderr();
    recorder_shutdown();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "barrelhaven: the playback of p.rec stopped advancing 365 ticks ago\n");
    EXPECT_TRUE(playback_stalled_at_exit());
}

// While a recording plays, the game is as it was when the recording was
// made: one that says nothing of its rules plays under the first ones and
// sees no Sound entry, as then. Its timing is untouched; afterwards the rules
// and menus are this machine's again.
TEST_F(Playback, TheRulesAndMenusAreThoseTheRecordingWasMadeWith) {
    struct Case {
        const char* what;
        int bits;  // -1: no rules record
        int sound_available;
        int version;
    };
    const Case cases[] = {
        {"made before rules records", -1, 0, 0},
        {"today's, with sound", rules_word({1, true}), 1, 1},
        {"today's, without sound", rules_word({1, false}), 0, 1},
        {"the first rules", 0, 0, 0},
        {"the first rules, with sound", rules_word({0, true}), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        menu_settings().sound_available = 1;
        RecordingBytes rec;
        if (c.bits >= 0) rec.rules(c.bits);
        write_file("p.rec", rec.key('x', 4).bytes());
        const std::uint64_t start = ticks_seen();
        ASSERT_TRUE(start_playback("p.rec"));
        int sound = -1;
        int version = -1;
        std::uint64_t at = 0;
        while (is_playing())
            if (wait_event(EV_KEY | EV_TICK) == EV_KEY) {
                sound = menu_settings().sound_available;
                version = rules_version();
                at = ticks_seen() - start;
            }
        EXPECT_EQ(sound, c.sound_available);
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(at, 4u);
        EXPECT_EQ(menu_settings().sound_available, 1);
        EXPECT_EQ(rules_version(), RULES_NEWEST);
    }
}

TEST_F(Playback, ThePlayersRememberedChoicesAreSetAsideWhileItPlays) {
    write_file(SETTINGS_FILE, "barrelhaven settings 1\ntrends.span=year\n");
    ASSERT_TRUE(settings_load(SETTINGS_FILE));
    write_file("p.rec", RecordingBytes().key('x', 2).bytes());
    ASSERT_TRUE(start_playback("p.rec"));
    std::string during;
    while (is_playing())
        if (wait_event(EV_KEY | EV_TICK) == EV_KEY) {
            during = setting_text("trends.span", "week");
            setting_put("trends.span", "day");
        }
    EXPECT_EQ(during, "week");
    EXPECT_EQ(setting_text("trends.span", "week"), "year");
    EXPECT_EQ(read_file(SETTINGS_FILE), "barrelhaven settings 1\ntrends.span=year\n");
}

TEST_F(Playback, AFileThatCannotBeOpenedStartsNothing) {
    EXPECT_FALSE(start_playback("missing.rec"));
    EXPECT_FALSE(is_playing());
}

TEST_F(Playback, CtrlPAsksForTheFileAndCtrlCStopsIt) {
    write_file("p.rec", RecordingBytes().key('a', 1).key('b', 100).bytes());
    key(KEY_CTRL_P);
    type("p.rec");
    key(KEY_ENTER);
    std::string keys = run_script();
    keys += play_to_end();
    EXPECT_EQ(keys, "ab");
    ASSERT_TRUE(start_playback("p.rec"));
    machine.push_ticks(5);
    key(KEY_CTRL_C);
    EXPECT_EQ(run_script(), "a");
    EXPECT_FALSE(is_playing());
}

TEST_F(Playback, CtrlPInItsOwnPromptDoesNotOpenAnother) {
    write_file("ab.rec", RecordingBytes().key('z', 0).bytes());
    key(KEY_CTRL_P);
    type("a");
    key(KEY_CTRL_P);
    type("b.rec");
    key(KEY_ENTER);
    std::string keys = run_script();
    keys += play_to_end();
    EXPECT_EQ(keys, "z");
}

// Recording and playback keep their own files and their own tick counts.
TEST_F(Playback, ARecordingMadeDuringPlaybackKeepsTheSpacing) {
    write_file("p.rec", RecordingBytes()
                            .key(KEY_CTRL_R, 2)
                            .keys("r.rec", 1)
                            .key(KEY_ENTER, 1)
                            .key('a', 10)
                            .key('b', 20)
                            .move(50, 60, 7)
                            .key(KEY_CTRL_R, 5)
                            .bytes());
    ASSERT_TRUE(start_playback("p.rec"));
    EXPECT_EQ(play_to_end(), "ab");
    EXPECT_FALSE(is_recording());
    // p.rec says nothing of its rules: r.rec was made under the first ones,
    // without sound, as p.rec was, and needs no rules record to say so.
    EXPECT_EQ(file("r.rec"), RecordingBytes().key('a', 0).key('b', 19).move(50, 60, 7).bytes());
}

TEST_F(Playback, CtrlPWhileRecordingLeavesBothFilesWhole) {
    const std::string played = RecordingBytes().key('x', 3).key('y', 6).bytes();
    write_file("p.rec", played);
    start_recording_as("r.rec");
    type("a");
    key(KEY_CTRL_P);
    type("p.rec");
    key(KEY_ENTER);
    run_script();
    EXPECT_EQ(play_to_end(), "xy");
    EXPECT_TRUE(is_recording());
    key(KEY_CTRL_R);
    run_script();
    EXPECT_EQ(file("p.rec"), played);
    // The keys typed into the prompt are recorded like any other; playback
    // starts as the Enter is taken, so 'x' comes 3 ticks after it. p.rec
    // says nothing of its rules: from there the input follows the first
    // ones, and the recording says so before the first record made under them.
    EXPECT_EQ(file("r.rec"), recorded()
                                 .key('a', 0)
                                 .keys("p.rec", 0)
                                 .key(KEY_ENTER, 0)
                                 .rules(0)
                                 .key('x', 2)
                                 .key('y', 5)
                                 .bytes());
}

// ---- Notes ----------------------------------------------------------------------

class PlaybackNote : public Playback {
   protected:
    // What the note window shows each time the program waits with it on top.
    struct Seen {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::vector<std::string> lines;
        std::uint64_t first_tick = 0, last_tick = 0;
        int waits = 0;
    };
    static Seen& seen() {
        static Seen s;
        return s;
    }
    void SetUp() override {
        Playback::SetUp();
        seen() = Seen{};
        watcher() = [] {
            const Window* w = playback_note_window();
            if (!w || win_top() != w) return;
            Seen& s = seen();
            if (s.waits++ == 0) s.first_tick = ticks_seen();
            s.last_tick = ticks_seen();
            s.x1 = w->x1;
            s.y1 = w->y1;
            s.x2 = w->x2;
            s.y2 = w->y2;
            s.lines.clear();
            // The cells inside the box (it ends 16 pixels before the edge).
            const int cells = (w->x2 - w->x1 - 48) / 8 - 1;
            for (int i = 0; i < NOTE_LINES; ++i)
                s.lines.push_back(content_text(w, 32, 16 * i + 20, cells));
        };
    }
    static std::string trimmed(std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
};

TEST_F(PlaybackNote, ANoteShowsWhereItWasPlacedAndClosesAfter546Ticks) {
    write_file("p.rec",
               RecordingBytes().note(240, 160, {"one", "two", "three"}, 2).key('k', 0).bytes());
    ASSERT_TRUE(start_playback("p.rec"));
    EXPECT_EQ(play_to_end(), "k");
    const Seen& s = seen();
    ASSERT_GT(s.waits, 0);
    // The frame of the box placed while recording: 112 × 96 at (240, 160).
    EXPECT_EQ(s.x1, 240);
    EXPECT_EQ(s.y1, 160);
    EXPECT_EQ(s.x2 - s.x1, 112);
    EXPECT_EQ(s.y2 - s.y1, 96);
    EXPECT_EQ(trimmed(s.lines[0]), "one");
    EXPECT_EQ(trimmed(s.lines[2]), "three");
    EXPECT_EQ(s.last_tick - s.first_tick + 1, static_cast<std::uint64_t>(NOTE_SHOW_TICKS));
    EXPECT_EQ(playback_note_window(), nullptr) << "the note window goes when playback stops";
}

TEST_F(PlaybackNote, AKeyClosesTheNoteAndPlaybackGoesOn) {
    write_file("p.rec", RecordingBytes().note(240, 160, {"hello"}, 0).key('k', 3).bytes());
    ASSERT_TRUE(start_playback("p.rec"));
    machine.push_ticks(10);
    type(" ");
    EXPECT_EQ(play_to_end(), "k") << "the space closed the note and was not handed on";
    EXPECT_LT(seen().last_tick, 20u);
}

// Under today's rules one click on a played note closes it; under older ones
// a click leaves it for a key or its time.
TEST_F(PlaybackNote, OneClickClosesTheNoteUnderTodaysRules) {
    for (const int version : {RULES_NEWEST, 1}) {
        SCOPED_TRACE(version);
        seen() = Seen{};
        write_file("p.rec", RecordingBytes()
                                .rules(rules_word({version, false}))
                                .note(240, 160, {"hello"}, 0)
                                .key('k', 3)
                                .bytes());
        ASSERT_TRUE(start_playback("p.rec"));
        machine.push_ticks(10);
        machine.push_mouse(MC_LEFT_PRESSED, 1, 260, 180);
        machine.push_mouse(MC_LEFT_RELEASED, 0, 260, 180);
        EXPECT_EQ(play_to_end(), "k");
        if (version == RULES_NEWEST)
            EXPECT_LT(seen().last_tick, 20u);
        else
            EXPECT_GT(seen().last_tick, 100u);
    }
}

TEST_F(PlaybackNote, ALongNoteShowsTenLinesOfFiftyAndTheRestIsSkipped) {
    std::vector<std::string> lines;
    for (int i = 0; i < 20; ++i) lines.push_back(std::string(52, static_cast<char>('a' + i)));
    write_file("p.rec", RecordingBytes().note(0, 0, lines, 0).key('k', 0).bytes());
    ASSERT_TRUE(start_playback("p.rec"));
    machine.push_ticks(3);
    type(" ");
    EXPECT_EQ(play_to_end(), "k");
    const Seen& s = seen();
    ASSERT_EQ(s.lines.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(s.lines[i].substr(0, 51), std::string(50, static_cast<char>('a' + i)) + " ") << i;
}

TEST_F(PlaybackNote, ANoteFarOffTheScreenIsShownOnIt) {
    write_file("p.rec", RecordingBytes()
                            .note(30000, 30000, {"bottom right"}, 0)
                            .note(-400, -400, {"top left"}, 0)
                            .bytes());
    struct Frame {
        int x1, y1, x2, y2;
    };
    static std::vector<Frame> frames;
    frames.clear();
    watcher() = [] {
        const Window* w = playback_note_window();
        if (w && win_top() == w) {
            if (frames.empty() || frames.back().x1 != w->x1 || frames.back().y1 != w->y1)
                frames.push_back({w->x1, w->y1, w->x2, w->y2});
        }
    };
    ASSERT_TRUE(start_playback("p.rec"));
    machine.push_ticks(2);
    type(" ");
    machine.push_ticks(2);
    type(" ");
    play_to_end();
    ASSERT_EQ(frames.size(), 2u);
    for (const Frame& f : frames) {
        EXPECT_GE(f.x1, 0);
        EXPECT_GE(f.y1, 16);
        EXPECT_LE(f.x2, screen_width);
        EXPECT_LE(f.y2, screen_height);
    }
    EXPECT_EQ(frames[0].x2, screen_width);
    EXPECT_EQ(frames[1].x1, 0);
    EXPECT_EQ(frames[1].y1, 16);
}

// ---- The wheel and the rules a recording was made under ------------------------------

// A turn of the wheel is written as a later record and played back with its
// place, notches and spacing.
TEST_F(Playback, AWheelTurnIsRecordedAndPlayedBack) {
    start_recording_as("w.rec");
    machine.push_mouse(MC_MOVED, 0, 300, 200);
    machine.push_ticks(4);
    machine.push_wheel(-2, 3);
    key(KEY_CTRL_R);
    std::string keys;
    while (!machine.script_empty() || machine.key_waiting() || ring_count() > 0)
        if (wait_event(EV_MOUSE | EV_KEY | EV_TICK | EV_WHEEL) == EV_KEY) keys += 'k';
    EXPECT_EQ(file("w.rec"), RecordingBytes()
                                 .rules(rules_word({RULES_NEWEST, false}))
                                 .move(300, 200, 0)
                                 .wheel(300, 200, -2, 3, 4)
                                 .bytes());

    const std::uint64_t start = ticks_seen();
    ASSERT_TRUE(start_playback("w.rec"));
    std::vector<std::uint64_t> at;
    while (is_playing()) {
        if (wait_event(EV_MOUSE | EV_TICK | EV_WHEEL) != EV_WHEEL) continue;
        at.push_back(ticks_seen() - start);
        EXPECT_EQ(wheel_x, 300);
        EXPECT_EQ(wheel_y, 200);
        EXPECT_EQ(wheel_dx, -2);
        EXPECT_EQ(wheel_dy, 3);
    }
    EXPECT_EQ(at, (std::vector<std::uint64_t>{4}));
}

// A recording that does not say which rules it was made under plays under
// the first ones; one that does, under those it names, from where it names
// them; and once playback stops the player's own input follows today's.
TEST_F(Playback, ARecordingPlaysUnderTheRulesItWasMadeUnder) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<int> seen;  // at each key
    };
    const Case cases[] = {
        {"no rules record",
         RecordingBytes().key('a', 0).key('b', 0).bytes(),
         {RULES_FIRST, RULES_FIRST}},
        {"today's from the start",
         RecordingBytes().rules(rules_word({RULES_NEWEST, false})).key('a', 0).key('b', 0).bytes(),
         {RULES_NEWEST, RULES_NEWEST}},
        {"version 1 from the start (the word written before versions had numbers)",
         RecordingBytes().rules(1).key('a', 0).key('b', 0).bytes(),
         {1, 1}},
        {"the first ones from the second key",
         RecordingBytes()
             .rules(rules_word({RULES_NEWEST, false}))
             .key('a', 0)
             .rules(0)
             .key('b', 0)
             .bytes(),
         {RULES_NEWEST, RULES_FIRST}},
        {"an earlier version's",
         RecordingBytes().rules(rules_word({1, false})).key('a', 0).bytes(),
         {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file("p.rec", c.bytes);
        ASSERT_TRUE(start_playback("p.rec"));
        std::vector<int> seen;
        while (is_playing())
            if (wait_event(EV_KEY | EV_TICK) == EV_KEY) seen.push_back(rules_version());
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(rules_version(), RULES_NEWEST);
    }
}

// A rules record's word says the version and the sound; the words written
// before versions were numbered (bit 0 for today's rules, bit 1 for sound)
// read as the versions they meant.
TEST(RulesRecordWord, SaysTheVersionAndTheSoundAndReadsTheOldWords) {
    for (int version = 0; version <= RULES_MAX_VERSION; version += version < 8 ? 1 : 997) {
        for (const bool sound : {false, true}) {
            const int word = rules_word({version, sound});
            EXPECT_EQ(word & ~static_cast<int>(REC_LATER_BITS), 0) << "fits a later word";
            const RulesRecord back = rules_from_word(word);
            EXPECT_EQ(back.version, version);
            EXPECT_EQ(back.sound, sound);
        }
    }
    struct Old {
        int word, version;
        bool sound;
    };
    for (const Old& o : {Old{0, 0, false}, Old{1, 1, false}, Old{2, 0, true}, Old{3, 1, true}}) {
        EXPECT_EQ(rules_from_word(o.word).version, o.version) << o.word;
        EXPECT_EQ(rules_from_word(o.word).sound, o.sound) << o.word;
        EXPECT_EQ(rules_word({o.version, o.sound}), o.word)
            << "today's words are written as before";
    }
}

// A recording made under rules newer than this program knows cannot be
// played as it was made: it stops where it says so, before any entry of
// theirs, the rules stay the program's own, and the player is told why.
TEST_F(Playback, ARecordingUnderNewerRulesStopsAndSaysWhy) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string keys;  // played before it stopped
    };
    const int newer = rules_word({RULES_NEWEST + 1, false});
    const Case cases[] = {
        {"from the start", RecordingBytes().rules(newer).key('a', 0).key('b', 0).bytes(), ""},
        {"from the second key",
         RecordingBytes()
             .rules(rules_word({1, false}))
             .key('a', 0)
             .rules(newer)
             .key('b', 0)
             .bytes(),
         "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("new.rec", c.bytes);
        std::vector<std::string> told;
        static std::vector<std::string>* sink = nullptr;
        sink = &told;
        notice_set_shower([](const std::string& text) { sink->push_back(text); });
        ASSERT_TRUE(start_playback("new.rec"));
        std::string keys;
        for (int i = 0; i < 10; ++i)
            if (wait_event(EV_KEY | EV_TICK) == EV_KEY) keys += static_cast<char>(key_code);
        EXPECT_FALSE(is_playing());
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(rules_version(), RULES_NEWEST);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], "Cannot play new.rec:\nmade under input rules version " +
                               std::to_string(RULES_NEWEST + 1) +
                               "; this Barrelhaven knows up to " + std::to_string(RULES_NEWEST) +
                               ".");
        notice_set_shower(nullptr);
    }
}

// Later records a reader does not know are stepped over whole, however many
// words they have; the current reader reads the wheel's and the rules'.
TEST_F(Playback, LaterRecordsThisReaderDoesNotKnowAreSteppedOver) {
    std::string bytes;
    std::size_t at = 0;
    auto source = [&](std::uint8_t* data, std::size_t n) {
        const std::size_t k = std::min(n, bytes.size() - at);
        std::memcpy(data, bytes.data() + at, k);
        at += k;
        return k;
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<int> kinds;  // of the records read: EV_KEY, EV_WHEEL, or -1 for rules
    };
    const Case cases[] = {
        {"an unknown later record of three words",
         RecordingBytes().word(0xC0FF).word(0x8001).word(0x8002).word(0x8003).key('a', 0).bytes(),
         {EV_KEY}},
        {"two unknown ones back to back, then a wheel",
         RecordingBytes().word(0xC0FE).word(0x8000).word(0xC0FD).wheel(1, 2, 0, 1, 0).bytes(),
         {EV_WHEEL}},
        {"the rules and a key", RecordingBytes().rules(1).key('a', 0).bytes(), {-1, EV_KEY}},
        {"a wheel record cut short", RecordingBytes().key('a', 0).word(0xC002).word(0x8001).bytes(),
         {EV_KEY}},
        {"a wheel record with a word of another kind in it",
         RecordingBytes().word(0xC002).word(0x8001).word(0x0102).word(0x8000).word(0x8000)
             .word(0x8000).word(0x8000).key('a', 0).bytes(),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bytes = c.bytes;
        at = 0;
        RecordReader reader(source);
        PlayedRecord r;
        std::vector<int> kinds;
        while (reader.next(r)) kinds.push_back(r.rules >= 0 ? -1 : r.entry.kind);
        EXPECT_EQ(kinds, c.kinds);
    }
}

// ---- Damaged files ------------------------------------------------------------------

struct Damaged {
    const char* name;
    std::string bytes;
    const char* keys;  // what the caller receives
};

class DamagedFile : public RecordTest, public testing::WithParamInterface<Damaged> {};

TEST_P(DamagedFile, PlaysWhatItCanAndStops) {
    write_file("p.rec", GetParam().bytes);
    ASSERT_TRUE(start_playback("p.rec"));
    int mice = 0;
    std::string keys;
    while (is_playing()) {
        const int kind = wait_event(EV_MOUSE | EV_DOUBLE | EV_KEY | EV_TICK);
        if (kind == EV_KEY) keys += static_cast<char>(key_code);
        if (kind == EV_MOUSE || kind == EV_DOUBLE) ++mice;
    }
    EXPECT_EQ(keys, GetParam().keys);
    EXPECT_EQ(mice, 0) << "nothing in these files is a mouse entry";
    EXPECT_EQ(playback_note_window(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Recordings, DamagedFile,
    testing::Values(
        Damaged{"Empty", "", ""}, Damaged{"OneByte", "\x02", ""},
        Damaged{"KeyCutShort", RecordingBytes().key('a', 0).word(0x102).word('b').bytes(), "a"},
        Damaged{"NoteCutShort", RecordingBytes().key('a', 0).note(0, 0, {"x"}, 0, 520).bytes(),
                "a"},
        Damaged{"FixedNoteCutShort", RecordingBytes().key('a', 0).word(0x10).word(0).bytes(), "a"},
        // Tags 2 and 8 would be a double click and a tick if they were posted.
        Damaged{"UnknownTags",
                RecordingBytes().word(0x7777).word(8).word(2).word(0).key('c', 0).bytes(), "c"},
        Damaged{"RawKey", words({4, 'r', 1, 0, 0, 0, 0, 0}), "r"}),
    [](const testing::TestParamInfo<Damaged>& p) { return std::string(p.param.name); });

TEST_F(Playback, PlayedPositionsStayOnTheScreen) {
    write_file("p.rec", RecordingBytes()
                            .move(-5, 30000, 0)
                            .mouse(MC_LEFT_PRESSED, 1, 30000, -7, 1)
                            .word(REC_RAW_MOUSE)
                            .word(MC_MOVED)
                            .word(0)
                            .word(-1)
                            .word(900)
                            .word(0)
                            .word(0)
                            .word(0)
                            .bytes());
    ASSERT_TRUE(start_playback("p.rec"));
    std::vector<std::pair<int, int>> at;
    while (is_playing())
        if (wait_event(EV_MOUSE | EV_TICK) == EV_MOUSE) at.emplace_back(mouse_x, mouse_y);
    EXPECT_EQ(at, (std::vector<std::pair<int, int>>{
                      {0, screen_height - 1}, {screen_width - 1, 0}, {0, screen_height - 1}}));
    EXPECT_EQ(pointer_x, 0);
    EXPECT_EQ(pointer_y, screen_height - 1);
}

// A mouse record placed in the top window lands where that window stands
// now, held on the screen.
TEST_F(Playback, AWindowPlacedRecordFollowsTheTopWindow) {
    Window* w = win_create(WF_FILL, "", 12, &win_default_handler, 0, 0, 160, 80);
    win_move(w, 48, 64);
    win_open(w);
    write_file("p.rec", RecordingBytes()
                            .window_mouse(MC_MOVED, 0, 10, 20, 0)
                            .window_mouse(MC_LEFT_PRESSED, 1, 30, 5, 1)
                            .window_mouse(MC_MOVED, 0, -100, 8000, 1)
                            .bytes());
    ASSERT_TRUE(start_playback("p.rec"));
    std::vector<std::pair<int, int>> at;
    while (is_playing())
        if (wait_event(EV_MOUSE | EV_TICK) == EV_MOUSE) at.emplace_back(mouse_x, mouse_y);
    EXPECT_EQ(at, (std::vector<std::pair<int, int>>{
                      {48 + 10, 64 + 20}, {48 + 30, 64 + 5}, {0, screen_height - 1}}));
    win_close(w);
    win_free_later(w);
}

}  // namespace
}  // namespace bh::test
