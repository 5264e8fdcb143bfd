/*
 * Finds the first unused numbered file name, hands it to the caller's writer and reports a failure
 * both on standard error and as a queued notice.
 */
#include "system/screenshot.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "system/notice.h"

namespace bh {

namespace {

constexpr const char* SCREENSHOT_NOTICE = "screenshot";

void tell(const std::string& text) {
    std::fprintf(stderr, "barrelhaven: %s\n", text.c_str());
    notice_post(SCREENSHOT_NOTICE, text);
}

}  // namespace

std::string take_numbered_screenshot(
    const std::function<bool(const std::string& file, std::string* reason)>& write) {
    for (int n = 1; n <= SCREENSHOT_NUMBERS; ++n) {
        char name[40];
        std::snprintf(name, sizeof name, "barrelhaven-%04d.png", n);
        // Any name taken (a dangling link too) is passed over.
        std::error_code ec;
        // symlink_status looks at the link itself; following it would make a dangling link seem a
        // free name.
        if (std::filesystem::exists(std::filesystem::symlink_status(name, ec))) continue;
        std::string reason;
        // A failed write ends the search. Only a taken name moves on to the next number.
        if (!write(name, &reason)) {
            tell("The screenshot " + std::string(name) + " was not written: " + reason);
            return {};
        }
        notice_clear(SCREENSHOT_NOTICE);
        return name;
    }
    tell("No screenshot was written: every name up to barrelhaven-9999.png is taken");
    return {};
}

}  // namespace bh
