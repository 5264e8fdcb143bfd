/*
 * Tests the scenario file against a live store: what a save writes, what a load brings back, and
 * which damaged files are refused. A file is six magic bytes, an 80-byte summary, then the store's
 * image: objects end to end, each behind a header with id, type, count and size at offsets 0, 4, 8
 * and 10. In the store a reference is an offset, in the file it is an object id, so the helpers
 * walk headers in the raw bytes to find objects. The ScenarioFile tests save and reload stores
 * they build themselves; the DamagedFile tests spoil one good save and demand that store and file
 * stay untouched.
 */
#include "sim/scenario_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "sim/default_refinery.h"
#include "store/store_fixture.h"
#include "support/file_nodes.h"
#include "support/platform.h"

namespace bh::test {
namespace {

using ScenarioFile = StoreTest;

// Copies the bytes out instead of casting the pointer, since the image starts at offset 86 and its
// fields are not aligned. The caller must keep `at` + 4 within the string.
std::uint32_t u32(const std::string& s, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}
std::uint16_t u16(const std::string& s, std::size_t at) {
    std::uint16_t v;
    std::memcpy(&v, s.data() + at, 2);
    return v;
}
// Overwrites in place and never lengthens the string, so offsets worked out before a patch still
// hold after it.
void put32(std::string& s, std::size_t at, std::uint32_t v) {
    std::memcpy(s.data() + at, &v, 4);
}
void put16(std::string& s, std::size_t at, std::uint16_t v) {
    std::memcpy(s.data() + at, &v, 2);
}

// File offset of the header of the object with this id (npos when absent).
std::size_t header_of_id(const std::string& file, std::uint32_t id) {
    // Each step skips a header and its data: the root stands at 86 and holds 1044 bytes, so the
    // next header is at 86 + 12 + 1044 = 1142. The condition stops the walk where no whole header
    // is left to read.
    for (std::size_t at = SCENARIO_IMAGE_OFFSET; at + HEADER_SIZE <= file.size();
         at += HEADER_SIZE + u16(file, at + 10))
        if (u32(file, at) == id) return at;
    return std::string::npos;
}
// File offset of the header of the n-th object of a type (0-based).
std::size_t header_of_type(const std::string& file, std::uint32_t type, int n = 0) {
    // The count `n` drops only when the type matches, as && skips its right side otherwise. With n
    // = 2 the first two objects of the type are passed over and the third is returned.
    for (std::size_t at = SCENARIO_IMAGE_OFFSET; at + HEADER_SIZE <= file.size();
         at += HEADER_SIZE + u16(file, at + 10))
        if (u32(file, at + 4) == type && n-- == 0) return at;
    return std::string::npos;
}

TEST_F(ScenarioFile, NewScenarioIsSavedWithRootFirstAndIdsForReferences) {
    new_scenario();
    // The summary lives in the root record; the save copies it to the file's header block as well,
    // where offset 6 is checked below.
    std::strcpy(the_refinery()->scenario_summary, "A short description");
    obj_save("new.dat");
    const std::string f = read_file("new.dat");

    // The image runs exactly up to the store's top: no padding and nothing after the last object.
    ASSERT_EQ(f.size(), SCENARIO_IMAGE_OFFSET + store().top());
    EXPECT_EQ(f.substr(0, 6), "OBJDAT");
    // Compares all 80 bytes, so what follows the text's zero in the record must be copied too.
    EXPECT_EQ(f.substr(6, 80), std::string(the_refinery()->scenario_summary, 80));
    // Root header.
    EXPECT_EQ(u32(f, 86), 11u);
    EXPECT_EQ(u32(f, 90), static_cast<std::uint32_t>(OBJ_REFINERY));
    EXPECT_EQ(u16(f, 94), 1);
    EXPECT_EQ(u16(f, 96), 1044);
    // The root's first list is the first object made after it: id 200.
    const std::size_t root = 86 + HEADER_SIZE;
    EXPECT_EQ(u32(f, root + 0), 200u);
    EXPECT_EQ(u32(f, header_of_id(f, 200) + 4), static_cast<std::uint32_t>(OBJ_LIST));
    // `units` names the Fuel Oil Blender, the last unit made.
    const std::uint32_t first_unit = u32(f, root + 36);
    EXPECT_EQ(first_unit, obj_id(the_refinery()->units));
    const std::size_t unit_at = header_of_id(f, first_unit);
    // Offset 4 of a unit's data is the reference to its name. Following it takes a second walk,
    // because the file gives an id and not a position.
    const std::uint32_t name_id = u32(f, unit_at + HEADER_SIZE + 4);
    EXPECT_STREQ(f.c_str() + header_of_id(f, name_id) + HEADER_SIZE, "Fuel Oil Blender");
    // Plain data is copied unchanged (the prices and specifications).
    EXPECT_EQ(std::memcmp(f.data() + root + 204, store().base() + HEADER_SIZE + 204, 48), 0);
}

TEST_F(ScenarioFile, SaveLoadSaveGivesTheSameBytes) {
    new_scenario();
    obj_save("a.dat");
    const std::string first = read_file("a.dat");
    // Emptied so that the second save can only come from what the load read. Any byte the load
    // changed on the way in would show in b.dat.
    store_empty();
    ASSERT_EQ(obj_load("a.dat"), 1);
    obj_save("b.dat");
    EXPECT_EQ(read_file("b.dat"), first);
}

TEST_F(ScenarioFile, LoadRestoresObjectsAndReferences) {
    new_scenario();
    std::vector<std::string> names;
    for (Ref<Unit> u = the_refinery()->units; u; u = get(u)->next)
        names.push_back(text(get(u)->name));
    // Remembered before the store is emptied: the load must end at the same top, with the stray
    // string below neither kept nor counted.
    const std::uint32_t top = store().top();
    obj_save("s.dat");
    store_empty();
    obj_create(nullptr, 0, OBJ_STRING, 1, 200);  // something else in the block

    ASSERT_EQ(obj_load("s.dat"), 1);
    EXPECT_EQ(store().top(), top);
    ASSERT_NE(the_refinery(), nullptr);
    // The root's header is at offset 0 of the store, so its data starts right behind it.
    EXPECT_EQ(std::uint32_t{store().the_refinery.off}, HEADER_SIZE);
    std::vector<std::string> loaded;
    for (Ref<Unit> u = the_refinery()->units; u; u = get(u)->next)
        loaded.push_back(text(get(u)->name));
    EXPECT_EQ(loaded, names);
    EXPECT_STREQ(text(get(the_refinery()->crude)->name), "light");
    EXPECT_STREQ(text(get(the_refinery()->selected_recipe)->name), "R117");
    // New ids continue after the loaded ones.
    EXPECT_EQ(store_new_id(), obj_id(the_refinery()->streams) + 1);
}

TEST_F(ScenarioFile, SavingLeavesTheStoreAsItWas) {
    new_scenario();
    // Copies only up to the top, the part that objects occupy. References become ids in the file,
    // and none of that may remain in the store after the save.
    const std::vector<std::uint8_t> before(store().base(), store().base() + store().top());
    obj_save("s.dat");
    EXPECT_TRUE(std::equal(before.begin(), before.end(), store().base()));
}

TEST_F(ScenarioFile, ListSlotsBeyondCountAreCopiedNotConverted) {
    make_root();
    const ListRef<Material> list = list_new<Material>();
    the_refinery()->crudes = list;
    const Ref<Material> m = material_new("x", 0, 1, 0, 0, 0, 0, 0, 0);
    // Both slots get the same material, so the count alone tells them apart: after it is set to 1,
    // slot 0 lies within it and slot 1 beyond, while the list's size still covers both.
    list_append(list, m);
    list_append(list, m);
    obj_set_count(list, 1);
    obj_save("s.dat");
    const std::string f = read_file("s.dat");
    const std::size_t data = header_of_id(f, obj_id(list)) + HEADER_SIZE;
    EXPECT_EQ(u32(f, data), obj_id(m));  // converted
    EXPECT_EQ(u32(f, data + 4), std::uint32_t{m.off});  // copied as it was
}

TEST_F(ScenarioFile, ConvertRoundTripInPlace) {
    new_scenario();
    const std::vector<std::uint8_t> before(store().base(), store().base() + store().top());
    const Ref<Unit> units = the_refinery()->units;
    // 0 turns offsets into ids and 1 turns them back. In between, `units` holds an id in its
    // offset field, so it must not be followed; `units` was therefore copied beforehand.
    store_convert(0);
    EXPECT_EQ(std::uint32_t{the_refinery()->units.off}, obj_id(units));
    store_convert(1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), store().base()));
}

TEST_F(ScenarioFile, NoUnitWindowIsOpenAfterALoad) {
    new_scenario();
    Unit* u = get(the_refinery()->units);
    u->window_open = 1;
    u->window = 77;
    obj_save("s.dat");
    // Loads over the store that still has the window marked open, so the zeros below must come
    // from the load. The unit is looked up afresh afterwards, because `u` points into the old
    // contents.
    ASSERT_EQ(obj_load("s.dat"), 1);
    EXPECT_EQ(std::int16_t{get(the_refinery()->units)->window_open}, 0);
    EXPECT_EQ(std::uint32_t{get(the_refinery()->units)->window}, 0u);
}

// A loaded plant is worked out before anything shows it: the file's flows
// may be older than its crude or its settings.
TEST_F(ScenarioFile, ALoadWorksThePlantOut) {
    new_scenario();
    obj_save("s.dat");
    // Static so that the lambda can count without a capture. It is set to 0 separately because a
    // static is initialised only once, and a repeated run in the same process would go on from the
    // old count.
    static int runs = 0;
    runs = 0;
    // The crude unit's routine is swapped for the counter during the load and put back before the
    // check.
    const UnitProcessRoutine kept = unit_types()[UT_CRUDE_UNIT].process;
    unit_types()[UT_CRUDE_UNIT].process = [](Ref<Unit>) { ++runs; };
    ASSERT_EQ(obj_load("s.dat"), 1);
    unit_types()[UT_CRUDE_UNIT].process = kept;
    EXPECT_EQ(runs, 1);
}

TEST_F(ScenarioFile, HeaderBlockIsNotReadBack) {
    new_scenario();
    std::strcpy(the_refinery()->scenario_summary, "kept");
    obj_save("s.dat");
    std::string f = read_file("s.dat");
    // Replaces "kept" and its zero with five other bytes, so the length and all later offsets
    // stay. The image still has "kept" in the root record, and that copy must win.
    f.replace(6, 5, "other");
    write_file("s.dat", f);
    ASSERT_EQ(obj_load("s.dat"), 1);
    EXPECT_STREQ(the_refinery()->scenario_summary, "kept");
}

// --- Damaged files ---

struct Damage {
    const char* what;
    // The edits capture the test's local offsets and helpers by reference, so a Damage must not
    // outlive the test that made it.
    std::function<void(std::string&)> apply;
    const char* reason;  // part of the refusal's reason
};

class DamagedFile : public StoreTest {
   protected:
    void SetUp() override {
        StoreTest::SetUp();
        new_scenario();
        obj_save("good.dat");
        good = read_file("good.dat");
        // The store now holds something different from the file.
        the_refinery()->fish_alive = 3;
        // Taken after the change above, so it differs from the good file. A load that let even
        // part of the file through would bring fish_alive back to 40.
        store_before = scenario_bytes();
    }

    // Loading `bytes` must be refused, the store and the file left alone.
    void expect_refused(const std::string& bytes, const std::string& label,
                        const char* reason_part) {
        // Uses EXPECT throughout so that one bad case does not hide the others; the label tells
        // which case failed.
        write_file("bad.dat", bytes);
        std::string reason;
        EXPECT_EQ(obj_load_checked("bad.dat", &reason), 0) << label;
        // An empty `reason_part` is found in any string, so passing "" accepts whatever reason is
        // given.
        EXPECT_NE(reason.find(reason_part), std::string::npos)
            << label << ": reason was \"" << reason << "\"";
        // Compared inside EXPECT_TRUE to keep two whole images out of the failure message.
        EXPECT_TRUE(scenario_bytes() == store_before) << label << ": the store changed";
        EXPECT_EQ(std::int16_t{the_refinery()->fish_alive}, 3) << label;
        EXPECT_TRUE(read_file("bad.dat") == bytes) << label << ": the file changed";
    }

    std::string good;
    std::string store_before;
};

TEST_F(DamagedFile, EveryKindOfDamageIsRefused) {
    const std::size_t root = SCENARIO_IMAGE_OFFSET + HEADER_SIZE;
    const std::size_t second = header_of_id(good, 200);
    auto unit_at = [&](int n) { return header_of_type(good, OBJ_UNIT, n); };
    // Counts in file order, which is the order of creation. The chain runs the other way, newest
    // first, so pointing stream 2 at stream 9 leads back to a stream already passed and closes a
    // loop.
    auto stream_at = [&](int n) { return header_of_type(good, OBJ_STREAM, n); };
    auto string_at = [&](int n) { return header_of_type(good, OBJ_STRING, n); };
    // Start of the last object's header. Cutting there leaves only whole objects, so the damage
    // shows only through a reference to the object that is gone.
    const std::size_t last = [&] {
        std::size_t at = SCENARIO_IMAGE_OFFSET, prev = at;
        while (at < good.size()) prev = at, at += HEADER_SIZE + u16(good, at + 10);
        return prev;
    }();

    // Each reason names the rule that must catch the damage. Cut at 90, only 4 of the root's 12
    // header bytes remain: "truncated". Cut at 500, the header is whole but its data should reach
    // 1142: "past the end". A list count of 26 needs 104 bytes at four per slot, more than the
    // list has.
    const std::vector<Damage> cases = {
        {"empty file", [](std::string& f) { f.clear(); }, "not a scenario file"},
        {"cut inside the magic", [](std::string& f) { f.resize(4); }, "not a scenario file"},
        {"cut inside the header block", [](std::string& f) { f.resize(50); }, "header"},
        {"only magic and header", [](std::string& f) { f.resize(86); }, "no objects"},
        {"cut inside the root header", [](std::string& f) { f.resize(90); }, "truncated"},
        {"cut inside the root", [](std::string& f) { f.resize(500); }, "past the end"},
        {"cut at an object boundary", [&](std::string& f) { f.resize(last); }, "missing object"},
        {"last byte missing", [](std::string& f) { f.pop_back(); }, "past the end"},
        {"bytes after the last object", [](std::string& f) { f += "xyz"; }, "truncated"},
        {"image too big for the store", [](std::string& f) { f += std::string(32000, '\0'); },
         "too large"},
        {"type 0", [&](std::string& f) { put32(f, second + 4, 0); }, "bad object type 0"},
        {"type 11", [&](std::string& f) { put32(f, second + 4, 11); }, "bad object type 11"},
        {"size past the end", [&](std::string& f) { put16(f, last + 10, 60000); }, "past the end"},
        {"size shifts the next header",
         [&](std::string& f) {
             // One byte more makes the walk look for the next header one byte late, so it reads
             // shifted fields. The reason must give the place in the image.
             put16(f, second + 10, static_cast<std::uint16_t>(u16(f, second + 10) + 1));
         },
         "at image offset"},
        {"count beyond size", [&](std::string& f) { put16(f, second + 8, 26); },
         "count larger than its size"},
        {"record with count 0", [&](std::string& f) { put16(f, unit_at(0) + 8, 0); }, "count 0"},
        {"root not first", [&](std::string& f) { put32(f, 86, 12); }, "root"},
        {"root not of type root", [&](std::string& f) { put32(f, 90, OBJ_LIST); },
         "first object is not the root"},
        {"second root", [&](std::string& f) { put32(f, second + 4, OBJ_REFINERY); }, "second root"},
        {"id below 200", [&](std::string& f) { put32(f, second, 150); }, "out of range"},
        {"id 1000", [&](std::string& f) { put32(f, second, 1000); }, "out of range"},
        {"huge id", [&](std::string& f) { put32(f, second, 0x10000 + 200); }, "out of range"},
        {"duplicate id", [&](std::string& f) { put32(f, header_of_id(f, 201), 200); },
         "duplicate object id 200"},
        {"dangling reference", [&](std::string& f) { put32(f, unit_at(3) + HEADER_SIZE + 4, 999); },
         "missing object 999"},
        {"reference to the root", [&](std::string& f) { put32(f, root + 36, 11); }, "wrong type"},
        {"mistyped reference (ports -> text)",
         [&](std::string& f) {
             // Puts the id of the unit's name where its ports belong. The id exists, so only a
             // check of the type behind each reference can catch it.
             put32(f, unit_at(0) + HEADER_SIZE + 16, u32(f, unit_at(0) + HEADER_SIZE + 4));
         },
         "wrong type"},
        {"mistyped stream end (unit -> stream)",
         [&](std::string& f) { put32(f, stream_at(5) + HEADER_SIZE + 4, u32(f, stream_at(6))); },
         "wrong type"},
        {"crude list holding a recipe",
         [&](std::string& f) {
             const std::size_t crudes = header_of_id(f, u32(f, root));
             // The first slot of the crude list gets the id the root holds at offset 20. The
             // reason must name the list, not just a wrong type.
             put32(f, crudes + HEADER_SIZE, u32(f, root + 20));
         },
         "crude list"},
        {"list entry naming the root",
         [&](std::string& f) { put32(f, header_of_id(f, u32(f, root)) + HEADER_SIZE, 11); },
         "wrong type"},
        {"unit chain loop",
         [&](std::string& f) { put32(f, unit_at(4) + HEADER_SIZE + 48, u32(f, unit_at(4))); },
         "unit chain loops"},
        {"stream chain loop",
         [&](std::string& f) { put32(f, stream_at(2) + HEADER_SIZE + 32, u32(f, stream_at(9))); },
         "stream chain loops"},
        {"text without a zero",
         [&](std::string& f) {
             const std::size_t s = string_at(0);
             // Fills the whole size and not just the text, so no zero is left in spare room
             // either.
             for (std::size_t i = 0; i < u16(f, s + 10); ++i) f[s + HEADER_SIZE + i] = 'x';
         },
         "terminating zero"},
        {"unknown unit type", [&](std::string& f) { put16(f, unit_at(0) + HEADER_SIZE + 46, 21); },
         "unit type"},
        {"tank without parameters",
         [&](std::string& f) {
             std::size_t tank = unit_at(0);
             // Looks for the first tank by the kind at offset 0 of a unit's data; the search
             // relies on the plant having one. The reference at offset 20 is then cleared.
             for (int n = 0; u16(f, tank + HEADER_SIZE) != KIND_TANK; ++n) tank = unit_at(n + 1);
             put32(f, tank + HEADER_SIZE + 20, 0);
         },
         "parameter"},
        {"unit of a kind with more ports than it has",
         [&](std::string& f) {
             // The Hydrogen Plant (2 ports) claims to be a gasoline blender.
             std::size_t at = unit_at(0);
             for (int n = 0; u16(f, at + HEADER_SIZE + 46) != UT_HYDROGEN_PLANT; ++n)
                 at = unit_at(n + 1);
             put16(f, at + HEADER_SIZE + 46, UT_GASOLINE_BLENDER);
         },
         "fewer ports"},
    };
    for (const Damage& d : cases) {
        std::string bytes = good;
        d.apply(bytes);
        // An edit that writes the value already there would prove nothing, so it stops the test at
        // once.
        ASSERT_NE(bytes, good) << d.what;
        expect_refused(bytes, d.what, d.reason);
    }
}

TEST_F(DamagedFile, AnyWrongMagicByteIsRefused) {
    for (std::size_t i = 0; i < 6; ++i) {
        std::string bytes = good;
        // Flips one bit, which turns a capital into its small letter: 'O' (0x4F) becomes 'o'
        // (0x6F). The magic must therefore match in case too.
        bytes[i] = static_cast<char>(bytes[i] ^ 0x20);
        expect_refused(bytes, "magic byte " + std::to_string(i), "not a scenario file");
    }
}

TEST_F(DamagedFile, TruncatedAnywhereIsRefused) {
    // Through files, at a spread of places.
    for (std::size_t cut = 0; cut < good.size(); cut += 1009)
        expect_refused(good.substr(0, cut), "cut at " + std::to_string(cut), "");
    // The image check alone, around every object boundary and at a fine stride.
    const auto* image = reinterpret_cast<const std::uint8_t*>(good.data()) + SCENARIO_IMAGE_OFFSET;
    const std::size_t size = good.size() - SCENARIO_IMAGE_OFFSET;
    std::vector<std::size_t> cuts;
    // The added distances cut at a boundary (0), inside a header (1 and 5), just behind it (12)
    // and one byte further (13). An empty image and the full size are left out, the latter because
    // it is sound.
    for (std::size_t at = 0; at < size;
         at += HEADER_SIZE + u16(good, SCENARIO_IMAGE_OFFSET + at + 10))
        for (const std::size_t d : {0, 1, 5, 12, 13})
            if (at + d > 0 && at + d < size) cuts.push_back(at + d);
    for (std::size_t cut = 1; cut < size; cut += 7) cuts.push_back(cut);
    for (const std::size_t cut : cuts)
        EXPECT_NE(scenario_image_check(std::span<const std::uint8_t>(image, cut)), "")
            << "cut at " << cut;
    // The uncut image gives an empty answer, which shows that the refusals above come from the
    // cuts.
    EXPECT_EQ(scenario_image_check(std::span<const std::uint8_t>(image, size)), "");
}

TEST_F(DamagedFile, MissingFileIsRefused) {
    std::string reason;
    EXPECT_EQ(obj_load_checked("nowhere.dat", &reason), 0);
    EXPECT_NE(reason.find("cannot open"), std::string::npos);
    EXPECT_EQ(scenario_bytes(), store_before);
}

TEST_F(DamagedFile, TheGoodFileStillLoads) {
    write_file("again.dat", good);
    ASSERT_EQ(obj_load("again.dat"), 1);
    // 40 is the value in the file; 3 would mean that the store was not replaced.
    EXPECT_EQ(std::int16_t{the_refinery()->fish_alive}, 40);
}

// --- Saving ---

TEST_F(ScenarioFile, FailedSaveLeavesTheOldFileAndNoTemporary) {
    if (bh::test::ON_WINDOWS) GTEST_SKIP() << bh::test::NO_SIZE_LIMIT;
    new_scenario();
    // A folder stands where the file should go. The file inside it shows whether the save cleared
    // it away.
    std::filesystem::create_directory("taken.dat");
    write_file("taken.dat/keep", "keep");
    std::string reason;
    EXPECT_FALSE(obj_save_checked("taken.dat", &reason));
    EXPECT_EQ(reason, "not a regular file");
    EXPECT_EQ(read_file("taken.dat/keep"), "keep");

    EXPECT_FALSE(obj_save_checked("no/such/dir.dat", &reason));
    EXPECT_EQ(reason, "cannot create file: No such file or directory");

    write_file("full.dat", "the old file");
    {
        // A save needs far more than 100 bytes, so the write starts and then fails. The inner
        // block lifts the limit again before the checks.
        FileSizeLimit full(100);
        EXPECT_FALSE(obj_save_checked("full.dat", &reason));
    }
    EXPECT_EQ(reason, "write error: File too large");
    EXPECT_EQ(read_file("full.dat"), "the old file");
    // Nothing but the files the test made.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator("."))
        names.push_back(e.path().filename().string());
    // A directory is listed in no fixed order. A temporary file left by one of the failed saves
    // would appear as an extra name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"full.dat", "taken.dat"}));
}

TEST_F(ScenarioFile, SaveReplacesAnOldFileWhole) {
    new_scenario();
    // Longer than any save, whose image stays below 32000 bytes, so writing over the old file
    // without cutting it would leave a tail of 'z'.
    write_file("s.dat", std::string(40000, 'z'));
    obj_save("s.dat");
    EXPECT_EQ(read_file("s.dat"), scenario_bytes());
}

TEST_F(ScenarioFile, SaveFailureStopsWithTheGameMessages) {
    if (bh::test::ON_WINDOWS) GTEST_SKIP() << bh::test::NO_SIZE_LIMIT;
    new_scenario();
    EXPECT_EQ(fatal_output([] { obj_save("no/such/dir.dat"); }),
              "Error in obj_save filename=no/such/dir.dat\n");
    std::filesystem::create_directory("taken.dat");
    EXPECT_EQ(fatal_output([] { obj_save("taken.dat"); }),
              "Error in obj_save filename=taken.dat\n");
    // The limit lives inside the lambda: the exit is thrown as an exception, and unwinding
    // restores the old limit. A failed write has its own message, unlike a file that cannot be
    // made.
    EXPECT_EQ(fatal_output([] {
                  FileSizeLimit full(100);
                  obj_save("full.dat");
              }),
              "Write error in obj_save filename=full.dat\n");
}

}  // namespace
}  // namespace bh::test
