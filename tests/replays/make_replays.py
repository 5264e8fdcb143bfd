#!/usr/bin/env python3
"""Writes the small recordings in this folder (run it here after a change).

A recording is a row of records, each a 16-bit tag and 16-bit little-endian
words; the delay is the number of timer ticks after the record before.
"""
import struct

MOUSE, MOVE, KEY, NOTE, NOTE_FIXED = 0x100, 0x101, 0x102, 0x20, 0x10
CTRL_L, CTRL_R, ENTER, ESC, TAB = 12, 18, 13, 27, 9
ALT_F, ALT_R, DOWN = 0x2100, 0x1300, 0x5000
TAB, DEL = 9, 0x5300


def words(*ws):
    return b"".join(struct.pack("<H", w & 0xFFFF) for w in ws)


def key(code, delay):
    return words(KEY, code, 1, delay)


def keys(text, delay):
    return b"".join(key(ord(c), delay) for c in text)


def move(x, y, delay):
    return words(MOVE, x, y, delay)


def mouse(what, state, x, y, delay):
    return words(MOUSE, what, state, x, y, delay)


def note(x, y, lines, delay, length=None):
    text = b"".join(l.encode()[:52].ljust(52, b"\0") for l in lines)
    n = len(text) if length is None else length
    return words(NOTE, x, y, n, 0, 0, delay, 0) + text


DEL, TAB = 0x5300, 9


def click(x, y, delay):
    return mouse(2, 1, x, y, delay) + mouse(4, 0, x, y, 1)


def field(text):
    """Clears the field being edited, types `text` and leaves with Tab."""
    return b"".join(key(DEL, 1) for _ in range(6)) + keys(text, 1) + key(TAB, 1)


def crude_session():
    cx, cy = 96, 96  # the crude unit window's content, centred
    return (move(580, 440, 5)
            + 4 * (mouse(2, 1, 580, 440, 3) + mouse(4, 0, 580, 440, 0))
            + 3 * (mouse(2, 1, 596, 420, 3) + mouse(4, 0, 596, 420, 0))
            + click(40, 370, 3)
            + mouse(2, 1, 246, 254, 3) + mouse(1, 1, 270, 230, 1) + mouse(1, 1, 300, 200, 1)
            + mouse(1, 1, 340, 172, 1) + mouse(4, 0, 340, 172, 1)
            + click(300, 425, 3)
            + click(300, 380, 3)
            + mouse(2, 1, cx + 262, cy + 172, 5) + mouse(1, 1, cx + 262, cy + 170, 1)
            + mouse(1, 1, cx + 262, cy + 168, 1) + mouse(4, 0, cx + 262, cy + 168, 1)
            + mouse(2, 1, cx + 80, cy + 8, 5) + mouse(1, 1, cx + 180, cy + 24, 2)
            + mouse(4, 0, cx + 180, cy + 24, 2)
            + mouse(2, 1, 197, 152, 5) + move(240, 152, 2) + mouse(4, 0, 240, 152, 2)
            + click(cx + 400, cy + 8, 5)
            + field("Texas medium") + field("0.9") + field("3") + field("0.5")
            + click(48 + 4, 64 + 4, 3)
            + move(620, 300, 5))


# ---- Recordings made under today's rules --------------------------------------
# A recording made today begins with a rules record (tag 0xC001, then a later
# word: 14 bits under 0x8000) naming the input rules version it was made under
# and whether the machine had sound: bit 1 sound; bit 0 clear for version 0
# (the first rules), set for version 1 plus bits 2-13. Version 1 brought lists
# that stay open after a click, number fields that select their value, Enter
# on a message, Save As's buttons and the question boxes.
RULES, WHEEL = 0xC001, 0xC002


def rules(version, sound=False):
    bits = 0 if version == 0 else 1 | (version - 1) << 2
    return words(RULES, 0x8000 | bits | (2 if sound else 0))


TODAY = rules(1)
# Rules version 2: the Advisor plans cut points and both markets.
RULES_2 = rules(2)


# Max speed, the Trends window and the advisor are today's: under the first
# rules their lists are the old ones.
def trends(top):
    return (TODAY + key(0x1800, 5) + key(ENTER, 2) + key(DOWN, 2) * 4 + key(ENTER, 2)
            + key(ALT_R, 5) + key(DOWN, 2) * 5 + key(ENTER, 2) + key(DOWN, 2) * 5
            + key(ENTER, 2) + click(470, top + 30, 60) + click(40, top + 12, 5)
            + move(600, top + 200, 5))


# Refinery > Operating Plan > Advisor (the fourth entry), from the keyboard.
ADVISOR = key(ALT_R, 5) + key(DOWN, 2) * 4 + key(ENTER, 2) + key(DOWN, 2) * 3 + key(ENTER, 2)

FILES = {
    # A log entry of two lines with an empty line between them.
    "log_entry.rec": key(CTRL_L, 10) + keys("Pump P-101 tripped at 02:10.", 2) + key(ENTER, 2)
    + key(ENTER, 2) + keys("Restarted on the spare; no flaring.", 2) + key(ESC, 5),
    # Starts a recording named again.rec, writes a log entry, stops recording.
    "during_play.rec": key(CTRL_R, 5) + keys("again.rec", 2) + key(ENTER, 2)
    + key(CTRL_L, 12) + keys("Shift change: all units normal.", 2) + key(ESC, 4)
    + key(CTRL_R, 30),
    # A recording refused a name outside this folder (../x), its message box
    # closed with Esc; then one named kept.rec takes a log entry.
    "rec_refused.rec": key(CTRL_R, 5) + keys("../x", 2) + key(ENTER, 2) + key(ESC, 10)
    + key(CTRL_R, 10) + keys("kept", 2) + key(ENTER, 2)
    + key(CTRL_L, 12) + keys("Kept.", 2) + key(ESC, 4) + key(CTRL_R, 30),
    # A note over the plant, then a key.
    "note.rec": move(300, 200, 3)
    + note(160, 176, ["Crude unit feed cut to 80 kbd.", "Watch the FCC feed drum level;",
                      "it runs high after a cut."], 10)
    + key(ord("k"), 5),
    # With --open-unit "Crude Unit" (window at (96, 80)): a press on the feed
    # bar near its left end, a move to 60 % of its 80 pixels, the release.
    "crude_feed_drag.rec": mouse(2, 1, 197, 152, 5) + move(240, 152, 2)
    + mouse(4, 0, 240, 152, 2),
    # The crude unit from the edit view (scrolled as in views.rec), boundary 4
    # dragged 4 pixels up, NEXT CRUDE released on " Medium ", the feed bar to
    # 60 %, the next crude's assay edited (name, gravity, sulfur, first cut)
    # and closed with its close box.
    "crude_session.rec": crude_session(),
    # The same session, then File > Save.
    "crude_save.rec": crude_session() + key(ALT_F, 5) + key(DOWN, 2) * 4
    + key(ENTER, 2),
    # Esc twice while the "Tank Status" window is up.
    "tank_status_esc.rec": key(ESC, 40) + key(ESC, 5),
    # Damaged files: each must end playback cleanly.
    "bad_empty.rec": b"",
    "bad_one_byte.rec": b"\x02",
    "bad_cut_short.rec": key(ord("a"), 3) + words(KEY, ord("b")),
    "bad_tags.rec": words(0x7777, 8, 2, 0) + key(ord("c"), 2),
    "bad_note_cut.rec": key(ord("a"), 2) + note(0, 0, ["short"], 0, 65535),
    "bad_fixed_cut.rec": key(ord("a"), 2) + words(NOTE_FIXED, 0, 0) + b"\0" * 40,
    "bad_long_note.rec": note(30000, -300, [chr(ord("a") + i) * 52 for i in range(20)], 2)
    + key(ord("z"), 2),
    "bad_far.rec": move(-5, 30000, 2) + mouse(2, 1, 30000, -7, 2)
    + mouse(4, 0, 30000, -7, 2) + move(65535, 65535, 2),
    # The plant views: four clicks on the edit view's right arrow and three on
    # its down arrow; the map raised and the outline of the edit view dragged
    # (to an edit scroll of 800, 320); the crude unit's window opened from the
    # map, closed with Esc, and opened again from the edit view.
    "views.rec": move(580, 440, 5)
    + 4 * (mouse(2, 1, 580, 440, 3) + mouse(4, 0, 580, 440, 0))
    + 3 * (mouse(2, 1, 596, 420, 3) + mouse(4, 0, 596, 420, 0))
    + mouse(2, 1, 40, 370, 3) + mouse(4, 0, 40, 370, 1)
    + mouse(2, 1, 246, 254, 3) + mouse(1, 1, 270, 230, 1) + mouse(1, 1, 300, 200, 1)
    + mouse(1, 1, 340, 172, 1) + mouse(4, 0, 340, 172, 1)
    + mouse(2, 1, 328, 229, 3) + mouse(4, 0, 328, 229, 1)
    + key(ESC, 5)
    + mouse(2, 1, 300, 425, 3) + mouse(4, 0, 300, 425, 1)
    + mouse(2, 1, 300, 380, 3) + mouse(4, 0, 300, 380, 1)
    + move(620, 300, 5),
    # Refinery > Auto-Refine (off); File > Save As REFINE with a short and a
    # long description; File > Load New (Auto-Refine on again); File > Load
    # Old, REFINE; Esc on the Scenario window; File > Save.
    # Refinery > External Events > On: the first accident, the crude unit
    # fire, comes 60 animation steps (540 timer ticks) later.
    "events_on.rec": key(ALT_R, 5) + key(DOWN, 2) * 7 + key(ENTER, 2) + key(ENTER, 3),
    "refine.rec": key(ALT_R, 5) + key(ENTER, 3)
    + key(ALT_F, 5) + key(DOWN, 2) * 5 + key(ENTER, 2)
    + keys("REFINE", 2) + key(ENTER, 2) + keys("Auto-Refine off", 2) + key(ENTER, 2)
    + keys("Saved by the replay test.", 2) + key(ESC, 3)
    + key(ALT_F, 5) + key(DOWN, 2) * 3 + key(ENTER, 2)
    + key(ALT_F, 5) + key(DOWN, 2) * 2 + key(ENTER, 2) + key(ENTER, 5) + key(ESC, 5)
    + key(ALT_F, 5) + key(DOWN, 2) * 4 + key(ENTER, 2),
    # With --open-unit "Gasoline Blender" (content at (64, 96)): the premium
    # octane minimum set to 93 (Refinery, Product Specifications); R117 opened
    # through Refinery, Operating Plan, Blender Recipes, its C4 share typed as
    # 20 and saved (the editor's content at (128, 80), SAVE at its top left),
    # Esc; R32 picked from the blender's RECIPE list (at (128, 112): press,
    # move to its row, release); PREM; File, Save.
    "blend_session.rec": key(ALT_R, 10) + 2 * key(DOWN, 2) + key(ENTER, 2)
    + 5 * key(DEL, 2) + keys("93", 2) + key(TAB, 2) + key(ESC, 2)
    + key(ALT_R, 5) + 4 * key(DOWN, 2) + key(ENTER, 2)
    + key(DOWN, 2) + key(ENTER, 2) + key(ENTER, 2) + key(ENTER, 2)
    + 5 * key(DEL, 2) + keys("20", 2) + key(TAB, 2)
    + mouse(2, 1, 136, 88, 3) + mouse(4, 0, 136, 88, 2) + key(ESC, 12)
    + mouse(2, 1, 136, 104, 5) + move(160, 136, 2) + mouse(4, 0, 160, 136, 2)
    + mouse(2, 1, 408, 104, 5) + mouse(4, 0, 408, 104, 2)
    + key(ALT_F, 5) + 4 * key(DOWN, 2) + key(ENTER, 2),
    # The edit view's budget tool (the view at (112, 80), the tool at (0, 208)
    # of its frame area): a press on it, a move onto the list's first entry
    # and the release there open the "Operating Expense Budget"; 20000 typed
    # over Labor's request, Tab, and a last move so the screen is shown.
    "budget_labor.rec": mouse(2, 1, 120, 310, 5) + mouse(1, 1, 200, 312, 2)
    + mouse(4, 0, 200, 312, 2) + keys("20000", 2) + key(TAB, 2) + move(600, 460, 5),
    # The edit view's report tool (at (0, 224)): the fifth entry, the
    # "Product Balance", which stays open while the clock runs.
    # As budget_labor.rec, then Tab round the ten fields to Labor again, Esc,
    # and File > Save.
    "budget_save.rec": mouse(2, 1, 120, 310, 5) + mouse(1, 1, 200, 312, 2)
    + mouse(4, 0, 200, 312, 2) + keys("20000", 2) + key(TAB, 2) + key(TAB, 2) * 9
    + key(ESC, 3) + key(ALT_F, 5) + key(DOWN, 2) * 4 + key(ENTER, 2),
    # Refinery > Evaluation > Operating Margin Report, from the keyboard.
    "menu_margin.rec": key(ALT_R, 5) + key(DOWN, 2) * 5 + key(ENTER, 2) + key(DOWN, 2)
    + key(ENTER, 2),
    # Refinery > Budget > Capital Budget.
    "menu_capital.rec": key(ALT_R, 5) + key(DOWN, 2) * 6 + key(ENTER, 2) + key(DOWN, 2)
    + key(ENTER, 2),
    "product_balance.rec": mouse(2, 1, 120, 326, 5) + mouse(1, 1, 200, 392, 2)
    + mouse(4, 0, 200, 392, 2) + move(600, 200, 40),
    # Options > Speed > Max; Refinery > Evaluation > Trends (the last entry);
    # 60 ticks at Max (eight simulated days); a click on the legend's
    # "Margin" shows it, one on "Day" narrows the span.
    # The window's content starts at (16, 96) on the 640 x 480 screen and at
    # (16, 48) on the 640 x 350 one (trends_ega.rec).
    "trends.rec": trends(96),
    "trends_ega.rec": trends(48),
    # Refinery > Operating Plan > Advisor (the fourth entry); the window
    # stays open: play with --ticks. advisor_apply.rec and (on the small screen) advisor_ega.rec then press APPLY,
    # whose button stands at (496, 296) on the 640 x 480 screen and at
    # (496, 232) on the 640 x 350 one.
    "advisor.rec": TODAY + key(ALT_R, 5) + key(DOWN, 2) * 4 + key(ENTER, 2) + key(DOWN, 2) * 3
    + key(ENTER, 2) + move(600, 460, 5),
    "advisor_apply.rec": TODAY + key(ALT_R, 5) + key(DOWN, 2) * 4 + key(ENTER, 2) + key(DOWN, 2) * 3
    + key(ENTER, 2) + click(536, 304, 10) + move(600, 460, 5),
    "advisor_ega.rec": TODAY + key(ALT_R, 5) + key(DOWN, 2) * 4 + key(ENTER, 2)
    + key(DOWN, 2) * 3 + key(ENTER, 2) + click(536, 240, 10) + move(600, 340, 5),
    # Under rules version 2 the window is a row taller (its content stands at
    # (16, 112) on the 640 x 480 screen, at (16, 48) on the 640 x 350 one, as before)
    # and has MARKET and MORE beside APPLY. advisor_cuts.rec, played with the
    # crude unit's window open: APPLY, then Esc, leaving the cut chart with
    # the plan's cut points.
    "advisor2.rec": RULES_2 + ADVISOR + move(600, 460, 5),
    "advisor2_apply.rec": RULES_2 + ADVISOR + click(536, 304, 10) + move(600, 460, 5),
    "advisor2_ega.rec": RULES_2 + ADVISOR + click(536, 240, 10) + move(600, 340, 5),
    "advisor_cuts.rec": RULES_2 + ADVISOR + click(536, 304, 10) + key(ESC, 10) + move(600, 460, 5),
    "advisor_cuts_e.rec": RULES_2 + ADVISOR + click(536, 240, 10) + key(ESC, 10) + move(600, 340, 5),
    # MARKET (the plan the game pays for), then MORE twice: the limits page.
    "advisor_pages.rec": RULES_2 + ADVISOR + click(370, 304, 10) + click(450, 304, 10)
    + click(450, 304, 10) + move(600, 460, 5),
    # MORE once: the cut points, the slate and the giveaway.
    "advisor_cutpage.rec": RULES_2 + ADVISOR + click(450, 304, 10) + move(600, 460, 5),
}

# The replay suite (tests/acceptance/replay_suite_test.cpp): each ends with
# File > Save, so the saved scenario can be compared with its expectation.
SAVE = key(ALT_F, 5) + key(DOWN, 2) * 4 + key(ENTER, 2)
ALT_W, F1 = 0x1100, 0x3B00


def menu(alt, downs, *more_enters):
    return key(alt, 5) + key(DOWN, 2) * downs + key(ENTER, 2) + b"".join(
        key(DOWN, 2) * d + key(ENTER, 2) for d in more_enters)


FILES.update({
    "s_views.rec": FILES["views.rec"] + SAVE,
    # With --open-unit "LGO Tank" (window content at (96, 215)): BUY fills
    # the tank, SELL empties it, Esc closes the window.
    "s_tank.rec": mouse(2, 1, 136, 231, 5) + mouse(4, 0, 136, 231, 2)
    + mouse(2, 1, 215, 231, 20) + mouse(4, 0, 215, 231, 2) + key(ESC, 10) + SAVE,
    "s_crude.rec": FILES["crude_feed_drag.rec"] + SAVE,
    # About, Sales Forecast, Product Specifications, Feedstock, Crude Selection,
    # Blender Recipes, Evaluation, Budget, each closed with Esc; the Windows
    # menu's Map and Edit; then File > Save.
    "s_windows.rec": menu(ALT_F, 0) + key(ESC, 10)
    + menu(ALT_R, 1) + key(ESC, 10)
    + menu(ALT_R, 2) + key(ESC, 10)
    + menu(ALT_R, 3) + key(ESC, 10)
    + menu(ALT_R, 4, 0) + key(ESC, 10)
    + menu(ALT_R, 4, 1) + key(ESC, 10)
    + menu(ALT_R, 5) + key(ESC, 10)
    + menu(ALT_R, 6) + key(ESC, 10)
    + menu(ALT_W, 0) + menu(ALT_W, 1) + SAVE,
    # Refinery > Operating Plan > Advisor, APPLY, Esc, then File > Save: the
    # saved scenario holds the advised plan.
    "s_advisor.rec": TODAY + menu(ALT_R, 4, 3) + click(536, 304, 10) + key(ESC, 10) + SAVE,
    # The same under rules version 2: the plan's cut points are saved too.
    "s_advisor2.rec": RULES_2 + menu(ALT_R, 4, 3) + click(536, 304, 10) + key(ESC, 10) + SAVE,
})

# Units opened from the map (raised by a click on its frame) as a player does,
# each with its HELP button; the help and then the unit closed with Esc. The
# reformer (a conversion unit) and, through its HSR gaso neighbour box, the
# HSR Gaso Tank; the Gasoline Blender; the Crude Unit; the Sulfur Plant (a
# treating unit); then File > Save.
FILES["s_units.rec"] = (
    move(300, 300, 5) + click(40, 370, 3)
    + click(356, 184, 5) + click(120, 151, 5) + key(ESC, 5)
    + click(132, 193, 5) + key(ESC, 5)
    + click(360, 270, 5) + click(88, 103, 5) + key(ESC, 5) + key(ESC, 5)
    + click(328, 220, 5) + click(120, 103, 5) + key(ESC, 5) + key(ESC, 5)
    + click(292, 280, 5) + click(104, 40, 5) + key(ESC, 5) + key(ESC, 5)
    + SAVE)
# The five reports of Refinery > Evaluation and the two budgets of Refinery >
# Budget, each opened from the menu and closed with Esc; then File > Save.
FILES["s_reports.rec"] = (
    b"".join(menu(ALT_R, 5, k) + key(ESC, 10) for k in range(5))
    + b"".join(menu(ALT_R, 6, k) + key(ESC, 10) for k in range(2))
    + SAVE)

# ---- Recordings made under today's rules --------------------------------------
# (RULES and TODAY are defined above, beside the first recording that needs them.)
ALT_O, ALT_P, HOME, END = 0x1800, 0x1900, 0x4700, 0x4F00


def later(v):
    return 0x8000 | (v & 0x3FFF)


def wheel(x, y, dx, dy, delay):
    return words(WHEEL, later(x), later(y), later(dx), later(dy), later(delay),
                 later(delay >> 14))


def quick(x, y, delay):
    """A press and its release at one point: a click."""
    return mouse(2, 1, x, y, delay) + mouse(4, 0, x, y, 1)


# The menu titles' x and the File menu's rows (16 high from y 16).
FILE_TITLE, OPTIONS_TITLE, REFINERY_TITLE, WINDOWS_TITLE = 20, 70, 140, 220


def file_row(row):
    return 16 + 16 * row + 8


# Windows > Unit > " Crude Unit ", NEXT CRUDE > " Medium ", File > Save, each
# list opened by a click and left open, its entry clicked.
CLICK_LISTS = (move(300, 300, 3)
               + quick(WINDOWS_TITLE, 8, 5) + quick(230, 56, 5) + quick(300, 56, 5)
               + quick(176, 104, 10) + quick(276, 120, 10)
               + quick(FILE_TITLE, 8, 10) + quick(40, file_row(4), 10)
               + move(620, 300, 5))

# Options > Animation > Off, then Pause, by clicks: the plant stands still.
STILL = quick(OPTIONS_TITLE, 8, 5) + quick(80, 88, 5) + quick(200, 104, 5) + key(ALT_P, 5)

# The Save As dialog (centred at (80, 64)): its buttons on content row 312,
# "Save" from x 144, "Cancel" from x 240; the question "Replace KEEP.dat?"
# centred at (208, 176) with "Yes" at x 240 and "No" at x 328, row 240.
SAVE_AS = key(ALT_F, 5) + key(DOWN, 2) * 5 + key(ENTER, 2)
SAVE_BUTTON, CANCEL_BUTTON = (240, 400), (340, 400)
REPLACE_YES, REPLACE_NO = (268, 248), (352, 248)


def save_as(name):
    return SAVE_AS + key(DEL, 2) * 8 + keys(name, 2)


KEEP_THEN_CHANGE = (
    # Esc and the close box leave without writing.
    save_as("GONE") + key(ESC, 5)
    + save_as("GONE") + quick(84, 68, 5)
    + save_as("GONE") + quick(*CANCEL_BUTTON, 5)
    # "Save" writes KEEP.dat; then Auto-Refine is switched off.
    + save_as("KEEP") + quick(*SAVE_BUTTON, 5)
    + key(ALT_R, 5) + key(ENTER, 3)
    + save_as("KEEP") + quick(*SAVE_BUTTON, 5))

FILES.update({
    "click_lists.rec": TODAY + CLICK_LISTS,
    # The same clicks in a recording that says nothing of its rules: played
    # under the first ones, a click on a title only flashes its list.
    "clicks_first.rec": CLICK_LISTS,
    # With --open-unit "Gasoline Blender": RECIPE clicked (its list stays),
    # R32 clicked; File > Save by clicks.
    "recipe_click.rec": TODAY + move(300, 300, 3) + quick(136, 104, 5) + quick(160, 136, 10)
    + quick(FILE_TITLE, 8, 10) + quick(40, file_row(4), 10) + move(620, 300, 5),
    # The plant still; the wheel over the edit view: 3 notches down, 4 to the
    # right; the pointer put aside.
    "wheel.rec": TODAY + STILL + move(400, 250, 5) + wheel(400, 250, 0, 3, 2)
    + wheel(400, 250, 4, 0, 2) + move(620, 300, 5),
    # The plant still; the edit view's arrows clicked: 4 to the right, 3 down.
    "arrows.rec": TODAY + STILL + move(580, 440, 5)
    + 4 * (mouse(2, 1, 580, 440, 3) + mouse(4, 0, 580, 440, 0))
    + 3 * (mouse(2, 1, 596, 420, 3) + mouse(4, 0, 596, 420, 0))
    + move(620, 300, 5),
    # The budget tool's Operating Expense Budget; 30 typed over Labor's
    # request, Tab, Esc; File > Save.
    "number_field.rec": TODAY + mouse(2, 1, 120, 310, 5) + mouse(1, 1, 200, 312, 2)
    + mouse(4, 0, 200, 312, 2) + keys("30", 2) + key(TAB, 2) + key(ESC, 3) + SAVE,
    # The same keys under the first rules: 30 is typed over the first two
    # characters of the request.
    "number_first.rec": mouse(2, 1, 120, 310, 5) + mouse(1, 1, 200, 312, 2)
    + mouse(4, 0, 200, 312, 2) + keys("30", 2) + key(TAB, 2) + key(ESC, 3) + SAVE,
    # A refused recording name; its message closed with Enter; then a
    # recording named kept takes a log entry.
    "message_enter.rec": TODAY + key(CTRL_R, 5) + keys("../x", 2) + key(ENTER, 2)
    + key(ENTER, 10) + key(CTRL_R, 10) + keys("kept", 2) + key(ENTER, 2)
    + key(CTRL_L, 12) + keys("Kept.", 2) + key(ESC, 4) + key(CTRL_R, 30),
    # Save As left three ways without writing; KEEP saved; Auto-Refine off;
    # Save As KEEP again: "Replace KEEP.dat?" answered No, the dialog left.
    "save_as_keep.rec": TODAY + KEEP_THEN_CHANGE + quick(*REPLACE_NO, 5) + key(ESC, 5),
    # The same, answered Yes.
    "save_as_replace.rec": TODAY + KEEP_THEN_CHANGE + quick(*REPLACE_YES, 5),
    # Paused; Auto-Refine off; File > Quit asks, Esc; File > Save; File >
    # Quit ends at once.
    "quit_ask.rec": TODAY + key(ALT_P, 5) + key(ALT_R, 5) + key(ENTER, 3)
    + menu(ALT_F, 8) + key(ESC, 10) + SAVE + menu(ALT_F, 8),
    # The same keys under the first rules: the first Quit ends the program.
    "quit_first.rec": key(ALT_P, 5) + key(ALT_R, 5) + key(ENTER, 3)
    + menu(ALT_F, 8) + key(ESC, 10) + SAVE + menu(ALT_F, 8),
    # Paused; Auto-Refine off; File > Load New asks, "Load New" clicked (the
    # question centred at (112, 176), its first button from x 192); File > Save.
    "load_new_ask.rec": TODAY + key(ALT_P, 5) + key(ALT_R, 5) + key(ENTER, 3)
    + menu(ALT_F, 3) + quick(240, 248, 10) + SAVE,
    # The File menu open when Ctrl-L's log entry is written and left; the
    # menu's keys still work, Down twice, and Esc leaves it.
    "list_ctrl_l.rec": TODAY + key(ALT_F, 5) + key(CTRL_L, 5) + keys("x", 2) + key(ESC, 3)
    + key(DOWN, 20) + key(DOWN, 2) + key(ESC, 20),
})

# ---- The tour -------------------------------------------------------------------
# Shipped with the data and started by T on the title picture or -P tour.rec:
# a new player's first hour, with notes that say what happens. It starts from
# the default refinery (File > Load New, which asks nothing at the start) and
# writes no file: a tour never replaces a player's save.
ALT_W, UP = 0x1100, 0x4800


def tour_note(lines, delay):
    return note(320, 160, lines, delay)


ALT_O = 0x1800


def in_window(what, state, x, y, delay):
    """A mouse record placed from the top window's top left corner."""
    return words(0xC003, later(what), later(state), later(x), later(y), later(delay),
                 later(delay >> 14))


def window_click(x, y, delay):
    return in_window(2, 1, x, y, delay) + in_window(4, 0, x, y, 1)


# Made under rules version 3: a click closes a note, the Load New question
# answers to L, and every click lands in the top window wherever it stands, so
# the tour plays on both displays.
TOUR = (rules(3)
        + tour_note(["Welcome to Barrelhaven: a refinery of your own.",
                     "This tour plays itself; Ctrl-C stops it and hands",
                     "you the refinery. A click closes a note.",
                     "",
                     "It starts from the default refinery: File >",
                     "Load New, without saving what runs now."], 10)
        # File > Load New; L answers its question when it asks one.
        + key(ALT_F, 10) + key(DOWN, 4) * 3 + key(ENTER, 8) + key(ord("l"), 20)
        # Windows > Unit > the first unit, the Crude Unit.
        + key(ALT_W, 20) + key(DOWN, 4) * 2 + key(ENTER, 8) + key(ENTER, 8)
        + move(320, 300, 10)
        + note(320, 440, ["The Crude Unit. Nothing runs until crude flows:",
                          "drag the marker of its crude feed to the right.",
                          "Crude is bought, and each cut flows on to the",
                          "unit or tank named at the right."], 20)
        # The crude feed's marker, from the window's corner.
        + in_window(2, 1, 95, 72, 20) + in_window(1, 1, 109, 72, 4) + in_window(1, 1, 129, 72, 4)
        + in_window(1, 1, 154, 72, 4) + in_window(4, 0, 154, 72, 10)
        + note(320, 440, ["Options > Speed > Ultra runs the clock fast:",
                          "eight simulated hours in ten seconds. Watch",
                          "the cuts flow and the tanks fill."], 30)
        + key(ALT_O, 10) + key(ENTER, 8) + key(DOWN, 4) + key(ENTER, 8)
        + move(330, 300, 300) + key(ESC, 10)
        + tour_note(["The Refinery menu holds the plans and reports.",
                     "Evaluation > Operating Margin Report: what the",
                     "crude costs and the products earn, a barrel."], 20)
        + key(ALT_R, 10) + key(DOWN, 4) * 5 + key(ENTER, 8) + key(DOWN, 4) + key(ENTER, 8)
        + move(600, 300, 150) + key(ESC, 10)
        + tour_note(["Evaluation > Trends plots the refinery's history",
                     "hour by hour: margin, crude run, each product.",
                     "A click on a name in its legend shows or hides",
                     "that line; the buttons choose the span."], 20)
        + key(ALT_R, 10) + key(DOWN, 4) * 5 + key(ENTER, 8) + key(DOWN, 4) * 5 + key(ENTER, 8)
        # From the window's corner: "Margin" in the legend, then "Day".
        + window_click(454, 46, 40) + window_click(24, 28, 30) + move(600, 300, 200)
        + tour_note(["File > Save keeps the refinery in barhav.dat,",
                     "loaded at every start; Save As names another.",
                     "Autosave writes autosave.dat every midnight."], 20)
        + key(ALT_F, 10) + key(DOWN, 4) * 4 + move(600, 300, 40) + key(ESC, 10)
        + tour_note(["That is the tour: the refinery is yours now.",
                     "F1 shows the help of the top window, Ctrl-R",
                     "records what you do and Ctrl-P plays it back."], 20)
        + move(600, 300, 10))

# ---- Rules version 5: File > Challenges ----------------------------------------
RULES_5 = rules(5)
# File > Challenges (after Load New), the first challenge: the Goals window opens.
CHALLENGE_1 = RULES_5 + menu(ALT_F, 4, 0)
# Windows > Unit > " Crude Unit ", its feed bar dragged to 60 % (60000 BPOD),
# the window closed with Esc; then Options > Speed > Max.
CRUDE_60_MAX = (move(300, 300, 3) + quick(WINDOWS_TITLE, 8, 5) + quick(230, 56, 5)
                + quick(300, 56, 5) + FILES["crude_feed_drag.rec"] + key(ESC, 5)
                + key(ALT_O, 5) + key(ENTER, 2) + key(DOWN, 2) * 4 + key(ENTER, 2))
MAX_SPEED = key(ALT_O, 5) + key(ENTER, 2) + key(DOWN, 2) * 4 + key(ENTER, 2)
FILES.update({
    # Played with --ticks (at Max a tick is some five simulated days): the Goals
# window of "First barrel" part way.
    "challenge_goals.rec": CHALLENGE_1 + CRUDE_60_MAX + move(620, 300, 2),
    # The same run to the challenge's end: passed, with the score.
    "challenge_pass.rec": CHALLENGE_1 + CRUDE_60_MAX + move(620, 300, 30),
    # The challenge left alone at Max to its end: failed.
    "challenge_fail.rec": CHALLENGE_1 + MAX_SPEED + move(620, 300, 30),
    # A changed refinery (the feed bar dragged), then File > Challenges and the
    # first one: the question before the refinery is thrown away.
    # The first challenge started, its Goals window closed with Esc, then
    # File > Challenges and its first row, which opens the Goals window again.
    "goals_closed.rec": CHALLENGE_1 + key(ESC, 5) + move(620, 300, 5),
    "goals_again.rec": CHALLENGE_1 + key(ESC, 5) + menu(ALT_F, 4, 0) + move(620, 300, 5),
    # File > Challenges, the list left open.
    "challenge_list.rec": RULES_5 + menu(ALT_F, 4) + move(620, 300, 5),
    "challenge_ask.rec": RULES_5 + FILES["crude_feed_drag.rec"] + menu(ALT_F, 4, 0),
    # The first challenge (the test puts one first whose crude unit burns on
    # day 3) at Max for a while: the fire's Accident Report; then Esc twice
    # (the report, the Goals window) leaves the burning plant in sight.
    "challenge_fire.rec": CHALLENGE_1 + MAX_SPEED + move(620, 300, 2),
    "fire_plant.rec": CHALLENGE_1 + MAX_SPEED + move(620, 300, 2) + key(ESC, 1)
    + key(ESC, 1) + move(620, 300, 2),
    # The first challenge, its Goals window closed, then Refinery > Operating
    # Plan > Advisor: it opens on the challenge's goals. Played with --ticks.
    "advisor_goals.rec": CHALLENGE_1 + key(ESC, 3) + ADVISOR + move(600, 460, 5),
    # The same with MORE pressed: the plan's page, as outside a challenge.
    "adv_goals_more.rec": CHALLENGE_1 + key(ESC, 3) + ADVISOR + click(450, 304, 10)
    + move(600, 460, 5),
})

FILES["tour.rec"] = TOUR

# ---- Recorded under rules version 3 --------------------------------------------
V3 = rules(3)

FILES.update({
    # With --open-unit "Gasoline Blender" (content at (64, 96)): AUTOFLOW
    # off, then the regular gasoline bar (content (313, 48), 80 wide) dragged
    # from its left end to 60 %; File > Save.
    "blend_out_drag.rec": V3 + move(300, 300, 3) + quick(150, 120, 5)
    + mouse(2, 1, 378, 152, 5) + move(400, 152, 2) + move(425, 152, 2)
    + mouse(4, 0, 425, 152, 2) + SAVE,
    # With --open-unit "Crude Unit" (content at (96, 96)): paused; the feed
    # dragged to 60 %; NEXT CRUDE > " Medium " by clicks; the crude tank's
    # gauge opens its window, BUY; its "C/U" box opens the crude unit again.
    # Play with --ticks: the clock stands, so only BUY can remake the cuts.
    # A click on the Crude Unit's picture where the edit view opens today,
    # on the Crude Unit: its window opens. Play with --ticks.
    "opening_click.rec": V3 + move(300, 300, 3) + quick(380, 270, 5) + move(600, 460, 5),
    # Options > Speed > Max, 40 ticks (days pass), Pause; File > Load New,
    # its question answered with L: the new refinery starts on 1 January 1992.
    "load_new_date.rec": V3 + key(ALT_O, 5) + key(ENTER, 2) + key(DOWN, 2) * 4 + key(ENTER, 2)
    + key(ALT_P, 40) + menu(ALT_F, 3) + key(ord("l"), 10) + move(600, 460, 5),
    # Paused (Alt-P), then Options > Speed > Ultra: the clock runs again.
    "speed_resumes.rec": V3 + key(ALT_P, 5) + key(ALT_O, 5) + key(ENTER, 2) + key(DOWN, 2)
    + key(ENTER, 2) + move(600, 460, 40),
    # Options > Sound > Off, then Options > Sound opened again and left open
    # (play with --ticks): " Off" is ticked. Made on a machine with sound.
    "sound_off_tick.rec": rules(3, sound=True) + key(ALT_O, 5) + key(ENTER, 2) + key(DOWN, 2) + key(ENTER, 2)
    + key(ALT_O, 5) + key(ENTER, 2) + move(600, 460, 5),
    # Ctrl-R with a name of 20 characters, all the prompt takes: refused with
    # the message a name of 16 gets, left open (play with --ticks).
    "rec_long_name.rec": V3 + key(CTRL_R, 5) + keys("abcdefghijklmnopqrst", 1) + key(ENTER, 2)
    + move(600, 460, 5),
    # Refinery > External Events > On, then Options > Speed > Max: an
    # accident report opens at Max too (play with --ticks).
    "events_max.rec": V3 + key(ALT_R, 5) + key(DOWN, 2) * 7 + key(ENTER, 2) + key(ENTER, 3)
    + key(ALT_O, 5) + key(ENTER, 2) + key(DOWN, 2) * 4 + key(ENTER, 2) + move(600, 460, 20),
    # Refinery > Evaluation > Trends; its size box (from the window's corner)
    # dragged as small as it goes; a click on the legend's last entry,
    # "Products Sold", shows it (play with --ticks).
    "trends_small.rec": V3 + key(ALT_R, 5) + key(DOWN, 2) * 5 + key(ENTER, 2) + key(DOWN, 2) * 5
    + key(ENTER, 5) + in_window(2, 1, 600, 328, 5) + in_window(1, 1, 500, 250, 2)
    + in_window(1, 1, 300, 150, 2) + in_window(4, 0, 300, 150, 2)
    + window_click(240, 211, 5) + move(620, 460, 5),
    "crude_buy.rec": V3 + key(ALT_P, 3) + mouse(2, 1, 197, 152, 5) + move(240, 152, 2)
    + mouse(4, 0, 240, 152, 2) + quick(176, 104, 5) + quick(276, 120, 5)
    + quick(140, 148, 5) + quick(130, 232, 5) + quick(488, 258, 5) + move(600, 460, 5),
})


# ---- Made under rules version 6: the map's Units, Tanks and Streams lists ----
V6 = rules(6)


def plant_list(button, *headings):
    """A click that raises the map, one on its list button (0 Units, 1 Tanks,
    2 Streams), then clicks on headings placed from the list's top left
    corner (so it plays on both displays)."""
    return (V6 + quick(56, 300, 5) + quick(56, 72 + 16 * button, 5)
            + b"".join(window_click(x, 24, 5) for x in headings) + move(620, 340, 5))


FILES.update({
    # Each list sorted by its Capacity heading (largest first), and by its
    # first heading clicked a second time (names from Z).
    "lu_cap.rec": plant_list(0, 280),
    "lu_name.rec": plant_list(0, 16),
    "lt_cap.rec": plant_list(1, 240),
    "lt_name.rec": plant_list(1, 16),
    "ls_cap.rec": plant_list(2, 432),
    "ls_name.rec": plant_list(2, 16),
    # Played with --open-unit "Crude Unit": the feed dragged to 60 %, Esc,
    # Options > Speed > Max for a while, then the Tanks list sorted by Days
    # (the tank that fills or empties soonest first); a wheel notch down.
    "lt_days.rec": V6 + FILES["crude_feed_drag.rec"] + key(ESC, 5)
    + key(ALT_O, 5) + key(ENTER, 2) + key(DOWN, 2) * 4 + key(ENTER, 2) + move(620, 340, 60)
    + quick(56, 300, 5) + quick(56, 88, 5) + window_click(392, 24, 5) + move(620, 340, 5),
    # Played with --open-unit "Crude Unit": the pointer rests on the ALK
    # neighbour box (placed from the window's top left corner, so it plays on
    # both displays) and the box below it names the Alkylation Plant.
    "tip_box.rec": V6 + in_window(1, 0, 404, 60, 5) + in_window(1, 0, 404, 60, 30),
    # A click that raises the map, then the pointer rests on the crude unit's
    # picture on it: the box below names the "Crude Unit".
    "tip_map.rec": V6 + quick(56, 300, 5) + move(328, 229, 5) + move(328, 229, 30),
})


# ---- Made under rules version 9: money and the Trends read-out and axes ------
V9 = rules(9)


def trends9(*clicks):
    """Options > Speed > Max; Refinery > Evaluation > Trends (the last entry);
    a while at Max, Pause; then clicks placed from the window's top left corner, so
    it plays on both displays."""
    return (V9 + key(0x1800, 5) + key(ENTER, 2) + key(DOWN, 2) * 4 + key(ENTER, 2)
            + key(ALT_R, 5) + key(DOWN, 2) * 5 + key(ENTER, 2) + key(DOWN, 2) * 5
            + key(ENTER, 2) + move(620, 340, 30) + key(ALT_P, 2) + b"".join(clicks)
            + move(620, 340, 5))


FILES.update({
    # Trends with "Margin" and "Cash" shown beside the default lines: three
    # units, three panes, each with its own axis; a click on the plot reads
    # out the values under it.
    "trends_axes.rec": trends9(window_click(470, 48, 5), window_click(470, 270, 5)),
    "trends_read.rec": trends9(window_click(470, 48, 5), window_click(470, 270, 5),
                               window_click(200, 120, 5)),
    # A while at Max, then a click on the money on the menu bar: "Money".
    "money.rec": V9 + key(0x1800, 5) + key(ENTER, 2) + key(DOWN, 2) * 4 + key(ENTER, 2)
    + move(620, 340, 30) + key(ALT_P, 2) + quick(360, 8, 5) + move(620, 340, 5),
})


# ---- Made under rules version 7: menus that slide, questions with a default,
# ---- refusals that say why, selected names, Save of the scenario in play ----
V7 = rules(7)
LEFT, RIGHT = 0x4B00, 0x4D00
# Under version 7 the arrows pass over Print, greyed: Save is four rows down
# the File menu (About, Load Old, Load New, Challenges), Save As five.
SAVE_7 = key(ALT_F, 5) + key(DOWN, 2) * 4 + key(ENTER, 2)
SAVE_AS_7 = key(ALT_F, 5) + key(DOWN, 2) * 5 + key(ENTER, 2)

FILES.update({
    # A click on File leaves its menu open; the pointer brought onto Options
    # opens that menu in its place (play with --ticks: it stays open).
    "slide.rec": V7 + move(300, 300, 3) + quick(FILE_TITLE, 8, 5) + move(OPTIONS_TITLE, 6, 5)
    + move(OPTIONS_TITLE + 2, 6, 5),
    # File's menu from the keys, Left twice: Windows, then Refinery.
    "left_right.rec": V7 + key(ALT_F, 5) + key(LEFT, 3) + key(LEFT, 3),
    # File's menu and one Down: Load Old, Print passed over.
    "greyed.rec": V7 + key(ALT_F, 5) + key(DOWN, 3),
    # The clock runs a while (the work changed), File > Load New: the
    # question, its Cancel framed as the answer Enter gives.
    "ask_frame.rec": V7 + move(620, 340, 40) + key(ALT_F, 5) + key(DOWN, 2) * 2 + key(ENTER, 2),
    # The same, Enter (Cancel: the refinery stays), and File > Save.
    "ask_enter.rec": V7 + move(620, 340, 40) + key(ALT_F, 5) + key(DOWN, 2) * 2 + key(ENTER, 2)
    + key(ENTER, 5) + SAVE_7,
    # Refinery > Sales Forecast: its first demand, a whole number, gets
    # "8.5": the point is refused, and says why under the field.
    "refused.rec": V7 + key(ALT_R, 5) + key(DOWN, 2) + key(ENTER, 2) + keys("8.5", 3),
    # Save As ESCNAME (its Save button from the dialog's top left corner),
    # then Save As again: the name field, entered first, has ESCNAME selected
    # (640 x 480: on the 640 x 350 screen the dialog's buttons are below it).
    "saveas_sel.rec": V7 + SAVE_AS_7 + keys("ESCNAME", 2) + window_click(160, 336, 5) + SAVE_AS_7,
    # The same, BARHAV typed over the selected ESCNAME, Save: barhav.dat holds
    # the name BARHAV (before, BARHAVE).
    "typed_over.rec": V7 + SAVE_AS_7 + keys("ESCNAME", 2) + window_click(160, 336, 5) + SAVE_AS_7
    + keys("BARHAV", 2) + window_click(160, 336, 5) + move(620, 340, 5),
    # Save As PLANT55 (typed over the selected name), its Save button (from
    # the dialog's top left corner), then File > Save: PLANT55.dat is written
    # again, and the status box says "Saved PLANT55".
    "saved_name.rec": V7 + SAVE_AS_7 + keys("PLANT55", 2) + window_click(160, 336, 5)
    + SAVE_7 + move(620, 340, 5),
    # File > Save from the keys (both displays): "Saved barhav".
    "saved_bar.rec": V7 + SAVE_7 + move(620, 340, 5),
})


# ---- Made under rules version 10: pausing at a date, Options > Display and
# more names under the pointer ----
V10 = rules(10)
# Options > Speed (the first entry the Options list can choose).
SPEED_LIST = key(ALT_O, 5) + key(ENTER, 2)
# The speed list's rows: Normal, Ultra, Fast, Slow, Max, the day's, the
# month's and the year's end, Pause.
MONTH_END = SPEED_LIST + key(DOWN, 2) * 6 + key(ENTER, 2)

FILES.update({
    # Pause at Month's End chosen, and the speed list opened again: Normal
    # and Month's End are ticked. The list waits: play it with --ticks.
    "pause_list.rec": V10 + MONTH_END + SPEED_LIST,
    # Pause at Month's End, then Max: the clock stops on the first of
    # February at midnight, with " Pause " pressed, and stays there.
    "pause_month.rec": V10 + MONTH_END + SPEED_LIST + key(DOWN, 2) * 4 + key(ENTER, 2)
    + move(620, 340, 60),
    # Options > Display (below Autosave; the list opens on Speed and Down
    # passes over the greyed entries): the window's sizes the screen holds
    # and Full Screen. The list waits: play it with --ticks.
    "display_list.rec": V10 + key(ALT_O, 5) + key(DOWN, 2) * 3 + key(ENTER, 2),
    # The pointer rests on the menu bar's clock: the full date and the speed.
    "tip_clock.rec": V10 + move(480, 8, 5) + move(480, 8, 30),
    # Played with --open-unit "Crude Unit": the pointer rests on the crude
    # tank's gauge (placed from the window's top left corner): its name and
    # level.
    "tip_tank.rec": V10 + in_window(1, 0, 44, 65, 5) + in_window(1, 0, 44, 65, 30),
    # The same, on the crude feed's flow bar: its material, its ends and its
    # flow.
    "tip_stream.rec": V10 + in_window(1, 0, 130, 70, 5) + in_window(1, 0, 130, 70, 30),
})


# ---- Made under rules version 11: Save As on the 640 x 350 screen ----
V11 = rules(11)

FILES.update({
    # Save As, ESCNAME typed over the selected name, and a click on its Save
    # button, which the closed-up dialog keeps on the 640 x 350 screen
    # (placed from the dialog's top left corner): ESCNAME.dat is written.
    "saveas_ega.rec": V11 + SAVE_AS_7 + keys("ESCNAME", 2) + window_click(160, 296, 5)
    + move(620, 340, 5),
    # Save As left open on the 640 x 350 screen (play it with --ticks).
    "saveas_open_ega.rec": V11 + SAVE_AS_7 + keys("ESCNAME", 2) + move(620, 340, 5),
})


# ---- Made under rules version 8: typed rates and the news list ----
V8 = rules(8)
ALT_W = 0x1100
# The crude unit's feed bar, from the top left corner of the Crude Unit's
# window (played with --open-unit "Crude Unit"), so it plays on both displays.
FEED_BAR = (101, 72)


def double_click(x, y, delay):
    return window_click(x, y, delay) + window_click(x, y, 3)


def a_year_at_ultra():
    """Refinery > External Events > On, Options > Speed > Ultra, a simulated
    year (21,900 steps of 9 ticks), then Windows > News."""
    wait = b"".join(move(620, 340 - i, 50000) for i in range(4))
    return (key(ALT_R, 5) + key(DOWN, 2) * 7 + key(ENTER, 2) + key(ENTER, 3)
            + key(ALT_O, 5) + key(ENTER, 2) + key(DOWN, 2) + key(ENTER, 2)
            + wait + menu(ALT_W, 3) + move(620, 340, 5))


FILES.update({
    # A double-click on the feed bar opens a field with its rate; 50000 typed
    # and Enter: the feed runs at 50000 BPOD.
    "rate_typed.rec": V8 + double_click(*FEED_BAR, 5) + keys("50000", 1) + key(ENTER, 2)
    + move(620, 340, 5),
    # 250000 typed: more than the bar holds, refused with two beeps and a
    # message that says why (left open when the recording ends).
    "rate_refused.rec": V8 + double_click(*FEED_BAR, 5) + keys("250000", 1) + key(ENTER, 2)
    + move(620, 340, 5),
    # A double-click, 50000 typed and Esc: the rate stays as it was and the
    # window stays open.
    "rate_escape.rec": V8 + double_click(*FEED_BAR, 5) + keys("50000", 1) + key(ESC, 2)
    + move(620, 340, 5),
    # Played with --open-unit "Crude Unit": the feed dragged to 60 %, Esc;
    # then a year at Ultra with events on; the News window lists what came,
    # accidents and tank alarms, newest first.
    "news_year.rec": V8 + in_window(2, 1, FEED_BAR[0], FEED_BAR[1], 5)
    + in_window(1, 1, 144, FEED_BAR[1], 2) + in_window(4, 0, 144, FEED_BAR[1], 2)
    + key(ESC, 5) + a_year_at_ultra(),
})


if __name__ == "__main__":
    for name, data in FILES.items():
        with open(name, "wb") as f:
            f.write(data)
