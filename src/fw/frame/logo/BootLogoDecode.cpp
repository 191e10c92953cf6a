/*
 * Reads a picture file whole, decodes it with the decoder its name selects, and hands the pixel
 * block to a shared object that frees it with its last owner.
 */
#include "fw/frame/logo/BootLogoDecode.h"

#include <string>

#include "dravel/fw/util/FileUtil.h"
#include "orlet/OlMemory.h"
#include "tvn/gui/GuiImageCodec.h"

namespace dravel::fw::frame::logo {
namespace {

using Decoder = std::uint8_t* (*)(std::uint8_t*, std::int32_t, std::int32_t&, std::int32_t&);

Decoder decoderFor(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Png:
        return tvn::gui::GuiImageUtil::decodePngFromMemory;
    case PictureFormat::Webp:
        return tvn::gui::GuiImageUtil::decodeWebpFromMemory;
    case PictureFormat::Avif:
        return tvn::gui::GuiImageUtil::decodeAvifFromMemory;
    case PictureFormat::None:
        break;
    }
    return nullptr;
}

} // namespace

BootLogoPixels::~BootLogoPixels()
{
    orlet::OlMemoryProvider::deallocate(data_);
}

std::shared_ptr<BootLogoPixels> decodeBootLogoPicture(std::string_view dataDirectory, const BootLogoPicture& picture)
{
    // Chosen before reading, so an unsupported name costs no file access.
    const Decoder decode = decoderFor(pictureFormat(picture.name));
    if (decode == nullptr) {
        return nullptr;
    }
    // The name is joined as it is; refusing absolute names and parent pieces is left to
    // listBootLogoPictures().
    const std::shared_ptr<util::FileBuffer> file =
        util::FileUtil::readFile(std::string(dataDirectory) + "/" + picture.name, 0);
    if (!file) {
        return nullptr;
    }
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The decoder fills width and height through its reference parameters.
    std::uint8_t* pixels = decode(file->data, file->size, width, height);
    if (pixels == nullptr) {
        return nullptr;
    }
    file->data = nullptr; // the decoder took the file's block over
    // From here the BootLogoPixels object owns the block.
    return std::make_shared<BootLogoPixels>(pixels, width, height);
}

} // namespace dravel::fw::frame::logo
