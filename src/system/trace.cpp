#include <bitset>
#include <cstdio>

#include "system/trace.h"

namespace bh {

namespace {
std::bitset<256> g_categories;
std::FILE* g_trace_file = nullptr;
}  // namespace

void trace_open() {
    g_categories.reset();
    if (g_trace_file) std::fclose(g_trace_file);
    g_trace_file = std::fopen(TRACE_FILE, "w+b");
}

void trace_enable(const char* list) {
    for (const char* p = list; p && *p; ++p) g_categories.set(static_cast<unsigned char>(*p));
}

void trace_disable(const char* list) {
    for (const char* p = list; p && *p; ++p) g_categories.reset(static_cast<unsigned char>(*p));
}

bool trace_enabled(unsigned char category) { return g_categories.test(category); }

void trace_args(unsigned char category, const char* format, std::span<const FmtArg> args) {
    if (!trace_enabled(category)) return;
    trace_notice_args(format, args);
}

void trace_notice_args(const char* format, std::span<const FmtArg> args) {
    if (!g_trace_file) return;
    const std::string text = trace_format(format, args);
    std::fwrite(text.data(), 1, text.size(), g_trace_file);
    // Close and reopen after every line, so that the line is on disk even if
    // the program dies right after it.
    std::fclose(g_trace_file);
    g_trace_file = std::fopen(TRACE_FILE, "r+b");
    if (g_trace_file) std::fseek(g_trace_file, 0, SEEK_END);
}

void trace_close() {
    if (!g_trace_file) return;
    const long position = std::ftell(g_trace_file);
    std::fclose(g_trace_file);
    g_trace_file = nullptr;
    if (position == 0) std::remove(TRACE_FILE);
}

}  // namespace bh
