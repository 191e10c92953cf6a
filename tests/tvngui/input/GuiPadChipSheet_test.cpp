// The pad chip sheet the manager makes from an image in memory or a file,
// and the pad image a layout asset names for each pad type.

// GLEW goes ahead of any other GL header.
#include "GlTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "../GutTestFiles.h"
#include "../manager/GuiManagerTestSeam.h"
#include "CapturingSink.h"
#include "TestImageFiles.h"
#include "orlet/OlTexture.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiPadChipSheet.h"
#include "tvn/gui/GutDocument.h"

namespace tvn::gui {
namespace {

using dravel::test::Bytes;
using dravel::test::CapturingSink;
using dravel::test::makeInitializedManager;
using dravel::test::ManagerPtr;
using dravel::test::ScopedMemoryFiles;

using SheetRef = orlet::dw::OlRefPtr<GuiPadChipSheet>;

constexpr const char* kPadLoadFailed = "texture is load failed: <tvn_mem_tex_pad>";
// The first pixel of every test sheet; the rest is transparent black.
constexpr std::uint8_t kPadFirstPixel[4] = {200, 40, 90, 255};

// Zero-filling gives transparent black, then the first four bytes take the marker colour. Width
// and height must be at least 1, or the copy would write past an empty vector. A 90 by 87 image
// takes 90 * 87 * 4 = 31320 bytes.
Bytes padRgba(int width, int height)
{
    Bytes rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    std::copy(std::begin(kPadFirstPixel), std::end(kPadFirstPixel), rgba.begin());
    return rgba;
}

Bytes padPng(int width, int height)
{
    dravel::test::PngDescription png;
    png.width = static_cast<std::uint32_t>(width);
    png.height = static_cast<std::uint32_t>(height);
    png.rows = padRgba(width, height);
    return dravel::test::encodePng(png);
}

// Lists the expected cells row by row, since comparing vectors checks order as well as content.
// Two columns and two rows give the origins (0,0), (88,0), (0,88), (88,88); zero rows give an
// empty list.
std::vector<GuiChipRect> padCells(int columns, int rows)
{
    std::vector<GuiChipRect> cells;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            cells.push_back({static_cast<std::uint16_t>(88 * column), static_cast<std::uint16_t>(88 * row), 88, 88});
        }
    }
    return cells;
}

// The cases share one manager, so each failed load has to replace the sheet the case before it
// left; in the first case there is none yet. A failure is thus seen as a new, empty sheet and not
// as a null one.
TEST(PadChipSheet, UndecodableImageLeavesAnEmptySheetAndNullBytesKeepIt)
{
    ManagerPtr manager = makeInitializedManager();
    EXPECT_EQ(manager->getPadChipSheet(), nullptr);
    const Bytes png = padPng(88, 88);
    const Bytes garbage(64, 0x5A);
    const struct {
        const Bytes* bytes;
        const char* name;
    } cases[] = {
        {&garbage, "pad.png"}, // not a PNG
        {&png, "pad.bmp"},     // no decoder for the extension
        {&png, "pad"},
        {&png, nullptr},
    };
    for (const auto& c : cases) {
        CapturingSink log;
        // Kept for its address alone: the manager may have freed this sheet by the time it is
        // compared, so it must not be dereferenced after the call.
        GuiPadChipSheet* before = manager->getPadChipSheet();
        manager->setPadChipImage(c.bytes->data(), static_cast<std::int32_t>(c.bytes->size()), c.name);
        GuiPadChipSheet* sheet = manager->getPadChipSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_NE(sheet, before);
        EXPECT_EQ(sheet->getTexture(), nullptr);
        EXPECT_TRUE(sheet->getChips().empty());
        EXPECT_TRUE(log.contains(kPadLoadFailed)) << (c.name ? c.name : "(null)");
    }

    GuiPadChipSheet* kept = manager->getPadChipSheet();
    // The size and the name would both do for a real image, which leaves the null pointer as the
    // reason to ignore the call.
    manager->setPadChipImage(nullptr, 64, "pad.png");
    EXPECT_EQ(manager->getPadChipSheet(), kept);
}

TEST(PadChipSheet, ReadChipListSubstitutesTheGenericPadImage)
{
    ScopedMemoryFiles files;
    // Each asset differs from Generic in one respect: another path, no chip list, the path ahead
    // of the list, or a path without text. The Label in Generic shows that elements between the
    // list and the path do no harm.
    files.access.files["assets.gut"] = R"(<Assets>
  <Generic><ChipList><Chip/></ChipList><Label>a</Label><Path>system/tvn_pad_00.png</Path></Generic>
  <Other><ChipList/><Path>system/tvn_pad_01.png</Path></Other>
  <NoList><Path>system/tvn_pad_00.png</Path></NoList>
  <PathFirst><Path>system/tvn_pad_00.png</Path><ChipList/></PathFirst>
  <NoText><ChipList/><Path/></NoText>
</Assets>)";
    GutDocument doc;
    ASSERT_EQ(doc.load("assets.gut", true), GutDocument::kSuccess);
    const GutElement* assets = doc.findRoot(gutKey("Assets"));
    ASSERT_NE(assets, nullptr);
    // Fatal gtest asserts need a function returning void, so a missing child is reported here and
    // then still dereferenced. Pass names that exist under Assets.
    const auto asset = [assets](const char* name) -> const GutElement& {
        const GutElement* element = assets->findChild(gutKey(name));
        EXPECT_NE(element, nullptr) << name;
        return *element;
    };

    ManagerPtr manager = makeInitializedManager();
    // Made directly and never handed to the manager, which it refers to. Being declared after the
    // manager, it is released first.
    const SheetRef sheet(new GuiPadChipSheet(*manager));
    const struct {
        std::int32_t padType;
        const char* path;
    } types[] = {
        {0, "system/tvn_pad_00.png"}, {1, "system/tvn_pad_04.png"}, {2, "system/tvn_pad_00.png"},
        {3, "system/tvn_pad_03.png"}, {4, "system/tvn_pad_02.png"}, {5, "system/tvn_pad_02.png"},
        {6, "system/tvn_pad_01.png"}, {7, "system/tvn_pad_00.png"}, {-1, "system/tvn_pad_00.png"},
    };
    for (const auto& c : types) {
        // The same sheet answers for all the types, so the type has to be looked up in the manager
        // on every read. Types 4 and 5 share an image, while 0, 2 and the out-of-range -1 keep the
        // path as written.
        manager->setPadType(c.padType);
        EXPECT_EQ(sheet->readChipList(asset("Generic")), c.path) << c.padType;
    }

    manager->setPadType(1);
    // Type 1 turns the generic path into tvn_pad_04.png, so getting tvn_pad_01.png back unchanged
    // shows that a path naming a specific pad is left alone.
    EXPECT_EQ(sheet->readChipList(asset("Other")), "system/tvn_pad_01.png");
    EXPECT_EQ(sheet->readChipList(asset("NoList")), "");
    // The path counts when it follows the chip list; one placed ahead of the list is not picked
    // up.
    EXPECT_EQ(sheet->readChipList(asset("PathFirst")), "");
    EXPECT_EQ(sheet->readChipList(asset("NoText")), "");
}

class PadChipSheetGl : public dravel::test::GlTestFixture {
protected:
    // The texture's first texel, read back from GL.
    static std::vector<std::uint8_t> firstTexel(const orlet::dw::OlTexture& texture)
    {
        // glGetTexImage writes the whole level, so the buffer must hold every texel even though
        // four bytes are returned.
        std::vector<std::uint8_t> texels(static_cast<std::size_t>(texture.getWidth()) * texture.getHeight() * 4);
        texture.bind(0);
        // Rows are packed without padding, to match the buffer size computed above.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        return {texels.begin(), texels.begin() + 4};
    }

    ManagerPtr manager_ = makeInitializedManager();
};

TEST_F(PadChipSheetGl, EachFormatBecomesATextureCutIntoWholeCells)
{
    // Cells are 88 pixels square and partial ones are dropped: 200 by 100 gives 200 / 88 = 2
    // columns and 100 / 88 = 1 row. At 90 by 87 the height is one pixel short of a row, so the
    // texture exists but has no chips.
    const struct {
        const char* name;
        Bytes file;
        int width;
        int height;
        int columns;
        int rows;
    } cases[] = {
        {"pad.PNG", padPng(200, 100), 200, 100, 2, 1}, // the extension in any case
        {"system/pad.webp", dravel::test::encodeLosslessWebp(padRgba(176, 176), 176, 176), 176, 176, 2, 2},
        {"Pad.Avif", dravel::test::encodeAvif(padRgba(90, 87), 90, 87, 8), 90, 87, 1, 0},
    };
    for (const auto& c : cases) {
        manager_->setPadChipImage(c.file.data(), static_cast<std::int32_t>(c.file.size()), c.name);
        const GuiPadChipSheet* sheet = manager_->getPadChipSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_NE(sheet->getTexture(), nullptr) << c.name;
        EXPECT_EQ(sheet->getTexture()->getWidth(), c.width) << c.name;
        EXPECT_EQ(sheet->getTexture()->getHeight(), c.height) << c.name;
        EXPECT_EQ(sheet->getChips(), padCells(c.columns, c.rows)) << c.name;
        const std::vector<std::uint8_t> texel = firstTexel(*sheet->getTexture());
        for (int channel = 0; channel < 4; ++channel) {
            // One tolerance serves the three formats, leaving room for an encoder that rounds a
            // channel.
            EXPECT_NEAR(texel[channel], kPadFirstPixel[channel], 2) << c.name << " channel " << channel;
        }
    }
}

TEST_F(PadChipSheetGl, LoadPadChipImageReplacesTheSheetFromAFile)
{
    ScopedMemoryFiles files;
    // 704 / 88 = 8 columns in a single row.
    const Bytes png = padPng(704, 88);
    files.access.files["system/tvn_pad_03.png"] = std::string(png.begin(), png.end());

    manager_->loadPadChipImage("system/tvn_pad_03.png");
    // This second reference keeps the first sheet alive after the manager replaces it, so its
    // count can still be read at the end.
    const SheetRef first(manager_->getPadChipSheet());
    ASSERT_NE(first.get(), nullptr);
    ASSERT_NE(first->getTexture(), nullptr);
    EXPECT_EQ(first->getChips(), padCells(8, 1));
    EXPECT_EQ(first->getRefCount(), 2);

    // A file that does not open changes nothing.
    manager_->loadPadChipImage("system/missing.png");
    EXPECT_EQ(manager_->getPadChipSheet(), first.get());

    // The next image replaces the sheet; the manager lets go of the old one.
    manager_->loadPadChipImage("system/tvn_pad_03.png");
    // The old sheet is still alive through the local reference, so the new one cannot have been
    // given the same address.
    EXPECT_NE(manager_->getPadChipSheet(), first.get());
    EXPECT_EQ(first->getRefCount(), 1);
}

} // namespace
} // namespace tvn::gui
