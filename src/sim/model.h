// The records of the refinery network, as they lie in the object store.
//
// Every record is packed with the exact size and offsets a scenario file holds
// (checked below at compile time). References are typed 4-byte handles
// (`Ref<T>`, store/store.h) resolved with `get(ref)`; arrays (ports,
// parameters, fractions, lists) are objects whose element count is the
// object's `count` word, read with `obj_count(ref)` or the span helpers below.
//
// Packed members cannot be bound to C++ references: copy a value out, change
// it, and write it back (`double f = s->flow; ... s->flow = f;`).
//
// The unit-type table (21 rows of window, process and autoflow routines) lives
// outside the store. Its rows start empty; the code that implements a kind of
// unit fills its row with `register_unit_type` during start-up, before the
// first scenario is built or loaded (see `unit_types()` below).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>

#include "store/store.h"

namespace bh {

struct Unit;
struct Port;
struct Stream;
struct Material;
struct Fraction;
struct UnitParameter;
struct Recipe;

// Units of measure of a Material (`uom`).
enum Uom : std::int16_t { UOM_BPOD = 1, UOM_MSCFD = 2, UOM_GAL = 3, UOM_TON = 4 };
// The word the unit windows print for a unit of measure ("" for unknown codes).
const char* uom_word(int uom);

// Unit kinds.
enum UnitKind : std::int16_t { KIND_TANK = 1, KIND_PROCESS = 2, KIND_MANIFOLD = 3 };

// Unit flags.
inline constexpr std::uint16_t UF_EVALUATED = 1;
inline constexpr std::uint16_t UF_AUTOFLOW = 2;
inline constexpr std::uint16_t UF_HAS_AUTOFLOW = 4;
inline constexpr std::uint16_t UF_AUTOBUY = 8;
inline constexpr std::uint16_t UF_AUTOSELL = 0x10;

// Port flags.
inline constexpr std::uint16_t PF_IN = 1;
inline constexpr std::uint16_t PF_OUT = 2;
inline constexpr std::uint16_t PF_MANUAL = 4;
inline constexpr std::uint16_t PF_PROPAGATE = 8;
inline constexpr std::uint16_t PF_WAIT = 0x10;
inline constexpr std::uint16_t PF_READY = 0x20;

// Unit parameter flags.
inline constexpr std::uint16_t PRM_SHOWN = 1;
inline constexpr std::uint16_t PRM_EDITABLE = 2;
inline constexpr std::uint16_t PRM_FILLED = 4;

// Element sizes of the store's object types.
inline constexpr std::uint16_t LIST_ELEM_SIZE = 4;
inline constexpr std::uint16_t LIST_SLOTS = 25;

#pragma pack(push, 1)

struct RefineryRecord {
    ListRef<Material> crudes;          // 0
    ListRef<Recipe> gasoline_recipes;  // 4
    ListRef<Recipe> jet_recipes;       // 8
    ListRef<Recipe> diesel_recipes;    // 12
    ListRef<Recipe> fuel_oil_recipes;  // 16
    Ref<Recipe> working_recipe;        // 20
    Ref<Recipe> selected_recipe;       // 24
    Ref<Material> crude;               // 28
    Ref<Material> next_crude;          // 32
    Ref<Unit> units;                   // 36
    Ref<Stream> streams;               // 40
    std::int16_t auto_refine;          // 44
    std::int32_t budget_requested[5];  // 46
    std::int16_t budget_funding[5];    // 66
    Ref<Unit> unit_refs[11];           // 76
    Ref<Unit> tank_refs[11];           // 120
    Ref<Material> material_refs[10];   // 164
    double electricity_price;          // 204
    double fuel_gas_price;             // 212
    double premium_octane_spec;        // 220
    double premium_rvp_spec;           // 228
    double regular_octane_spec;        // 236
    double regular_rvp_spec;           // 244
    char forecast_comment[80];         // 252
    std::int16_t fish_total;           // 332
    std::int16_t fish_alive;           // 334
    std::int16_t fish_hours;           // 336
    char scenario_name[14];            // 338
    char scenario_text[510];           // 352: 10 lines of 51 bytes
    std::uint8_t reserved_862[2];      // 862
    char scenario_summary[80];         // 864
    std::uint8_t reserved_944[50];     // 944
    std::uint8_t reserved_994[50];     // 994
};

// Indices of RefineryRecord::unit_refs.
enum UnitRefIndex : int {
    UREF_CRUDE_UNIT,
    UREF_HYDROGEN_PLANT,
    UREF_REFORMER,
    UREF_ALKYLATION,
    UREF_HYDROCRACKER,
    UREF_FCC_FEED_HYDROFINER,
    UREF_FCC_UNIT,
    UREF_JET_HYDROFINER,
    UREF_DIESEL_HYDROFINER,
    UREF_GASOLINE_BLENDER,
    UREF_ASPHALT_PLANT,
};
// Indices of RefineryRecord::tank_refs.
enum TankRefIndex : int {
    TREF_CRUDE,
    TREF_C3,
    TREF_PREM_GASO,
    TREF_REG_GASO,
    TREF_JET_A,
    TREF_DIESEL,
    TREF_FUEL_OIL,
    TREF_ASPHALT,
    TREF_NATURAL_GAS,
    TREF_IC4,
    TREF_MTBE,
};
// Indices of RefineryRecord::material_refs.
enum MaterialRefIndex : int {
    MREF_C3,
    MREF_REG_GASO,
    MREF_PREM_GASO,
    MREF_JET_A,
    MREF_DIESEL,
    MREF_FUEL_OIL,
    MREF_ASPHALT,
    MREF_NATURAL_GAS,
    MREF_IC4,
    MREF_MTBE,
};

struct Unit {
    std::int16_t kind;            // 0: UnitKind
    std::uint16_t flags;          // 2: UF_*
    TextRef name;                 // 4
    TextRef abbrev;               // 8
    std::int16_t picture;         // 12
    std::int16_t picture2;        // 14
    Ref<Port> ports;              // 16: OBJ_PORTS
    Ref<UnitParameter> params;    // 20: OBJ_PARAMETERS
    std::uint32_t window;         // 24: run-time token of the open unit window; not a
                                  //     reference, saved unchanged, ignored after a load
    std::int16_t map_rect[4];     // 28
    std::int16_t window_rect[4];  // 36
    std::int16_t window_open;     // 44
    std::int16_t unit_type;       // 46: row of the unit-type table
    Ref<Unit> next;               // 48
    double throughput;            // 52
    double fuel_rate;             // 60
    double power_rate;            // 68
    double cost_rates[6];         // 76
};

struct Port {
    std::uint16_t flags;     // 0: PF_*
    Ref<Material> material;  // 2
    Ref<Stream> stream;      // 6
};

struct Stream {
    Ref<Unit> source;  // 0
    Ref<Unit> dest;    // 4
    double capacity;   // 8
    double dflow;      // 16
    double flow;       // 24
    Ref<Stream> next;  // 32
};

struct Material {
    TextRef name;             // 0
    std::uint8_t colour;      // 4
    std::uint8_t reserved_5;  // 5
    Ref<Fraction> assay;      // 6: OBJ_FRACTIONS, crudes only
    double rvp;               // 10
    double octane;            // 18
    double api_gravity;       // 26
    double specific_gravity;  // 34
    double sulfur;            // 42
    double sulfur2;           // 50
    double price;             // 58
    std::int16_t rate;        // 66
    std::int16_t uom;         // 68
};

struct Fraction {
    Ref<Material> material;  // 0
    double fraction;         // 4
};

struct UnitParameter {
    std::uint16_t flags;       // 0: PRM_*
    TextRef name;              // 2
    TextRef caption;           // 6
    std::int16_t divisions;    // 10
    std::uint8_t colour;       // 12
    std::uint8_t reserved_13;  // 13
    std::int16_t bar_rect[4];  // 14
    double low;                // 22
    double high;               // 30
    double value;              // 38
};

struct Recipe {
    std::int16_t grade;        // 0
    TextRef name;              // 2: room for 30 characters
    Ref<Fraction> components;  // 6: OBJ_FRACTIONS
};

#pragma pack(pop)

static_assert(sizeof(RefineryRecord) == 1044);
static_assert(offsetof(RefineryRecord, auto_refine) == 44);
static_assert(offsetof(RefineryRecord, budget_requested) == 46);
static_assert(offsetof(RefineryRecord, budget_funding) == 66);
static_assert(offsetof(RefineryRecord, unit_refs) == 76);
static_assert(offsetof(RefineryRecord, tank_refs) == 120);
static_assert(offsetof(RefineryRecord, material_refs) == 164);
static_assert(offsetof(RefineryRecord, electricity_price) == 204);
static_assert(offsetof(RefineryRecord, regular_rvp_spec) == 244);
static_assert(offsetof(RefineryRecord, forecast_comment) == 252);
static_assert(offsetof(RefineryRecord, fish_total) == 332);
static_assert(offsetof(RefineryRecord, scenario_name) == 338);
static_assert(offsetof(RefineryRecord, scenario_text) == 352);
static_assert(offsetof(RefineryRecord, scenario_summary) == 864);
static_assert(offsetof(RefineryRecord, reserved_944) == 944);
static_assert(offsetof(RefineryRecord, reserved_994) == 994);

static_assert(sizeof(Unit) == 124);
static_assert(offsetof(Unit, name) == 4);
static_assert(offsetof(Unit, ports) == 16);
static_assert(offsetof(Unit, window) == 24);
static_assert(offsetof(Unit, map_rect) == 28);
static_assert(offsetof(Unit, window_rect) == 36);
static_assert(offsetof(Unit, window_open) == 44);
static_assert(offsetof(Unit, unit_type) == 46);
static_assert(offsetof(Unit, next) == 48);
static_assert(offsetof(Unit, throughput) == 52);
static_assert(offsetof(Unit, cost_rates) == 76);

static_assert(sizeof(Port) == 10);
static_assert(offsetof(Port, material) == 2 && offsetof(Port, stream) == 6);

static_assert(sizeof(Stream) == 36);
static_assert(offsetof(Stream, capacity) == 8 && offsetof(Stream, dflow) == 16 &&
              offsetof(Stream, flow) == 24 && offsetof(Stream, next) == 32);

static_assert(sizeof(Material) == 70);
static_assert(offsetof(Material, assay) == 6 && offsetof(Material, rvp) == 10 &&
              offsetof(Material, octane) == 18 && offsetof(Material, api_gravity) == 26 &&
              offsetof(Material, sulfur) == 42 && offsetof(Material, price) == 58 &&
              offsetof(Material, rate) == 66 && offsetof(Material, uom) == 68);

static_assert(sizeof(Fraction) == 12 && offsetof(Fraction, fraction) == 4);

static_assert(sizeof(UnitParameter) == 46);
static_assert(offsetof(UnitParameter, divisions) == 10 && offsetof(UnitParameter, colour) == 12 &&
              offsetof(UnitParameter, bar_rect) == 14 && offsetof(UnitParameter, low) == 22 &&
              offsetof(UnitParameter, high) == 30 && offsetof(UnitParameter, value) == 38);

static_assert(sizeof(Recipe) == 10 && offsetof(Recipe, name) == 2 &&
              offsetof(Recipe, components) == 6);

// --- The unit-type table ---

struct Window;

// Draws the unit-specific part of a unit window and handles its buttons.
using UnitWindowRoutine = void (*)(Window* window, Ref<Unit> unit, int x, int y, int flags);
// Runs the unit's model once in a network evaluation.
using UnitProcessRoutine = void (*)(Ref<Unit> unit);
// Switches the unit's automatic flow on (1) or off (0).
using UnitAutoflowRoutine = void (*)(Ref<Unit> unit, int on);
// After the player dragged the demand of one of the unit's streams, before the
// network is evaluated again (the gasoline blender turns its inputs' demands
// into its working recipe).
using UnitDemandRoutine = void (*)(Ref<Unit> unit);

struct UnitType {
    UnitWindowRoutine window = nullptr;
    UnitProcessRoutine process = nullptr;
    UnitAutoflowRoutine autoflow = nullptr;
    UnitDemandRoutine demand_changed = nullptr;
};

inline constexpr int UNIT_TYPE_COUNT = 21;

// Rows of the unit-type table (a unit's `unit_type`).
enum UnitTypeRow : std::int16_t {
    UT_NONE = 0,
    UT_NEW = 1,  // a freshly made unit
    UT_REFORMER = 2,
    UT_GASOLINE_BLENDER = 3,
    UT_CRUDE_UNIT = 4,
    UT_FCC_UNIT = 5,
    UT_HYDROCRACKER = 6,
    UT_ALKYLATION = 7,
    UT_JET_HYDROFINER = 8,
    UT_FCC_FEED_HYDROFINER = 9,
    UT_LCO_MANIFOLD = 10,
    UT_RESIDUUM_MANIFOLD = 11,
    UT_JET_BLENDER = 12,
    UT_DIESEL_BLENDER = 13,
    UT_FUEL_OIL_BLENDER = 14,
    UT_H2_COMPRESSOR = 15,
    UT_TANK = 16,
    UT_SULFUR_PLANT = 17,
    UT_HYDROGEN_PLANT = 18,
    UT_ASPHALT_PLANT = 19,
    UT_DIESEL_HYDROFINER = 20,
};

// The table. Every row starts with all three routines absent. The code of each
// kind of unit fills its row at start-up with `register_unit_type` (one call
// per row, from that code's own registration function, which start-up calls
// before `store_init`); rows 0 and 1 stay empty. Tests may fill and clear rows.
std::span<UnitType, UNIT_TYPE_COUNT> unit_types();
void register_unit_type(int row, UnitWindowRoutine window, UnitProcessRoutine process,
                        UnitAutoflowRoutine autoflow);
// Empties every row.
void unit_types_clear();
// The row of a unit, or null when its `unit_type` is outside the table.
const UnitType* unit_type_of(Ref<Unit> unit);


// --- Access helpers ---

RefineryRecord* the_refinery();
// The text of a string object ("" for null).
const char* text(TextRef t);
// The elements of an array object.
std::span<Port> unit_ports(Ref<Unit> unit);
std::span<UnitParameter> unit_params(Ref<Unit> unit);
std::span<Fraction> fractions_of(Ref<Fraction> fractions);
template <typename T>
std::span<Ref<T>> list_items(ListRef<T> list) {
    if (!list) return {};
    return std::span<Ref<T>>(get(list), obj_count(list));
}

// --- Construction ---

// A new process unit (kind 2, unit type 1) at the head of the unit chain,
// with zeroed port and parameter arrays of the given sizes.
Ref<Unit> unit_new(const char* name, const char* abbrev, int n_ports, int n_params);
// Sets one port (flags, material; unconnected). Assertion 3003 for a bad index.
void port_set(Ref<Unit> unit, int index, std::uint16_t flags, Ref<Material> material);
// Fills one parameter; the name is copied into a new string. `caption` and
// `divisions` are left as they are.
void param_set(Ref<Unit> unit, int index, std::uint16_t flags, const char* name, int colour, int x1,
               int y1, int x2, int y2, double low, double high, double value);
// A new Material (assay null, crude fields zero). `unused` is accepted and not
// stored.
Ref<Material> material_new(const char* name, std::uint16_t name_capacity, int uom, int colour,
                           double octane, double rvp, double unused, int rate, double price);
// A new Recipe whose name has room for 30 characters and count = length + 1.
Ref<Recipe> recipe_new(const char* name);
// An empty list of 25 slots.
template <typename T>
ListRef<T> list_new() {
    const std::uint32_t list = obj_create(nullptr, 0, OBJ_LIST, LIST_ELEM_SIZE, LIST_SLOTS);
    obj_set_count(list, 0);
    return ListRef<T>{list};
}
// Appends to a list. A full list (all its slots used) is left unchanged and the
// answer is false.
bool list_append_raw(std::uint32_t list, std::uint32_t item);
template <typename T>
bool list_append(ListRef<T> list, Ref<T> item) {
    return list_append_raw(list.off, item.off);
}
// A new OBJ_FRACTIONS holding exactly these entries (possibly none).
Ref<Fraction> fractions_new(std::initializer_list<std::pair<Ref<Material>, double>> entries);
Ref<Fraction> fractions_new(std::span<const std::pair<Ref<Material>, double>> entries);

// Connection flags: with CONNECT_A_SENDS, A is the sender and B the receiver;
// otherwise A receives and B sends.
inline constexpr int CONNECT_A_SENDS = 2;
// Joins an output port to an input port with a new Stream at the head of the
// stream chain. Assertions 3000 (materials differ and the receiver takes no
// crude), 3001 (sender port is not an output), 3002 (receiver port is not an
// input), 3003 (port index out of range).
Ref<Stream> connect(int flags, Ref<Unit> a, int port_a, Ref<Unit> b, int port_b, double capacity,
                    double flow);

// --- Navigation ---

// side 1: the port of `dest` that holds the stream; otherwise that of `source`.
Port* stream_port(Ref<Stream> stream, int side);
// The port at the other end of the port's stream (null when unconnected).
Port* far_port(const Port* port);
// Sum of the levels of the tanks fed by the unit's outputs.
double tank_inventory_downstream(Ref<Unit> unit);

// --- Flow direction ---

void port_push(Port* port);
void port_pull(Port* port);
void unit_autoflow_on(Ref<Unit> unit);
void unit_autoflow_off(Ref<Unit> unit);
void unit_call_autoflow(Ref<Unit> unit, int on);
void set_auto_refine(int on);

// What a drag on a flow bar does: each stream's demanded and actual flow
// take the new value, the unit hears of its changed feed demands (its
// type's `demand_changed`; a product's demand is followed by the unit's own
// process routine), and the network is evaluated once. The unit windows'
// drags and the planning advisor's APPLY both change flows through here.
struct StreamSetting {
    Ref<Stream> stream;
    double value;
};
void set_stream_demands(Ref<Unit> unit, std::span<const StreamSetting> settings);

// --- Recipes ---

// Makes `recipe` the selected one and copies it into the working recipe, then
// evaluates the network and redraws the unit windows' bars.
void recipe_select(Ref<Recipe> recipe);
// Copies the working recipe back into the selected one.
void recipe_store();

// --- Network evaluation (network.cpp) ---

// One data-flow evaluation of every unit: each unit's process routine runs
// once its waiting inputs are ready. Answers the number of passes made.
int network_evaluate();
// Marks ready every port of the unit at the other end of the port's stream
// that holds that stream.
void port_mark_far_ready(const Port* port);

}  // namespace bh
