// The program's own message formatter, shared by fatal errors and the trace log.
//
// It understands the printf conversions the program's messages use and cuts
// the result to the 140-byte buffer those messages were built in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <type_traits>

namespace bh {

// One argument of the program's formatter: an integer or a text. Integer
// conversions take the width they name (%d 16 bits, %ld 32 bits) from `value`.
struct FmtArg {
    std::int64_t value = 0;
    const char* text = nullptr;
    bool is_text = false;

    FmtArg() = default;
    template <typename T>
        requires std::is_integral_v<T> || std::is_enum_v<T>
    FmtArg(T v) : value(static_cast<std::int64_t>(v)) {}
    FmtArg(const char* s) : text(s), is_text(true) {}
    FmtArg(char* s) : text(s), is_text(true) {}
    FmtArg(const std::string& s) : text(s.c_str()), is_text(true) {}
};

// Fatal and trace texts are built in a 140-byte buffer: at most 139 characters.
inline constexpr std::size_t MESSAGE_MAX = 139;

// Formats `format` with `args` (conversions %% %d %ld %D %u %lu %U %x %lx %X %c
// %s, flags "-" and "0", width and precision as digits or "*"). The result is
// cut at `max_chars` characters.
std::string trace_format(const char* format, std::span<const FmtArg> args,
                         std::size_t max_chars = MESSAGE_MAX);
inline std::string trace_format(const char* format, std::initializer_list<FmtArg> args,
                                std::size_t max_chars = MESSAGE_MAX) {
    return trace_format(format, std::span<const FmtArg>(args.begin(), args.size()), max_chars);
}

}  // namespace bh

namespace bh {

// `v` printed with the printf conversion `format` (one double), or, when that
// takes more than `max_chars` characters, the same value in the shortest
// exponent form that fits; all '*' when even that does not fit. A number box
// on the screen has room for `max_chars` characters and no more.
std::string number_fitting(const char* format, double v, std::size_t max_chars);

}  // namespace bh
