#pragma once
// The whole page a screen should leave, built from the coordinates the screen is made of and
// compared pixel for pixel (testing/picture.h reports the first wrong pixel and writes PNGs).

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "gfx/geometry.h"
#include "gfx/page.h"
#include "testing/pictures/picture.h"

namespace numerix::testing {

class ExpectedPage {
  public:
    ExpectedPage() : rows_(page_height, std::string(page_width, '0')) {}

    void set(Point p, Colour colour) { at(p) = "0123456789abcdef"[index_of(colour)]; }
    // Pixels whose colour depends on how lines or circles are drawn.
    void any(Rect area) {
        for_each_pixel(area, [this](Point p) { at(p) = '.'; });
    }
    void fill(Rect area, Colour colour) {
        for_each_pixel(area, [&](Point p) { set(p, colour); });
    }
    void outline(Rect area, Colour colour) {
        for_each_pixel(area, [&](Point p) {
            if (p.x == area.left || p.x == area.right || p.y == area.top || p.y == area.bottom) {
                set(p, colour);
            }
        });
    }
    // A small picture, one hexadecimal colour digit per pixel and '.' for black, laid with its
    // top-left character at `top_left`.
    void stamp(Point top_left, const std::vector<std::string_view>& picture) {
        for (std::size_t row = 0; row < picture.size(); ++row) {
            for (std::size_t column = 0; column < picture[row].size(); ++column) {
                const char c = picture[row][column];
                at(top_left + Point{static_cast<int>(column), static_cast<int>(row)}) =
                    c == '.' ? '0' : c;
            }
        }
    }

    ::testing::AssertionResult matches(const PageMemory& page) const {
        std::string picture;
        for (const std::string& row : rows_) {
            picture += row + '\n';
        }
        return matches_picture(page, {0, 0}, picture);
    }

  private:
    char& at(Point p) {
        return rows_[static_cast<std::size_t>(p.y)][static_cast<std::size_t>(p.x)];
    }

    template <typename Paint>
    static void for_each_pixel(Rect area, Paint paint) {
        for (int y = area.top; y <= area.bottom; ++y) {
            for (int x = area.left; x <= area.right; ++x) {
                paint(Point{x, y});
            }
        }
    }

    std::vector<std::string> rows_;
};

}  // namespace numerix::testing
