/*
 * Checks the store, one block of fixed size in which objects lie end to end, each a 12-byte header
 * followed by its data. Creating an object gives the offset of its data, and the next one is
 * placed by the size in the header. Every test starts with an empty store, so the first data is at
 * 12 and the first free id is 200. Running out of room, ids or memory ends the program, which
 * fatal_output turns into text to compare. The last tests cover start-up, where store_init loads
 * the scenario file or builds the default plant.
 */
#include <cstring>

#include "sim/default_refinery.h"
#include "sim/scenario_file.h"
#include "store/store_fixture.h"

namespace bh::test {
namespace {

using Store = StoreTest;

TEST_F(Store, RootComesFirstWithId11ThenNewIdsFrom200) {
    std::uint32_t id = 0;
    const std::uint32_t root = obj_create(&id, ROOT_ID, OBJ_REFINERY, 1044, 1);
    EXPECT_EQ(id, 11u);
    EXPECT_EQ(root, HEADER_SIZE);
    const std::uint32_t a = obj_create(&id, 0, OBJ_LIST, 4, 25);
    EXPECT_EQ(id, 200u);
    // 12 + 1044 + 12 = 1068. The list then takes 4 * 25 = 100 bytes, and a header and three more
    // bytes bring the top to 1183.
    EXPECT_EQ(a, root + 1044 + HEADER_SIZE);
    obj_create(&id, 0, OBJ_STRING, 1, 3);
    EXPECT_EQ(id, 201u);

    const ObjectHeader* h = store().header_of(a);
    EXPECT_EQ(std::uint32_t{h->id}, 200u);
    EXPECT_EQ(std::uint32_t{h->type}, OBJ_LIST);
    EXPECT_EQ(std::uint16_t{h->count}, 25);
    EXPECT_EQ(std::uint16_t{h->size}, 100);
    EXPECT_EQ(store().top(), a + 100 + HEADER_SIZE + 3);
}

TEST_F(Store, NewObjectsAreZeroFilledEvenOverOldContents) {
    const std::uint32_t a = obj_create(nullptr, 0, OBJ_STRING, 1, 50);
    std::memset(store().base() + a, 0x5A, 50);
    store_empty();
    const std::uint32_t b = obj_create(nullptr, 0, OBJ_STRING, 1, 50);
    // The check means something only if the second object lies on the bytes just filled with 0x5A.
    ASSERT_EQ(a, b);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(store().base()[b + static_cast<std::uint32_t>(i)], 0);
}

TEST_F(Store, ObjectMustEndStrictlyBeforeTheLimit) {
    // The first object's header is at 0: 12 + size must stay below 32000.
    const std::uint16_t fits = STORE_SIZE - HEADER_SIZE - 1;
    EXPECT_NE(obj_create(nullptr, 0, OBJ_STRING, 1, fits), 0u);
    // The largest size is 32000 - 12 - 1 = 31987, which ends at 31999. One byte more would end at
    // the limit itself and is refused.
    EXPECT_EQ(store().top(), STORE_SIZE - 1);

    store_empty();
    EXPECT_EQ(fatal_output([] { obj_create(nullptr, 0, OBJ_STRING, 1, fits + 1); }),
              assertion_text(1001));
    // The refused object must leave no trace: the top has not moved.
    EXPECT_EQ(store().top(), 0u);
}

TEST_F(Store, SizeThatOverflows16BitsDoesNotFit) {
    // 300 * 300 = 90000, which cut to 16 bits would be 24464 and seem to fit. The product must be
    // checked before it is narrowed.
    EXPECT_EQ(fatal_output([] { obj_create(nullptr, 0, OBJ_FRACTIONS, 300, 300); }),
              assertion_text(1001));
}

TEST_F(Store, IdsRunOutAfter999) {
    std::uint32_t id = 0;
    // 800 objects use up the ids 200 to 999. Without data they take only 800 * 12 = 9600 bytes, so
    // ids run out long before room does.
    for (int i = 0; i < 800; ++i) obj_create(&id, 0, OBJ_STRING, 1, 0);
    EXPECT_EQ(id, 999u);
    EXPECT_EQ(fatal_output([] { store_new_id(); }), assertion_text(1002));
    EXPECT_EQ(fatal_output([] { obj_create(nullptr, 0, OBJ_STRING, 1, 1); }), assertion_text(1002));
}

TEST_F(Store, LowestFreeIdIsHandedOut) {
    for (int i = 0; i < 5; ++i) obj_create(nullptr, 0, OBJ_STRING, 1, 1);
    EXPECT_EQ(store_new_id(), 205u);
    store_empty();
    EXPECT_EQ(store_new_id(), 200u);
}

TEST_F(Store, StringCapacity) {
    struct Case {
        const char* text;
        std::uint16_t capacity;
        std::uint16_t count;
    };
    // The count includes the terminating zero. Capacity 0 means just enough for the text: "abc"
    // takes 4, while a capacity of 30 gives 31.
    for (const Case c : {Case{"abc", 0, 4}, Case{"abc", 30, 31}, Case{"", 0, 1}}) {
        const TextRef t = obj_new_string(c.text, c.capacity);
        EXPECT_EQ(obj_count(t), c.count) << c.text << " " << c.capacity;
        EXPECT_EQ(obj_size(t), c.count);
        EXPECT_EQ(obj_type(t.off), OBJ_STRING);
        EXPECT_STREQ(get(t), c.text);
    }
}

TEST_F(Store, StringLongerThanItsRoomIsCutNotOverflowed) {
    const TextRef t = obj_new_string("abcdef", 3);
    const std::uint32_t next = obj_create(nullptr, 0, OBJ_STRING, 1, 1);
    EXPECT_STREQ(get(t), "abc");
    // Room for 3 characters and the zero is 4 bytes, and the next header follows at once.
    EXPECT_EQ(next, t.off + 4 + HEADER_SIZE);
    // Ids are stored low byte first, and 201 fits in one byte.
    EXPECT_EQ(store().base()[next - HEADER_SIZE], 201);  // next header intact
}

TEST_F(Store, CountAndSizeAreIndependent) {
    const std::uint32_t list = obj_create(nullptr, 0, OBJ_LIST, 4, 25);
    EXPECT_EQ(obj_set_count(list, 3), 3);
    EXPECT_EQ(obj_count(list), 3);
    EXPECT_EQ(obj_size(list), 100);
    const std::uint32_t next = obj_create(nullptr, 0, OBJ_STRING, 1, 1);
    // The next object goes behind the full 100 bytes, although the count is now 3.
    EXPECT_EQ(next, list + 100 + HEADER_SIZE);
}

TEST_F(Store, FindByIdAndType) {
    make_root();
    const std::uint32_t s = obj_create(nullptr, 0, OBJ_STRING, 1, 1);
    EXPECT_EQ(obj_find(11, OBJ_REFINERY), std::uint32_t{store().the_refinery.off});
    // Id and type must both match. 0 can mean "not found" because no data starts before offset 12.
    EXPECT_EQ(obj_find(11, OBJ_UNIT), 0u);
    EXPECT_EQ(obj_find(200, OBJ_STRING), s);
    EXPECT_EQ(obj_find(201, OBJ_STRING), 0u);
    EXPECT_EQ(obj_find(5000, OBJ_STRING), 0u);
}

TEST_F(Store, ReindexFindsEveryObjectAgain) {
    make_root();
    std::uint32_t offs[5];
    for (std::uint32_t& o : offs) o = obj_create(nullptr, 0, OBJ_STRING, 1, 7);
    const std::uint32_t ids_before = obj_find(203, OBJ_STRING);
    store_reindex();
    EXPECT_EQ(obj_find(203, OBJ_STRING), ids_before);
    // Checks each id against the offset noted at creation, since reindexing may not move or
    // renumber anything.
    for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(obj_find(200 + i, OBJ_STRING), offs[i]);
    EXPECT_EQ(store_new_id(), 205u);
}

TEST_F(Store, InitWithoutScenarioFileBuildsTheDefaultRefinery) {
    store_init();
    ASSERT_NE(the_refinery(), nullptr);
    EXPECT_EQ(obj_find(11, OBJ_REFINERY), std::uint32_t{store().the_refinery.off});
    EXPECT_STREQ(text(get(the_refinery()->units)->name), "Fuel Oil Blender");
    EXPECT_EQ(std::int32_t{the_refinery()->budget_requested[0]}, 17263);
}

TEST_F(Store, InitLoadsBarhavDat) {
    new_scenario();
    // Differs from the default plant's 40, so it shows that the file was loaded.
    the_refinery()->fish_alive = 7;
    obj_save(DEFAULT_SCENARIO_FILE);
    store_empty();
    store_init();
    ASSERT_NE(the_refinery(), nullptr);
    EXPECT_EQ(std::int16_t{the_refinery()->fish_alive}, 7);
}

// A damaged start-up scenario: the default refinery, and the file moved to a
// name of its own (one no earlier damaged file holds) before a save can
// overwrite it; the answer says why and where.
TEST_F(Store, InitWithADamagedBarhavDatBuildsNewAndKeepsTheFileAside) {
    // The magic is right, but 36 bytes are too few for the 86 before the image, hence the reason
    // below.
    write_file(DEFAULT_SCENARIO_FILE, "OBJDAT and nothing sensible after it");
    write_file("barhav.hst", "its history");
    const std::string before = read_file(DEFAULT_SCENARIO_FILE);
    const StartupScenarioProblem p = store_init();
    ASSERT_NE(the_refinery(), nullptr);
    EXPECT_EQ(std::int16_t{the_refinery()->fish_alive}, 40);
    EXPECT_FALSE(std::filesystem::exists(DEFAULT_SCENARIO_FILE));
    EXPECT_EQ(read_file(DAMAGED_SCENARIO_FILE), before);
    EXPECT_EQ(p.kept_as, DAMAGED_SCENARIO_FILE);
    EXPECT_EQ(p.reason, "file ends inside its header");
    // Its history goes with it, out of reach of the next Save.
    EXPECT_FALSE(std::filesystem::exists("barhav.hst"));
    EXPECT_EQ(read_file("barhav.hst.bad"), "its history");
    EXPECT_EQ(p.history_kept_as, "barhav.hst.bad");

    // The first .bad name is taken now, so this file must get another and the earlier one must
    // keep its contents.
    write_file(DEFAULT_SCENARIO_FILE, "short");
    const StartupScenarioProblem again = store_init();
    EXPECT_EQ(again.kept_as, "barhav1.bad");
    EXPECT_EQ(again.reason, "not a scenario file");
    EXPECT_EQ(read_file(DAMAGED_SCENARIO_FILE), before);
    EXPECT_EQ(read_file("barhav1.bad"), "short");

    // A sound file and a missing one are no problem.
    obj_save(DEFAULT_SCENARIO_FILE);
    // Loads what the previous start-up built and the line above saved.
    EXPECT_TRUE(store_init().reason.empty());
    std::filesystem::remove(DEFAULT_SCENARIO_FILE);
    EXPECT_TRUE(store_init().reason.empty());
}

TEST_F(Store, InitStopsWhenMemoryIsShort) {
    // One byte too few stops the start; exactly STORE_SIZE is enough.
    EXPECT_EQ(fatal_output([] { store_init(STORE_SIZE - 1); }), assertion_text(1000));
    store_init(STORE_SIZE);
    EXPECT_NE(the_refinery(), nullptr);
}

}  // namespace
}  // namespace bh::test
