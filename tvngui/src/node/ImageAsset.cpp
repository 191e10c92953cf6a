/*
 * Keeps an image asset's label, file name, flags and loaded mark; ensureLoaded sets the mark only
 * when there is a file name, and setFile and releaseTexture clear it.
 */
#include "tvn/gui/ImageAsset.h"

namespace tvn::gui {

void ImageAsset::read(const GutElement& /*element*/, const orlet::OlQID& label, bool loadFlag)
{
    label_ = label;
    if (loadFlag) {
        ensureLoaded();
    }
}

void ImageAsset::setFile(const orlet::OlQID& label, const char* fileName, bool a, bool b)
{
    label_ = label;
    fileName_ = fileName != nullptr ? fileName : "";
    flagA_ = a;
    flagB_ = b;
    loaded_ = false;
}

void ImageAsset::ensureLoaded()
{
    if (!loaded_ && !fileName_.empty()) {
        loaded_ = true;
    }
}

void ImageAsset::releaseTexture(bool /*flag*/)
{
    loaded_ = false;
}

} // namespace tvn::gui
