/*
 * Turns an image held in memory into a texture and cuts it into a grid of equal square chips for
 * the pad buttons. The file name's extension picks the decoder, which works on a private copy of
 * the bytes. A load first drops the previous texture and chips, so a failed one leaves the sheet
 * empty. Separately, the layout's chip list path is read, and the generic pad image in it is
 * replaced by the one for the manager's current pad type.
 */
#include "tvn/gui/GuiPadChipSheet.h"

#include <strings.h>

#include <cstring>

#include "orlet/OlLogger.h"
#include "tvn/gui/GuiImageCodec.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GutDocument.h"

namespace tvn::gui {
namespace {

using DecodeFunction = std::uint8_t* (*)(std::uint8_t*, std::int32_t, std::int32_t&, std::int32_t&);

// The memory texture's name in the texture cache ("tvn_mem_tex_" + "pad").
constexpr const char* kPadTextureName = "tvn_mem_tex_pad";
// Both the fallback for pad types without an image of their own and the path that readChipList
// takes as a request to choose by type.
constexpr const char* kGenericPadImage = "system/tvn_pad_00.png";

// Null when the name has no extension the decoders read.
DecodeFunction decoderForName(const char* fileName)
{
    // The last dot counts, so "a.png.webp" is read as WebP; case is ignored below.
    const char* dot = fileName != nullptr ? std::strrchr(fileName, '.') : nullptr;
    if (dot == nullptr) {
        return nullptr;
    }
    if (strcasecmp(dot, ".avif") == 0) {
        return &GuiImageUtil::decodeAvifFromMemory;
    }
    if (strcasecmp(dot, ".webp") == 0) {
        return &GuiImageUtil::decodeWebpFromMemory;
    }
    if (strcasecmp(dot, ".png") == 0) {
        return &GuiImageUtil::decodePngFromMemory;
    }
    return nullptr;
}

const char* padImageForType(std::int32_t padType)
{
    switch (padType) {
    case 1:
        return "system/tvn_pad_04.png";
    case 3:
        return "system/tvn_pad_03.png";
    case 4:
    case 5:
        return "system/tvn_pad_02.png";
    case 6:
        return "system/tvn_pad_01.png";
    default:
        return kGenericPadImage;
    }
}

// The decoders take counted blocks and free them only on success.
std::uint8_t* decodeCopy(DecodeFunction decode, const void* bytes, std::int32_t size, std::int32_t& width,
                         std::int32_t& height)
{
    // A decoder that succeeds frees its input, so it must get a block from this allocator and not
    // the caller's bytes.
    auto* file = static_cast<std::uint8_t*>(orlet::OlMemoryProvider::allocate(static_cast<std::uint64_t>(size), 0));
    if (file == nullptr) {
        return nullptr;
    }
    std::memcpy(file, bytes, static_cast<std::size_t>(size));
    std::uint8_t* pixels = decode(file, size, width, height);
    if (pixels == nullptr) {
        // After a failure the copy is still ours; freeing it after a success would free it twice.
        orlet::OlMemoryProvider::deallocate(file);
    }
    return pixels;
}

} // namespace

void GuiPadChipSheet::loadFromMemory(const void* bytes, std::int32_t size, const char* fileName)
{
    texture_.release();
    chips_.clear();
    const DecodeFunction decode = decoderForName(fileName);
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t* pixels =
        decode != nullptr && bytes != nullptr && size > 0 ? decodeCopy(decode, bytes, size, width, height) : nullptr;
    if (pixels != nullptr) {
        orlet::dw::OlTexture::create(texture_, orlet::dw::kTextureRgba8888, width, height, pixels,
                                     orlet::dw::kFilterLinear, orlet::dw::kWrapClamp);
        // The decoded pixels belong to this function and are freed whether or not a texture came
        // of them.
        orlet::OlMemoryProvider::deallocate(pixels);
    }
    // One test covers an unknown extension, empty input, a failed decode and a failed texture
    // creation.
    if (texture_.get() == nullptr) {
        orlet::OlLogger::error("texture is load failed: <%s>", kPadTextureName);
        return;
    }
    // Decoded sides are at most kMaxImageSide, so every cell fits 16 bits.
    const std::int32_t columns = width / kCellSize;
    // The division drops a partial cell at the right or bottom edge.
    const std::int32_t rows = height / kCellSize;
    chips_.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    // Chips are numbered row by row: with 4 columns, row 1, column 2 is chip 6.
    for (std::int32_t row = 0; row < rows; ++row) {
        for (std::int32_t column = 0; column < columns; ++column) {
            chips_.push_back({static_cast<std::uint16_t>(column * kCellSize),
                              static_cast<std::uint16_t>(row * kCellSize), static_cast<std::uint16_t>(kCellSize),
                              static_cast<std::uint16_t>(kCellSize)});
        }
    }
}

std::string GuiPadChipSheet::readChipList(const GutElement& asset) const
{
    const GutElement* chipList = asset.findChild(gutKey("ChipList"));
    if (chipList == nullptr) {
        return {};
    }
    // The path is a sibling that follows ChipList, not a child of it.
    const GutElement* path = chipList->findNextSibling(gutKey("Path"));
    const char* text = path != nullptr ? path->getText() : nullptr;
    if (text == nullptr) {
        return {};
    }
    // With pad type 4, "system/tvn_pad_00.png" becomes "system/tvn_pad_02.png"; another path is
    // returned unchanged.
    if (std::strcmp(text, kGenericPadImage) == 0) {
        return padImageForType(manager_.getPadType());
    }
    return text;
}

} // namespace tvn::gui
