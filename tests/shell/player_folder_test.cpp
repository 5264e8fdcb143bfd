/*
 * Points the environment at a scratch tree made for each test, then checks where the player folder
 * is placed, how it is created and entered, and when it is refused with a reason. Entering it
 * changes the working directory of the whole process, so the fixture remembers the starting
 * directory and returns there before deleting the tree. The variables are restored earlier, when
 * the guards in the test body go out of scope.
 */
#include "shell/player_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "base/safe_file.h"
#include "support/platform.h"

namespace bh {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts it back afterwards.
class EnvVar {
   public:
    // A null value unsets the variable. Only the pointer to the name is kept, so the name must
    // outlive the guard, as a literal does.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            bh::test::set_env(name, value);
        else
            bh::test::unset_env(name);
    }
    ~EnvVar() {
        if (old_)
            bh::test::set_env(name_, old_->c_str());
        else
            bh::test::unset_env(name_);
    }

   private:
    const char* name_;
    // Empty when the variable was not set, which differs from set to "": the destructor then
    // unsets it.
    std::optional<std::string> old_;
};

class PlayerFolder : public ::testing::Test {
   protected:
    void SetUp() override {
        start_ = fs::current_path();
        scratch_ = fs::temp_directory_path() /
                   ("bh_player_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                    "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The name holds no time or process id, so a run that died before TearDown can have left
        // this folder behind.
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
    }
    void TearDown() override {
        fs::current_path(start_);
        fs::remove_all(scratch_);
    }
    fs::path start_, scratch_;
};

TEST_F(PlayerFolder, XdgDataHomeIsCreatedAndEntered) {
    if (bh::test::ON_WINDOWS) GTEST_SKIP() << bh::test::NO_XDG;
    const std::string data = (scratch_ / "data").string();
    EnvVar xdg("XDG_DATA_HOME", data.c_str());
    std::string why;
    ASSERT_TRUE(enter_player_folder(&why)) << why;
    EXPECT_EQ(fs::current_path(), fs::path(data) / "barrelhaven");
    EXPECT_EQ(fs::status(fs::current_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    // A second start finds it and keeps what the player saved there.
    std::ofstream("barhav.dat") << "kept";
    // Back outside, so the second call has to find the folder again by itself.
    fs::current_path(start_);
    ASSERT_TRUE(enter_player_folder(&why)) << why;
    EXPECT_TRUE(fs::exists("barhav.dat"));
}

TEST_F(PlayerFolder, AFolderWithLettersBeyondAsciiIsEnteredAndWritten) {
    // A user called José: the name reaches the file layer as UTF-8.
    const fs::path home = scratch_ / fs::path(u8"Jos\u00e9");
    // u8string keeps UTF-8 on every platform, where string() on Windows may convert to the code
    // page; é is the two bytes C3 A9.
    const std::u8string home8 = home.u8string();
    const std::string home_text(home8.begin(), home8.end());
    EnvVar env(bh::test::ON_WINDOWS ? "APPDATA" : "XDG_DATA_HOME", home_text.c_str());
    std::string why;
    ASSERT_TRUE(enter_player_folder(&why)) << why;
    EXPECT_TRUE(fs::equivalent(fs::current_path(), home / (bh::test::ON_WINDOWS ? "Barrelhaven"
                                                                                 : "barrelhaven")));
    ASSERT_TRUE(write_file_replacing("barhav.dat", "kept", 4, &why)) << why;
    EXPECT_TRUE(fs::exists(fs::current_path() / "barhav.dat"));
}

TEST_F(PlayerFolder, WithoutXdgDataHomeTheFolderIsUnderHome) {
    if (bh::test::ON_WINDOWS) GTEST_SKIP() << bh::test::NO_XDG;
    const std::string home = (scratch_ / "home").string();
    EnvVar h("HOME", home.c_str());
    // The cast gives the list one element type, which a bare nullptr beside literals would not.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/path"}) {
        EnvVar x("XDG_DATA_HOME", xdg);
        EXPECT_EQ(player_folder_path(), home + "/.local/share/barrelhaven") << (xdg ? xdg : "unset");
    }
}

TEST_F(PlayerFolder, AFileInTheWayIsRefusedWithItsName) {
    if (bh::test::ON_WINDOWS) GTEST_SKIP() << bh::test::NO_XDG;
    const std::string data = (scratch_ / "data").string();
    fs::create_directories(data);
    std::ofstream(data + "/barrelhaven") << "not a folder";
    EnvVar xdg("XDG_DATA_HOME", data.c_str());
    std::string why;
    EXPECT_FALSE(enter_player_folder(&why));
    EXPECT_NE(why.find(data + "/barrelhaven"), std::string::npos) << why;
    // A refusal leaves the working directory as it was.
    EXPECT_EQ(fs::current_path(), start_);
}

TEST_F(PlayerFolder, NoHomeAndNoXdgIsRefused) {
    if (bh::test::ON_WINDOWS) GTEST_SKIP() << bh::test::NO_XDG;
    EnvVar h("HOME", nullptr);
    EnvVar x("XDG_DATA_HOME", nullptr);
    std::string why;
    EXPECT_FALSE(enter_player_folder(&why));
    EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace bh
