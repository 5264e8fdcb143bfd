/*
 * Builds a complete PNG in memory and, for the two file writers, hands it to write_file_replacing.
 * encode_png lays the pixels out as rows of bytes, compresses them with zlib in one go and wraps
 * the result in chunks. Both writers differ only in the alpha flag they pass on.
 */
#include "base/png_write.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

#include "base/safe_file.h"

namespace bh {

namespace {

// Highest byte first, as PNG wants on every machine: 258 becomes 00 00 01 02.
void put_u32(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v >> 24));
    out.push_back(static_cast<unsigned char>(v >> 16));
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

// The length counts the data alone, while the checksum covers type and data but not the length.
// The start is kept as an index because the inserts may move the vector's memory. An empty chunk
// such as IEND takes 4 + 4 + 0 + 4 = 12 bytes.
void put_chunk(std::vector<unsigned char>& out, const char* type,
               const std::vector<unsigned char>& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + start, static_cast<uInt>(out.size() - start));
    put_u32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool encode_png(const std::uint32_t* pixels, int width, int height, bool alpha,
                std::vector<unsigned char>& out, std::string* reason) {
    if (!pixels || width <= 0 || height <= 0) {
        if (reason) *reason = "no picture";
        return false;
    }
    std::vector<unsigned char> raw;
    const std::size_t channels = alpha ? 4 : 3;
    // Each row has one filter byte before its pixels: a 2 × 2 RGB picture needs 2 * (1 + 3 * 2) =
    // 14 bytes.
    raw.reserve(static_cast<std::size_t>(height) *
                (1 + channels * static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        // Widened before multiplying, so a large picture does not overflow int.
        const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            raw.push_back(static_cast<unsigned char>(row[x] >> 16));
            raw.push_back(static_cast<unsigned char>(row[x] >> 8));
            raw.push_back(static_cast<unsigned char>(row[x]));
            // Alpha is the top byte of a pixel but goes last in the file: 0x80112233 is stored as
            // 11 22 33 80.
            if (alpha) raw.push_back(static_cast<unsigned char>(row[x] >> 24));
        }
    }
    // compressBound gives the worst case; compress2 then sets packed_size to the length really
    // used, and the resize below cuts the spare bytes off.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 6) !=
        Z_OK) {
        if (reason) *reason = "cannot compress the picture";
        return false;
    }
    packed.resize(packed_size);

    // Replaces whatever out held. The failures above return before this, leaving out as it was.
    out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    put_u32(header, static_cast<std::uint32_t>(width));
    put_u32(header, static_cast<std::uint32_t>(height));
    // 8 bits, RGB or RGBA, deflate, no filter, no interlace
    header.insert(header.end(), {8, static_cast<unsigned char>(alpha ? 6 : 2), 0, 0, 0});
    // IHDR has to come first and IEND last. The header is 4 + 4 + 5 = 13 bytes.
    put_chunk(out, "IHDR", header);
    put_chunk(out, "IDAT", packed);
    put_chunk(out, "IEND", {});
    return true;
}

namespace {

bool write_png_channels(const std::string& path, const std::uint32_t* pixels, int width, int height,
                        bool alpha, std::string* reason) {
    std::vector<unsigned char> out;
    // The file step runs only after encoding succeeds, so a bad picture leaves an existing file at
    // path alone.
    return encode_png(pixels, width, height, alpha, out, reason) &&
           write_file_replacing(path, out.data(), out.size(), reason);
}

}  // namespace

bool write_png(const std::string& path, const std::uint32_t* pixels, int width, int height,
               std::string* reason) {
    return write_png_channels(path, pixels, width, height, false, reason);
}

bool write_png_with_alpha(const std::string& path, const std::uint32_t* pixels, int width,
                          int height, std::string* reason) {
    return write_png_channels(path, pixels, width, height, true, reason);
}

}  // namespace bh
