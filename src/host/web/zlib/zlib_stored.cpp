/*
 * Packs bytes into a zlib stream without shrinking them: a two-byte header, stored blocks of up to
 * 65535 bytes, then a big-endian Adler-32 of the source. The size bound is checked before anything
 * is written, so the block loop needs no checks of its own.
 */
#include "zlib.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uLong STORED_BLOCK = 65535;  // the most a stored block holds
}  // namespace

uLong crc32(uLong crc, const Bytef* buf, uInt len) {
    if (!buf) return 0;
    static uLong table[256];
    static bool made = false;
    // The table is filled on the first call with data and reused afterwards.
    if (!made) {
        for (uLong n = 0; n < 256; ++n) {
            uLong c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320UL ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        made = true;
    }
    // This inversion undoes the one on return, so passing a previous result back in continues the
    // checksum over the next piece.
    uLong c = crc ^ 0xFFFFFFFFUL;
    for (uInt i = 0; i < len; ++i) c = table[(c ^ buf[i]) & 0xFF] ^ (c >> 8);
    return (c ^ 0xFFFFFFFFUL) & 0xFFFFFFFFUL;
}

uLong adler32(uLong adler, const Bytef* buf, uInt len) {
    if (!buf) return 1;
    uLong a = adler & 0xFFFF, b = (adler >> 16) & 0xFFFF;
    for (uInt i = 0; i < len; ++i) {
        a = (a + buf[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

uLong compressBound(uLong source_len) {
    // Exact multiples count one block too many: 65535 bytes reserve two block headers but use one.
    const uLong blocks = source_len / STORED_BLOCK + 1;
    return 2 + source_len + 5 * blocks + 4;
}

int compress2(Bytef* dest, uLongf* dest_len, const Bytef* source, uLong source_len, int) {
    if (*dest_len < compressBound(source_len)) return Z_BUF_ERROR;
    Bytef* out = dest;
    *out++ = 0x78;  // deflate, 32 KiB window
    *out++ = 0x01;  // no preset dictionary, fastest; the check bits make 0x7801 % 31 == 0
    uLong left = source_len;
    const Bytef* in = source;
    // Runs once even for empty input, since the stream needs a final block.
    do {
        const uLong n = std::min(left, STORED_BLOCK);
        left -= n;
        *out++ = left == 0 ? 1 : 0;  // final flag, block type 0 (stored)
        *out++ = static_cast<Bytef>(n & 0xFF);
        *out++ = static_cast<Bytef>(n >> 8);
        *out++ = static_cast<Bytef>(~n & 0xFF);
        *out++ = static_cast<Bytef>((~n >> 8) & 0xFF);
        if (n) std::memcpy(out, in, n);
        out += n;
        in += n;
    } while (left > 0);
    const uLong check = adler32(adler32(0, nullptr, 0), source, static_cast<uInt>(source_len));
    *out++ = static_cast<Bytef>(check >> 24);
    *out++ = static_cast<Bytef>(check >> 16);
    *out++ = static_cast<Bytef>(check >> 8);
    *out++ = static_cast<Bytef>(check);
    *dest_len = static_cast<uLongf>(out - dest);
    return Z_OK;
}
