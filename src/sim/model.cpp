/*
 * Builds and navigates the refinery's network of units, ports, streams, materials and recipes, all
 * held in one object store and linked by references that null-check to nothing. Units and streams
 * hang off the refinery record as singly linked lists, so that record has to exist before either
 * is made. Construction runs in order: materials and units first, then their ports and parameters,
 * then the connections, which check one against the other. Later changes to flows, automatic
 * running or the chosen recipe write to these objects and end in network_evaluate, which works
 * from the new state. What differs between kinds of unit is reached through a table of routines
 * indexed by the unit's type.
 */
#include "sim/model.h"
#include "sim/sim_hooks.h"

#include <array>
#include <cstring>

#include "system/fatal.h"
#include "system/trace.h"

namespace bh {

namespace {

// A function-local static is built on first use, so rows can be registered from other files'
// static initialisers whatever order those run in. Rows start with null routines.
std::array<UnitType, UNIT_TYPE_COUNT>& table() {
    static std::array<UnitType, UNIT_TYPE_COUNT> rows{};
    return rows;
}

}  // namespace

const char* uom_word(int uom) {
    switch (uom) {
        case UOM_BPOD:
            return "BPOD";
        case UOM_MSCFD:
            return "MSCFD";
        case UOM_GAL:
            return "GAL";
        case UOM_TON:
            return "TON";
        default:
            return "";
    }
}

// --- Unit-type table ---

std::span<UnitType, UNIT_TYPE_COUNT> unit_types() {
    return table();
}

// The row is replaced whole from three routines, which leaves demand_changed at its default. A
// type that needs that routine must have it set afterwards through unit_types(), and registering
// the row again drops it. A row outside the table is ignored.
void register_unit_type(int row, UnitWindowRoutine window, UnitProcessRoutine process,
                        UnitAutoflowRoutine autoflow) {
    if (row < 0 || row >= UNIT_TYPE_COUNT) return;
    table()[static_cast<std::size_t>(row)] = UnitType{window, process, autoflow};
}

void unit_types_clear() {
    table().fill(UnitType{});
}

// Null means the unit is missing or its type lies outside the table. A row that is returned may
// still hold null routines, so callers test the one they want before calling it.
const UnitType* unit_type_of(Ref<Unit> unit) {
    const Unit* u = get(unit);
    if (!u || u->unit_type < 0 || u->unit_type >= UNIT_TYPE_COUNT) return nullptr;
    return &table()[static_cast<std::size_t>(u->unit_type)];
}

// --- Access ---

RefineryRecord* the_refinery() {
    return get(store().the_refinery);
}

// A null reference reads as an empty string, so the result can go straight to formatting or
// strlen.
const char* text(TextRef t) {
    return t ? get(t) : "";
}

// The span looks at the stored ports themselves, so writing through it changes the unit. A missing
// unit or one without ports gives an empty span, which lets loops run over the result unchecked.
std::span<Port> unit_ports(Ref<Unit> unit) {
    const Unit* u = get(unit);
    if (!u || !u->ports) return {};
    return std::span<Port>(get(u->ports), obj_count(u->ports));
}

std::span<UnitParameter> unit_params(Ref<Unit> unit) {
    const Unit* u = get(unit);
    if (!u || !u->params) return {};
    return std::span<UnitParameter>(get(u->params), obj_count(u->params));
}

std::span<Fraction> fractions_of(Ref<Fraction> fractions) {
    if (!fractions) return {};
    return std::span<Fraction>(get(fractions), obj_count(fractions));
}

// --- Construction ---

Ref<Unit> unit_new(const char* name, const char* abbrev, int n_ports, int n_params) {
    const auto unit = obj_create_as<Unit>(OBJ_UNIT, sizeof(Unit), 1);
    const TextRef name_text = obj_new_string(name);
    const TextRef abbrev_text = obj_new_string(abbrev);
    const auto ports =
        obj_create_as<Port>(OBJ_PORTS, sizeof(Port), static_cast<std::uint16_t>(n_ports));
    const auto params = obj_create_as<UnitParameter>(OBJ_PARAMETERS, sizeof(UnitParameter),
                                                     static_cast<std::uint16_t>(n_params));
    Unit* u = get(unit);
    u->kind = KIND_PROCESS;
    u->unit_type = UT_NEW;
    u->window_open = 0;
    u->name = name_text;
    u->abbrev = abbrev_text;
    u->ports = ports;
    u->params = params;
    // The new unit goes to the head of the list, so walking root->units meets the newest unit
    // first.
    RefineryRecord* root = the_refinery();
    u->next = root->units;
    root->units = unit;
    return unit;
}

// Must come before connect for the same port: it resets the stream reference, and on a connected
// port the stream would still name the unit while the port no longer led back to it.
void port_set(Ref<Unit> unit, int index, std::uint16_t flags, Ref<Material> material) {
    const std::span<Port> ports = unit_ports(unit);
    assert_or_die(ASSERT_PORT_INDEX, index >= 0 && static_cast<std::size_t>(index) < ports.size());
    Port& p = ports[static_cast<std::size_t>(index)];
    p.flags = flags;
    p.material = material;
    p.stream = Ref<Stream>::null();
}

void param_set(Ref<Unit> unit, int index, std::uint16_t flags, const char* name, int colour, int x1,
               int y1, int x2, int y2, double low, double high, double value) {
    const TextRef name_text = obj_new_string(name);
    const std::span<UnitParameter> params = unit_params(unit);
    // Unlike port_set, which asserts, an index outside the unit's parameters is passed over
    // silently.
    if (index < 0 || static_cast<std::size_t>(index) >= params.size()) return;
    UnitParameter& p = params[static_cast<std::size_t>(index)];
    p.flags = flags;
    p.name = name_text;
    p.colour = static_cast<std::uint8_t>(colour);
    p.bar_rect[0] = static_cast<std::int16_t>(x1);
    p.bar_rect[1] = static_cast<std::int16_t>(y1);
    p.bar_rect[2] = static_cast<std::int16_t>(x2);
    p.bar_rect[3] = static_cast<std::int16_t>(y2);
    p.low = low;
    p.high = high;
    p.value = value;
}

Ref<Material> material_new(const char* name, std::uint16_t name_capacity, int uom, int colour,
                           double octane, double rvp, double /*unused*/, int rate, double price) {
    const auto material = obj_create_as<Material>(OBJ_MATERIAL, sizeof(Material), 1);
    const TextRef name_text = obj_new_string(name, name_capacity);
    Material* m = get(material);
    m->name = name_text;
    m->uom = static_cast<std::int16_t>(uom);
    m->colour = static_cast<std::uint8_t>(colour);
    m->octane = octane;
    m->rvp = rvp;
    m->rate = static_cast<std::int16_t>(rate);
    m->price = price;
    m->assay = Ref<Fraction>::null();
    return material;
}

Ref<Recipe> recipe_new(const char* name) {
    const auto recipe = obj_create_as<Recipe>(OBJ_RECIPE, sizeof(Recipe), 1);
    const TextRef name_text = obj_new_string(name, 30);
    // The string is made with a capacity of 30, but its count is cut to the text and its
    // terminator: "Regular" gets 7 + 1 = 8. recipe_copy depends on this split, taking the count as
    // what to copy and the object's size as the room for it.
    obj_set_count(name_text, static_cast<std::uint16_t>(std::strlen(text(name_text)) + 1));
    get(recipe)->name = name_text;
    return recipe;
}

// Answers false, leaving the list untouched, when no slot is free. With room for 4 items and a
// count of 4, the 5 slots needed exceed the object's size; with a count of 3 the item goes into
// slot 3 and the count becomes 4.
bool list_append_raw(std::uint32_t list, std::uint32_t item) {
    const std::uint16_t n = obj_count(list);
    // A list never grows past the slots it was made with: writing beyond them
    // would overwrite the next object.
    if ((n + 1u) * LIST_ELEM_SIZE > obj_size(list)) {
        trace('d', "list %ld full\r\n", static_cast<long>(obj_id(list)));
        return false;
    }
    obj_set_count(list, static_cast<std::uint16_t>(n + 1));
    Ref<void> slot{item};
    // A reference's value is a byte offset from the store's base, so the slot's address is the
    // list's offset plus n slots.
    std::memcpy(store().base() + list + n * LIST_ELEM_SIZE, &slot, sizeof slot);
    return true;
}

// Entries keep their order and shares are stored as given, neither scaled nor checked against a
// total.
Ref<Fraction> fractions_new(std::span<const std::pair<Ref<Material>, double>> entries) {
    const auto fr = obj_create_as<Fraction>(OBJ_FRACTIONS, sizeof(Fraction),
                                            static_cast<std::uint16_t>(entries.size()));
    Fraction* f = get(fr);
    for (const auto& [material, share] : entries) {
        f->material = material;
        f->fraction = share;
        ++f;
    }
    return fr;
}

Ref<Fraction> fractions_new(std::initializer_list<std::pair<Ref<Material>, double>> entries) {
    return fractions_new(
        std::span<const std::pair<Ref<Material>, double>>(entries.begin(), entries.size()));
}

// The flag alone decides the direction, not the order of the units. Without CONNECT_A_SENDS,
// connect(0, a, 2, b, 0, ...) runs from output port 0 of b to input port 2 of a. Both ports must
// have been set up with port_set, since their materials and direction flags are checked here.
Ref<Stream> connect(int flags, Ref<Unit> a, int port_a, Ref<Unit> b, int port_b, double capacity,
                    double flow) {
    const bool a_sends = (flags & CONNECT_A_SENDS) != 0;
    const Ref<Unit> sender = a_sends ? a : b;
    const Ref<Unit> receiver = a_sends ? b : a;
    const int out_index = a_sends ? port_a : port_b;
    const int in_index = a_sends ? port_b : port_a;

    const std::span<Port> out_ports = unit_ports(sender);
    const std::span<Port> in_ports = unit_ports(receiver);
    assert_or_die(ASSERT_PORT_INDEX,
                  out_index >= 0 && static_cast<std::size_t>(out_index) < out_ports.size() &&
                      in_index >= 0 && static_cast<std::size_t>(in_index) < in_ports.size());
    Port& out = out_ports[static_cast<std::size_t>(out_index)];
    Port& in = in_ports[static_cast<std::size_t>(in_index)];

    // A crude input (its material has an assay) takes any crude; every other
    // input must carry the very material of the output.
    const Material* in_material = get(in.material);
    const bool takes_any = in_material && in_material->assay;
    if (!takes_any && !(out.material == in.material)) {
        trace('d', "out=%s[%d], in=%s[%d]\r\n", text(get(sender)->name), out_index,
              text(get(receiver)->name), in_index);
        assert_or_die(ASSERT_MATERIAL_MISMATCH, false);
    }
    assert_or_die(ASSERT_NOT_OUTPUT, (out.flags & PF_OUT) != 0);
    assert_or_die(ASSERT_NOT_INPUT, (in.flags & PF_IN) != 0);

    // The stream is made only after every check, so nothing is linked into the refinery before the
    // ports are known to fit. From here both directions are recorded: the stream names its units,
    // and each port names the stream.
    const auto stream = obj_create_as<Stream>(OBJ_STREAM, sizeof(Stream), 1);
    Stream* s = get(stream);
    s->source = sender;
    s->dest = receiver;
    s->capacity = capacity;
    s->flow = flow;
    s->dflow = 0;
    RefineryRecord* root = the_refinery();
    s->next = root->streams;
    root->streams = stream;
    // The port spans stay valid: objects never move.
    out.stream = stream;
    in.stream = stream;
    return stream;
}

// --- Navigation ---

namespace {

// The stream stores its units but not their port numbers, so the port is found by searching for
// the one that refers back to the stream.
Port* port_of_unit_on_stream(Ref<Unit> unit, Ref<Stream> stream) {
    for (Port& p : unit_ports(unit))
        if (p.stream == stream) return &p;
    return nullptr;
}

}  // namespace

// Side 1 is the receiving end; any other value means the sending end.
Port* stream_port(Ref<Stream> stream, int side) {
    const Stream* s = get(stream);
    if (!s) return nullptr;
    return port_of_unit_on_stream(side == 1 ? s->dest : s->source, stream);
}

// An input port's far end is at the stream's source and an output port's at its destination, hence
// side 0 for PF_IN and 1 otherwise. An unconnected port has no far end and gives null.
Port* far_port(const Port* port) {
    if (!port || !port->stream) return nullptr;
    return stream_port(port->stream, (port->flags & PF_IN) ? 0 : 1);
}

// Looks one stream ahead only and takes parameter 0 of each tank as its level. Outputs leading to
// tanks at 30 and 12 and to a process unit give 42, the last adding nothing.
double tank_inventory_downstream(Ref<Unit> unit) {
    double sum = 0;
    for (const Port& p : unit_ports(unit)) {
        if (!(p.flags & PF_OUT) || !p.stream) continue;
        const Ref<Unit> dest = get(p.stream)->dest;
        const Unit* d = get(dest);
        if (!d || d->kind != KIND_TANK) continue;
        const std::span<UnitParameter> params = unit_params(dest);
        if (!params.empty()) sum += params[0].value;
    }
    return sum;
}

// --- Flow direction ---

void port_push(Port* port) {
    if (!port || !port->stream) return;
    port->flags = static_cast<std::uint16_t>((port->flags & ~PF_WAIT) | PF_PROPAGATE);
    if (Port* f = far_port(port))
        f->flags = static_cast<std::uint16_t>((f->flags & ~(PF_PROPAGATE | PF_MANUAL)) | PF_WAIT);
}

// The reverse of port_push: this end waits and the far end drives. The far end is also marked
// PF_MANUAL, a mark that port_push takes off again.
void port_pull(Port* port) {
    if (!port || !port->stream) return;
    port->flags = static_cast<std::uint16_t>((port->flags & ~PF_PROPAGATE) | PF_WAIT);
    if (Port* f = far_port(port))
        f->flags = static_cast<std::uint16_t>((f->flags & ~PF_WAIT) | PF_PROPAGATE | PF_MANUAL);
}

// With autoflow on, the unit drives its outputs and whatever they feed follows. Input ports are
// left alone, and unconnected outputs are passed over by port_push.
void unit_autoflow_on(Ref<Unit> unit) {
    Unit* u = get(unit);
    if (!u) return;
    u->flags = static_cast<std::uint16_t>(u->flags | UF_AUTOFLOW);
    for (Port& p : unit_ports(unit))
        if (p.flags & PF_OUT) port_push(&p);
}

// Hands each connected output over to its far end, so the flow is then set from the receiving
// side.
void unit_autoflow_off(Ref<Unit> unit) {
    Unit* u = get(unit);
    if (!u) return;
    u->flags = static_cast<std::uint16_t>(u->flags & ~UF_AUTOFLOW);
    for (Port& p : unit_ports(unit))
        if (p.flags & PF_OUT) port_pull(&p);
}

void unit_call_autoflow(Ref<Unit> unit, int on) {
    const Unit* u = get(unit);
    const UnitType* row = unit_type_of(unit);
    if (!u || !row || !row->autoflow) return;
    // Tanks share one kind but not all take part: a tank without UF_HAS_AUTOFLOW is skipped even
    // when its type has a routine. Other kinds need only the routine.
    if (u->kind == KIND_TANK && !(u->flags & UF_HAS_AUTOFLOW)) return;
    row->autoflow(unit, on);
}

void set_auto_refine(int on) {
    RefineryRecord* root = the_refinery();
    if (!root) return;
    for (Ref<Unit> unit = root->units; unit; unit = get(unit)->next) {
        Unit* u = get(unit);
        if (u->kind == KIND_TANK) {
            if (on)
                u->flags = static_cast<std::uint16_t>(u->flags | UF_AUTOBUY | UF_AUTOSELL);
            else
                u->flags = static_cast<std::uint16_t>(u->flags & ~(UF_AUTOBUY | UF_AUTOSELL));
        }
        unit_call_autoflow(unit, on);
    }
    // Evaluated once, after the whole list has been switched, so the network is not worked out
    // with some units changed and others not.
    network_evaluate();
}

// Writes each value to both the demand and the present flow, skipping null streams. A stream
// counts as feed when its destination is this unit. Setting two feeds and one product calls
// demand_changed once, after all three values are in place, so the routine sees the complete set.
void set_stream_demands(Ref<Unit> unit, std::span<const StreamSetting> settings) {
    bool feed_changed = false;
    for (const StreamSetting& setting : settings) {
        if (Stream* s = get(setting.stream)) {
            s->dflow = setting.value;
            s->flow = setting.value;
            if (s->dest == unit) feed_changed = true;
        }
    }
    // Only a changed feed reshapes the unit (the gasoline blender's recipe
    // follows its components); a changed product demand is the unit's own
    // to follow when the network is evaluated.
    if (const UnitType* t = unit_type_of(unit); feed_changed && t && t->demand_changed)
        t->demand_changed(unit);
    network_evaluate();
}

// --- Recipes ---

namespace {

// Copies grade, name (its count bytes and the count) and components of one
// recipe into another, never writing past the room the target has.
void recipe_copy(Ref<Recipe> from, Ref<Recipe> to) {
    const Recipe* src = get(from);
    Recipe* dst = get(to);
    if (!src || !dst || from == to) return;
    dst->grade = src->grade;
    if (src->name && dst->name) {
        std::uint16_t n = obj_count(src->name);
        const std::uint16_t room = obj_size(dst->name);
        if (n > room) n = room;
        std::memmove(get(dst->name), get(src->name), n);
        // A name cut to fit loses its terminator, so the last copied byte is made one. A count of
        // 12 going into room for 8 copies 8 bytes, keeps 7 characters and sets the count to 8.
        if (n > 0) get(dst->name)[n - 1] = '\0';
        obj_set_count(dst->name, n);
    }
    if (src->components && dst->components) {
        std::uint16_t n = obj_count(src->components);
        // The room comes from the object's size, not its present count, so a target now holding 2
        // components can take 5 if it was made large enough.
        const auto room = static_cast<std::uint16_t>(obj_size(dst->components) / sizeof(Fraction));
        if (n > room) n = room;
        std::memmove(get(dst->components), get(src->components), n * sizeof(Fraction));
        obj_set_count(dst->components, n);
    }
}

}  // namespace

// Recipes are edited on a working copy. Selecting one overwrites that copy, so changes not yet put
// back with recipe_store are lost. The copy is made before the network is evaluated and the
// windows refreshed, so both see the new recipe.
void recipe_select(Ref<Recipe> recipe) {
    RefineryRecord* root = the_refinery();
    if (!root) return;
    root->selected_recipe = recipe;
    recipe_copy(recipe, root->working_recipe);
    network_evaluate();
    refresh_unit_windows(REFRESH_BARS);
}

// Writes the working copy back over the recipe last selected. With none selected recipe_copy
// returns at once and nothing changes. The network is not evaluated, as the working copy itself
// stays the same.
void recipe_store() {
    RefineryRecord* root = the_refinery();
    if (!root) return;
    recipe_copy(root->working_recipe, root->selected_recipe);
}

}  // namespace bh
