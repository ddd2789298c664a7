// The updates the browsers get: decoded here as the page's script decodes them.

#include <gtest/gtest.h>

#include <cstring>

#include <memory>

#include "display/web/page_updates.h"
#include "gfx/png_file.h"
#include "ipc/protocol.h"

namespace numerix {
namespace {

// char may be signed, so each byte goes through uint8_t first: 0xB8 would otherwise turn negative
// and spoil the sum. at() throws on a message cut short instead of reading past its end.
int u16_at(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes.at(at)) | static_cast<std::uint8_t>(bytes.at(at + 1))
                                                         << 8;
}

// Applies an 'U' message to `frame`, as the browser does; false when it is not one.
bool apply_update(const std::string& bytes, Frame& frame) {
    if (bytes.empty() || bytes[0] != 'U') {
        return false;
    }
    // The rectangles start after the letter and the two bytes of the count.
    std::size_t at = 3;
    for (int count = u16_at(bytes, 1); count > 0; --count) {
        // The corners are inclusive, hence the - 1: left 10 and width 5 end at column 14.
        const Rect rect = Rect::from_corners({u16_at(bytes, at), u16_at(bytes, at + 2)},
                                             {u16_at(bytes, at) + u16_at(bytes, at + 4) - 1,
                                              u16_at(bytes, at + 2) + u16_at(bytes, at + 6) - 1});
        at += 8;
        // Counts pixels across the rows of one rectangle without a restart at each row, as
        // encode_update packs them; an even n is in the high half.
        std::size_t n = 0;
        for (int y = rect.top; y <= rect.bottom; ++y) {
            for (int x = rect.left; x <= rect.right; ++x, ++n) {
                const auto byte = static_cast<std::uint8_t>(bytes.at(at + n / 2));
                frame.at({x, y}) = n % 2 ? byte & 0x0F : byte >> 4;
            }
        }
        // Rounds up for the padded half: 291 by 5 pixels are 1455, which take 728 bytes.
        at += (n + 1) / 2;
    }
    // Bytes left over mean that the count or a size disagrees with the pixels sent.
    return at == bytes.size();
}

std::unique_ptr<PageMemory> page_of_stripes() {
    auto page = std::make_unique<PageMemory>();
    for (int y = 0; y < page_height; ++y) {
        for (int x = 0; x < page_width; ++x) {
            // Stripes three pixels wide, moved by the row number, make some pairs sharing a byte
            // unequal and neighbouring rows different, so swapped halves or a slipped row show up.
            page->pixels[y][x] = static_cast<std::uint8_t>((x / 3 + y) % colour_count);
        }
    }
    return page;
}

TEST(PageUpdates, a_full_page_gives_every_pixel_of_the_page) {
    const auto page = page_of_stripes();
    Frame frame;
    compose_frame(frame, *page, std::nullopt);
    const std::string message = encode_full_page(frame);
    // 3 bytes of header, 8 for the rectangle and half a byte a pixel: 153611 in all.
    EXPECT_EQ(message.size(), 3 + 8 + page_width * page_height / 2);

    Frame seen;
    // Filled with a colour beforehand, so a pixel the message leaves out keeps 9 and fails
    // wherever the page has another.
    std::fill(seen.pixels.begin(), seen.pixels.end(), std::uint8_t{9});
    ASSERT_TRUE(apply_update(message, seen));
    for (int y = 0; y < page_height; ++y) {
        for (int x = 0; x < page_width; ++x) {
            ASSERT_EQ(seen.at({x, y}), page->pixels[y][x]) << "at " << x << ", " << y;
        }
    }
}

TEST(PageUpdates, only_the_rows_that_changed_are_sent_and_they_come_out_right) {
    const auto page = page_of_stripes();
    Frame before;
    compose_frame(before, *page, std::nullopt);
    EXPECT_TRUE(changed_rects(before, before).empty()) << "an unchanged page sends nothing";

    // Two changes far apart in rows, and one beside the first in the same rows.
    for (int y = 100; y <= 104; ++y) {
        for (int x = 10; x <= 14; ++x) {
            // The stripes hold 7 to 12 in this block, never 15, so all 25 pixels really change.
            page->pixels[y][x] = 15;
        }
    }
    page->pixels[102][300] = 4;
    page->pixels[479][639] = 1;
    Frame after;
    compose_frame(after, *page, std::nullopt);
    const auto rects = changed_rects(before, after);
    // Row 102 reaches column 300 and widens the whole run from 100 to 104, unchanged pixels
    // included; the last pixel of the page is a rectangle of one by one.
    EXPECT_EQ(rects, (std::vector<Rect>{{10, 100, 300, 104}, {639, 479, 639, 479}}));

    // Starts from the old frame, so a changed pixel that no rectangle covers stays old and fails
    // the comparison.
    Frame seen = before;
    ASSERT_TRUE(apply_update(encode_update(after, rects), seen));
    EXPECT_EQ(seen.pixels, after.pixels);
}

TEST(PageUpdates, the_frame_holds_the_pointer_over_the_page_when_it_is_visible) {
    auto page = std::make_unique<PageMemory>();
    std::memset(page->pixels, index_of(Colour::light_grey), sizeof page->pixels);
    page->pixels[5][5] = 0x3A;  // a stray high half must not reach the palette
    Frame hidden;
    // With -1 in the report no pointer is drawn; the same place with 0 draws it below.
    compose_frame(hidden, *page, PointerReport{-1, {100, 100}}.shown_at());
    EXPECT_EQ(hidden.at({5, 5}), 0x0A);
    EXPECT_EQ(hidden.at({100, 100}), index_of(Colour::light_grey));

    Frame shown;
    compose_frame(shown, *page, PointerReport{0, {100, 100}}.shown_at());
    EXPECT_EQ(shown.at({100, 100}), index_of(Colour::black)) << "the arrow's tip is outline";
    EXPECT_EQ(shown.at({101, 103}), index_of(Colour::white)) << "inside the arrow";
    // The two frames differ by the pointer alone, apart from the masked pixel they share, so its
    // 11 by 17 box comes out as one unbroken run of rows.
    EXPECT_EQ(changed_rects(hidden, shown), (std::vector<Rect>{{100, 100, 110, 116}}));
}

TEST(PageUpdates, the_palette_and_tones_are_sent_as_the_page_reads_them) {
    const std::string colours = encode_palette();
    ASSERT_EQ(colours.size(), 1 + 16 * 3);
    EXPECT_EQ(colours[0], 'P');
    // Skips the letter and 14 colours of three bytes, then red and green: byte 45 is the blue of
    // colour 14.
    EXPECT_EQ(static_cast<std::uint8_t>(colours[1 + 3 * 14 + 2]), palette[14].b);

    // 18.2 ticks are a second.
    const std::string tone = encode_tone(440, 9.1);
    // 440 is 0x01B8, sent as B8 01; 9.1 ticks are 500 ms, 0x01F4, sent as F4 01 00 00. The length
    // 7 is given because the zero bytes would otherwise end the string early.
    EXPECT_EQ(tone, std::string("T\xB8\x01\xF4\x01\0\0", 7));
}

}  // namespace
}  // namespace numerix
