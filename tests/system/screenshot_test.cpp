// F12's screenshots: the next free number, and a picture that cannot be
// written told on the screen, once until one is written again.
#include "system/screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/notices.h"
#include "support/test_host.h"

namespace bh {
namespace {

class Screenshot : public test::HostTest {};

bool writes(const std::string& file, std::string*) {
    test::write_file(file, "png");
    return true;
}
bool fails(const std::string&, std::string* reason) {
    *reason = "write error: No space left on device";
    return false;
}

TEST_F(Screenshot, TheNextFreeNumberAndAFailureToldOnce) {
#ifdef _WIN32
    test::write_file("barrelhaven-0001.png", "");  // taken (Windows links need extra rights)
#else
    std::filesystem::create_symlink("nowhere", "barrelhaven-0001.png");  // taken, dangling
#endif
    EXPECT_EQ(take_numbered_screenshot(&writes), "barrelhaven-0002.png");
    EXPECT_EQ(test::notice_told(), "");

    testing::internal::CaptureStderr();
    EXPECT_EQ(take_numbered_screenshot(&fails), "");
    EXPECT_EQ(take_numbered_screenshot(&fails), "");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        said.find("The screenshot barrelhaven-0003.png was not written: write error: No space"),
        std::string::npos)
        << said;
    EXPECT_EQ(test::notices_told(),
              std::vector<std::string>{"The screenshot barrelhaven-0003.png was not written: write "
                                       "error: No space left on device"});
    EXPECT_EQ(take_numbered_screenshot(&writes), "barrelhaven-0003.png");
    testing::internal::CaptureStderr();
    take_numbered_screenshot(&fails);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(test::notices_told().size(), 1u) << "told again after a success";
}

}  // namespace
}  // namespace bh
