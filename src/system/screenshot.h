// F12's screenshots: the screen as "barrelhaven-0001.png", the next free
// number, in the current folder. A picture that cannot be written is told on
// the screen (a notice, once until one is written again) and on standard
// error.
#pragma once

#include <functional>
#include <string>

namespace bh {

inline constexpr int SCREENSHOT_NUMBERS = 9999;

// Writes the picture through `write` (false, with its reason, when the file
// could not be written) under the first free name. Answers the name written,
// empty when none was.
std::string take_numbered_screenshot(
    const std::function<bool(const std::string& file, std::string* reason)>& write);

}  // namespace bh
