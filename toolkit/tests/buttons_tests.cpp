/*
 * Checks the raised and sunken button drawings pixel by pixel, and the state they leave on the
 * canvas for a label. Each test paints on a page filled with a ground colour that the buttons do
 * not use, so a pixel left untouched can be told from a painted one. The full pictures fix the
 * strokes, a comparison of the two states fixes their common footprint, and a table of frames
 * fixes the label points.
 */
#include "toolkit/buttons.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "testing/pictures/picture.h"

namespace numerix {
namespace {

using testing::matches_picture;

// Each picture covers the reference corner's row and column and one pixel beyond the button on
// the other two sides, on ground of colour 12 ('c'); the face is blue ('1'). The lone '1' on the
// left edge of the 24-pixel pictures is entry's label point, which falls on column x.
constexpr std::string_view raised_24x24 = R"(
    cccccccccccccccccccccccccc
    c77777777777777777777770cc
    c711111111111111111111108c
    c711111111111111111111108c
    1711111111111111111111108c
    c711111111111111111111108c
    c711111111111111111111108c
    c711111111111111111111108c
    c711111111111111111111108c
    c711111111111111111111108c
    c711111111111111111111108c
    c711111111111111111111108c
    c711111111111111111111108c
    c711111111111111111111108c
    c711111111111111111111108c
    c711111111111111111111108c
    c711111111111111111111108c
    c711111111111111111111108c
    c711111111111111111111108c
    c711111111111111111111108c
    c711111111111111111111108c
    c711111111111111111111108c
    c711111111111111111111108c
    c000000000000000000000008c
    cc88888888888888888888888c
    cccccccccccccccccccccccccc
)";

// The edges change roles here: black runs along the top and left, and the outer right and bottom
// lines turn from 8 to 7. The top right and bottom left corner pixels stay ground, as in the
// raised picture. The label point is on row 3 instead of row 4, one pixel higher than when raised.
constexpr std::string_view sunken_24x24 = R"(
    cccccccccccccccccccccccccc
    c00000000000000000000000cc
    c011111111111111111111187c
    1011111111111111111111187c
    c011111111111111111111187c
    c011111111111111111111187c
    c011111111111111111111187c
    c011111111111111111111187c
    c011111111111111111111187c
    c011111111111111111111187c
    c011111111111111111111187c
    c011111111111111111111187c
    c011111111111111111111187c
    c011111111111111111111187c
    c011111111111111111111187c
    c011111111111111111111187c
    c011111111111111111111187c
    c011111111111111111111187c
    c011111111111111111111187c
    c011111111111111111111187c
    c011111111111111111111187c
    c011111111111111111111187c
    c011111111111111111111187c
    c088888888888888888888887c
    cc77777777777777777777777c
    cccccccccccccccccccccccccc
)";

// A picture is 48 columns wide for a 46-pixel button: the reference column, the button and one
// column beyond. No lone '1' shows at the left, because the centred label point is 11 columns in
// and its blue pixel merges with the face.
constexpr std::string_view raised_46x24 = R"(
    cccccccccccccccccccccccccccccccccccccccccccccccc
    c777777777777777777777777777777777777777777770cc
    c7111111111111111111111111111111111111111111108c
    c7111111111111111111111111111111111111111111108c
    c7111111111111111111111111111111111111111111108c
    c7111111111111111111111111111111111111111111108c
    c7111111111111111111111111111111111111111111108c
    c7111111111111111111111111111111111111111111108c
    c7111111111111111111111111111111111111111111108c
    c7111111111111111111111111111111111111111111108c
    c7111111111111111111111111111111111111111111108c
    c7111111111111111111111111111111111111111111108c
    c7111111111111111111111111111111111111111111108c
    c7111111111111111111111111111111111111111111108c
    c7111111111111111111111111111111111111111111108c
    c7111111111111111111111111111111111111111111108c
    c7111111111111111111111111111111111111111111108c
    c7111111111111111111111111111111111111111111108c
    c7111111111111111111111111111111111111111111108c
    c7111111111111111111111111111111111111111111108c
    c7111111111111111111111111111111111111111111108c
    c7111111111111111111111111111111111111111111108c
    c7111111111111111111111111111111111111111111108c
    c0000000000000000000000000000000000000000000008c
    cc888888888888888888888888888888888888888888888c
    cccccccccccccccccccccccccccccccccccccccccccccccc
)";

constexpr std::string_view sunken_46x24 = R"(
    cccccccccccccccccccccccccccccccccccccccccccccccc
    c000000000000000000000000000000000000000000000cc
    c0111111111111111111111111111111111111111111187c
    c0111111111111111111111111111111111111111111187c
    c0111111111111111111111111111111111111111111187c
    c0111111111111111111111111111111111111111111187c
    c0111111111111111111111111111111111111111111187c
    c0111111111111111111111111111111111111111111187c
    c0111111111111111111111111111111111111111111187c
    c0111111111111111111111111111111111111111111187c
    c0111111111111111111111111111111111111111111187c
    c0111111111111111111111111111111111111111111187c
    c0111111111111111111111111111111111111111111187c
    c0111111111111111111111111111111111111111111187c
    c0111111111111111111111111111111111111111111187c
    c0111111111111111111111111111111111111111111187c
    c0111111111111111111111111111111111111111111187c
    c0111111111111111111111111111111111111111111187c
    c0111111111111111111111111111111111111111111187c
    c0111111111111111111111111111111111111111111187c
    c0111111111111111111111111111111111111111111187c
    c0111111111111111111111111111111111111111111187c
    c0111111111111111111111111111111111111111111187c
    c0888888888888888888888888888888888888888888887c
    cc777777777777777777777777777777777777777777777c
    cccccccccccccccccccccccccccccccccccccccccccccccc
)";

// The pictures hold no yellow: drawing a button only makes the ink current, and the label would be
// the first to use it.
constexpr ButtonLook blue_face{Colour::blue, Colour::yellow};
// Must differ from the colours 0, 1, 7 and 8 of the button pictures, and shows as 'c' in them.
constexpr Colour ground = Colour::light_red;

struct ButtonTest : ::testing::Test {
    // Declared before `canvas`, which is built on it: members are initialised in the order of
    // their declaration.
    std::unique_ptr<PageMemory> page = std::make_unique<PageMemory>();
    Canvas canvas{*page};

    ButtonTest() { clear(); }
    // Covers the whole page; the far corner is inclusive, hence the - 1.
    void clear() { canvas.filled_box({0, 0}, {page_width - 1, page_height - 1}, ground); }
    // Both states get the same look, so differences between their pictures come from the edges and
    // the label point, not from the face colour.
    void draw(LabelRule rule, Rect frame, bool sunken) {
        if (sunken) {
            sunken_button(canvas, rule, frame, blue_face);
        } else {
            raised_button(canvas, rule, frame, blue_face);
        }
    }
};

TEST_F(ButtonTest, every_pixel_follows_the_strokes_of_each_state) {
    struct Case {
        int w;
        bool sunken;
        std::string_view picture;
    };
    const Case cases[] = {{24, false, raised_24x24},
                          {24, true, sunken_24x24},
                          {46, false, raised_46x24},
                          {46, true, sunken_46x24}};
    // All four cases draw at the same corner, so without the clearing a pixel that one state
    // failed to paint could be hidden by what the case before it left there.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x24 " << (c.sunken ? "sunken" : "raised"));
        clear();
        draw(LabelRule::centred, button_frame(100, 50, c.w, 24), c.sunken);
        // The picture starts at the reference corner (100, 50), which the button itself does not
        // cover: its strokes begin at (101, 51), and a 24-pixel button ends at (124, 74).
        EXPECT_TRUE(matches_picture(*page, {100, 50}, c.picture));
    }
}

TEST_F(ButtonTest, both_states_paint_the_same_pixels_and_leave_no_trace_of_each_other) {
    // lire's rule keeps the label point inside the button, so the footprint is all that changes.
    const Rect frame = button_frame(20, 30, 46, 24);
    // Returns the state drawn alone on fresh ground. The region leaves ground on every side of the
    // button, which paints from (21, 31) to (66, 54), so strokes straying a little outside would
    // show as well.
    const auto painted = [&](bool sunken) {
        clear();
        draw(LabelRule::indented, frame, sunken);
        return testing::picture_of(*page, {0, 0, 100, 80});
    };
    const std::string raised = painted(false);
    const std::string sunken = painted(true);
    for (std::size_t i = 0; i < raised.size(); ++i) {
        // Compares only ground against painted, since the edge colours rightly differ between the
        // states. It stops at the first mismatch, as one shifted line would otherwise report a
        // failure for each of its pixels.
        ASSERT_EQ(raised[i] == 'c', sunken[i] == 'c') << "at character " << i;
    }

    // Draws one state over the other, in both orders, and expects exactly the picture of the
    // second one alone: a raised button over a sunken one must equal `raised`. Redrawing in place
    // without clearing depends on this.
    for (bool first_sunken : {false, true}) {
        clear();
        draw(LabelRule::indented, frame, first_sunken);
        draw(LabelRule::indented, frame, !first_sunken);
        EXPECT_EQ(testing::picture_of(*page, {0, 0, 100, 80}), first_sunken ? raised : sunken);
    }
}

TEST_F(ButtonTest, leaves_the_label_point_and_the_ink_colour_for_the_label) {
    struct Case {
        LabelRule rule;
        Rect frame;
        bool sunken;
        Point label;
    };
    // Centred labels start (width - 24) / 2 to the right of the frame's left: 11 for 46, 0 for 24
    // and 28 for 80. The indented ones start 10 to the right. Under both rules the label is 4
    // below the top when raised and 3 when sunken, and the button 25 pixels high shows no change
    // from those of 24.
    const Case cases[] = {
        {LabelRule::centred, button_frame(44, 120, 46, 24), false, {55, 124}},
        {LabelRule::centred, button_frame(44, 120, 46, 24), true, {55, 123}},
        {LabelRule::centred, button_frame(305, 200, 24, 24), false, {305, 204}},
        {LabelRule::centred, button_frame(305, 200, 24, 24), true, {305, 203}},
        {LabelRule::centred, button_frame(100, 346, 80, 25), false, {128, 350}},
        {LabelRule::indented, button_frame(88, 347, 120, 27), false, {98, 351}},
        {LabelRule::indented, button_frame(88, 347, 120, 27), true, {98, 350}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "button at " << c.frame.left << "," << c.frame.top
                                          << (c.sunken ? " sunken" : " raised"));
        clear();
        draw(c.rule, c.frame, c.sunken);
        // The computed point and the one the drawing really leaves are checked separately, because
        // a label is drawn from the canvas's last point and would be misplaced if the two drifted
        // apart.
        EXPECT_EQ(label_point(c.rule, c.frame, c.sunken), c.label);
        EXPECT_EQ(canvas.last_point(), c.label);
        EXPECT_EQ(canvas.colour(), blue_face.ink);
        // The move to the label point plots a pixel, and it must be in the face colour so that it
        // vanishes into the face; ink comes into force only after it.
        EXPECT_EQ(page->at(c.label), index_of(blue_face.face));
    }
}

}  // namespace
}  // namespace numerix
