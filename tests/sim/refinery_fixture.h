// A fresh default refinery with every process routine registered, a clock at
// its start-up values and no screen hooks. Shared by the simulation tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "system/trace.h"
#include "sim/clock.h"
#include "sim/model.h"
#include "sim/sim_hooks.h"
#include "sim/tanks.h"
#include "store/store.h"
#include "support/test_host.h"
#include "units/unit_routines.h"
#include "sim/default_refinery.h"

namespace bh::test {

// Every unit idle and free of running costs, every stream still, and the
// materials' and the crude's prices set by hand, for figures worked by hand.
inline void quiet_refinery() {
    RefineryRecord* r = the_refinery();
    for (Ref<Unit> u = r->units; u; u = get(u)->next) {
        Unit* p = get(u);
        p->throughput = 0;
        p->fuel_rate = 0;
        p->power_rate = 0;
        for (int k = 0; k < 6; ++k) p->cost_rates[k] = 0;
    }
    for (Ref<Stream> s = r->streams; s; s = get(s)->next) get(s)->flow = 0;
    const double prices[] = {15, 28, 32, 24, 23, 19, 12, 1.5, 27, 36};  // MaterialRefIndex order
    for (int i = 0; i < 10; ++i) get(r->material_refs[i])->price = prices[i];
    get(r->crude)->price = 20.0;
}

class RefineryTest : public HostTest {
   protected:
    void SetUp() override {
        HostTest::SetUp();
        unit_types_clear();
        register_unit_routines();
        sim_hooks() = SimHooks{};
        sim_hooks() = SimHooks{};
        clock_reset();
        tank_status_reset();
        new_scenario();
    }
    void TearDown() override {
        tank_status_reset();
        trace_close();
        trace_disable("d");
        HostTest::TearDown();
    }

    static Ref<Unit> unit(const char* name) {
        for (Ref<Unit> u = the_refinery()->units; u; u = get(u)->next)
            if (std::strcmp(text(get(u)->name), name) == 0) return u;
        ADD_FAILURE() << "no unit named " << name;
        return Ref<Unit>::null();
    }
    static Stream* stream_on(Ref<Unit> u, int port) {
        return get(unit_ports(u)[static_cast<std::size_t>(port)].stream);
    }
    static double flow(Ref<Unit> u, int port) { return stream_on(u, port)->flow; }
    static double demand(Ref<Unit> u, int port) { return stream_on(u, port)->dflow; }
    static void set_flow(Ref<Unit> u, int port, double v) { stream_on(u, port)->flow = v; }
    static void set_demand(Ref<Unit> u, int port, double v) { stream_on(u, port)->dflow = v; }
    static UnitParameter& param(Ref<Unit> u, int i) {
        return unit_params(u)[static_cast<std::size_t>(i)];
    }
    // A tank's level, low level and capacity (its parameter 0).
    static double level(Ref<Unit> tank) { return param(tank, 0).value; }
    static void set_level(Ref<Unit> tank, double v) { param(tank, 0).value = v; }
};

}  // namespace bh::test
