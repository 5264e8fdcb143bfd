// The object store: one 32000-byte block holding a whole scenario.
//
// Objects are packed one after the other from the start of the block, each
// behind a 12-byte header (id, type, count, size). A reference to an object is
// a 4-byte handle: the offset of the object's data from the start of the block
// (0 = null; no object's data can start at offset 0 because a header precedes
// it). Handles are typed (`Ref<Unit>`, `Ref<char>` ...) and resolved through
// the store with `get(ref)`, so records in the block are exactly the bytes a
// scenario file holds, and handles stay valid wherever the block lives.
//
// Nothing is freed one object at a time: the store is emptied as a whole when
// a new scenario is built or one is loaded.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace bh {

static_assert(std::endian::native == std::endian::little,
              "scenario files are the store's bytes: the machine must be little-endian");

inline constexpr std::uint32_t STORE_SIZE = 32000;
inline constexpr std::uint32_t HEADER_SIZE = 12;
inline constexpr int ID_SLOTS = 1000;
inline constexpr std::uint32_t ROOT_ID = 11;
inline constexpr std::uint32_t FIRST_NEW_ID = 200;
inline constexpr std::uint16_t FREE_SLOT = 1;  // never a header offset

// Object type codes.
enum ObjType : std::uint32_t {
    OBJ_LIST = 1,
    OBJ_STRING = 2,
    OBJ_MATERIAL = 3,
    OBJ_FRACTIONS = 4,
    OBJ_PORTS = 5,
    OBJ_PARAMETERS = 6,
    OBJ_UNIT = 7,
    OBJ_STREAM = 8,
    OBJ_RECIPE = 9,
    OBJ_REFINERY = 10,
};

// Assertion codes of the store and the network.
enum AssertCode : int {
    ASSERT_NO_MEMORY = 1000,
    ASSERT_STORE_FULL = 1001,
    ASSERT_NO_FREE_ID = 1002,
    ASSERT_MATERIAL_MISMATCH = 3000,
    ASSERT_NOT_OUTPUT = 3001,
    ASSERT_NOT_INPUT = 3002,
    ASSERT_PORT_INDEX = 3003,
};

#pragma pack(push, 1)

struct ObjectHeader {
    std::uint32_t id;
    std::uint32_t type;
    std::uint16_t count;  // elements in use
    std::uint16_t size;   // bytes of data after the header; fixed at creation
};
static_assert(sizeof(ObjectHeader) == HEADER_SIZE);

// A typed handle to an object's data (or to an element inside an array
// object): the byte offset from the start of the block, 0 = null. Trivial and
// one byte aligned so that it can sit anywhere inside a packed record.
template <typename T>
struct Ref {
    std::uint32_t off;

    static constexpr Ref null() { return Ref{0}; }
    explicit constexpr operator bool() const { return off != 0; }
    friend constexpr bool operator==(Ref a, Ref b) { return a.off == b.off; }
};

#pragma pack(pop)

static_assert(sizeof(Ref<int>) == 4 && alignof(Ref<int>) == 1);

template <typename T, typename U>
constexpr Ref<T> ref_cast(Ref<U> r) {
    return Ref<T>{r.off};
}

// A text in the store (an OBJ_STRING object).
using TextRef = Ref<char>;
// A list (OBJ_LIST) of references to T: its data is an array of Ref<T>.
template <typename T>
using ListRef = Ref<Ref<T>>;

struct RefineryRecord;

class ObjectStore {
   public:
    ObjectStore();

    std::uint8_t* base() { return block_.data(); }
    const std::uint8_t* base() const { return block_.data(); }
    // Offset of the first free byte; objects occupy 0 .. top without gaps.
    std::uint32_t top() const { return top_; }
    static constexpr std::uint32_t limit() { return STORE_SIZE; }

    template <typename T>
    T* get(Ref<T> r) {
        return r ? reinterpret_cast<T*>(block_.data() + r.off) : nullptr;
    }
    template <typename T>
    const T* get(Ref<T> r) const {
        return r ? reinterpret_cast<const T*>(block_.data() + r.off) : nullptr;
    }
    // The handle of a pointer into the block (null for null).
    template <typename T>
    Ref<T> ref_of(const T* p) const {
        if (!p) return Ref<T>::null();
        return Ref<T>{
            static_cast<std::uint32_t>(reinterpret_cast<const std::uint8_t*>(p) - block_.data())};
    }
    // Header of the object whose data starts at `data_off`.
    ObjectHeader* header_of(std::uint32_t data_off) {
        return reinterpret_cast<ObjectHeader*>(block_.data() + data_off - HEADER_SIZE);
    }
    const ObjectHeader* header_of(std::uint32_t data_off) const {
        return reinterpret_cast<const ObjectHeader*>(block_.data() + data_off - HEADER_SIZE);
    }

    std::uint16_t slot(std::uint32_t id) const { return slots_[id]; }
    // Changes whenever the block's contents are replaced as a whole (emptied
    // or loaded), so that handles kept outside the store can tell they are stale.
    std::uint32_t generation() const { return generation_; }
    // The root of the scenario (kept outside the block, set when the root is
    // created or loaded).
    Ref<RefineryRecord> the_refinery{0};

   private:
    friend std::uint32_t obj_create(std::uint32_t*, std::uint32_t, std::uint32_t, std::uint16_t,
                                    std::uint16_t);
    friend void store_reindex();
    friend void store_empty();
    friend bool store_replace_image(std::span<const std::uint8_t>);

    alignas(8) std::array<std::uint8_t, STORE_SIZE> block_;
    std::uint32_t top_ = 0;
    std::uint32_t generation_ = 0;
    std::array<std::uint16_t, ID_SLOTS> slots_;
};

// The scenario's store (one for the program).
ObjectStore& store();

template <typename T>
T* get(Ref<T> r) {
    return store().get(r);
}
template <typename T>
Ref<T> ref_of(const T* p) {
    return store().ref_of(p);
}

// Stops the program with "assertion error %d\r\n" when `condition` is false.
void assert_or_die(int code, bool condition);

// Empties the store: top back to the start, every id free.
void store_empty();

// Makes an object of `count` elements of `elem_size` bytes, zero-filled, and
// answers the offset of its data (a handle). Id 0 asks for a new id; the id
// used is written to `id_out` when given. Assertion 1001 when it does not fit
// (it must end strictly before the limit), 1002 when no id is free.
std::uint32_t obj_create(std::uint32_t* id_out, std::uint32_t id, std::uint32_t type,
                         std::uint16_t elem_size, std::uint16_t count);

template <typename T>
Ref<T> obj_create_as(std::uint32_t type, std::uint16_t elem_size, std::uint16_t count,
                     std::uint32_t* id_out = nullptr) {
    return Ref<T>{obj_create(id_out, 0, type, elem_size, count)};
}

// A new string object holding a copy of `text`, with room for `capacity`
// characters (0 = the length of the text) and its terminating zero.
TextRef obj_new_string(const char* text, std::uint16_t capacity = 0);

// The `count` word of the object whose data starts at `data_off`.
std::uint16_t obj_count(std::uint32_t data_off);
std::uint16_t obj_set_count(std::uint32_t data_off, std::uint16_t n);
template <typename T>
std::uint16_t obj_count(Ref<T> r) {
    return obj_count(r.off);
}
template <typename T>
std::uint16_t obj_set_count(Ref<T> r, std::uint16_t n) {
    return obj_set_count(r.off, n);
}
// The header fields of an object, read before its data.
std::uint32_t obj_id(std::uint32_t data_off);
std::uint32_t obj_type(std::uint32_t data_off);
std::uint16_t obj_size(std::uint32_t data_off);
template <typename T>
std::uint16_t obj_size(Ref<T> r) {
    return obj_size(r.off);
}
template <typename T>
std::uint32_t obj_id(Ref<T> r) {
    return obj_id(r.off);
}

// The data of the object with this id when it has this type, else 0.
std::uint32_t obj_find(std::uint32_t id, std::uint32_t type);

// Lowest free id in 200..999 (assertion 1002 when none is free).
std::uint32_t store_new_id();

// Rebuilds the id table from the objects in the block.
void store_reindex();

// Replaces the whole block by `image` (objects already in handle form, the
// caller has checked it) and rebuilds the id table. False when it is too big.
bool store_replace_image(std::span<const std::uint8_t> image);

// Calls `fn(data_off, header)` for each object in store order.
template <typename Fn>
void store_for_each(Fn fn) {
    ObjectStore& s = store();
    std::uint32_t at = 0;
    while (at + HEADER_SIZE <= s.top()) {
        const ObjectHeader* h = reinterpret_cast<const ObjectHeader*>(s.base() + at);
        fn(at + HEADER_SIZE, *h);
        at += HEADER_SIZE + h->size;
    }
}

}  // namespace bh
