#include "ImageAssetList.h"

#include <cstdint>

#include "tvn/gui/GuiServices.h"
#include "../gut/GutDocument.h"

namespace tvn::gui {
namespace {

// Eight bytes of the id as a little-endian number, so the order does not
// depend on the host.
std::uint64_t labelHalf(const orlet::OlQID& id, std::size_t offset)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(id.data()) + offset;
    std::uint64_t value = 0;
    for (std::size_t i = 8; i-- > 0;) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

} // namespace

bool ImageAssetLabelLess::operator()(const orlet::OlQID& a, const orlet::OlQID& b) const
{
    const std::uint64_t a0 = labelHalf(a, 0);
    const std::uint64_t b0 = labelHalf(b, 0);
    if (a0 != b0) {
        return a0 < b0;
    }
    return labelHalf(a, 8) < labelHalf(b, 8);
}

void ImageAssetList::loadAsset(const GutElement& element, bool defer)
{
    // The entry is keyed by the element's own label, read before anything
    // else, so the first definition of a label stays (and an element the
    // asset cannot read is still found by its label).
    orlet::OlQID label;
    if (const GutElement* labelElement = element.findChild(gutKey("Label"))) {
        label = labelElement->getQID(manager_ != nullptr && manager_->isHashLongNames(), orlet::OlQID());
    }
    if (assets_.contains(label)) {
        return;
    }
    orlet::dw::OlRefPtr<ImageAsset> asset(new ImageAsset(manager_));
    asset->loadFromElement(element, defer);
    assets_.emplace(label, std::move(asset));
}

void ImageAssetList::addCopy(const ImageAsset* asset)
{
    if (asset == nullptr || assets_.contains(asset->getLabel())) {
        return;
    }
    orlet::dw::OlRefPtr<ImageAsset> copy(new ImageAsset(manager_));
    copy->copyFrom(*asset);
    assets_.emplace(asset->getLabel(), std::move(copy));
}

void ImageAssetList::addPath(const orlet::OlQID& label, const char* path, bool persistent, bool rawPath)
{
    auto found = assets_.find(label);
    if (found == assets_.end()) {
        found = assets_.emplace(label, orlet::dw::OlRefPtr<ImageAsset>(new ImageAsset(manager_))).first;
    }
    found->second->setPath(label, path, persistent, rawPath);
}

void ImageAssetList::ensureAllLoaded()
{
    for (auto& [label, asset] : assets_) {
        asset->ensureLoaded();
    }
}

void ImageAssetList::unloadAll()
{
    for (auto& [label, asset] : assets_) {
        asset->unload();
    }
}

ImageAsset* ImageAssetList::find(const orlet::OlQID& label) const
{
    const auto found = assets_.find(label);
    return found != assets_.end() ? found->second.get() : nullptr;
}

} // namespace tvn::gui
