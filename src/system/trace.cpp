#include "system/trace.h"

#include <unistd.h>

#include <bitset>
#include <cstdio>

#include "base/os.h"
#include "base/safe_file.h"

namespace bh {

namespace {
std::bitset<256> g_categories;
// The trace file, or -1. It is only ever a plain file of our own: a link or a
// device named "db.log" is left alone and tracing goes nowhere.
int g_trace_fd = -1;
std::uint64_t g_trace_bytes = 0;

void close_trace() {
    if (g_trace_fd >= 0) ::close(g_trace_fd);
    g_trace_fd = -1;
}
}  // namespace

void trace_open() {
    g_categories.reset();
    close_trace();
    g_trace_fd = open_for_writing(TRACE_FILE, KeepOpen::Truncate, nullptr);
    g_trace_bytes = 0;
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
    if (g_trace_fd < 0) return;
    const std::string text = trace_format(format, args);
    // Straight to the file, unbuffered, so that the line is there even if the
    // program dies right after it.
    if (write_all(g_trace_fd, text.data(), text.size(), nullptr))
        g_trace_bytes += text.size();
    else
        close_trace();
}

void trace_close() {
    if (g_trace_fd < 0) return;
    const bool empty = g_trace_bytes == 0;
    close_trace();
    if (!empty) return;
    // Only the plain file we opened goes: never whatever took its name since.
    os::Entry kind;
    std::uint64_t size = 0;
    if (os::entry_at(TRACE_FILE, kind, nullptr, &size) && kind == os::Entry::Plain && size == 0)
        ::unlink(TRACE_FILE);
}

}  // namespace bh
