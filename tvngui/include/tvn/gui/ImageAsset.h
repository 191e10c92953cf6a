#pragma once
// A named picture a widget's nodes draw from: a label, the image file (or an
// atlas sprite inside one), its texture once requested and optional chips
// (sub-rectangles). It is the one place design pixels become texture pixels:
// it allows for half-size textures, the scale of the file found and the
// sprite's place in its atlas. The manager's pad chip sheet is an asset made
// from an image in memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orlet/OlDwResource.h"
#include "orlet/OlMemory.h"
#include "orlet/OlQID.h"
#include "orlet/OlTexture.h"
#include "tvn/gui/Matrix4.h"

namespace tvn::gui {

class GuiServices;
class GuiTexture;
class ImageAssetUse;
class GutElement;
struct GuiAtlasSprite;
struct GuiRectF;
struct GuiScissor;

// A chip's rectangle in design pixels of the image.
struct ImageAssetChip {
    virtual ~ImageAssetChip() = default;

    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
};

// Width and height.
struct ImageAssetSize {
    float width = 0.0f;
    float height = 0.0f;
};

class ImageAsset : public orlet::OlRefCountedAttr<orlet::noncopyable, int> {
public:
    // The chips of the pad chip sheet.
    static constexpr std::int16_t kPadChipCount = 55;

    explicit ImageAsset(GuiServices* manager);
    ~ImageAsset() override;

    // Reads a layout asset element; nothing without a "ChipList" child. With
    // `defer` the texture is left for ensureLoaded.
    virtual void loadFromElement(const GutElement& element, bool defer);
    // A run-time asset; nothing when `label` is the asset's label already.
    // Loads nothing.
    virtual void setPath(const orlet::OlQID& label, const char* path, bool persistent, bool rawPath);
    virtual void copyFrom(const ImageAsset& source);

    // Requests "<root>/textures/<path>" (a raw path as it stands). A name
    // that could leave the root, or a file path over 511 bytes, is a failed
    // load, logged, with no texture. Nothing for an asset made from memory.
    void loadTexture();
    // loadTexture when there is a path and no texture.
    void ensureLoaded();
    // Drops the texture; a run-time asset that is not persistent also forgets
    // its path, sprite and label.
    void unload();
    // Drops the texture; path and label stay.
    void releaseTexture();
    bool hasTexture() const { return texture_ != nullptr; }

    // In texture pixels: the sprite's size, else the texture's, else (0, 0).
    ImageAssetSize getSize() const;
    // In design units (half-size and the file's scale undone).
    ImageAssetSize getDisplaySize() const;
    // The chip's own size, else the sprite's, else the texture's.
    ImageAssetSize getChipSize(std::int32_t index) const;
    std::int32_t getScale() const;
    // Texture pixels per design pixel of a scale-1, full-size image: 0.5 with
    // half-size textures, then x1.5 for a scale-2 file or x3 for scale 4.
    float getPixelFactor() const;
    // With a new reference; null without a texture.
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> getOlTexture() const;

    // False (nothing drawn) without a texture or before it has loaded.
    bool draw(const GuiRectF& source, const GuiRectF& destination, const Matrix4& matrix, const GuiScissor& clip,
              std::int32_t chip, float shear, bool flipH, bool flipV, bool useSource, bool subPixel) const;
    void drawRadial(const GuiRectF& source, const GuiRectF& destination, const Matrix4& matrix, const GuiScissor& clip,
                    float ratio, bool flipH, bool flipV) const;
    // The texture region of `chip` fitted into `target` keeping its aspect;
    // false before the texture has loaded.
    bool fitInto(GuiRectF& out, const GuiRectF& source, const GuiRectF& target, std::int32_t chip) const;

    // The pad chip sheet: a "pad" memory texture (kind by the file name's
    // extension) cut into the 55 pad chips.
    void loadPadSheetFromMemory(const void* data, std::size_t size, const char* fileName);

    const std::string& getName() const { return name_; }
    const std::string& getPath() const { return path_; }
    const orlet::OlQID& getLabel() const { return label_; }
    const std::shared_ptr<GuiTexture>& getTexture() const { return texture_; }
    const GuiAtlasSprite* getSprite() const { return sprite_; }
    GuiServices* getManager() const { return manager_; }
    std::int16_t getChipCount() const { return chipCount_; }
    const ImageAssetChip* getChip(std::int32_t index) const;
    bool isFromMemory() const { return fromMemory_; }
    bool isRunTime() const { return runTime_; }

private:
    // Only the holds of the drawing nodes count their holders.
    friend class ImageAssetUse;

    // The texture rectangle R of a draw, in texture pixels.
    GuiRectF pixelRect(const GuiRectF& source, std::int32_t chip, bool useSource) const;
    // R of an asset without chips: the source (moved to the sprite), else
    // the whole sprite or texture.
    GuiRectF chiplessRect(const GuiRectF& source) const;
    // Points the asset at the atlas sprite `path` names, if any.
    void lookUpSprite();
    void setChips(std::vector<ImageAssetChip> chips);

    std::string name_;
    std::string path_;
    std::shared_ptr<GuiTexture> texture_;
    orlet::OlQID label_;
    std::unique_ptr<ImageAssetChip[]> chips_;
    const GuiAtlasSprite* sprite_ = nullptr;
    GuiServices* manager_;
    // The drawing nodes holding the asset (ImageAssetUse).
    std::int32_t users_ = 0;
    std::int16_t chipCount_ = 0;
    bool convert16bit_ = false;
    bool clearAlphaZeroColor_ = false;
    bool runTime_ = false;
    bool persistent_ = false;
    bool rawPath_ = false;
    bool fromMemory_ = false;
};

} // namespace tvn::gui
