/*
 * Keeps the one installed Host pointer and the helpers hosts share for window scale, frame copies
 * and PNG output. Pixels flow from keep_frame into a host's own buffer, which write_frame_png
 * later encodes with the width and height stored beside it. set_host must run before the first
 * host() call.
 */
#include "host/host.h"

#include "base/png_write.h"

#include <algorithm>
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

// Only the pointer is stored, so the caller keeps ownership; null uninstalls the host.
void set_host(Host* h) { g_host = h; }

bool has_host() { return g_host != nullptr; }

int largest_window_scale(int desktop_width, int desktop_height) {
    // The frame and the title bar a window manager adds, and a little air.
    constexpr int FRAME_W = 32, FRAME_H = 64;
    // 1920 × 1080 gives min(1888 / 640, 1016 / 480) = 2; with 1000 rows, 936 / 480 lowers it to 1.
    return std::max(1, std::min((desktop_width - FRAME_W) / 640, (desktop_height - FRAME_H) / 480));
}

RowBand keep_frame(const Frame& frame, std::vector<std::uint32_t>& kept, int& width, int& height) {
    if (!frame.pixels || frame.width <= 0 || frame.height <= 0) return {};
    const std::size_t w = static_cast<std::size_t>(frame.width);
    RowBand band{std::clamp(frame.changed_top, 0, frame.height),
                 std::clamp(frame.changed_bottom, 0, frame.height)};
    // After a size change the old rows no longer line up, so the band is ignored.
    if (width != frame.width || height != frame.height ||
        kept.size() != w * static_cast<std::size_t>(frame.height)) {
        kept.assign(frame.pixels, frame.pixels + w * static_cast<std::size_t>(frame.height));
        width = frame.width;
        height = frame.height;
        return {0, frame.height};
    }
    // Also catches a reversed band, which std::copy could not take.
    if (band.empty()) return {};
    std::copy(frame.pixels + w * static_cast<std::size_t>(band.top),
              frame.pixels + w * static_cast<std::size_t>(band.bottom),
              kept.begin() + static_cast<std::ptrdiff_t>(w * static_cast<std::size_t>(band.top)));
    return band;
}

bool write_frame_png(const std::string& path, const std::vector<std::uint32_t>& pixels, int width,
                     int height, std::string* reason) {
    if (pixels.empty()) {
        const std::vector<std::uint32_t> black(640 * 480, 0xFF000000u);
        return write_png(path, black.data(), 640, 480, reason);
    }
    return write_png(path, pixels.data(), width, height, reason);
}

}  // namespace bh
