/*
 * Keeps the scenario's objects packed in one block, with a table beside it that maps ids to header
 * offsets. Creation appends at the top and enters the id, and lookup goes through the table.
 * Emptying or replacing the contents raises the generation and rebuilds the table from the
 * headers.
 */
#include "store/store.h"

#include <cstring>

#include "system/fatal.h"

namespace bh {

ObjectStore::ObjectStore() {
    block_.fill(0);
    // Zero cannot mark a free slot, since the first object's header lies at offset 0.
    slots_.fill(FREE_SLOT);
}

ObjectStore& store() {
    static ObjectStore the_store;
    return the_store;
}

void assert_or_die(int code, bool condition) {
    if (!condition) fatal_error("assertion error %d\r\n", code);
}

void store_reindex() {
    ObjectStore& s = store();
    s.slots_.fill(FREE_SLOT);
    std::uint32_t at = 0;
    while (at + HEADER_SIZE <= s.top_) {
        ObjectHeader h;
        std::memcpy(&h, s.block_.data() + at, sizeof h);
        // An object with a larger id stays in the block but cannot be found by id.
        if (h.id < static_cast<std::uint32_t>(ID_SLOTS))
            s.slots_[h.id] = static_cast<std::uint16_t>(at);
        // Objects are not padded: 5 bytes of data at offset 0 put the next header at 17.
        at += HEADER_SIZE + h.size;
    }
}

void store_empty() {
    ObjectStore& s = store();
    // The old bytes stay in the block; with the top at 0 the reindex below finds no object and
    // leaves every slot free.
    s.top_ = 0;
    ++s.generation_;
    s.the_refinery = Ref<RefineryRecord>::null();
    store_reindex();
}

std::uint32_t store_new_id() {
    const ObjectStore& s = store();
    for (std::uint32_t id = FIRST_NEW_ID; id < static_cast<std::uint32_t>(ID_SLOTS); ++id)
        if (s.slot(id) == FREE_SLOT) return id;
    assert_or_die(ASSERT_NO_FREE_ID, false);
    return 0;
}

std::uint32_t obj_create(std::uint32_t* id_out, std::uint32_t id, std::uint32_t type,
                         std::uint16_t elem_size, std::uint16_t count) {
    ObjectStore& s = store();
    // Sizes are 16-bit quantities; a size that does not fit in 16 bits would
    // leave the object smaller than its elements, so it does not fit either.
    const std::uint32_t wide = std::uint32_t{elem_size} * count;
    const auto size = static_cast<std::uint16_t>(wide);
    // An object must end strictly before the limit.
    assert_or_die(ASSERT_STORE_FULL,
                  wide <= 0xFFFF && s.top_ + size + HEADER_SIZE < ObjectStore::limit());
    if (id == 0) id = store_new_id();
    const ObjectHeader h{id, type, count, size};
    std::memcpy(s.block_.data() + s.top_, &h, sizeof h);
    // Needed because emptying the store leaves old bytes behind.
    std::memset(s.block_.data() + s.top_ + HEADER_SIZE, 0, size);
    if (id < static_cast<std::uint32_t>(ID_SLOTS))
        s.slots_[id] = static_cast<std::uint16_t>(s.top_);
    const std::uint32_t data = s.top_ + HEADER_SIZE;
    s.top_ += HEADER_SIZE + size;
    if (id_out) *id_out = id;
    return data;
}

TextRef obj_new_string(const char* text, std::uint16_t capacity) {
    const std::size_t len = std::strlen(text);
    if (capacity == 0) capacity = static_cast<std::uint16_t>(len);
    // With capacity 3, "ABCDE" gets 4 bytes: "ABC" is copied and the zero fill ends it.
    const auto count = static_cast<std::uint16_t>(capacity + 1);
    const std::uint32_t data = obj_create(nullptr, 0, OBJ_STRING, 1, count);
    // A text longer than the room asked for is cut to fit (the room always
    // keeps its terminating zero).
    const std::size_t n = len < capacity ? len : capacity;
    std::memcpy(store().base() + data, text, n);
    return TextRef{data};
}

std::uint16_t obj_count(std::uint32_t data_off) {
    return store().header_of(data_off)->count;
}

std::uint16_t obj_set_count(std::uint32_t data_off, std::uint16_t n) {
    // Only the elements in use change; the size stays, as walks over the block step by it.
    store().header_of(data_off)->count = n;
    return n;
}

std::uint32_t obj_id(std::uint32_t data_off) {
    return store().header_of(data_off)->id;
}
std::uint32_t obj_type(std::uint32_t data_off) {
    return store().header_of(data_off)->type;
}
std::uint16_t obj_size(std::uint32_t data_off) {
    return store().header_of(data_off)->size;
}

std::uint32_t obj_find(std::uint32_t id, std::uint32_t type) {
    const ObjectStore& s = store();
    if (id >= static_cast<std::uint32_t>(ID_SLOTS)) return 0;
    const std::uint16_t slot = s.slot(id);
    if (slot == FREE_SLOT) return 0;
    const std::uint32_t data = slot + HEADER_SIZE;
    if (s.header_of(data)->type != type) return 0;
    return data;
}

bool store_replace_image(std::span<const std::uint8_t> image) {
    ObjectStore& s = store();
    // Refused before anything is changed, so the current scenario survives. The limit is strict,
    // as in obj_create.
    if (image.size() >= ObjectStore::limit()) return false;
    std::memcpy(s.block_.data(), image.data(), image.size());
    s.top_ = static_cast<std::uint32_t>(image.size());
    // Lets holders of outside handles, such as the tank status list, notice that theirs are stale.
    ++s.generation_;
    store_reindex();
    return true;
}

}  // namespace bh
