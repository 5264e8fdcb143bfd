// Fixtures shared by every test program.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/headless/headless_host.h"

namespace bh::test {

// Runs each test in a fresh empty directory with a headless host whose exit
// throws HostExit, so fatal paths can be tested.
class HostTest : public ::testing::Test {
   protected:
    void SetUp() override;
    void TearDown() override;

    HeadlessHost machine;
    std::filesystem::path dir;

   private:
    std::filesystem::path old_dir_;
};

// Reads a whole file as bytes (empty when missing).
std::string read_file(const std::filesystem::path& p);
void write_file(const std::filesystem::path& p, const std::string& bytes);

}  // namespace bh::test
