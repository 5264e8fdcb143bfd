// Display set-up, palette and presentation.
#include <zlib.h>

#include <functional>

#include "gfx_fixture.h"
#include "system/fatal.h"
#include "system/trace.h"

namespace bh::test {
namespace {

// Reads four bytes, highest first: 00 00 02 80 gives 640. Each goes through unsigned char first,
// because a signed char of 0x80 or more would be extended with ones and spoil the higher bytes.
// The caller makes sure that four bytes are there.
std::uint32_t be32(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

// Reads an 8-bit RGB PNG without filters (what write_png makes) as 0xFFRRGGBB.
struct Png {
    // Zero sizes with no pixels are also the answer for a file that read_png cannot take, so tests
    // check the size before they look at pixels.
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};
Png read_png(const std::string& file) {
    Png png;
    if (file.size() < 8 || file.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) != 0) return png;
    std::string idat;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum. The data thus
    // starts at at + 8, and the next chunk follows 12 + len bytes after this one. The checksum is
    // not compared.
    for (std::size_t at = 8; at + 8 <= file.size();) {
        const std::uint32_t len = be32(file, at);
        const std::string type = file.substr(at + 4, 4);
        if (type == "IHDR") {
            png.width = static_cast<int>(be32(file, at + 8));
            png.height = static_cast<int>(be32(file, at + 12));
        } else if (type == "IDAT") {
            // The compressed picture may be spread over several IDAT chunks that form one zlib
            // stream, so they are joined before unpacking.
            idat += file.substr(at + 8, len);
        }
        at += 12 + len;
    }
    // A row is one filter byte and three bytes per pixel, which makes 1921 bytes for a width of
    // 640.
    std::vector<unsigned char> raw(static_cast<std::size_t>(png.height) * (1 + 3 * png.width));
    uLongf raw_size = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &raw_size, reinterpret_cast<const Bytef*>(idat.data()),
                   static_cast<uLong>(idat.size())) != Z_OK)
        return Png{};
    for (int y = 0; y < png.height; ++y) {
        const unsigned char* r = raw.data() + static_cast<std::size_t>(y) * (1 + 3 * png.width);
        // Any filter other than 0 would need the neighbouring pixels to undo, which this reader
        // does not do, so it returns the empty result.
        if (r[0] != 0) return Png{};
        for (int x = 0; x < png.width; ++x)
            png.pixels.push_back(0xFF000000u | std::uint32_t{r[1 + 3 * x]} << 16 |
                                 std::uint32_t{r[2 + 3 * x]} << 8 | r[3 + 3 * x]);
    }
    return png;
}

// Colour i is (4 * i, 63 - i, 0), except that colour 5 has blue 32. The 16 colours all differ, and
// the three components run differently, so swapped components or colour numbers change the result.
// Colour 5, for example, is (20, 58, 32).
std::vector<std::uint8_t> ramp_palette() {
    std::vector<std::uint8_t> pal(48);
    for (int i = 0; i < 16; ++i) {
        pal[static_cast<std::size_t>(3 * i)] = static_cast<std::uint8_t>(i * 4);
        pal[static_cast<std::size_t>(3 * i + 1)] = static_cast<std::uint8_t>(63 - i);
        pal[static_cast<std::size_t>(3 * i + 2)] = static_cast<std::uint8_t>(i == 5 ? 32 : 0);
    }
    return pal;
}

// Scales six-bit components to eight bits with the fraction cut off: 63 becomes 255 and 20 becomes
// 80. Expected pixels must round the same way as the display code, or they differ by one.
std::uint32_t argb(int r, int g, int b) {
    return 0xFF000000u | static_cast<std::uint32_t>(r * 255 / 63) << 16 |
           static_cast<std::uint32_t>(g * 255 / 63) << 8 | static_cast<std::uint32_t>(b * 255 / 63);
}

TEST_F(GfxTest, InitScreenSetsTheModeSizesAndTablesOfEachDisplay) {
    struct {
        std::uint8_t type;
        int width, height, mode;
        const char* trace_name;
    } cases[] = {{DISPLAY_VGA, 640, 480, 0x12, "VGA\r\n"}, {DISPLAY_EGAHI, 640, 350, 0x10, "EGAHI\r\n"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.trace_name);
        trace_open();
        trace_enable("d");
        // Fills the planes with a pattern so that the comparison with zeros below proves that
        // init_screen clears the whole display memory and not just the visible rows.
        scribble();
        display_type = c.type;
        init_screen();
        // Closed before db.log is read, so that the file holds the complete trace.
        trace_close();
        EXPECT_EQ(read_file("db.log"), c.trace_name);
        EXPECT_EQ(screen_width, c.width);
        EXPECT_EQ(screen_height, c.height);
        EXPECT_EQ(row_bytes, 80);
        EXPECT_EQ(machine.video_mode(), c.mode);
        EXPECT_EQ(draw_clip.y2, c.height);
        EXPECT_TRUE(snapshot() == std::vector<std::uint8_t>(sizeof display_memory, 0));
        EXPECT_EQ(pointer_painter().draw, &cursor_draw);
    }
    EXPECT_EQ(row_offset[349], 349 * 80);
    // The table reaches one past the last pixel, so an exclusive right edge of 640 can be looked
    // up.
    EXPECT_EQ(byte_column[640], 80);
    // Pixel 13 is the sixth pixel of its byte, and 0x80 >> 5 is 0x04. The left mask 0x07 covers
    // pixels 13 to 15 and the right mask 0xF8 covers 8 to 12, so an edge at 13 divides the byte
    // without overlap. At 16, a byte boundary, the right mask is empty.
    EXPECT_EQ(pixel_bit[13], 0x04);
    EXPECT_EQ(left_mask[13], 0x07);
    EXPECT_EQ(right_mask[13], 0xF8);
    EXPECT_EQ(right_mask[16], 0x00);
}

// init_screen changes display_type itself, so code that runs later sees VGA and needs no case for
// these two types.
TEST_F(GfxTest, The320By200DisplaysRunAsVgaWithAMessage) {
    for (std::uint8_t type : {DISPLAY_TANDY, DISPLAY_EGA}) {
        display_type = type;
        testing::internal::CaptureStdout();
        init_screen();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("not supported: running as VGA"), std::string::npos) << out;
        EXPECT_EQ(display_type, DISPLAY_VGA);
        EXPECT_EQ(screen_width, 640);
        EXPECT_EQ(screen_height, 480);
    }
}

TEST_F(GfxTest, PresentsOnlyWhenSomethingChanged) {
    present_display();
    EXPECT_EQ(machine.frames_presented(), 1);
    present_display();
    EXPECT_EQ(machine.frames_presented(), 1);
    scr_fill(3, 0, 0, 8, 8);
    present_display();
    EXPECT_EQ(machine.frames_presented(), 2);
    std::vector<std::uint8_t> pal = ramp_palette();
    set_palette(pal.data());
    present_display();
    EXPECT_EQ(machine.frames_presented(), 3);
    // Clipped away: nothing changed, nothing shown.
    set_clip(0, 0, 10, 10);
    scr_fill(3, 100, 100, 8, 8);
    present_display();
    EXPECT_EQ(machine.frames_presented(), 3);
}

// Only the band of rows that changed is converted and handed over; the
// host's picture is still the whole display. Drawing that leaves every pixel
// as it was shows nothing; a new palette changes every row.
TEST_F(GfxTest, OnlyTheRowsThatChangedAreHandedOver) {
    // One drawing action and the band of rows expected from it, with bottom exclusive: a line in
    // row 300 gives 300 to 301.
    struct Step {
        const char* what;
        std::function<void()> draw;
        int top, bottom;  // the band handed over; top == bottom: no frame
    };
    std::vector<std::uint8_t> pal = ramp_palette();
    // The steps build on each other and cannot be reordered: the repeated line changes nothing
    // only because the step before drew it. Rows 40 and 420 give a single band from 40 to 421,
    // including the unchanged rows between them.
    const Step steps[] = {
        {"the first frame", [] {}, 0, 480},
        {"a line", [] { scr_hline(10, 200, 300, 7); }, 300, 301},
        {"the same line again", [] { scr_hline(10, 200, 300, 7); }, 0, 0},
        {"two rows far apart", [] {
             set_pixel(5, 40, 9);
             set_pixel(600, 420, 9);
         },
         40, 421},
        {"a line put back", [] { scr_hline(10, 200, 300, 0); }, 300, 301},
        {"the last row", [] { set_pixel(0, 479, 2); }, 479, 480},
        {"a new palette", [&] { set_palette(pal.data()); }, 0, 480},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int frames = machine.frames_presented();
        step.draw();
        // set_pixel writes straight into the planes and reports nothing, so the display is marked
        // by hand. In the step that changes no pixel, the mark shows that present_display compares
        // contents and does not rely on the mark alone.
        mark_display_dirty();
        present_display();
        if (step.top == step.bottom) {
            EXPECT_EQ(machine.frames_presented(), frames);
        } else {
            EXPECT_EQ(machine.frames_presented(), frames + 1);
            EXPECT_EQ(machine.last_changed_rows().top, step.top);
            EXPECT_EQ(machine.last_changed_rows().bottom, step.bottom);
        }
        // Converts the whole display anew and compares it with the host's picture, so the rows
        // outside the band must still be right from earlier frames.
        std::vector<std::uint32_t> whole(640 * 480);
        display_to_argb(whole.data());
        EXPECT_TRUE(machine.last_frame() == whole) << "the host holds the whole picture";
    }
}

TEST_F(GfxTest, FrameIsDisplayMemoryThroughThePalette) {
    std::vector<std::uint8_t> pal = ramp_palette();
    set_palette(pal.data());
    // Colour 5 at x 10, y 20, 3 pixels wide and 1 high, so pixels 10 to 12 are set. The checks at
    // 9 and 13 look just outside both ends, where colour 0 shows as pure green in this palette.
    scr_fill(5, 10, 20, 3, 1);
    set_pixel(639, 479, 15);
    present_display();
    ASSERT_EQ(machine.frame_width(), 640);
    ASSERT_EQ(machine.frame_height(), 480);
    const auto& f = machine.last_frame();
    EXPECT_EQ(f[20 * 640 + 9], argb(0, 63, 0));
    EXPECT_EQ(f[20 * 640 + 10], argb(20, 58, 32));
    EXPECT_EQ(f[20 * 640 + 12], argb(20, 58, 32));
    EXPECT_EQ(f[20 * 640 + 13], argb(0, 63, 0));
    EXPECT_EQ(f[479 * 640 + 639], argb(60, 48, 0));
    EXPECT_EQ(argb(63, 63, 63), 0xFFFFFFFFu);
}

TEST_F(GfxTest, The350RowDisplayPresents350Rows) {
    display_type = DISPLAY_EGAHI;
    init_screen();
    set_pixel(3, 349, 15);
    // The planes go on below the visible rows, so this write is valid memory; it must not add a
    // row to the frame.
    set_pixel(3, 350, 15);  // below the screen: not shown
    present_display();
    EXPECT_EQ(machine.frame_width(), 640);
    EXPECT_EQ(machine.frame_height(), 350);
    EXPECT_EQ(machine.last_frame()[349 * 640 + 3], argb(63, 63, 63));
}

TEST_F(GfxTest, ThePointerIsConfinedToThe350RowScreen) {
    display_type = DISPLAY_EGAHI;
    // The screen height has to be known before the mouse is installed, as the pointer is then held
    // inside it: (700, 400) ends up at (630, 342).
    init_screen();
    mouse_install();
    machine.push_mouse(MC_MOVED, 0, 700, 400);
    ASSERT_EQ(wait_event(EV_MOUSE), EV_MOUSE);
    EXPECT_EQ(mouse_x, 630);
    EXPECT_EQ(mouse_y, 342);
}

TEST_F(GfxTest, PaletteValuesKeepTheirSixBits) {
    // 0xFF has the two top bits set. They are dropped, 0xFF & 63 = 63, and the full component then
    // scales to 255, so even colour 0 is shown as white.
    std::vector<std::uint8_t> pal(48, 0xFF);
    set_palette(pal.data());
    EXPECT_EQ(palette[0], 63);
    present_display();
    EXPECT_EQ(machine.last_frame()[0], 0xFFFFFFFFu);
}

TEST_F(GfxTest, ScreenshotAtExitHoldsThePresentedDisplay) {
    std::vector<std::uint8_t> pal = ramp_palette();
    set_palette(pal.data());
    // Sixteen bars of 40 pixels fill the 640 columns, with colour i starting at x = 40 * i. Pixel
    // 45 thus lies in the bar of colour 1, which is (4, 62, 0).
    for (int i = 0; i < 16; ++i) scr_fill(i, i * 40, 0, 40, 480);
    scr_hline(0, 640, 300, 15);
    // The program presents whenever it waits; after the last tick it ends
    // through the fatal-error routine and the host writes the screenshot.
    timer_install();
    control_hooks().before_idle = &present_display;
    machine.set_screenshot_on_exit("shot.png");
    set_tick_limit(5);
    EXPECT_THROW(
        for (;;) wait_event(EV_TICK), HostExit);
    // Read only after HostExit has been thrown, since the file is written while the program ends.
    const Png png = read_png(read_file("shot.png"));
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, 480);
    std::vector<std::uint32_t> expect(640 * 480);
    display_to_argb(expect.data());
    EXPECT_TRUE(png.pixels == expect);
    EXPECT_EQ(png.pixels[100 * 640 + 45], argb(4, 62, 0));
}

TEST_F(GfxTest, ScreenshotAtExitIncludesDrawingSinceTheLastWait) {
    control_hooks().before_idle = &present_display;
    machine.set_screenshot_on_exit("end.png");
    present_display();
    // Sets pixels 0 to 7 of the top row after the last frame was presented. White at 7 and black
    // at 8 in the file show that this drawing still reached the screenshot, and with the right
    // extent.
    scr_fill(15, 0, 0, 8, 1);  // drawn, then the program ends without waiting
    testing::internal::CaptureStdout();
    EXPECT_THROW(fatal_error("\nEnd Barrelhaven\n"), HostExit);
    testing::internal::GetCapturedStdout();
    const Png png = read_png(read_file("end.png"));
    ASSERT_EQ(png.pixels.size(), 640u * 480u);
    EXPECT_EQ(png.pixels[7], 0xFFFFFFFFu);
    EXPECT_EQ(png.pixels[8], 0xFF000000u);
    EXPECT_EQ(machine.video_mode(), 3);  // the mode found at start is back
}

}  // namespace
}  // namespace bh::test
