#pragma once
// A widget's image assets by label. Labels are ordered by their first eight
// bytes, then their last eight, each read as an unsigned 64-bit number.
#include <cstdint>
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

class ImageAssetMap : public orlet::OlRefCountedAttr<> {
public:
    // New assets are bound to the manager.
    void setManager(GuiManager* manager) { manager_ = manager; }
    GuiManager* getManager() const { return manager_; }

    // A new asset read from the element under `label`, unless the label is
    // taken: the first definition stays.
    void addFromElement(const GutElement& element, const orlet::OlQID& label, bool loadFlag);
    // On the asset of that label, made when missing.
    void setFile(const orlet::OlQID& label, const char* fileName, bool a, bool b);
    // Null for a label no asset has.
    ImageAsset* find(const orlet::OlQID& label) const;
    void releaseAllTextures(bool flag);
    void ensureAllLoaded();
    std::size_t size() const { return assets_.size(); }

private:
    GuiManager* manager_ = nullptr;
    std::map<orlet::OlQID, orlet::dw::OlRefPtr<ImageAsset>, ImageAssetLabelLess> assets_;
};

} // namespace tvn::gui
