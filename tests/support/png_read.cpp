/*
 * Decodes a PNG file into packed pixels in one pass over its chunks, followed by one zlib
 * inflation and a copy row by row. Header fields and compressed data are gathered first, and the
 * result is filled in once the inflated size has proved right. Whatever can't be read comes back
 * as an empty Picture rather than an error.
 */
#include "support/png_read.h"

#include <zlib.h>

#include <string>

#include "support/test_host.h"

namespace bh::test {

namespace {
// Big-endian, as PNG stores its numbers. The bytes go through unsigned char so that one above 127
// doesn't spread its sign over the others. The caller makes sure four bytes are there.
std::uint32_t be32(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}
}  // namespace

Picture read_png(const std::filesystem::path& p) {
    const std::string f = read_file(p);
    Picture pic;
    if (f.size() < 33 || f.compare(1, 3, "PNG") != 0) return pic;
    std::string packed;
    int width = 0, height = 0;
    std::size_t channels = 3;
    // Chunks start after the 8-byte signature. Each has 12 bytes around its data: length, type and
    // a checksum, which is passed over unchecked.
    for (std::size_t at = 8; at + 12 <= f.size();) {
        const std::uint32_t len = be32(f, at);
        const std::string type = f.substr(at + 4, 4);
        if (at + 12 + len > f.size()) return pic;
        if (type == "IHDR") {
            width = static_cast<int>(be32(f, at + 8));
            height = static_cast<int>(be32(f, at + 12));
            if (f[at + 16] != 8 || (f[at + 17] != 2 && f[at + 17] != 6))
                return pic;  // 8-bit RGB(A)
            channels = f[at + 17] == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            // The image data may be split over several chunks that form a single zlib stream, so
            // they are joined before inflating.
            packed += f.substr(at + 8, len);
        }
        at += 12 + len;
    }
    if (width <= 0 || height <= 0) return pic;
    // Each row starts with a filter byte: 640 RGB pixels take 1 + 3 * 640 = 1921 bytes.
    const std::size_t row = 1 + channels * static_cast<std::size_t>(width);
    std::vector<unsigned char> raw(row * static_cast<std::size_t>(height));
    // Holds the room available going in and the bytes produced coming out; too few means a
    // truncated image.
    uLongf size = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        size != raw.size())
        return pic;
    pic.width = width;
    pic.height = height;
    pic.alpha = channels == 4;
    pic.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const unsigned char* r = raw.data() + row * y;
        // A new Picture, because pic already has its size and perhaps some rows.
        if (r[0] != 0) return Picture{};  // the program writes unfiltered rows
        for (int x = 0; x < width; ++x) {
            const unsigned char* px = r + 1 + channels * static_cast<std::size_t>(x);
            // Without an alpha channel the top byte stays 0, so pixels compare directly with
            // 0xRRGGBB.
            const std::uint32_t a = channels == 4 ? static_cast<std::uint32_t>(px[3]) << 24 : 0;
            pic.pixels[static_cast<std::size_t>(y) * width + x] =
                a | static_cast<std::uint32_t>(px[0]) << 16 |
                static_cast<std::uint32_t>(px[1]) << 8 | px[2];
        }
    }
    return pic;
}

}  // namespace bh::test
