// Configuration and asset files.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/os.h"
#include "gfx_fixture.h"
#include "support/platform.h"

namespace bh::test {
namespace {

// Checks the loaders for configuration, palette, font, tiles and title picture, and the search for
// data files. A test usually writes a file into the working folder, calls a loader, then compares
// the global state it fills and the text it prints; a fatal error shows up as a HostExit
// exception. File contents come from a repeatable byte pattern, so the expected bytes can be built
// again without reading the file. The last tests steer the search through an environment variable.
std::string bytes(std::size_t n, int seed = 0) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 13 + static_cast<std::size_t>(seed)) & 0xFF);
    return s;
}

// The observer is a free function with no state of its own, so the sizes collect here and must be
// cleared before a measured read.
std::vector<std::uint32_t> g_chunks;
void record_chunk(std::uint32_t chunk) { g_chunks.push_back(chunk); }

using AssetsTest = GfxTest;

TEST_F(AssetsTest, ReadblockReadsInChunksOf31744) {
    write_file("big.bin", bytes(120000));
    std::vector<std::uint8_t> dest(100000);
    g_chunks.clear();
    readblock_chunk_observer = &record_chunk;
    EXPECT_EQ(readblock("big.bin", dest.data(), 0, 100000, true), 100000);
    // Three full chunks make 95232 bytes, which leaves 4768 of the 100000 asked for.
    EXPECT_EQ(g_chunks, (std::vector<std::uint32_t>{31744, 31744, 31744, 4768}));
    EXPECT_TRUE(std::string(dest.begin(), dest.end()) == bytes(100000));
    // From an offset, across the end of the file: the bytes that were there.
    std::vector<std::uint8_t> tail(50000, 0xEE);
    // The file ends at 120000, so from offset 100000 only 20000 of the 50000 bytes exist, and that
    // count is returned.
    EXPECT_EQ(readblock("big.bin", tail.data(), 100000, 50000, false), 20000);
    EXPECT_TRUE(std::string(tail.begin(), tail.begin() + 20000) == bytes(120000).substr(100000));
    // The first byte past those read keeps its fill value: a short read does not clear the rest of
    // the buffer.
    EXPECT_EQ(tail[20000], 0xEE);
}

TEST_F(AssetsTest, ShortAndMissingFilesAreFatalOnlyWhenAsked) {
    write_file("short.bin", bytes(10));
    std::vector<std::uint8_t> dest(100);
    testing::internal::CaptureStdout();
    EXPECT_EQ(readblock("short.bin", dest.data(), 0, 100, false), 10);
    EXPECT_EQ(readblock("none.bin", dest.data(), 0, 100, false), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    testing::internal::CaptureStdout();
    // The last argument decides: with true the same short read prints its message and ends the
    // program instead of returning 10.
    EXPECT_THROW(readblock("short.bin", dest.data(), 0, 100, true), HostExit);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error in readblock filename=short.bin\n");
}

TEST_F(AssetsTest, FileLengthAndWholeFiles) {
    write_file("a.til", bytes(300, 5));
    write_file("empty.til", "");
    std::filesystem::create_directory("dir.til");
    EXPECT_EQ(file_length("a.til"), 300);
    EXPECT_EQ(file_length("empty.til"), 0);
    // A negative length sets a missing file or a folder apart from an empty file, whose length is
    // 0.
    EXPECT_LT(file_length("none.til"), 0);
    EXPECT_LT(file_length("dir.til"), 0);

    // A marker value: the three failing loads below must return null without touching the length.
    std::uint32_t length = 77;
    EXPECT_EQ(load_file_sized("none.til", &length, 1000), nullptr);
    EXPECT_EQ(load_file_sized("empty.til", &length, 1000), nullptr);
    EXPECT_EQ(load_file_sized("dir.til", &length, 1000), nullptr);
    EXPECT_EQ(length, 77u);
    std::uint8_t* block = load_file_sized("a.til", &length, 1000);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(length, 300u);
    EXPECT_TRUE(std::string(block, block + 300) == bytes(300, 5));
    far_free(block);
    const TileSet set = load_tile_set("a.til", LARGE_TILE_BYTES);
    EXPECT_EQ(set.size, 300u);
    // Tile 1 covers bytes 128 to 255, inside the 300 loaded.
    EXPECT_NE(set.tile(1, 128), nullptr);
    EXPECT_EQ(set.tile(2, 128), nullptr);  // bytes 256 to 383: only 300 there
    // The set points at the block the loader allocated, so the caller must free it; the cast is
    // needed because the set holds it as const.
    far_free(const_cast<std::uint8_t*>(set.data));
}

TEST_F(AssetsTest, ConfigurationChoosesTheDisplay) {
    struct {
        const char* content;
        std::uint8_t type;
        bool message;
    } cases[] = {
        {"v\r\n", DISPLAY_VGA, false}, {"e\r\n", DISPLAY_EGAHI, false},
        {"t", DISPLAY_TANDY, false},   {"V\r\n", DISPLAY_VGA, true},
        {"", DISPLAY_VGA, true},       {"x", DISPLAY_VGA, true},
        {"evt", DISPLAY_EGAHI, false},
    };
    // Only the first character counts, and its case matters: "evt" selects EGA, while "V" is
    // unknown and falls back to VGA with a message.
    for (auto c : cases) {
        SCOPED_TRACE(c.content);
        display_type = DISPLAY_VGA;
        write_file(CONFIG_FILE, c.content);
        testing::internal::CaptureStdout();
        read_config();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(display_type, c.type);
        EXPECT_EQ(out, c.message ? "Error unrecognized display type in barhav.cfg file\n" : "");
    }
    std::filesystem::remove(CONFIG_FILE);
    testing::internal::CaptureStdout();
    // Unlike an unknown letter, a missing configuration file has no fallback and is fatal.
    EXPECT_THROW(read_config(), HostExit);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error in opening barhav.cfg\n");
}

TEST_F(AssetsTest, PaletteFromFileAndDefaultWhenMissingOrShort) {
    std::string pal = bytes(48);
    // Keeps each component within 0 to 63, the six-bit range of the VGA palette.
    for (char& ch : pal) ch = static_cast<char>(ch & 63);
    write_file("good.pal", pal);
    load_palette("good.pal");
    EXPECT_TRUE(std::string(palette, palette + 48) == pal);

    for (const char* name : {"missing.pal", "short.pal"}) {
        SCOPED_TRACE(name);
        write_file("short.pal", bytes(47, 3));
        init_screen();
        testing::internal::CaptureStderr();
        load_palette(name);
        // Both failures are reported on stderr and are not fatal; the wording tells a file found
        // nowhere from one that is too short.
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_NE(told.find(std::string("barrelhaven: ") + name), std::string::npos) << told;
        EXPECT_NE(told.find(name == std::string("short.pal") ? "shorter than 48 bytes"
                                                             : "is in none of"),
                  std::string::npos)
            << told;
        EXPECT_TRUE(std::equal(palette, palette + 48, default_palette));
    }
    // The display's own colours: black, ..., white.
    EXPECT_EQ(default_palette[0], 0);
    EXPECT_EQ(default_palette[45], 63);
    // Entries are three per colour, so 3 * 14 + 2 = 44 is the last component of colour 14.
    EXPECT_EQ(default_palette[3 * 14 + 2], 21);  // yellow
}

TEST_F(AssetsTest, FontAndWindowTiles) {
    write_file(FONT_FILE, bytes(5200, 1));
    write_file(WINDOW_TILES_FILE, bytes(128 * 12, 2));
    load_font();
    load_window_tiles();
    ASSERT_NE(font, nullptr);
    // The font takes 5120 bytes; the other 80 in the file are ignored, not refused.
    EXPECT_TRUE(std::string(font, font + 5120) == bytes(5120, 1));
    EXPECT_EQ(window_tiles.size, 128u * 12);
    EXPECT_NE(window_tiles.tile(11, 128), nullptr);

    // A short font file ends the program.
    write_file(FONT_FILE, bytes(5000));
    testing::internal::CaptureStdout();
    EXPECT_THROW(load_font(), HostExit);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error in readblock filename=barhav.fnt\n");
    std::filesystem::remove(FONT_FILE);
    testing::internal::CaptureStdout();
    EXPECT_THROW(load_font(), HostExit);
    // The text is not checked, but the capture must still be ended, since only one can be active
    // at a time.
    testing::internal::GetCapturedStdout();

    // Missing window tiles are no error: the set is empty.
    std::filesystem::remove(WINDOW_TILES_FILE);
    load_window_tiles();
    EXPECT_EQ(window_tiles.data, nullptr);
}

// The readers on bytes in memory take what the file readers take and refuse
// what they refuse, leaving the loaded font and palette as they were.
TEST_F(AssetsTest, BytesInMemoryAreReadAsTheFileWouldBe) {
    const std::string f = bytes(5200, 4);
    const auto* fb = reinterpret_cast<const std::uint8_t*>(f.data());
    ASSERT_TRUE(font_from_bytes({fb, f.size()}));
    EXPECT_TRUE(std::string(font, font + 5120) == f.substr(0, 5120));
    // One byte too few, and starting one byte later, so a partial copy would shift the pattern and
    // show in the next check.
    EXPECT_FALSE(font_from_bytes({fb + 1, 5119}));
    EXPECT_TRUE(std::string(font, font + 5120) == f.substr(0, 5120));

    init_screen();
    EXPECT_FALSE(palette_from_bytes({fb, 47}));
    EXPECT_TRUE(std::equal(palette, palette + 48, default_palette));

    const std::uint8_t ega[] = {'e'};
    config_from_bytes(ega);
    EXPECT_EQ(display_type, DISPLAY_EGAHI);
    // The single byte has no line end after it, so the buffer must be terminated right behind it.
    EXPECT_EQ(config_buffer[1], 0);

    // A tile set over bytes reaches whole tiles only, and never past the
    // tiles that 16-bit tile numbers name.
    const TileSet set = tile_set_over({fb, 130}, LARGE_TILE_BYTES);
    // 130 bytes hold one whole tile; the remainder is too short to count as tile 1.
    EXPECT_NE(set.tile(0, LARGE_TILE_BYTES), nullptr);
    EXPECT_EQ(set.tile(1, LARGE_TILE_BYTES), nullptr);
    std::vector<std::uint8_t> huge(std::size_t{TILE_NUMBERS} * SMALL_TILE_BYTES + 100);
    // The 100 bytes beyond the last tile number are cut from the size.
    EXPECT_EQ(tile_set_over(huge, SMALL_TILE_BYTES).size, TILE_NUMBERS * SMALL_TILE_BYTES);
}

TEST_F(AssetsTest, The320By200TypesLoadNoFontUnlessRunAsVga) {
    write_file(FONT_FILE, bytes(5120));
    write_file(WINDOW_TILES_FILE, bytes(256));
    // Set directly, without init_screen, so the loaders below still see Tandy and skip both files.
    display_type = DISPLAY_TANDY;
    load_font();
    load_window_tiles();
    EXPECT_EQ(font, nullptr);
    EXPECT_EQ(window_tiles.data, nullptr);
    // Start-up sets the display up before loading: Tandy runs as VGA, with text.
    testing::internal::CaptureStdout();
    init_screen();
    testing::internal::GetCapturedStdout();
    load_font();
    load_window_tiles();
    EXPECT_NE(font, nullptr);
    EXPECT_NE(window_tiles.data, nullptr);
}

// A title picture whose row y has byte b of plane p equal to (y + 3p + b) & 0xFF.
std::string title_rows(int rows) {
    // Each row holds its four planes in turn, 80 bytes each, so a row takes 320 bytes. The factor
    // 3 makes neighbouring planes differ, so swapped planes are noticed.
    std::string s;
    for (int y = 0; y < rows; ++y)
        for (int p = 0; p < 4; ++p)
            for (int b = 0; b < 80; ++b) s += static_cast<char>((y + 3 * p + b) & 0xFF);
    return s;
}

TEST_F(AssetsTest, TitlePictureFillsTheScreenInThreeBands) {
    write_file(TITLE_FILE, title_rows(480));
    show_title_picture();
    // The first and last row of each 160-row band, where a wrong band offset or length would show.
    for (int y : {0, 159, 160, 319, 320, 479})
        for (int p = 0; p < 4; ++p)
            for (int b : {0, 41, 79})
                ASSERT_EQ(display_memory.plane[p][y * 80 + b], (y + 3 * p + b) & 0xFF)
                    << y << " " << p << " " << b;
    EXPECT_EQ(display_memory.plane[0][480 * 80], 0);  // map_image untouched
}

TEST_F(AssetsTest, MissingOrShortTitleShowsOnlyWhatIsThere) {
    // With every plane byte patterned first, a stray write shows up against the snapshot.
    scribble();
    const auto before = snapshot();
    show_title_picture();
    write_file(TITLE_FILE, "");
    show_title_picture();
    EXPECT_TRUE(snapshot() == before);

    // 200 whole rows and part of another: rows 0 to 199 shown, the rest kept.
    write_file(TITLE_FILE, title_rows(200) + std::string(100, '\x55'));
    // The 200 rows fill the first band and 40 rows of the second; the 100 extra bytes are less
    // than a 320-byte row and are dropped.
    show_title_picture();
    EXPECT_EQ(display_memory.plane[3][199 * 80 + 7], (199 + 9 + 7) & 0xFF);
    EXPECT_EQ(display_memory.plane[1][160 * 80], (160 + 3) & 0xFF);
    // Starts at offset 16000, the first byte of row 200, and runs to the end of each plane, past
    // the visible screen too. The snapshot index takes the planes to lie one after another, 65536
    // bytes each.
    for (int p = 0; p < 4; ++p)
        for (int i = 200 * 80; i < 65536; ++i)
            ASSERT_EQ(display_memory.plane[p][i], before[static_cast<std::size_t>(p * 65536 + i)]);
}

}  // namespace
}  // namespace bh::test

namespace bh {
namespace {

// The fixture's dir is also the current directory, which is why a file written to dir / "mine.til"
// is found by its bare name.
class DataLookup : public test::HostTest {};

TEST_F(DataLookup, TheCurrentDirectoryFirstThenThePlacesInOrder) {
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / "b");
    // Each name tests one rule: only_b.til is found in the second place, both.til stops at the
    // first, mine.til is also in the current directory, and folder.til is a directory in a, so the
    // search goes on to b.
    test::write_file(dir / "b" / "only_b.til", "b");
    test::write_file(dir / "a" / "both.til", "a");
    test::write_file(dir / "b" / "both.til", "b");
    test::write_file(dir / "a" / "mine.til", "a");
    test::write_file(dir / "mine.til", "here");
    std::filesystem::create_directories(dir / "a" / "folder.til");
    test::write_file(dir / "b" / "folder.til", "b");
    // The system's own separator is needed, since a colon is part of Windows drive paths.
    bh::test::set_env(
        "BARRELHAVEN_DATA_PATH",
        ((dir / "a").string() + os::path_list_separator() + (dir / "b").string()).c_str());
    EXPECT_EQ(find_data_file("only_b.til"), (dir / "b" / "only_b.til").string());
    EXPECT_EQ(find_data_file("both.til"), (dir / "a" / "both.til").string());
    EXPECT_EQ(find_data_file("mine.til"), "mine.til") << "a player's own file wins";
    EXPECT_EQ(find_data_file("folder.til"), (dir / "b" / "folder.til").string())
        << "a folder of that name is no data file";
    EXPECT_EQ(find_data_file("nowhere.til"), "");
    EXPECT_EQ(data_places_text(),
              "the current directory, " + (dir / "a").string() + ", " + (dir / "b").string());
    // The length is found although the file is only in b, so file_length uses the same search.
    EXPECT_EQ(file_length("only_b.til"), 1);
    bh::test::set_env("BARRELHAVEN_DATA_PATH", "");
    EXPECT_EQ(find_data_file("only_b.til"), "");
}

TEST_F(DataLookup, WithoutTheSettingTheProgramsFolderAndTheInstallFolderFollow) {
    bh::test::unset_env("BARRELHAVEN_DATA_PATH");
    const std::vector<std::string> places = data_places();
    ASSERT_EQ(places.size(), 5u);
    // The next places derive from the program's own location: for a program in /opt/x/bin they are
    // that folder, /opt/x/share/barrelhaven and /opt/x/share/games/barrelhaven.
    const std::filesystem::path exe_dir = std::filesystem::path(os::program_path()).parent_path();
    EXPECT_EQ(places[0], ".");
    EXPECT_EQ(places[1], exe_dir.string());
    EXPECT_EQ(places[2], (exe_dir.parent_path() / "share" / "barrelhaven").string())
        << "an install beside the program's folder, before the one named at configure time";
    EXPECT_EQ(places[3], (exe_dir.parent_path() / "share" / "games" / "barrelhaven").string());
    EXPECT_EQ(places[4], BARRELHAVEN_DATADIR);
    // The environment is shared by the whole process, so the variable is not left unset for later
    // tests.
    bh::test::set_env("BARRELHAVEN_DATA_PATH", "");
}

}  // namespace
}  // namespace bh
