// Debug print: queueing on the cell grid, the colour word, the bounded
// format and the drawn glyphs.
#include <cstring>
#include <string>
#include <vector>

#include "device_fixture.h"

namespace {

class PrintTest : public D3dDeviceTest {
protected:
    void Begin(Sint32 capacity)
    {
        work.assign(static_cast<size_t>(kxGetPrintWorkSize(capacity)), 0);
        kxInitPrint(work.data(), capacity, nullptr);
    }
    void TearDown() override
    {
        if (device) kxReleasePrint();
        D3dDeviceTest::TearDown();
    }
    std::string Queued() { return std::string(kxGetPrintChars(), static_cast<size_t>(kxGetPrintCount())); }
    std::vector<uint8_t> work;
};

TEST_F(PrintTest, QueuesCellsFromColumnZeroOnAndWithinTheCapacity)
{
    Begin(4);
    EXPECT_EQ(kxGetPrintWorkSize(1200), 25200);
    kxPrint(-2, 0, "%s", "ABCD");
    ASSERT_EQ(Queued(), "CD");
    EXPECT_EQ(kxGetPrintCells()[0].x, 0.0f);
    EXPECT_EQ(kxGetPrintCells()[1].x, 16.0f);
    EXPECT_EQ(kxGetPrintCells()[1].w, 16.0f);
    kxPrint(0, -1, "XY");
    EXPECT_EQ(Queued(), "CD");
    kxPrint(1, 2, "%d", 123456);
    EXPECT_EQ(Queued(), "CD12");
    EXPECT_EQ(kxGetPrintCells()[2].x, 16.0f);
    EXPECT_EQ(kxGetPrintCells()[2].y, 32.0f);
    kxDrawPrint();
    EXPECT_EQ(kxGetPrintCount(), 0);
    kxPrint(0, 0, "%s", "ABCDEF");  // six characters, room for four
    EXPECT_EQ(Queued(), "ABCD");
}

TEST_F(PrintTest, ColoursArriveRotatedIntoArgb)
{
    Begin(8);
    EXPECT_EQ(kxGetPrintColor(), 0xFFC0C0C0u);
    kxSetPrintColor(0x11223344);
    kxPrint(0, 0, "a");
    EXPECT_EQ(kxGetPrintCells()[0].color, 0x44112233u);
    kxSetPrintColor(0xC0C0C0FF);
    EXPECT_EQ(kxGetPrintColor(), 0xFFC0C0C0u);
}

TEST_F(PrintTest, AnOverlongTextIsCutAt127Characters)
{
    Begin(300);
    const std::string text(200, 'x');
    kxPrint(0, 0, "%s", text.c_str());
    EXPECT_EQ(kxGetPrintCount(), 127);
}

TEST_F(PrintTest, DrawsTheGlyphInItsCell)
{
    Begin(16);
    kxSetPrintColor(0xFFFFFFFF);
    kxPrint(0, 0, "A");
    kxPrint(2, 1, "A");
    kxDrawPrint();
    // The font's A, doubled: its top row has pixels 2 and 3 set, so cell
    // pixels 4-7 of rows 0-1 are white and the corner stays clear.
    EXPECT_EQ(Pixel(5, 1), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(Pixel(15, 15), 0xFF000000u);
    // Row 4 of the glyph is the bar: pixels 0-5.
    EXPECT_EQ(Pixel(1, 9), 0xFFFFFFFFu);
    // The second A sits at cell (2, 1).
    EXPECT_EQ(Pixel(32 + 5, 16 + 1), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(32 + 5, 1), 0xFF000000u);
    // u0 = 1/16, v0 = 4/16 for 'A': the glyph came from column 1, row 4.
    Uint32 size = 0;
    const Uint8 *font = kxGetPrintFontImage(&size);
    const Uint8 *texel = font + 18 + ((127 - (4 * 8 + 0)) * 128 + (1 * 8 + 2)) * 4;
    EXPECT_EQ(texel[3], 0xFF);
    EXPECT_EQ(texel[0], 0xFF);
}

}  // namespace
