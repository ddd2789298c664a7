/*
 * Compares two frames row by row and turns frames, the palette, tones and the name of the program
 * in front into the byte strings the browsers get. The rectangles changed_rects finds go to
 * encode_update with the newer of the two frames, since only its pixels are packed. A full page
 * takes the same path as one rectangle, so both have one format. Nothing is kept between calls.
 */
#include "page_updates.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "device/device.h"
#include "gfx/png_file.h"

namespace numerix {

namespace {

// Only the low 16 bits go out, so callers keep values within 0 to 65535. The low byte comes first:
// 640, which is 0x0280, becomes 80 02.
void put_u16(std::string& out, int value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put_u32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// The first and last column where two rows differ, or nothing when they are equal.
std::optional<std::pair<int, int>> changed_span(const std::uint8_t* before,
                                                const std::uint8_t* after) {
    // Equal rows must leave here: the two loops below have no bounds check and stop only because
    // some column differs.
    if (std::memcmp(before, after, page_width) == 0) {
        return std::nullopt;
    }
    int first = 0;
    while (before[first] == after[first]) {
        ++first;
    }
    int last = page_width - 1;
    while (before[last] == after[last]) {
        --last;
    }
    return std::pair{first, last};
}

}  // namespace

std::vector<Rect> changed_rects(const Frame& before, const Frame& after) {
    std::vector<Rect> rects;
    bool in_run = false;
    for (int y = 0; y < page_height; ++y) {
        const auto span = changed_span(&before.pixels[Frame::offset({0, y})],
                                       &after.pixels[Frame::offset({0, y})]);
        if (!span) {
            // An equal row closes the run, so the next row that differs starts a rectangle of its
            // own.
            in_run = false;
            continue;
        }
        if (in_run) {
            Rect& run = rects.back();
            // The run grows to the widest span seen so far: 10 to 14 joined with 10 to 300 gives
            // 10 to 300 for all its rows.
            run = {std::min(run.left, span->first), run.top, std::max(run.right, span->second), y};
        } else {
            rects.push_back({span->first, y, span->second, y});
            in_run = true;
        }
    }
    return rects;
}

std::string encode_update(const Frame& frame, std::span<const Rect> rects) {
    std::string out{'U'};
    put_u16(out, static_cast<int>(rects.size()));
    for (const Rect& rect : rects) {
        put_u16(out, rect.left);
        put_u16(out, rect.top);
        put_u16(out, rect.width());
        put_u16(out, rect.height());
        // The half starts afresh for each rectangle but not for each row: with an odd width, a
        // row's first pixel shares a byte with the last one of the row above.
        bool high = true;
        for (int y = rect.top; y <= rect.bottom; ++y) {
            for (int x = rect.left; x <= rect.right; ++x) {
                const auto pixel = static_cast<char>(frame.at({x, y}));
                if (high) {
                    out += static_cast<char>(pixel << 4);
                } else {
                    // Indices must be below 16 here, or they would spill into the pixel already in
                    // the high half.
                    out.back() = static_cast<char>(out.back() | pixel);
                }
                high = !high;
            }
        }
    }
    return out;
}

std::string encode_full_page(const Frame& frame) {
    const Rect page{0, 0, page_width - 1, page_height - 1};
    return encode_update(frame, {&page, 1});
}

std::string encode_palette() {
    std::string out{'P'};
    for (const Rgb& colour : palette) {
        out += static_cast<char>(colour.r);
        out += static_cast<char>(colour.g);
        out += static_cast<char>(colour.b);
    }
    return out;
}

std::string encode_tone(int frequency_hz, double duration_ticks) {
    std::string out{'T'};
    // Clamped before put_u16, which would otherwise wrap a frequency that is too large into a
    // wrong one.
    put_u16(out, std::clamp(frequency_hz, 0, 0xFFFF));
    const double duration_ms = std::max(0.0, duration_ticks) / clock_ticks_per_second * 1000.0;
    // The cap keeps the number within a signed 32-bit integer too; a negative duration has already
    // become 0.
    put_u32(out, static_cast<std::uint32_t>(std::min(std::lround(duration_ms), 0x7FFFFFFFL)));
    return out;
}

std::string encode_foreground(std::string_view program_name) {
    std::string out{'N'};
    out += program_name;
    return out;
}

}  // namespace numerix
