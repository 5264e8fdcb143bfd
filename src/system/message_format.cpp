/*
 * Builds message text by walking a printf-like format once and appending to a string. ArgReader
 * hands out the arguments in order and never runs past the end, so a format that asks for too many
 * gets empty arguments, not stray memory. Each conversion first makes an unpadded body and a
 * separate sign; padding joins them at the end. number_fitting stands apart and uses the C library
 * to squeeze one double into a fixed number of characters.
 */
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>

#include "system/message_format.h"

namespace bh {

namespace {

// Widths and precisions outside 0..500 count as 0.
int clamp_field(long v) { return (v < 0 || v > 500) ? 0 : static_cast<int>(v); }

struct ArgReader {
    std::span<const FmtArg> args;
    std::size_t next = 0;

    // Past the end this yields a default argument, which prints as 0 for %d and as nothing for %s.
    FmtArg take() { return next < args.size() ? args[next++] : FmtArg(); }
    std::int64_t take_int() {
        const FmtArg a = take();
        // A text given to an integer conversion counts as 0 but is still used up, so later
        // arguments stay in step.
        return a.is_text ? 0 : a.value;
    }
};

std::string digits(std::uint64_t v, unsigned base) {
    static const char* const kDigits = "0123456789abcdef";
    std::string s;
    // The body runs once even for 0, which gives "0" and not an empty string.
    do {
        s.insert(s.begin(), kDigits[v % base]);
        v /= base;
    } while (v != 0);
    return s;
}

}  // namespace

std::string trace_format(const char* format, std::span<const FmtArg> args, std::size_t max_chars) {
    std::string out;
    ArgReader reader{args};
    const char* p = format ? format : "";
    // The limit is tested only between items, so one padded conversion may overshoot it; the
    // resize at the end cuts that off.
    while (*p && out.size() < max_chars) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        ++p;
        bool left = false;
        bool zero = false;
        if (*p == '-') {
            left = true;
            ++p;
        }
        // Flags are read in this order only: "%-05d" has both, while in "%0-5d" the '-' is taken
        // as the conversion letter.
        if (*p == '0') {
            zero = true;
            ++p;
        }
        // Digits stop adding up once the value passes 100000, so a long cannot overflow; the
        // second loop skips the rest.
        long width = 0;
        if (*p == '*') {
            width = static_cast<long>(reader.take_int());
            ++p;
        } else {
            while (*p >= '0' && *p <= '9' && width <= 100000) width = width * 10 + (*p++ - '0');
            while (*p >= '0' && *p <= '9') ++p;
        }
        // -1 means no precision. Only %s uses it; the other conversions read past it.
        long precision = -1;
        if (*p == '.') {
            ++p;
            precision = 0;
            if (*p == '*') {
                precision = static_cast<long>(reader.take_int());
                ++p;
            } else {
                while (*p >= '0' && *p <= '9' && precision <= 100000)
                    precision = precision * 10 + (*p++ - '0');
                while (*p >= '0' && *p <= '9') ++p;
            }
        }
        bool is_long = false;
        if (*p == 'l') {
            is_long = true;
            ++p;
        }
        if (*p == '\0') {  // the format ends inside a conversion
            out += '%';
            break;
        }
        const int w = clamp_field(width);
        const char conv = *p++;
        std::string body;
        bool negative = false;
        bool numeric = true;
        switch (conv) {
            case '%':
                out += '%';
                continue;
            case 'd':
            case 'D': {
                const std::int64_t raw = reader.take_int();
                // With %d, 40000 wraps to -25536; %ld keeps 40000.
                const std::int64_t v = (is_long || conv == 'D') ? static_cast<std::int32_t>(raw)
                                                                : static_cast<std::int16_t>(raw);
                negative = v < 0;
                body = digits(static_cast<std::uint64_t>(negative ? -v : v), 10);
                break;
            }
            case 'u':
            case 'U': {
                const std::int64_t raw = reader.take_int();
                body = digits((is_long || conv == 'U') ? static_cast<std::uint32_t>(raw)
                                                       : static_cast<std::uint16_t>(raw),
                              10);
                break;
            }
            case 'x':
            case 'X': {
                const std::int64_t raw = reader.take_int();
                body = digits((is_long || conv == 'X') ? static_cast<std::uint32_t>(raw)
                                                       : static_cast<std::uint16_t>(raw),
                              16);
                break;
            }
            case 'c': {
                const char c = static_cast<char>(reader.take_int() & 0xFF);
                // A zero character adds nothing to the body, yet the field is still padded to its
                // width.
                if (c != '\0') body = c;
                numeric = false;
                break;
            }
            case 's': {
                const FmtArg a = reader.take();
                const char* t = a.is_text && a.text ? a.text : (a.is_text ? "(null)" : "");
                std::size_t n = std::strlen(t);
                if (precision >= 0) {
                    // A precision above 500 becomes 0 here, so "%.600s" prints no text.
                    const int pr = clamp_field(precision);
                    if (static_cast<std::size_t>(pr) < n) n = static_cast<std::size_t>(pr);
                }
                body.assign(t, n);
                numeric = false;
                break;
            }
            default:
                // Written as itself; it still uses up one argument.
                reader.take();
                out += conv;
                continue;
        }
        const std::size_t len = body.size() + (negative ? 1 : 0);
        // For -42 under "%05d", len is 3 and pad 2, giving "-0042": the sign goes before the
        // zeros.
        const std::size_t pad = static_cast<std::size_t>(w) > len ? w - len : 0;
        if (left) {
            if (negative) out += '-';
            out += body;
            out.append(pad, ' ');
        } else if (zero && numeric) {
            if (negative) out += '-';
            out.append(pad, '0');
            out += body;
        } else {
            out.append(pad, ' ');
            if (negative) out += '-';
            out += body;
        }
    }
    if (out.size() > max_chars) out.resize(max_chars);
    return out;
}

}  // namespace bh

namespace bh {

std::string number_fitting(const char* format, double v, std::size_t max_chars) {
    char buf[512];
    std::snprintf(buf, sizeof buf, format, v);
    if (std::strlen(buf) <= max_chars) return buf;
    // Drops digits until the text fits: 1234567 in 5 characters passes "1.2e+06" and ends as
    // "1e+06".
    for (int precision = 6; precision >= 0; --precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        if (std::strlen(buf) <= max_chars) return buf;
    }
    return std::string(max_chars, '*');
}

}  // namespace bh
