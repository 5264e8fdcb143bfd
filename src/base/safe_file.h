// Replacing a file without ever leaving a half-written one in its place.
#pragma once

#include <cstddef>
#include <string>

namespace bh {

// Writes `size` bytes to a temporary file beside `path`, flushes it, and renames
// it over `path`. On any failure the temporary file is removed, `path` is left
// exactly as it was, and the answer is false.
bool write_file_replacing(const std::string& path, const void* data, std::size_t size);

}  // namespace bh
