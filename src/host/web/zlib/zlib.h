// The few zlib calls the PNG writer makes, for the browser build.
//
// Debian's Emscripten cannot fetch its zlib port offline, and screenshots are
// the only thing that packs data. Streams are written as stored (uncompressed)
// deflate blocks: bigger files, but every PNG reader takes them.
#pragma once

#include <cstddef>

using uLong = unsigned long;
using uLongf = unsigned long;
using uInt = unsigned int;
using Bytef = unsigned char;

#define Z_NULL nullptr
#define Z_OK 0
#define Z_BUF_ERROR (-5)

uLong crc32(uLong crc, const Bytef* buf, uInt len);
uLong adler32(uLong adler, const Bytef* buf, uInt len);
uLong compressBound(uLong source_len);
int compress2(Bytef* dest, uLongf* dest_len, const Bytef* source, uLong source_len, int level);
