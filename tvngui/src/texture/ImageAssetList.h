#pragma once
// A widget's image assets by label. Labels are ordered by their first eight
// bytes, then their last eight, each read as an unsigned 64-bit number.
#include <map>

#include "orlet/OlDwResource.h"
#include "orlet/OlMemory.h"
#include "orlet/OlQID.h"
#include "tvn/gui/ImageAsset.h"

namespace tvn::gui {

class GuiManager;
class GutElement;

struct ImageAssetLabelLess {
    bool operator()(const orlet::OlQID& a, const orlet::OlQID& b) const;
};

class ImageAssetList : public orlet::OlRefCountedAttr<orlet::noncopyable, int> {
public:
    // New assets are bound to the manager.
    void setManager(GuiManager* manager) { manager_ = manager; }
    GuiManager* getManager() const { return manager_; }

    // A new asset read from the element, unless its label has an entry: the
    // first definition stays.
    void loadAsset(const GutElement& element, bool defer);
    // A copy of the asset unless its label has an entry; null is ignored.
    void addCopy(const ImageAsset* asset);
    // setPath on the label's asset, made when missing.
    void addPath(const orlet::OlQID& label, const char* path, bool persistent, bool rawPath);
    void ensureAllLoaded();
    void unloadAll();
    // Null for a label no asset has.
    ImageAsset* find(const orlet::OlQID& label) const;
    std::size_t size() const { return assets_.size(); }

private:
    GuiManager* manager_ = nullptr;
    std::map<orlet::OlQID, orlet::dw::OlRefPtr<ImageAsset>, ImageAssetLabelLess> assets_;
};

} // namespace tvn::gui
