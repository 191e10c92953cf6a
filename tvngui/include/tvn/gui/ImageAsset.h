#pragma once
// A named texture of a widget that image, nine-grid and number nodes draw.
//
// Stand-in: the node layer plugs in here. Until textures are loaded for
// assets, an asset holds its label, its texture file name and the two flags
// given with it; "loading" only marks an asset that has a file as holding
// its texture, and releasing or unloading clears that mark.
#include <string>

#include "orlet/OlMemory.h"
#include "orlet/OlQID.h"

namespace tvn::gui {

class GuiManager;
class GutElement;

class ImageAsset : public orlet::OlRefCountedAttr<> {
public:
    explicit ImageAsset(GuiManager* manager) : manager_(manager) {}

    // Takes the label from the element's "Label"; with loadFlag the texture
    // is asked for at once.
    void read(const GutElement& element, const orlet::OlQID& label, bool loadFlag);
    // Points the asset at another texture file and drops the current texture.
    void setFile(const orlet::OlQID& label, const char* fileName, bool a, bool b);
    // Loads the texture when there is a file and no texture yet.
    void ensureLoaded();
    void releaseTexture(bool flag);
    void unload() { loaded_ = false; }
    bool isLoaded() const { return loaded_; }

    const orlet::OlQID& getLabel() const { return label_; }
    const std::string& getFileName() const { return fileName_; }
    GuiManager* getManager() const { return manager_; }

private:
    GuiManager* manager_;
    orlet::OlQID label_;
    std::string fileName_;
    bool flagA_ = false;
    bool flagB_ = false;
    bool loaded_ = false;
};

} // namespace tvn::gui
