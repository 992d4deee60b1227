// Debug text: the queue's cells and the built-in font on screen.
#include "draw_fixture.h"
#include "print_font.h"

#include <string>

namespace {

using kxgl_test::DrawGl;

// Text goes into a fixed-size queue as vertex records, is checked there, and is then drawn and
// read back as pixels. The fixture gives kxInitPrint the queue_ bytes and Cells() reads the same
// bytes, so a test sees what kxPrint wrote. Cell is one corner of a character: record 0 is its top
// left and record 2 the opposite corner, 16 pixels away. kxDrawPrint empties the queue, so the
// next print starts at record 0 again.
struct Cell {
    Float32 u, v;
    Uint8 rgba[4];
    Float32 x, y, z;
};

class DebugPrint : public DrawGl {
protected:
    void SetUp() override
    {
        DrawGl::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the set-up would go on with no context.
        if (HasFatalFailure()) return;
        queue_.assign(kxGetPrintWorkSize(1200), 0);
        kxInitPrint(queue_.data(), 1200, nullptr);
    }
    void TearDown() override
    {
        kxDeletePrintFont();
        DrawGl::TearDown();
    }
    const Cell *Cells() const { return reinterpret_cast<const Cell *>(queue_.data()); }

    std::vector<unsigned char> queue_;
};

TEST_F(DebugPrint, CellsTakeTheirGlyphAndColumn)
{
    kxPrint(-2, 0, "ABC");
    ASSERT_EQ(kxGetPrintCount(), 1);
    const Cell *c = Cells();
    EXPECT_FLOAT_EQ(c[0].x, 0.0f);  // C at column 0
    // 'C' is 0x43: the low digit 3 picks the column and the high digit 4 the row of a 16 by 16
    // glyph grid.
    EXPECT_FLOAT_EQ(c[0].u, 3 * 0.0625f);
    EXPECT_FLOAT_EQ(c[0].v, 4 * 0.0625f);
    EXPECT_EQ(c[0].rgba[0], 192);
    kxDrawPrint();
    kxPrint(0, 0, "A");
    EXPECT_FLOAT_EQ(Cells()[0].u, 0.0625f);
    EXPECT_FLOAT_EQ(Cells()[0].v, 0.25f);
    EXPECT_FLOAT_EQ(Cells()[2].x, 16.0f);
    EXPECT_FLOAT_EQ(Cells()[2].y, 16.0f);
    kxDrawPrint();
    kxPrint(0, -1, "hidden");
    EXPECT_EQ(kxGetPrintCount(), 0);
}

TEST_F(DebugPrint, FullQueueDropsAndDrawingEmptiesIt)
{
    const std::string line(200, 'x');
    for (int row = 0; row < 6; ++row) kxPrint(0, row, "%s", line.c_str());
    EXPECT_EQ(kxGetPrintCount(), 1200);
    kxPrint(0, 7, "y");
    EXPECT_EQ(kxGetPrintCount(), 1200);
    kxDrawPrint();
    EXPECT_EQ(kxGetPrintCount(), 0);
}

TEST_F(DebugPrint, LongTextIsCutAt255Characters)
{
    const std::string text(600, 'z');
    kxPrint(0, 0, "%s", text.c_str());
    EXPECT_EQ(kxGetPrintCount(), 255);
    kxDrawPrint();
}

TEST_F(DebugPrint, WhiteGlyphShowsInTheTopLeftCell)
{
    kxSetPrintColor(0xFFFFFFFFu);
    kxPrint(0, 0, "A");
    kxDrawPrint();
    int lit = 0;
    for (int ty = 0; ty < 8; ++ty)
        for (int tx = 0; tx < 8; ++tx) {
            // Texel (tx, ty) covers pixels 2tx..2tx+1 from the top left.
            const auto p = Pixel(2 * tx + 1, 63 - (2 * ty + 1));
            if (kxgl::FontTexel('A', tx, ty)) {
                EXPECT_EQ(p.r, 255) << tx << "," << ty;
                ++lit;
            } else {
                EXPECT_LT(p.r, 255) << tx << "," << ty;
            }
        }
    // Keeps the loop from passing on a glyph with no lit texels over a black picture.
    EXPECT_GT(lit, 10);
    EXPECT_EQ(Pixel(40, 40).r, 0);
}

}  // namespace
