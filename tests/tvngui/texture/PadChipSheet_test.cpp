// The pad chip sheet: the manager's asset made from an image in memory (kind
// by extension, the fixed chip table, never released), its replacement, and
// the pad image a layout's generic pad path stands for.
#include "ImageAssetTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "../GutTestFiles.h"
#include "CapturingSink.h"
#include "TestImageFiles.h"

namespace {

using dravel::test::Bytes;
using tvn::gui::GuiTexture;
using tvn::gui::test::assetElement;
using tvn::gui::test::AssetRef;
using tvn::gui::test::chip;

// The first pixel of every test sheet; the rest is transparent black.
constexpr std::uint8_t kFirstPixel[4] = {200, 40, 90, 255};

// The pixels are tightly packed RGBA, so 176 x 88 takes 176 * 88 * 4 = 61952 bytes. Both sides
// must be at least 1, because the copy writes four bytes without looking at the size.
Bytes sheetRgba(int width, int height)
{
    Bytes rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    std::copy(std::begin(kFirstPixel), std::end(kFirstPixel), rgba.begin());
    return rgba;
}

// Only the size and the rows are set; the rest of the description keeps its defaults, which have
// to suit four-byte RGBA rows.
Bytes sheetPng(int width, int height)
{
    dravel::test::PngDescription png;
    png.width = static_cast<std::uint32_t>(width);
    png.height = static_cast<std::uint32_t>(height);
    png.rows = sheetRgba(width, height);
    return dravel::test::encodePng(png);
}

// The suite is named after what it tests.
class PadChipSheet : public tvn::gui::test::ImageAssetFixture {
protected:
    // A fresh manager: memory textures are cached by name.
    tvn::gui::GuiManager& freshManager()
    {
        // The assignment destroys the previous manager, so a reference an earlier call returned
        // must not be used after this.
        manager_ = std::make_unique<tvn::gui::GuiManager>();
        return *manager_;
    }

    // Reads the whole of level 0 back and keeps four bytes, since glGetTexImage cannot fetch part
    // of an image. It needs a current GL context, and the texture has to be bound before the read.
    static std::vector<std::uint8_t> firstTexel(const orlet::dw::OlTexture& texture)
    {
        std::vector<std::uint8_t> texels(static_cast<std::size_t>(texture.getWidth()) * texture.getHeight() * 4);
        texture.bind(0);
        // An alignment of 8 left by other code would pad the rows of a texture with an odd width
        // and write past the end of the buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        return {texels.begin(), texels.begin() + 4};
    }
};

// The pad type is set before each read, because the path is chosen from the type the manager holds
// at that time. The type is not the number in the file name: 1 gives tvn_pad_04, 4 and 5 share
// tvn_pad_02, and 2, 7 and -1 stay with the generic image.
TEST_F(PadChipSheet, PadTypeSubstitution)
{
    const std::string generic = assetElement(chip(0, 0, 88, 88), "<Path>system/tvn_pad_00.png</Path>");
    const struct {
        std::int32_t padType;
        const char* path;
    } types[] = {
        {0, "system/tvn_pad_00.png"}, {1, "system/tvn_pad_04.png"}, {2, "system/tvn_pad_00.png"},
        {3, "system/tvn_pad_03.png"}, {4, "system/tvn_pad_02.png"}, {5, "system/tvn_pad_02.png"},
        {6, "system/tvn_pad_01.png"}, {7, "system/tvn_pad_00.png"}, {-1, "system/tvn_pad_00.png"},
    };
    for (const auto& c : types) {
        manager_->setPadType(c.padType);
        const AssetRef asset = readAsset(generic, false);
        EXPECT_EQ(asset->getName(), c.path) << c.padType;
        EXPECT_EQ(asset->getPath(), c.path) << c.padType;
        ASSERT_NE(asset->getTexture(), nullptr);
        // The texture's name is the full path under the fixture's directory, which shows that the
        // substitute was used for the texture too and not just for the asset's labels.
        EXPECT_EQ(asset->getTexture()->getName(), temp_.path().string() + "/textures/" + c.path) << c.padType;
    }

    // Only the generic name is replaced.
    manager_->setPadType(1);
    EXPECT_EQ(readAsset(assetElement("", "<Path>system/tvn_pad_01.png</Path>"), true)->getPath(),
              "system/tvn_pad_01.png");
}

TEST_F(PadChipSheet, MemorySheetKindByExtensionAndItsChips)
{
    const Bytes png = sheetPng(704, 616);
    const Bytes webp = dravel::test::encodeLosslessWebp(sheetRgba(176, 88), 176, 88);
    const Bytes avif = dravel::test::encodeAvif(sheetRgba(90, 88), 90, 88, 8);
    // The extension is matched without regard to case and decides the decoder. PNG bytes named
    // "pad.bmp" or plain "pad" therefore get no texture, while AVIF bytes are still recognised
    // without an extension.
    const struct {
        const char* name;
        const Bytes* bytes;
        std::uint8_t kind; // 0: nothing decodes
    } cases[] = {
        {"pad.PNG", &png, GuiTexture::kPng},
        {"system/pad.webp", &webp, GuiTexture::kWebp},
        {"Pad.Avif", &avif, GuiTexture::kAvif},
        {"pad", &avif, GuiTexture::kAvif}, // no extension: kind 0
        {"pad", &png, 0},
        {"pad.bmp", &png, 0},
    };
    for (const auto& c : cases) {
        tvn::gui::GuiManager& manager = freshManager();
        // The sink has to exist before the image is set to catch the load message. A new one for
        // each case keeps an earlier failure from satisfying a later check.
        dravel::test::CapturingSink log;
        manager.setPadChipImage(c.bytes->data(), static_cast<std::int32_t>(c.bytes->size()), c.name);
        tvn::gui::ImageAsset* sheet = manager.getPadChipSheet();
        // The asset and its chips exist even when the bytes do not decode; only hasTexture tells
        // the two outcomes apart.
        ASSERT_NE(sheet, nullptr) << c.name;
        EXPECT_TRUE(sheet->isFromMemory());
        EXPECT_EQ(sheet->getChipCount(), tvn::gui::ImageAsset::kPadChipCount);
        if (c.kind == 0) {
            EXPECT_FALSE(sheet->hasTexture()) << c.name;
            EXPECT_TRUE(log.contains("texture is load failed: <tvn_mem_tex_pad>")) << c.name;
            continue;
        }
        ASSERT_TRUE(sheet->hasTexture()) << c.name;
        EXPECT_EQ(sheet->getTexture()->getKind(), c.kind) << c.name;
        // "pad.PNG", "system/pad.webp" and "Pad.Avif" all end up under this one name, which is why
        // each case needs its own manager.
        EXPECT_EQ(sheet->getTexture()->getName(), "tvn_mem_tex_pad");
        const std::vector<std::uint8_t> texel = firstTexel(*sheet->getOlTexture());
        for (int channel = 0; channel < 4; ++channel) {
            EXPECT_NEAR(texel[channel], kFirstPixel[channel], 2) << c.name << " channel " << channel;
        }
    }

    // A chip's place does not follow from its index: 7 lies at 7 * 88 = 616 in the first row, but
    // 30 sits above 22, and 14, 15, 19 and 36 are smaller than 88 x 88.
    const struct {
        int index;
        std::uint16_t x, y, width, height;
    } chips[] = {
        {0, 0, 0, 88, 88},      {7, 616, 0, 88, 88},    {13, 440, 88, 88, 88},  {14, 530, 114, 16, 26},
        {15, 548, 114, 26, 16}, {19, 598, 90, 16, 24},  {22, 616, 176, 88, 88}, {29, 528, 264, 88, 88},
        {30, 616, 88, 88, 88},  {31, 616, 264, 88, 88}, {35, 264, 176, 88, 88}, {36, 352, 176, 48, 48},
        {44, 616, 352, 88, 88}, {50, 440, 440, 88, 88}, {54, 264, 528, 88, 88},
    };
    // This is the sheet of the last case, "pad.bmp", which has no texture, so the chip table is
    // shown not to depend on a decoded image.
    const tvn::gui::ImageAsset& sheet = *manager_->getPadChipSheet();
    for (const auto& c : chips) {
        const tvn::gui::ImageAssetChip* read = sheet.getChip(c.index);
        ASSERT_NE(read, nullptr) << c.index;
        EXPECT_EQ(read->x, c.x) << c.index;
        EXPECT_EQ(read->y, c.y) << c.index;
        EXPECT_EQ(read->width, c.width) << c.index;
        EXPECT_EQ(read->height, c.height) << c.index;
    }
    // Chip 54 is the last one; an index just past the table gives null.
    EXPECT_EQ(sheet.getChip(55), nullptr);
}

TEST_F(PadChipSheet, MemorySheetIsNeverReleasedAndReplacedWhole)
{
    dravel::test::ScopedMemoryFiles files;
    const Bytes png = sheetPng(704, 88);
    files.access.files["system/tvn_pad_03.png"] = std::string(png.begin(), png.end());
    EXPECT_EQ(manager_->getPadChipSheet(), nullptr);

    manager_->loadPadChipImage("system/tvn_pad_03.png");
    // This second reference, next to the manager's own, makes the count 2 and keeps the old asset
    // alive once the manager replaces it.
    const AssetRef first(manager_->getPadChipSheet());
    ASSERT_NE(first.get(), nullptr);
    ASSERT_TRUE(first->hasTexture());
    EXPECT_EQ(first->getRefCount(), 2);
    const auto texture = first->getTexture();
    first->releaseTexture();
    first->unload();
    first->loadTexture();
    EXPECT_EQ(first->getTexture(), texture) << "a memory texture stays with its asset";

    // Neither a file that does not open nor missing bytes change the sheet.
    manager_->loadPadChipImage("system/missing.png");
    // The size is not zero, so it is the null pointer alone that has to be refused.
    manager_->setPadChipImage(nullptr, 64, "pad.png");
    EXPECT_EQ(manager_->getPadChipSheet(), first.get());

    // The next image makes a new asset; the manager lets go of the old one.
    // Its texture is the cached "pad" memory texture.
    manager_->loadPadChipImage("system/tvn_pad_03.png");
    // The old asset is still held by `first`, so the new one cannot reuse its address and
    // comparing the pointers is meaningful.
    ASSERT_NE(manager_->getPadChipSheet(), first.get());
    EXPECT_EQ(first->getRefCount(), 1);
    EXPECT_EQ(manager_->getPadChipSheet()->getTexture(), texture);
}

} // namespace
