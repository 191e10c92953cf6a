// AVIF reading through libavif, loaded on the first AVIF picture: the
// library brings the AV1 codecs (encoders too), whose loading would
// otherwise cost every start of every program, most of which read none.
#include "AvifReader.h"

#include <dlfcn.h>

#include <avif/avif.h>

#include "orlet/OlLogger.h"
#include "tvn/gui/ImageLimits.h"

namespace tvn::gui {
namespace {

// The functions the reader calls, from the library the build linked against
// (DRAVEL_AVIF_LIBRARY: its file name with the ABI version).
struct AvifLibrary {
    decltype(&avifDecoderCreate) decoderCreate = nullptr;
    decltype(&avifDecoderDestroy) decoderDestroy = nullptr;
    decltype(&avifDecoderSetIOMemory) decoderSetIOMemory = nullptr;
    decltype(&avifDecoderParse) decoderParse = nullptr;
    decltype(&avifDecoderNextImage) decoderNextImage = nullptr;
    decltype(&avifRGBImageSetDefaults) rgbImageSetDefaults = nullptr;
    decltype(&avifImageYUVToRGB) imageYUVToRGB = nullptr;

    bool load()
    {
        // Kept for the rest of the process: decoders may outlive any caller.
        void* handle = dlopen(DRAVEL_AVIF_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            orlet::OlLogger::error("AvifReader: cannot load %s: %s", DRAVEL_AVIF_LIBRARY, dlerror());
            return false;
        }
        return find(handle, decoderCreate, "avifDecoderCreate") && find(handle, decoderDestroy, "avifDecoderDestroy") &&
               find(handle, decoderSetIOMemory, "avifDecoderSetIOMemory") &&
               find(handle, decoderParse, "avifDecoderParse") &&
               find(handle, decoderNextImage, "avifDecoderNextImage") &&
               find(handle, rgbImageSetDefaults, "avifRGBImageSetDefaults") &&
               find(handle, imageYUVToRGB, "avifImageYUVToRGB");
    }

    template <typename Function>
    static bool find(void* handle, Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(dlsym(handle, name));
        if (function == nullptr) {
            orlet::OlLogger::error("AvifReader: %s has no %s", DRAVEL_AVIF_LIBRARY, name);
        }
        return function != nullptr;
    }
};

// Null when the library or one of its functions is missing (logged once):
// every AVIF picture then fails to read.
const AvifLibrary* avifLibrary()
{
    static const AvifLibrary* const library = [] {
        static AvifLibrary loaded;
        return loaded.load() ? &loaded : nullptr;
    }();
    return library;
}

} // namespace

void AvifReader::DecoderDeleter::operator()(avifDecoder* decoder) const noexcept
{
    // A decoder exists only once the library was loaded.
    avifLibrary()->decoderDestroy(decoder);
}

AvifReader::AvifReader(const std::uint8_t* data, std::size_t size)
{
    const AvifLibrary* avif = avifLibrary();
    if (avif == nullptr) {
        return;
    }
    decoder_.reset(avif->decoderCreate());
    if (!decoder_ || data == nullptr || size == 0) {
        return;
    }
    // Refused while parsing, before the codec allocates for the picture.
    decoder_->imageDimensionLimit = static_cast<std::uint32_t>(kMaxImageSide);
    decoder_->imageSizeLimit = static_cast<std::uint32_t>(kMaxImagePixels);
    if (avif->decoderSetIOMemory(decoder_.get(), data, size) != AVIF_RESULT_OK ||
        avif->decoderParse(decoder_.get()) != AVIF_RESULT_OK ||
        avif->decoderNextImage(decoder_.get()) != AVIF_RESULT_OK) {
        return;
    }
    // The size of the decoded picture, which is what the conversion writes.
    const avifImage* image = decoder_->image;
    if (!withinImageLimits(image->width, image->height)) {
        return;
    }
    picture_ = AvifPicture{static_cast<std::int32_t>(image->width), static_cast<std::int32_t>(image->height)};
}

AvifReader::~AvifReader() = default;

bool AvifReader::convertInto(std::uint8_t* rgba) const
{
    if (!picture_ || rgba == nullptr) {
        return false;
    }
    // libavif scales any bit depth to 8-bit RGBA straight into the block.
    const AvifLibrary* avif = avifLibrary();
    const avifImage* image = decoder_->image;
    avifRGBImage rgb;
    avif->rgbImageSetDefaults(&rgb, image);
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.depth = 8;
    rgb.pixels = rgba;
    rgb.rowBytes = image->width * 4;
    return avif->imageYUVToRGB(image, &rgb) == AVIF_RESULT_OK;
}

} // namespace tvn::gui
