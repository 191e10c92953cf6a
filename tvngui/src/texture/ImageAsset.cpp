// ImageAsset: reading, paths, sprites, texture requests and sizes. Drawing is
// in ImageAsset_draw.cpp.
#include "tvn/gui/ImageAsset.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "TexturePath.h"
#include "orlet/OlLogger.h"
#include "GuiAtlasInfo.h"
#include "tvn/gui/GuiServices.h"
#include "../gut/GutDocument.h"
#include "GuiTexture.h"

namespace tvn::gui {
namespace {

// loadFromElement replaces a layout path only when it equals this string exactly, and only when
// there is a manager to ask for the pad type.
constexpr const char* kGenericPadImage = "system/tvn_pad_00.png";

// The pad picture a layout's generic pad image stands for.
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
    // Types without a picture of their own, such as 0 and 2, keep the generic path, so the result
    // is not null.
    default:
        return kGenericPadImage;
    }
}

// The pad sheet is eight 88-pixel columns wide; the small chips 14 to 19 sit
// in the second row's free space.
constexpr std::uint16_t kPadCell = 88;

// A chip's index is its place in the order of these calls, so an entry added or moved in the
// middle renumbers the ones after it. That is why the third sheet row is split: chips 20 to 22 are
// its columns 5 to 7 (440 = 5 * 88), while its columns 0 to 3 come later as 32 to 35.
std::vector<ImageAssetChip> padSheetChips()
{
    std::vector<ImageAssetChip> chips;
    chips.reserve(ImageAsset::kPadChipCount);
    const auto add = [&chips](int x, int y, int width, int height) {
        ImageAssetChip chip;
        chip.x = static_cast<std::uint16_t>(x);
        chip.y = static_cast<std::uint16_t>(y);
        chip.width = static_cast<std::uint16_t>(width);
        chip.height = static_cast<std::uint16_t>(height);
        chips.push_back(chip);
    };
    const auto row = [&add](int y, int count) {
        for (int i = 0; i < count; ++i) {
            add(kPadCell * i, y, kPadCell, kPadCell);
        }
    };
    row(0, 8);  // 0-7
    row(88, 6); // 8-13
    add(530, 114, 16, 26);
    add(548, 114, 26, 16);
    add(528, 90, 24, 16);
    add(554, 90, 24, 16);
    add(580, 90, 16, 24);
    add(598, 90, 16, 24); // 14-19
    add(440, 176, kPadCell, kPadCell);
    add(528, 176, kPadCell, kPadCell);
    add(616, 176, kPadCell, kPadCell); // 20-22
    row(264, 7);                       // 23-29
    add(616, 88, kPadCell, kPadCell);
    add(616, 264, kPadCell, kPadCell); // 30, 31
    row(176, 4);                       // 32-35
    add(352, 176, 48, 48);             // 36
    row(352, 8);                       // 37-44
    row(440, 6);                       // 45-50
    row(528, 4);                       // 51-54
    return chips;
}

// The kind of an image in memory by its file name's extension.
std::int32_t padSheetKind(const char* fileName)
{
    // The last dot counts and case does not: "pad.v2.PNG" is a PNG. A null name, one without a dot
    // or an unknown extension gives kNotLoaded.
    const char* dot = fileName != nullptr ? std::strrchr(fileName, '.') : nullptr;
    if (dot == nullptr) {
        return GuiTexture::kNotLoaded;
    }
    if (strcasecmp(dot, ".avif") == 0) {
        return GuiTexture::kAvif;
    }
    if (strcasecmp(dot, ".webp") == 0) {
        return GuiTexture::kWebp;
    }
    if (strcasecmp(dot, ".png") == 0) {
        return GuiTexture::kPng;
    }
    return GuiTexture::kNotLoaded;
}

ImageAssetSize textureSize(const orlet::dw::OlTexture& texture)
{
    return {static_cast<float>(texture.getWidth()), static_cast<float>(texture.getHeight())};
}

} // namespace

ImageAsset::ImageAsset(GuiServices* manager) : manager_(manager) {}

ImageAsset::~ImageAsset() = default;

// Reads the chip list first, then only the siblings that follow it; an element without a ChipList
// leaves the asset unchanged. The path is acted on after the loop, because loadTexture passes on
// the 16-bit and clear-alpha flags, which may stand behind Path in the layout.
void ImageAsset::loadFromElement(const GutElement& element, bool defer)
{
    const GutElement* chipList = element.findChild(gutKey("ChipList"));
    if (chipList == nullptr) {
        return;
    }
    std::vector<ImageAssetChip> chips;
    for (const GutElement* chip = chipList->findChild(gutKey("Chip")); chip != nullptr;
         chip = chip->findNextSibling(gutKey("Chip"))) {
        ImageAssetChip read;
        if (const GutElement* position = chip->findChild(gutKey("Position"))) {
            const GutIntPair xy = position->getIntPair();
            read.x = static_cast<std::uint16_t>(xy[0]);
            read.y = static_cast<std::uint16_t>(xy[1]);
            // The size is whichever element follows Position; its name is not checked.
            if (const GutElement* size = position->getNextSibling()) {
                const GutIntPair wh = size->getIntPair();
                read.width = static_cast<std::uint16_t>(wh[0]);
                read.height = static_cast<std::uint16_t>(wh[1]);
            }
        }
        // A chip without a Position is still stored, so the chips after it keep their index.
        chips.push_back(read);
    }
    setChips(std::move(chips));

    static const std::uint32_t kLabelKey = gutKey("Label");
    static const std::uint32_t kConvert16Key = gutKey("Convert16bit");
    static const std::uint32_t kClearAlphaKey = gutKey("ClearAlphaZeroColor");
    static const std::uint32_t kPathKey = gutKey("Path");
    const bool hashLongNames = manager_ != nullptr && manager_->isHashLongNames();
    const char* path = nullptr;
    for (const GutElement* e = chipList->getNextSibling(); e != nullptr; e = e->getNextSibling()) {
        const std::uint32_t key = e->getNameKey();
        if (key == kLabelKey) {
            label_ = e->getQID(hashLongNames, orlet::OlQID());
        } else if (key == kConvert16Key) {
            convert16bit_ = e->getBool(false);
        } else if (key == kClearAlphaKey) {
            clearAlphaZeroColor_ = e->getBool(false);
        } else if (key == kPathKey) {
            path = e->getText();
        }
    }
    // Chips, label and flags read so far stay in force; name, sprite and texture are left as they
    // were.
    if (path == nullptr || *path == '\0') {
        return;
    }
    if (std::strcmp(path, kGenericPadImage) == 0 && manager_ != nullptr) {
        path = padImageForType(manager_->getPadType());
    }
    name_ = path;
    path_ = path;
    sprite_ = nullptr;
    lookUpSprite();
    // A deferred asset keeps its path but no texture, which is the state ensureLoaded looks for.
    if (defer) {
        texture_.reset();
        return;
    }
    loadTexture();
}

// Points the asset at another picture without loading it; ensureLoaded does that later. The label
// decides whether anything changes: with the current label the call does nothing, even if the path
// differs.
void ImageAsset::setPath(const orlet::OlQID& label, const char* path, bool persistent, bool rawPath)
{
    if (label == label_) {
        return;
    }
    label_ = label;
    name_ = path != nullptr ? path : "";
    path_ = name_;
    sprite_ = nullptr;
    lookUpSprite();
    texture_.reset();
    // Marks the asset for unload, which forgets the path and label of a run-time asset unless it
    // is persistent.
    runTime_ = true;
    persistent_ = persistent;
    rawPath_ = rawPath;
}

// Chips are copied into an array of the copy's own, and the texture is requested anew through the
// copy's own manager. With an empty path the copy stops before any request.
void ImageAsset::copyFrom(const ImageAsset& source)
{
    name_ = source.name_;
    path_ = source.path_;
    label_ = source.label_;
    convert16bit_ = source.convert16bit_;
    clearAlphaZeroColor_ = source.clearAlphaZeroColor_;
    chipCount_ = source.chipCount_;
    chips_.reset();
    if (source.chips_ != nullptr) {
        chips_ = std::make_unique<ImageAssetChip[]>(static_cast<std::size_t>(chipCount_));
        for (std::int16_t i = 0; i < chipCount_; ++i) {
            chips_[static_cast<std::size_t>(i)] = source.chips_[static_cast<std::size_t>(i)];
        }
    }
    sprite_ = nullptr;
    if (path_.empty()) {
        return;
    }
    // When the source has a sprite, its path_ already names the atlas image and no longer the
    // sprite, so the sprite is taken over directly instead of being looked up by that path.
    if (source.sprite_ != nullptr) {
        sprite_ = source.sprite_;
    } else {
        lookUpSprite();
    }
    loadTexture();
}

// Requests the texture for path_ and replaces the one held. Callers settle path_ and sprite_
// first, since both decide how the file name is checked and built. A memory image has no file, so
// it is left alone.
void ImageAsset::loadTexture()
{
    if (fromMemory_ || manager_ == nullptr) {
        return;
    }
    std::string file;
    // Layout and script names are joined under the root only when they
    // cannot leave it; atlas image paths were checked when the atlas was
    // read, and a raw path is the host's own.
    const bool accepted = rawPath_ ? joinTexturePath(file, {path_})
                                   : (sprite_ != nullptr || isConfinedName(path_)) &&
                                         joinTexturePath(file, {manager_->getRootPath(), "/", "textures/", path_});
    if (!accepted) {
        orlet::OlLogger::warn("texture is load failed: <%s>", path_.c_str());
        // A refused path also drops the former texture, so the asset does not go on showing a
        // picture that is not its path's. path_ stays, so the next ensureLoaded tries again.
        texture_.reset();
        return;
    }
    texture_ = manager_->requestTexture(file.c_str(), convert16bit_, sprite_ != nullptr, true, clearAlphaZeroColor_);
}

void ImageAsset::ensureLoaded()
{
    if (texture_ == nullptr && !path_.empty()) {
        loadTexture();
    }
}

// Drops the texture but keeps a memory image, which could not be requested again. Clearing path_
// stops ensureLoaded from bringing a temporary picture back, and clearing label_ lets setPath
// accept the same label again instead of returning early.
void ImageAsset::unload()
{
    if (fromMemory_) {
        return;
    }
    texture_.reset();
    if (runTime_ && !persistent_) {
        path_.clear();
        sprite_ = nullptr;
        label_ = orlet::OlQID();
    }
}

// Unlike unload, this keeps path, label and sprite for run-time assets too, so ensureLoaded can
// fetch the picture again.
void ImageAsset::releaseTexture()
{
    if (!fromMemory_) {
        texture_.reset();
    }
}

// Size in file pixels. A sprite's size comes from the atlas record and is known before the texture
// is there.
ImageAssetSize ImageAsset::getSize() const
{
    if (sprite_ != nullptr) {
        return {static_cast<float>(sprite_->width), static_cast<float>(sprite_->height)};
    }
    if (texture_ != nullptr && texture_->getTexture() != nullptr) {
        return textureSize(*texture_->getTexture());
    }
    return {};
}

// Size in design units. A 300-pixel-wide scale-2 file with the host byte set gives 300 * 2 / 1.5 =
// 400. Sprites take only the factor of 2, not the file scale.
ImageAssetSize ImageAsset::getDisplaySize() const
{
    const float halfSizeFactor = manager_ != nullptr && manager_->getTextureHostByte() ? 2.0f : 1.0f;
    if (sprite_ != nullptr) {
        return {sprite_->width * halfSizeFactor, sprite_->height * halfSizeFactor};
    }
    if (texture_ == nullptr || texture_->getTexture() == nullptr) {
        return {};
    }
    ImageAssetSize size = textureSize(*texture_->getTexture());
    size.width *= halfSizeFactor;
    size.height *= halfSizeFactor;
    // Design units are those of a scale-1 file; a scale-2 file is 1.5 times
    // as large, a scale-4 file 3 times.
    const std::int32_t scale = texture_->getScale();
    const float divisor = scale == 2 ? 1.5f : scale == 4 ? 3.0f : 1.0f;
    return {size.width / divisor, size.height / divisor};
}

// Design units to file pixels, the inverse of what getDisplaySize does for a whole texture: with
// the host byte set and scale 2 it is 0.5 * 1.5 = 0.75, and 400 * 0.75 gives the 300 pixels back.
float ImageAsset::getPixelFactor() const
{
    const float halfSizeFactor = manager_ != nullptr && manager_->getTextureHostByte() ? 0.5f : 1.0f;
    const std::int32_t scale = getScale();
    return halfSizeFactor * (scale == 2 ? 1.5f : scale == 4 ? 3.0f : 1.0f);
}

// Falls back to the whole image for a missing chip or one with both sides 0; a chip with a single
// zero side is returned as it is.
ImageAssetSize ImageAsset::getChipSize(std::int32_t index) const
{
    if (const ImageAssetChip* chip = getChip(index); chip != nullptr && (chip->width != 0 || chip->height != 0)) {
        return {static_cast<float>(chip->width), static_cast<float>(chip->height)};
    }
    return getSize();
}

// Without a texture the scale counts as 1, so the factor may change once the texture is there.
std::int32_t ImageAsset::getScale() const
{
    return texture_ != nullptr ? texture_->getScale() : 1;
}

orlet::dw::OlRefPtr<orlet::dw::OlTexture> ImageAsset::getOlTexture() const
{
    return texture_ != nullptr ? texture_->getTextureRef() : orlet::dw::OlRefPtr<orlet::dw::OlTexture>();
}

// The pointer leads into chips_ and is valid only until setChips or copyFrom replaces the array.
const ImageAssetChip* ImageAsset::getChip(std::int32_t index) const
{
    if (chips_ == nullptr || index < 0 || index >= chipCount_) {
        return nullptr;
    }
    return &chips_[static_cast<std::size_t>(index)];
}

void ImageAsset::loadPadSheetFromMemory(const void* data, std::size_t size, const char* fileName)
{
    if (data == nullptr || manager_ == nullptr) {
        return;
    }
    // From here on loadTexture, unload and releaseTexture leave the texture in place.
    fromMemory_ = true;
    texture_ =
        manager_->createMemoryTexture(padSheetKind(fileName), "pad", data, size, convert16bit_, clearAlphaZeroColor_);
    setChips(padSheetChips());
}

// A miss changes nothing, so callers clear sprite_ beforehand or an old sprite would stay. A hit
// turns path_ into the atlas image's path, while name_ keeps the name asked for.
void ImageAsset::lookUpSprite()
{
    if (manager_ == nullptr || path_.empty()) {
        return;
    }
    // A separate string, because findTexture reads path_ through a pointer while it may write its
    // result.
    std::string imagePath;
    if (const GuiAtlasSprite* sprite = manager_->findTexture(&imagePath, path_.c_str())) {
        sprite_ = sprite;
        path_ = std::move(imagePath);
    }
}

void ImageAsset::setChips(std::vector<ImageAssetChip> chips)
{
    // An empty list leaves chips_ null, which pixelRect takes as the sign to use the source
    // rectangle or the whole image.
    chips_.reset();
    // The layout's count is a 16-bit field.
    chipCount_ = static_cast<std::int16_t>(std::min<std::size_t>(chips.size(), 0x7fff));
    if (chipCount_ == 0) {
        return;
    }
    chips_ = std::make_unique<ImageAssetChip[]>(static_cast<std::size_t>(chipCount_));
    for (std::int16_t i = 0; i < chipCount_; ++i) {
        chips_[static_cast<std::size_t>(i)] = chips[static_cast<std::size_t>(i)];
    }
}

} // namespace tvn::gui
