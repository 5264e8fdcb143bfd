/*
 * Builds small networks by hand in a fresh object store and checks how materials, units, ports,
 * streams, lists and recipes are made, joined and evaluated. Each test starts from the root and
 * materials made in SetUp, creates units, sets their ports and only then connects them, because
 * connect checks the direction and material already on both ports. Units and streams are chained
 * from the root with the newest first, and several expectations rest on that order. The evaluation
 * tests put a recording routine in row 5 of the unit type table and compare the names it collects,
 * through a global pointer, with the order the waits demand.
 */
#include <cstring>
#include <string>
#include <vector>

#include "sim/catalogue.h"
#include "sim/default_refinery.h"
#include "store/store_fixture.h"
#include "sim/sim_hooks.h"

namespace bh::test {
namespace {

// A root and a handful of materials, as a scenario under construction has.
class Model : public StoreTest {
   protected:
    // The base fixture comes first and the root second, so that everything the tests create
    // afterwards has a store to live in and a root to be chained from.
    void SetUp() override {
        StoreTest::SetUp();
        make_root();
        crude = material_new("crude", 30, UOM_BPOD, 0, 0, 0, 0, 70, 20);
        // Made before the assay that refers to it. The assay gives the crude a single cut at
        // fraction 1.0, and none of the other materials here gets one.
        const Ref<Material> cut = material_new("cut", 0, UOM_BPOD, 0, 0, 0, 0, 0, 0);
        get(crude)->assay = fractions_new({{cut, 1.0}});
        // Carries the same figures as the crude but is a separate object without an assay, so a
        // port that accepts both cannot be comparing references alone.
        light = material_new("light", 30, UOM_BPOD, 0, 0, 0, 0, 70, 20);
        lgo = material_new("LGO", 0, UOM_BPOD, 2, 0, 0, 0, 0, 0);
        vgo = material_new("VGO", 0, UOM_BPOD, 2, 0, 0, 0, 0, 0);
    }

    Ref<Material> crude{}, light{}, lgo{}, vgo{};
};

// A new unit is pushed on the front of the root's chain: after A and then B the chain reads B, A,
// end. The evaluation tests below depend on this, since it decides which unit a pass looks at
// first.
TEST_F(Model, UnitNewPutsTheUnitAtTheHeadOfTheChain) {
    const Ref<Unit> a = unit_new("A", "a", 2, 1);
    const Ref<Unit> b = unit_new("B", "bb", 3, 0);
    EXPECT_EQ(the_refinery()->units, b);
    EXPECT_EQ(get(b)->next, a);
    EXPECT_FALSE(get(a)->next);
    const Unit* u = get(b);
    EXPECT_EQ(std::int16_t{u->kind}, KIND_PROCESS);
    EXPECT_EQ(std::int16_t{u->unit_type}, UT_NEW);
    EXPECT_STREQ(text(u->abbrev), "bb");
    EXPECT_EQ(unit_ports(b).size(), 3u);
    // Asking for no parameters still creates a parameters object, with a count of zero, so the
    // reference in the unit can be followed without a special case.
    EXPECT_EQ(unit_params(b).size(), 0u);
    EXPECT_EQ(obj_type(u->ports.off), OBJ_PORTS);
    EXPECT_EQ(obj_type(u->params.off), OBJ_PARAMETERS);
}

// With two ports the valid indices are 0 and 1. The test tries the first index past the end and a
// negative one, and both must stop with the same assertion, 3003.
TEST_F(Model, PortSetChecksTheIndex) {
    const Ref<Unit> u = unit_new("U", "", 2, 0);
    port_set(u, 1, PF_OUT, lgo);
    EXPECT_EQ(std::uint16_t{unit_ports(u)[1].flags}, PF_OUT);
    EXPECT_EQ(unit_ports(u)[1].material, lgo);
    EXPECT_EQ(fatal_output([&] { port_set(u, 2, PF_OUT, lgo); }), assertion_text(3003));
    EXPECT_EQ(fatal_output([&] { port_set(u, -1, PF_OUT, lgo); }), assertion_text(3003));
}

// One connect has to leave four things in agreement: the stream's two unit references, the stream
// reference in each of the two ports, and the head of the root's stream chain.
TEST_F(Model, ConnectJoinsOutputToInput) {
    const Ref<Unit> tank = tank_new(crude, "Crude Tank", 1, 1, 1000);
    const Ref<Unit> cu = unit_new("Crude Unit", "C/U", 1, 0);
    port_set(cu, 0, PF_IN | PF_MANUAL | PF_PROPAGATE, crude);

    const Ref<Stream> s = connect(CONNECT_A_SENDS, tank, 1, cu, 0, 100000, 5);
    const Stream* st = get(s);
    EXPECT_EQ(st->source, tank);
    EXPECT_EQ(st->dest, cu);
    // The last two arguments of connect are the capacity and the starting flow, in that order. The
    // demand, dflow, is not passed and starts at zero.
    EXPECT_EQ(double{st->capacity}, 100000);
    EXPECT_EQ(double{st->flow}, 5);
    EXPECT_EQ(double{st->dflow}, 0);
    EXPECT_EQ(unit_ports(tank)[1].stream, s);
    EXPECT_EQ(unit_ports(cu)[0].stream, s);
    EXPECT_EQ(the_refinery()->streams, s);
    // End 1 of a stream is the port on the receiving unit and end 0 the port on the sending one.
    // far_port goes from either port to the other.
    EXPECT_EQ(stream_port(s, 1), &unit_ports(cu)[0]);
    EXPECT_EQ(stream_port(s, 0), &unit_ports(tank)[1]);
    EXPECT_EQ(far_port(&unit_ports(cu)[0]), &unit_ports(tank)[1]);
    EXPECT_EQ(far_port(&unit_ports(tank)[1]), &unit_ports(cu)[0]);
    // The tank's port 0 was never connected, so it has no far port, and callers must be ready for
    // a null pointer.
    EXPECT_EQ(far_port(&unit_ports(tank)[0]), nullptr);

    // Joining two ports that already share a stream is accepted. It makes a second stream, which
    // goes in front of the first in the chain.
    const Ref<Stream> s2 = connect(CONNECT_A_SENDS, tank, 1, cu, 0, 1, 0);
    EXPECT_EQ(get(s2)->next, s);
    EXPECT_EQ(the_refinery()->streams, s2);
}

// Without CONNECT_A_SENDS the roles swap but the pairing does not: each port index still belongs
// to the unit it follows, so the stream runs from tank port 1 to crude unit port 0.
TEST_F(Model, ConnectWithoutFlag2TakesBAsTheSender) {
    const Ref<Unit> tank = tank_new(crude, "Crude Tank", 1, 1, 1000);
    const Ref<Unit> cu = unit_new("Crude Unit", "C/U", 1, 0);
    port_set(cu, 0, PF_IN, crude);
    const Ref<Stream> s = connect(1, cu, 0, tank, 1, 100, 0);
    EXPECT_EQ(get(s)->source, tank);
    EXPECT_EQ(get(s)->dest, cu);
}

// The materials differ here as they do for LGO into VGO below, which stops with 3000, yet this
// connection must succeed: a port set for the crude also takes another crude.
TEST_F(Model, CrudeInputTakesAnyCrude) {
    const Ref<Unit> tank = tank_new(light, "Light Tank", 1, 1, 1000);
    const Ref<Unit> cu = unit_new("Crude Unit", "C/U", 1, 0);
    port_set(cu, 0, PF_IN, crude);
    EXPECT_TRUE(connect(CONNECT_A_SENDS, tank, 1, cu, 0, 100, 0));
}

// Each case breaks one rule and keeps the others, so the assertion code shows which check fired.
// On these tanks port 0 is the input, port 1 the output, and port 2 is already past the end.
TEST_F(Model, ConnectBreakingThePortRulesStops) {
    const Ref<Unit> lgo_tank = tank_new(lgo, "LGO Tank", 1, 1, 1000);
    const Ref<Unit> vgo_tank = tank_new(vgo, "VGO Tank", 1, 1, 1000);
    const Ref<Unit> lgo_tank2 = tank_new(lgo, "LGO Tank 2", 1, 1, 1000);
    // The log has to be open with its "d" channel enabled before the first case runs, because the
    // text searched for at the end is written while the mismatch is being refused.
    trace_open();
    trace_enable("d");
    struct Case {
        const char* what;
        Ref<Unit> a;
        int pa;
        Ref<Unit> b;
        int pb;
        int code;
    };
    const std::vector<Case> cases = {
        {"LGO into VGO", lgo_tank, 1, vgo_tank, 0, 3000},
        {"from an input", lgo_tank, 0, lgo_tank2, 0, 3001},
        {"to an output", lgo_tank, 1, lgo_tank2, 1, 3002},
        {"port past the end", lgo_tank, 2, lgo_tank2, 0, 3003},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fatal_output([&] { connect(CONNECT_A_SENDS, c.a, c.pa, c.b, c.pb, 1, 0); }),
                  assertion_text(c.code))
            << c.what;
        // A refused connect must leave no stream on the root's chain, so no case can affect the
        // next.
        EXPECT_FALSE(the_refinery()->streams) << c.what;
    }
    // The material mismatch is explained in the trace log first.
    EXPECT_NE(read_file("db.log").find("out=LGO Tank[1], in=VGO Tank[0]\r\n"), std::string::npos)
        << read_file("db.log");
}

// A push makes the output propagate and the input wait; a pull makes the output wait and the input
// propagate under manual control. The result must not depend on the flags the ports held before.
TEST_F(Model, PushThenPullLeavesTheSameFlagsWhateverCameBefore) {
    const Ref<Unit> a = tank_new(lgo, "A", 1, 1, 1000);
    const Ref<Unit> b = unit_new("B", "", 1, 0);
    port_set(b, 0, PF_IN, lgo);
    connect(CONNECT_A_SENDS, a, 1, b, 0, 1, 0);
    Port* out = &unit_ports(a)[1];
    Port* in = &unit_ports(b)[0];
    for (const int extra :
         {0, int{PF_WAIT}, int{PF_PROPAGATE}, int{PF_MANUAL}, PF_WAIT | PF_MANUAL | PF_PROPAGATE}) {
        out->flags = static_cast<std::uint16_t>(PF_OUT | extra);
        // The exclusive-or gives the input the opposite wait flag to the output. With extra 0 the
        // output starts without PF_WAIT and the input with it; with extra PF_WAIT it is the other
        // way round.
        in->flags = static_cast<std::uint16_t>(PF_IN | (extra ^ PF_WAIT));
        port_push(out);
        EXPECT_EQ(out->flags & (PF_WAIT | PF_PROPAGATE), PF_PROPAGATE);
        EXPECT_EQ(in->flags & (PF_WAIT | PF_PROPAGATE | PF_MANUAL), PF_WAIT);
        port_pull(out);
        // The output's own PF_MANUAL survives both calls, so it is expected back exactly when the
        // case put it there. The input's is cleared by the push and set by the pull, whatever it
        // was.
        EXPECT_EQ(std::uint16_t{out->flags}, PF_OUT | PF_WAIT | (extra & PF_MANUAL)) << extra;
        EXPECT_EQ(std::uint16_t{in->flags}, PF_IN | PF_PROPAGATE | PF_MANUAL) << extra;
    }
    // Unconnected ports are left alone.
    Port* free_port = &unit_ports(a)[0];
    free_port->flags = PF_IN | PF_WAIT;
    port_push(free_port);
    EXPECT_EQ(std::uint16_t{free_port->flags}, PF_IN | PF_WAIT);
}

// Switching a unit's automatic flow must set the unit's flag and also push or pull each output,
// which changes the ports of the consumers too.
TEST_F(Model, AutoflowOnAndOffPushAndPullEveryOutput) {
    const Ref<Unit> a = unit_new("A", "", 3, 0);
    port_set(a, 0, PF_IN | PF_WAIT, lgo);
    port_set(a, 1, PF_OUT | PF_WAIT, lgo);
    port_set(a, 2, PF_OUT | PF_WAIT, lgo);
    const Ref<Unit> b = unit_new("B", "", 2, 0);
    port_set(b, 0, PF_IN | PF_MANUAL | PF_PROPAGATE, lgo);
    port_set(b, 1, PF_IN | PF_MANUAL | PF_PROPAGATE, lgo);
    connect(CONNECT_A_SENDS, a, 1, b, 0, 1, 0);
    connect(CONNECT_A_SENDS, a, 2, b, 1, 1, 0);
    unit_autoflow_on(a);
    EXPECT_TRUE(get(a)->flags & UF_AUTOFLOW);
    // Port 0 of A is its input, so output i + 1 of A feeds input i of B.
    for (int i : {0, 1}) {
        EXPECT_EQ(std::uint16_t{unit_ports(a)[static_cast<std::size_t>(i) + 1].flags},
                  PF_OUT | PF_PROPAGATE);
        EXPECT_EQ(std::uint16_t{unit_ports(b)[static_cast<std::size_t>(i)].flags}, PF_IN | PF_WAIT);
    }
    EXPECT_EQ(std::uint16_t{unit_ports(a)[0].flags}, PF_IN | PF_WAIT);  // inputs untouched
    unit_autoflow_off(a);
    EXPECT_FALSE(get(a)->flags & UF_AUTOFLOW);
    for (int i : {0, 1}) {
        EXPECT_EQ(std::uint16_t{unit_ports(a)[static_cast<std::size_t>(i) + 1].flags},
                  PF_OUT | PF_WAIT);
        EXPECT_EQ(std::uint16_t{unit_ports(b)[static_cast<std::size_t>(i)].flags},
                  PF_IN | PF_MANUAL | PF_PROPAGATE);
    }
}

// The sum takes parameter 0 of each tank fed by the unit's outputs. Proc was made without
// parameters, so it has no level to read and must be passed over: the total is 0 with Proc alone,
// then 250 + 125.5 = 375.5 with both tanks.
TEST_F(Model, TankInventoryDownstreamCountsOnlyTanks) {
    const Ref<Unit> src = unit_new("Src", "", 3, 0);
    for (int i = 0; i < 3; ++i) port_set(src, i, PF_OUT | PF_PROPAGATE, lgo);
    const Ref<Unit> proc = unit_new("Proc", "", 1, 0);
    port_set(proc, 0, PF_IN | PF_WAIT, lgo);
    const Ref<Unit> t1 = tank_new(lgo, "T1", 1, 1, 1000);
    const Ref<Unit> t2 = tank_new(lgo, "T2", 1, 1, 1000);
    connect(CONNECT_A_SENDS, src, 0, proc, 0, 1, 0);
    EXPECT_EQ(tank_inventory_downstream(src), 0.0);
    connect(CONNECT_A_SENDS, src, 1, t1, 0, 1, 0);
    connect(CONNECT_A_SENDS, src, 2, t2, 0, 1, 0);
    unit_params(t1)[0].value = 250;
    unit_params(t2)[0].value = 125.5;
    EXPECT_EQ(tank_inventory_downstream(src), 375.5);
}

TEST_F(Model, FractionsAndLists) {
    // An empty set of fractions is still a real object of the right type, with count 0, and not a
    // null reference.
    const Ref<Fraction> none = fractions_new({});
    EXPECT_EQ(obj_count(none), 0);
    EXPECT_EQ(obj_type(none.off), OBJ_FRACTIONS);
    const Ref<Fraction> two = fractions_new({{lgo, 0.25}, {vgo, 0.75}});
    ASSERT_EQ(fractions_of(two).size(), 2u);
    EXPECT_EQ(fractions_of(two)[1].material, vgo);
    EXPECT_EQ(double{fractions_of(two)[1].fraction}, 0.75);

    const ListRef<Material> list = list_new<Material>();
    EXPECT_EQ(obj_count(list), 0);
    // The room is fixed when the list is made: 100 bytes hold 25 references of 4 bytes. The count
    // starts at 0 and grows with each append.
    EXPECT_EQ(obj_size(list), 100);
    for (int i = 0; i < 25; ++i) EXPECT_TRUE(list_append(list, lgo));
    // A full list refuses more rather than overwrite the next object.
    const std::uint32_t next = obj_create(nullptr, 0, OBJ_STRING, 1, 1);
    EXPECT_FALSE(list_append(list, vgo));
    EXPECT_EQ(obj_count(list), 25);
    EXPECT_EQ(obj_type(next), OBJ_STRING);
    EXPECT_EQ(list_items(list)[24], lgo);
}

TEST_F(Model, MaterialAndRecipeConstruction) {
    const Ref<Material> m = material_new("iC4", 0, UOM_BPOD, 6, 93, 71, 123.0, 5, 27);
    const Material* mm = get(m);
    EXPECT_STREQ(text(mm->name), "iC4");
    // The count of a text includes its terminator: three letters and one make 4.
    EXPECT_EQ(obj_count(mm->name), 4);
    EXPECT_EQ(double{mm->octane}, 93);
    EXPECT_EQ(double{mm->rvp}, 71);
    EXPECT_EQ(std::int16_t{mm->rate}, 5);
    EXPECT_EQ(double{mm->price}, 27);
    EXPECT_EQ(mm->colour, 6);
    EXPECT_FALSE(mm->assay);
    EXPECT_EQ(double{mm->api_gravity}, 0);
    // The second argument of material_new reserves room for the name. The crude was made with 30,
    // so its name counts 30 + 1 = 31, while the 0 given for iC4 fits the name to its text.
    EXPECT_EQ(obj_count(get(crude)->name), 31);

    const Ref<Recipe> r = recipe_new("R117");
    EXPECT_STREQ(text(get(r)->name), "R117");
    EXPECT_EQ(obj_count(get(r)->name), 5);
    // A recipe's name counts only the text in use, 4 + 1 = 5, but its object has room for 31, so a
    // longer name can later be written in place.
    EXPECT_EQ(obj_size(get(r)->name), 31);
    EXPECT_EQ(std::int16_t{get(r)->grade}, 0);
}

// Selecting copies the chosen recipe into the working one, and storing copies the working one back
// into the selected recipe. The objects stay where they are, so a copy is limited by the room in
// its target.
TEST_F(Model, RecipeSelectAndStoreCopyWithinTheRoomThereIs) {
    const Ref<Recipe> working = recipe_new("");
    get(working)->components = fractions_new({{lgo, 0}, {vgo, 0}});
    // Neither recipe_select nor recipe_store is told where the working recipe is, so the root must
    // point to it before either is called.
    the_refinery()->working_recipe = working;
    const Ref<Recipe> chosen = recipe_new("Mine");
    get(chosen)->grade = 1;
    // More components than the working recipe has room for.
    get(chosen)->components = fractions_new({{vgo, 0.5}, {lgo, 0.3}, {lgo, 0.2}});
    int refreshed = 0;
    // The hook's lambda captures nothing, so it reaches the local counter through this static
    // pointer.
    static int* counter = nullptr;
    counter = &refreshed;
    sim_hooks().refresh_unit_windows = [](int mode) { *counter += mode; };

    recipe_select(chosen);
    EXPECT_EQ(the_refinery()->selected_recipe, chosen);
    const Recipe* w = get(working);
    EXPECT_EQ(std::int16_t{w->grade}, 1);
    EXPECT_STREQ(text(w->name), "Mine");
    EXPECT_EQ(obj_count(w->name), 5);
    // Three components meet room for two: VGO 0.5 and LGO 0.3 are copied and the last, LGO 0.2, is
    // left out.
    ASSERT_EQ(fractions_of(w->components).size(), 2u);
    EXPECT_EQ(fractions_of(w->components)[0].material, vgo);
    EXPECT_EQ(double{fractions_of(w->components)[1].fraction}, 0.3);
    EXPECT_EQ(refreshed, 1);

    // Edit the working copy and store it back.
    std::strcpy(get(w->name), "Edited");
    // Writing the characters does not change the object's count, so it is set by hand to 6 letters
    // and the terminator.
    obj_set_count(w->name, 7);
    fractions_of(w->components)[0].fraction = 0.9;
    recipe_store();
    EXPECT_STREQ(text(get(chosen)->name), "Edited");
    EXPECT_EQ(double{fractions_of(get(chosen)->components)[0].fraction}, 0.9);
    // The count is stored as well, so the chosen recipe, which had three components, now has two.
    EXPECT_EQ(obj_count(get(chosen)->components), 2);
}

// --- Network evaluation ---

std::vector<std::string>* g_ran = nullptr;
// A process routine receives nothing but its unit, so the names go through the global pointer.
// Each test must aim it at its own vector before evaluating.
void record_run(Ref<Unit> unit) {
    g_ran->push_back(text(get(unit)->name));
}

// The walk meets C first, then B, then A. Pass one can run only A, which makes B's input ready;
// pass two runs B, and pass three C. That gives the 3 returned and the order A, B, C.
TEST_F(Model, EvaluationRunsProducersBeforeWaitingConsumers) {
    std::vector<std::string> ran;
    g_ran = &ran;
    register_unit_type(5, nullptr, record_run, nullptr);
    // Chain order is C, B, A (last made first); B waits for A, C waits for B.
    const Ref<Unit> a = unit_new("A", "", 1, 0);
    const Ref<Unit> b = unit_new("B", "", 2, 0);
    const Ref<Unit> c = unit_new("C", "", 1, 0);
    // unit_new leaves the type at UT_NEW, so each unit has to be moved to row 5 before its
    // recording routine can be found.
    for (Ref<Unit> u : {a, b, c}) get(u)->unit_type = 5;
    port_set(a, 0, PF_OUT | PF_PROPAGATE, lgo);
    port_set(b, 0, PF_IN | PF_WAIT, lgo);
    port_set(b, 1, PF_OUT | PF_PROPAGATE, lgo);
    port_set(c, 0, PF_IN | PF_WAIT, lgo);
    connect(CONNECT_A_SENDS, a, 0, b, 0, 1, 0);
    connect(CONNECT_A_SENDS, b, 1, c, 0, 1, 0);

    EXPECT_EQ(network_evaluate(), 3);
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C"}));
    for (Ref<Unit> u : {a, b, c}) {
        EXPECT_TRUE(get(u)->flags & UF_EVALUATED);
        // Ready marks are expected on inputs and outputs alike once a unit has been evaluated.
        for (const Port& p : unit_ports(u)) EXPECT_TRUE(p.flags & PF_READY);
    }
}

// B stands ahead of the tank in the chain and waits for it, yet one pass is enough: the tank is
// taken as run before B is looked at, and so B's input is already ready.
TEST_F(Model, UnitsWithoutProcessRoutineCountAsRunAtOnce) {
    std::vector<std::string> ran;
    g_ran = &ran;
    register_unit_type(5, nullptr, record_run, nullptr);
    const Ref<Unit> tank = tank_new(lgo, "Tank", 1, 1, 10);  // row 16: no routine
    const Ref<Unit> b = unit_new("B", "", 1, 0);
    get(b)->unit_type = 5;
    port_set(b, 0, PF_IN | PF_WAIT, lgo);
    // Replaces the flags that tank_new gave the output, so that it propagates and does not wait
    // for B.
    unit_ports(tank)[1].flags = PF_OUT | PF_PROPAGATE;
    connect(CONNECT_A_SENDS, tank, 1, b, 0, 1, 0);
    EXPECT_EQ(network_evaluate(), 1);
    EXPECT_EQ(ran, std::vector<std::string>{"B"});
    EXPECT_TRUE(get(tank)->flags & UF_EVALUATED);
}

// The first pass finds nothing it can run, and a pass without progress ends the evaluation. The
// result is therefore 1, with neither unit marked as evaluated.
TEST_F(Model, EvaluationOfAWaitThatCanNeverBeReadyEnds) {
    std::vector<std::string> ran;
    g_ran = &ran;
    register_unit_type(5, nullptr, record_run, nullptr);
    // Two units, each waiting for the other.
    const Ref<Unit> a = unit_new("A", "", 2, 0);
    const Ref<Unit> b = unit_new("B", "", 2, 0);
    for (Ref<Unit> u : {a, b}) {
        get(u)->unit_type = 5;
        port_set(u, 0, PF_IN | PF_WAIT, lgo);
        port_set(u, 1, PF_OUT | PF_WAIT, lgo);
    }
    connect(CONNECT_A_SENDS, a, 1, b, 0, 1, 0);
    connect(CONNECT_A_SENDS, b, 1, a, 0, 1, 0);
    EXPECT_EQ(network_evaluate(), 1);
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(get(a)->flags & UF_EVALUATED);
}

// Two streams join the same pair of units, so finding the far unit is not enough: the mark must
// land on the port that holds the same stream. Port 2 of A leads to port 1 of B and must leave
// port 0 alone.
TEST_F(Model, MarkFarReadyMarksOnlyThePortOnThatStream) {
    const Ref<Unit> a = tank_new(lgo, "A", 1, 2, 10);
    const Ref<Unit> b = unit_new("B", "", 2, 0);
    port_set(b, 0, PF_IN, lgo);
    port_set(b, 1, PF_IN, lgo);
    connect(CONNECT_A_SENDS, a, 1, b, 0, 1, 0);
    connect(CONNECT_A_SENDS, a, 2, b, 1, 1, 0);
    port_mark_far_ready(&unit_ports(a)[2]);
    EXPECT_FALSE(unit_ports(b)[0].flags & PF_READY);
    EXPECT_TRUE(unit_ports(b)[1].flags & PF_READY);
    port_mark_far_ready(&unit_ports(b)[0]);  // from an input: the source's port
    EXPECT_TRUE(unit_ports(a)[1].flags & PF_READY);
    EXPECT_FALSE(unit_ports(a)[2].flags & PF_READY);
    port_mark_far_ready(&unit_ports(a)[0]);  // unconnected: nothing
}

}  // namespace
}  // namespace bh::test
