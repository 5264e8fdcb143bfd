#include "host/host.h"

#include "base/png_write.h"

#include <cstdio>
#include <cstdlib>

namespace bh {

namespace {
Host* g_host = nullptr;
}

Host& host() {
    if (!g_host) {
        std::fputs("internal error: no host installed\n", stderr);
        std::abort();
    }
    return *g_host;
}

void set_host(Host* h) { g_host = h; }

bool has_host() { return g_host != nullptr; }

bool write_frame_png(const std::string& path, const std::vector<std::uint32_t>& pixels, int width,
                     int height, std::string* reason) {
    if (pixels.empty()) {
        const std::vector<std::uint32_t> black(640 * 480, 0xFF000000u);
        return write_png(path, black.data(), 640, 480, reason);
    }
    return write_png(path, pixels.data(), width, height, reason);
}

}  // namespace bh
