#include "sim/scenario_file.h"


#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/safe_file.h"
#include "sim/default_refinery.h"
#include "sim/history.h"
#include "system/fatal.h"
#include "system/trace.h"
#include "sim/model.h"
#include "store/store.h"

namespace bh {

namespace {

// 0 can stand for this because type_of_id also answers 0 for a missing object, so no object counts
// as being of type 0.
constexpr std::uint32_t ANY = 0;  // a list entry: any object but the root

struct RefField {
    std::uint16_t offset;
    std::uint32_t target;  // object type the field must name
};

// An object's data is a run of equal elements, each with the same reference fields. Field f of
// element e lies at data + e * elem_size + f.offset.
struct TypeLayout {
    std::uint16_t elem_size;
    std::vector<RefField> refs;
};

// Element size and reference fields of each object type (index = type code).
const std::array<TypeLayout, 11>& layouts() {
    // Built once, on the first call. The offsets are byte positions in the records as stored, so a
    // change to the layout of Material, Port, Unit and the like has to be matched here; a
    // reference left out would be neither checked nor converted and would go into a file as a raw
    // handle.
    static const std::array<TypeLayout, 11> table = [] {
        std::array<TypeLayout, 11> t{};
        t[OBJ_LIST] = {LIST_ELEM_SIZE, {{0, ANY}}};
        t[OBJ_STRING] = {1, {}};
        t[OBJ_MATERIAL] = {sizeof(Material), {{0, OBJ_STRING}, {6, OBJ_FRACTIONS}}};
        t[OBJ_FRACTIONS] = {sizeof(Fraction), {{0, OBJ_MATERIAL}}};
        t[OBJ_PORTS] = {sizeof(Port), {{2, OBJ_MATERIAL}, {6, OBJ_STREAM}}};
        t[OBJ_PARAMETERS] = {sizeof(UnitParameter), {{2, OBJ_STRING}, {6, OBJ_STRING}}};
        t[OBJ_UNIT] = {sizeof(Unit),
                       {{4, OBJ_STRING},
                        {8, OBJ_STRING},
                        {16, OBJ_PORTS},
                        {20, OBJ_PARAMETERS},
                        {48, OBJ_UNIT}}};
        t[OBJ_STREAM] = {sizeof(Stream), {{4, OBJ_UNIT}, {0, OBJ_UNIT}, {32, OBJ_STREAM}}};
        t[OBJ_RECIPE] = {sizeof(Recipe), {{2, OBJ_STRING}, {6, OBJ_FRACTIONS}}};
        TypeLayout root{sizeof(RefineryRecord), {}};
        // Five lists at offsets 0 to 16. The table asks only for a list here; scenario_image_check
        // looks at what the lists hold.
        for (std::uint16_t off = 0; off <= 16; off += 4) root.refs.push_back({off, OBJ_LIST});
        root.refs.push_back({20, OBJ_RECIPE});
        root.refs.push_back({24, OBJ_RECIPE});
        root.refs.push_back({28, OBJ_MATERIAL});
        root.refs.push_back({32, OBJ_MATERIAL});
        root.refs.push_back({36, OBJ_UNIT});
        root.refs.push_back({40, OBJ_STREAM});
        // Offsets 76 to 160 are 22 unit references, and 164 to 200 in the next loop are 10
        // material references. The root's bytes from 44 to 75 hold no reference and pass through a
        // conversion unchanged.
        for (std::uint16_t off = 76; off < 164; off += 4) root.refs.push_back({off, OBJ_UNIT});
        for (std::uint16_t off = 164; off < 204; off += 4) root.refs.push_back({off, OBJ_MATERIAL});
        t[OBJ_REFINERY] = root;
        return t;
    }();
    return table;
}

// Lower limits, looked up by a unit's unit_type: more ports or parameters than the row asks for
// are accepted. Row 3, for example, wants at least 10 ports and 4 parameters.
struct PortsAndParams {
    std::uint16_t ports;
    std::uint16_t params;
};
// What each row of the unit-type table needs at least (tanks: their fill).
constexpr PortsAndParams KIND_NEEDS[UNIT_TYPE_COUNT] = {
    {0, 0}, {0, 0}, {7, 1}, {10, 4}, {9, 9}, {9, 0}, {10, 0}, {8, 0}, {5, 0}, {5, 0}, {4, 0},
    {3, 0}, {3, 0}, {3, 0}, {4, 0},  {6, 0}, {1, 1}, {13, 0}, {2, 0}, {2, 0}, {6, 0},
};

// Copies byte by byte because reference fields sit at offsets such as 2 and 6, which need not be
// aligned for a 32-bit read.
std::uint32_t read32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void write32(std::uint8_t* p, std::uint32_t v) {
    std::memcpy(p, &v, 4);
}

// The caller makes sure that a whole header lies at this offset; nothing is tested here.
ObjectHeader header_at(const std::uint8_t* image, std::uint32_t at) {
    ObjectHeader h;
    std::memcpy(&h, image + at, sizeof h);
    return h;
}

std::string at_text(const char* what, std::uint32_t offset) {
    return std::string(what) + " at image offset " + std::to_string(offset);
}

// Converts the reference fields of one object of `image`. To ids, a field's
// handle names the object whose header is 12 bytes before it; to handles, an
// id names the object in `slots`.
void convert_in(std::uint8_t* image, std::uint32_t data, int direction,
                const std::array<std::uint16_t, ID_SLOTS>* slots) {
    // Headers are read but not altered by a conversion, so objects can be converted in any order
    // and the ids stay available throughout.
    const ObjectHeader h = header_at(image, data - HEADER_SIZE);
    if (h.type < OBJ_LIST || h.type > OBJ_REFINERY) return;
    const TypeLayout& layout = layouts()[h.type];
    for (std::uint32_t e = 0; e < h.count; ++e) {
        for (const RefField& f : layout.refs) {
            std::uint8_t* field = image + data + e * layout.elem_size + f.offset;
            const std::uint32_t v = read32(field);
            // 0 is the null reference in both forms and stays 0.
            if (v == 0) continue;
            // A slot holds the offset of the header, a handle that of the data. With a header at
            // offset 100 and 12 header bytes, the handle is 112: direction 0 reads the id at 100,
            // direction 1 takes 100 from the slot and writes 112.
            if (direction == 0)
                write32(field, read32(image + v - HEADER_SIZE));
            else
                write32(field, static_cast<std::uint32_t>((*slots)[v & 0xFFFF]) + HEADER_SIZE);
        }
    }
}

void convert_image(std::uint8_t* image, std::uint32_t size, int direction,
                   const std::array<std::uint16_t, ID_SLOTS>* slots) {
    std::uint32_t at = 0;
    // A header's size counts only the data after it. With 12 header bytes, an object at 0 with
    // size 40 puts the next header at 52.
    while (at + HEADER_SIZE <= size) {
        const ObjectHeader h = header_at(image, at);
        convert_in(image, at + HEADER_SIZE, direction, slots);
        at += HEADER_SIZE + h.size;
    }
}

// A copy in the same shape as the table a load builds from a file, so convert_in can work from
// either.
std::array<std::uint16_t, ID_SLOTS> live_slots() {
    std::array<std::uint16_t, ID_SLOTS> slots{};
    for (int i = 0; i < ID_SLOTS; ++i)
        slots[static_cast<std::size_t>(i)] = store().slot(static_cast<std::uint32_t>(i));
    return slots;
}

}  // namespace

// Works in passes that lean on each other. The first proves that the objects fill the image end to
// end and records where each id lies, the second proves that every reference resolves to the right
// type, and the later ones follow references without testing them again.
std::string scenario_image_check(std::span<const std::uint8_t> image) {
    const auto size = static_cast<std::uint32_t>(image.size());
    if (size == 0) return "no objects after the header";
    if (size >= STORE_SIZE) return "scenario too large for the store";

    // Every header: type, size, count, id.
    std::array<std::uint32_t, ID_SLOTS> where{};  // data offset of each id, 0 = none
    std::vector<std::uint32_t> objects;
    std::uint32_t at = 0;
    while (at < size) {
        // Leftover bytes too few for a header are refused, so the later walks may count on ending
        // exactly at the image's size.
        if (at + HEADER_SIZE > size) return at_text("truncated object header", at);
        const ObjectHeader h = header_at(image.data(), at);
        if (h.type < OBJ_LIST || h.type > OBJ_REFINERY)
            return at_text(("bad object type " + std::to_string(h.type)).c_str(), at);
        // Added in 64 bits so that the sum cannot wrap, whatever size the header claims.
        if (std::uint64_t{at} + HEADER_SIZE + h.size > size)
            return at_text("object runs past the end of the file", at);
        // The root must come first, since the later passes read it directly after the first
        // header. These tests also bound the id before it is used as an index into the table of
        // offsets.
        if (h.type == OBJ_REFINERY) {
            if (at != 0) return at_text("second root object", at);
            if (h.id != ROOT_ID) return "root object without id 11";
        } else {
            if (at == 0) return "the first object is not the root";
            if (h.id < FIRST_NEW_ID || h.id >= static_cast<std::uint32_t>(ID_SLOTS))
                return at_text(("object id " + std::to_string(h.id) + " out of range").c_str(), at);
        }
        const TypeLayout& layout = layouts()[h.type];
        if (std::uint32_t{h.count} * layout.elem_size > h.size)
            return at_text("object count larger than its size", at);
        const bool single = h.type != OBJ_LIST && h.type != OBJ_STRING && h.type != OBJ_FRACTIONS &&
                            h.type != OBJ_PORTS && h.type != OBJ_PARAMETERS;
        // A record's reference fields are checked and converted only within
        // its count: a record must count itself.
        if (single && h.count == 0) return at_text("record with count 0", at);
        // 0 can mean "not seen yet" because a data offset is never below HEADER_SIZE.
        if (where[h.id] != 0)
            return at_text(("duplicate object id " + std::to_string(h.id)).c_str(), at);
        const std::uint32_t data = at + HEADER_SIZE;
        where[h.id] = data;
        objects.push_back(data);
        // The search covers the string's whole size, so a string of size 0 is refused as well.
        if (h.type == OBJ_STRING && std::memchr(image.data() + data, 0, h.size) == nullptr)
            return at_text("text without its terminating zero", at);
        at = data + h.size;
    }

    // The id may be any 32-bit value from the file, so its range is tested before it is used as an
    // index.
    auto type_of_id = [&](std::uint32_t id) -> std::uint32_t {
        if (id >= static_cast<std::uint32_t>(ID_SLOTS) || where[id] == 0) return 0;
        return header_at(image.data(), where[id] - HEADER_SIZE).type;
    };

    // Every reference names an object of the type its field expects.
    for (const std::uint32_t data : objects) {
        const ObjectHeader h = header_at(image.data(), data - HEADER_SIZE);
        const TypeLayout& layout = layouts()[h.type];
        for (std::uint32_t e = 0; e < h.count; ++e) {
            for (const RefField& f : layout.refs) {
                const std::uint32_t id =
                    read32(image.data() + data + e * layout.elem_size + f.offset);
                if (id == 0) continue;
                const std::uint32_t t = type_of_id(id);
                if (t == 0)
                    return at_text(("reference to missing object " + std::to_string(id)).c_str(),
                                   data - HEADER_SIZE);
                // A list entry may name anything but the root; every other field must name exactly
                // its own type.
                if ((f.target == ANY && t == OBJ_REFINERY) || (f.target != ANY && t != f.target))
                    return at_text(
                        ("reference to object " + std::to_string(id) + " of the wrong type")
                            .c_str(),
                        data - HEADER_SIZE);
            }
        }
    }

    // What the rest of the program relies on beyond the types.
    const std::uint8_t* root = image.data() + HEADER_SIZE;
    // A missing list and empty entries both pass. The list's id needs no test, as the reference
    // pass has already shown that it names a list.
    auto list_holds = [&](std::uint32_t list_id, std::uint32_t type) {
        if (list_id == 0) return true;
        const std::uint32_t data = where[list_id];
        const ObjectHeader h = header_at(image.data(), data - HEADER_SIZE);
        for (std::uint32_t e = 0; e < h.count; ++e) {
            const std::uint32_t id = read32(image.data() + data + e * LIST_ELEM_SIZE);
            if (id != 0 && type_of_id(id) != type) return false;
        }
        return true;
    };
    if (!list_holds(read32(root + 0), OBJ_MATERIAL)) return "crude list holds a non-material";
    for (std::uint32_t off = 4; off <= 16; off += 4)
        if (!list_holds(read32(root + off), OBJ_RECIPE)) return "recipe list holds a non-recipe";

    // The unit and stream chains end.
    for (const std::uint32_t head_off : {36u, 40u}) {
        // Position of the link to the next object: 48 in a unit, 32 in a stream.
        const std::uint32_t next_at = head_off == 36 ? 48 : 32;
        std::vector<bool> seen(ID_SLOTS, false);
        for (std::uint32_t id = read32(root + head_off); id != 0;
             id = read32(image.data() + where[id] + next_at)) {
            // An id met twice means the chain would never end. As each id can be marked only once,
            // this walk itself stops after at most ID_SLOTS steps.
            if (seen[id]) return head_off == 36 ? "unit chain loops" : "stream chain loops";
            seen[id] = true;
        }
    }

    for (const std::uint32_t data : objects) {
        const ObjectHeader h = header_at(image.data(), data - HEADER_SIZE);
        if (h.type != OBJ_UNIT) continue;
        Unit u;
        // The references in this copy still hold ids, so u.ports.off and u.params.off are looked
        // up by id below and must not be followed as handles.
        std::memcpy(&u, image.data() + data, sizeof u);
        if (u.unit_type < 0 || u.unit_type >= UNIT_TYPE_COUNT)
            return at_text("unit with an unknown unit type", data - HEADER_SIZE);
        // The process models rely on the ports and parameters of their kind.
        const PortsAndParams need = KIND_NEEDS[static_cast<std::size_t>(u.unit_type)];
        // A unit without a ports object counts as having 0 ports, which still satisfies a row that
        // asks for none; parameters are treated the same way.
        const std::uint16_t n_ports =
            u.ports.off ? header_at(image.data(), where[u.ports.off] - HEADER_SIZE).count : 0;
        const std::uint16_t n_params =
            u.params.off ? header_at(image.data(), where[u.params.off] - HEADER_SIZE).count : 0;
        if (n_ports < need.ports || n_params < need.params)
            return at_text("unit with fewer ports or parameters than its kind has",
                           data - HEADER_SIZE);
        // A tank's level is its first parameter.
        if (u.kind == KIND_TANK &&
            (u.params.off == 0 ||
             header_at(image.data(), where[u.params.off] - HEADER_SIZE).count == 0))
            return at_text("tank without its fill parameter", data - HEADER_SIZE);
    }
    return {};
}

// Only direction 1 needs the slot table, since direction 0 finds the id in the header of the
// object referred to.
void convert_object(std::uint32_t data_off, int direction) {
    if (direction == 0) {
        convert_in(store().base(), data_off, 0, nullptr);
    } else {
        const auto slots = live_slots();
        convert_in(store().base(), data_off, 1, &slots);
    }
}

// Unlike convert_in, this looks at the slot first: an id whose slot is free becomes a null
// reference.
void convert_ref(std::uint32_t field_off, int direction) {
    std::uint8_t* field = store().base() + field_off;
    const std::uint32_t v = read32(field);
    if (v == 0) return;
    if (direction == 0)
        write32(field, obj_id(v));
    else if (store().slot(v & 0xFFFF) != FREE_SLOT)
        write32(field, store().slot(v & 0xFFFF) + HEADER_SIZE);
    else
        write32(field, 0);
}

// Works on the live store in place. After direction 0 its references hold ids and cannot be
// followed until a call with direction 1 turns them back, so the two directions have to alternate.
void store_convert(int direction) {
    const auto slots = live_slots();
    convert_image(store().base(), store().top(), direction, &slots);
}

std::string scenario_bytes() {
    const ObjectStore& s = store();
    std::string out(SCENARIO_IMAGE_OFFSET + s.top(), '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(out.data());
    std::memcpy(bytes, SCENARIO_MAGIC, SCENARIO_MAGIC_SIZE);
    // Without a root the 80 summary bytes stay zero. A load does not read them; it goes straight
    // to the image at offset 86, which is 6 bytes of magic plus 80 of summary.
    if (const RefineryRecord* root = the_refinery())
        std::memcpy(bytes + SCENARIO_MAGIC_SIZE, root->scenario_summary, SCENARIO_SUMMARY_SIZE);
    std::uint8_t* image = bytes + SCENARIO_IMAGE_OFFSET;
    std::memcpy(image, s.base(), s.top());
    // Converting a copy leaves the live store untouched, whatever happens to
    // the write.
    convert_image(image, s.top(), 0, nullptr);
    return out;
}

bool scenario_write_pair(const std::string& name, const std::string& bytes, std::string* reason,
                         std::string* history_problem) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::uint64_t sum = scenario_checksum({data, bytes.size()});
    // The scenario waits, written and flushed, while its history goes into
    // place; only then is the scenario renamed over the old one. A kill
    // between the two renames leaves the new history beside the old
    // scenario, which the checksum refuses: never a mixed pair taken as one.
    PendingFile scenario;
    if (!scenario.write(name, bytes.data(), bytes.size(), reason)) return false;
    const std::string history_name = history_file_name(name);
    const std::vector<std::uint8_t> image = history_file_image(sum);
    std::string why;
    const bool history_written =
        write_file_replacing(history_name, image.data(), image.size(), &why);
    // A history that cannot be written costs only the history (its old file,
    // if any, no longer matches and is refused when loaded), never the scenario.
    history_write_told(history_name, history_written, why);
    if (!history_written && history_problem) *history_problem = why;
    return scenario.commit(reason);
}

bool obj_save_checked(const char* name, std::string* reason, std::string* history_problem) {
    return scenario_write_pair(name, scenario_bytes(), reason, history_problem);
}

void obj_save(const char* name) {
    std::string reason;
    if (obj_save_checked(name, &reason)) return;
    std::fprintf(stderr, "barrelhaven: cannot save %s: %s\n", name, reason.c_str());
    // The message is chosen by how the reason from write_file_replacing begins, so rewording that
    // text would change which one appears.
    if (reason.rfind("write error", 0) == 0)
        fatal_error("Write error in obj_save filename=%s\n", name);
    fatal_error("Error in obj_save filename=%s\n", name);
}

int obj_load_checked(const char* name, std::string* reason) {
    auto refuse = [&](const std::string& why) {
        if (reason) *reason = why;
        trace('d', "obj_load %s: %s\r\n", name, why.c_str());
        return 0;
    };
    std::vector<std::uint8_t> bytes;
    std::string why;
    // At most one byte more than a sound file can hold.
    if (!read_file_bounded(name, SCENARIO_IMAGE_OFFSET + STORE_SIZE + 1, bytes, &why))
        return refuse(why);
    if (bytes.size() < SCENARIO_MAGIC_SIZE ||
        std::memcmp(bytes.data(), SCENARIO_MAGIC, SCENARIO_MAGIC_SIZE) != 0)
        return refuse("not a scenario file");
    if (bytes.size() < SCENARIO_IMAGE_OFFSET) return refuse("file ends inside its header");
    std::span<std::uint8_t> image(bytes.data() + SCENARIO_IMAGE_OFFSET,
                                  bytes.size() - SCENARIO_IMAGE_OFFSET);
    if (const std::string bad = scenario_image_check(image); !bad.empty())
        return refuse("damaged scenario: " + bad);

    // Ids to handles inside the checked copy, then the copy becomes the store.
    std::array<std::uint16_t, ID_SLOTS> slots;
    slots.fill(FREE_SLOT);
    for (std::uint32_t at = 0; at < image.size();) {
        const ObjectHeader h = header_at(image.data(), at);
        slots[h.id] = static_cast<std::uint16_t>(at);
        at += HEADER_SIZE + h.size;
    }
    const std::uint64_t sum = scenario_checksum(bytes);
    convert_image(image.data(), static_cast<std::uint32_t>(image.size()), 1, &slots);
    if (!store_replace_image(image)) return refuse("scenario too large for the store");
    store().the_refinery = Ref<RefineryRecord>{obj_find(ROOT_ID, OBJ_REFINERY)};
    // No unit window is open after a load, whatever the file says.
    store_for_each([](std::uint32_t data, const ObjectHeader& h) {
        if (h.type != OBJ_UNIT) return;
        Unit* u = get(Ref<Unit>{data});
        u->window = 0;
        u->window_open = 0;
    });
    history_load_beside(name, sum);
    // What a window or a report shows next is the loaded plant worked out,
    // not the flows the file happened to hold when it was written.
    network_evaluate();
    return 1;
}

int obj_load(const char* name) {
    return obj_load_checked(name, nullptr);
}

namespace {

// Moves a damaged start-up scenario out of the way of the next save, under a
// name no earlier damaged file has taken. Empty when it could not be moved.
std::string keep_damaged(const char* name) {
    namespace fs = std::filesystem;
    // The calls below take this error code and so report trouble through it instead of throwing.
    std::error_code ec;
    // Anything but a regular file, such as a directory of that name, is left where it is.
    if (!fs::is_regular_file(name, ec)) return "";
    // Tries barhav.bad, then barhav1.bad up to barhav99.bad. Names in use are skipped because a
    // rename may replace an existing file; with all 100 taken, the damaged file stays put.
    for (int n = 0; n < 100; ++n) {
        const std::string to =
            n == 0 ? DAMAGED_SCENARIO_FILE : "barhav" + std::to_string(n) + ".bad";
        if (fs::exists(to, ec)) continue;
        fs::rename(name, to, ec);
        return ec ? "" : to;
    }
    return "";
}

}  // namespace

StartupScenarioProblem store_init(std::size_t free_memory) {
    assert_or_die(ASSERT_NO_MEMORY, free_memory >= STORE_SIZE);
    store_empty();
    StartupScenarioProblem problem;
    std::error_code ec;
    if (!std::filesystem::exists(DEFAULT_SCENARIO_FILE, ec)) {
        new_scenario();
        return problem;
    }
    if (obj_load_checked(DEFAULT_SCENARIO_FILE, &problem.reason) == 1) {
        problem.history = history_take_load_problem();
        return problem;
    }
    new_scenario();
    problem.kept_as = keep_damaged(DEFAULT_SCENARIO_FILE);
    // Its history goes aside with it: the next Save would write over it.
    problem.history_kept_as = history_keep_aside(history_file_name(DEFAULT_SCENARIO_FILE));
    return problem;
}

}  // namespace bh
