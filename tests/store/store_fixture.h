// A fresh store and an empty unit-type table for every test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "system/trace.h"
#include "sim/model.h"
#include "store/store.h"
#include "support/test_host.h"
#include "sim/default_refinery.h"
#include "sim/sim_hooks.h"

namespace bh::test {

class StoreTest : public HostTest {
   protected:
    void SetUp() override {
        HostTest::SetUp();
        unit_types_clear();
        sim_hooks() = SimHooks{};
        store_empty();
    }
    void TearDown() override {
        trace_close();
        trace_disable("d");
        unit_types_clear();
        sim_hooks() = SimHooks{};
        store_empty();
        HostTest::TearDown();
    }
};

// Runs `f`, which must end the program; answers what it printed ("" and a
// test failure when it returned).
inline std::string fatal_output(const std::function<void()>& f) {
    ::testing::internal::CaptureStdout();
    try {
        f();
    } catch (const HostExit& e) {
        EXPECT_EQ(e.status, 1);
        return ::testing::internal::GetCapturedStdout();
    }
    ::testing::internal::GetCapturedStdout();
    ADD_FAILURE() << "the program did not stop";
    return "";
}

inline std::string assertion_text(int code) {
    return "assertion error " + std::to_string(code) + "\r\n";
}

// The root of an otherwise empty store, as new_scenario makes it.
inline void make_root() {
    store().the_refinery =
        Ref<RefineryRecord>{obj_create(nullptr, ROOT_ID, OBJ_REFINERY, sizeof(RefineryRecord), 1)};
}

}  // namespace bh::test
