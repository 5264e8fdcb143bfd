// What the player is told of failed writes, as the program tells it at its
// next quiet moment.
#pragma once

#include <string>
#include <vector>

#include "system/notice.h"

namespace bh::test {

// Shows every waiting notice through a shower that only keeps their texts,
// then puts the old shower back. Empty when nothing was to be told.
inline std::vector<std::string> notices_told() {
    static std::vector<std::string>* texts = nullptr;
    std::vector<std::string> out;
    texts = &out;
    notice_set_shower([](const std::string& text) { texts->push_back(text); });
    while (notice_waiting()) notice_show_next();
    notice_set_shower(nullptr);
    texts = nullptr;
    return out;
}

// The one text told now, or "" when nothing was.
inline std::string notice_told() {
    const std::vector<std::string> texts = notices_told();
    return texts.empty() ? std::string() : texts.front();
}

}  // namespace bh::test
