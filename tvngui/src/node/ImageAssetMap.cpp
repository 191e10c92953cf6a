/*
 * Holds image assets by label, creating one when a label is first seen and passing load and
 * release calls on to each. The map keeps a counted reference to every asset, and find lends a
 * plain pointer without handing that reference over.
 */
#include "tvn/gui/ImageAssetMap.h"

namespace tvn::gui {

namespace {

// Eight bytes of the id as a little-endian number, so the order does not
// depend on the host.
std::uint64_t half(const orlet::OlQID& id, std::size_t offset)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(id.data()) + offset;
    std::uint64_t value = 0;
    // The highest byte goes in first: bytes 01 02 followed by six zeros give 0x0201.
    for (std::size_t i = 8; i-- > 0;) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

} // namespace

bool ImageAssetLabelLess::operator()(const orlet::OlQID& a, const orlet::OlQID& b) const
{
    // The second eight bytes decide only when the first eight are equal, so two labels count as
    // the same key just when all 16 bytes match.
    const std::uint64_t a0 = half(a, 0);
    const std::uint64_t b0 = half(b, 0);
    if (a0 != b0) {
        return a0 < b0;
    }
    return half(a, 8) < half(b, 8);
}

void ImageAssetMap::addFromElement(const GutElement& element, const orlet::OlQID& label, bool loadFlag)
{
    // The first element with a label wins and a later one is not even read, whereas setFile
    // changes the entry that exists.
    if (assets_.contains(label)) {
        return;
    }
    orlet::dw::OlRefPtr<ImageAsset> asset(new ImageAsset(manager_));
    asset->read(element, label, loadFlag);
    assets_.emplace(label, std::move(asset));
}

void ImageAssetMap::setFile(const orlet::OlQID& label, const char* fileName, bool a, bool b)
{
    auto found = assets_.find(label);
    if (found == assets_.end()) {
        found = assets_.emplace(label, orlet::dw::OlRefPtr<ImageAsset>(new ImageAsset(manager_))).first;
    }
    found->second->setFile(label, fileName, a, b);
}

ImageAsset* ImageAssetMap::find(const orlet::OlQID& label) const
{
    auto found = assets_.find(label);
    return found != assets_.end() ? found->second.get() : nullptr;
}

void ImageAssetMap::releaseAllTextures(bool flag)
{
    for (auto& [label, asset] : assets_) {
        asset->releaseTexture(flag);
    }
}

void ImageAssetMap::ensureAllLoaded()
{
    for (auto& [label, asset] : assets_) {
        asset->ensureLoaded();
    }
}

} // namespace tvn::gui
