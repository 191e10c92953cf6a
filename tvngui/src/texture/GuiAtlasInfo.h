#pragma once
// A loaded atlas description: the sprites (small GUI images) one atlas image
// holds, found by the CRC-32 of their names.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tvn::gui {

struct GuiAtlasSprite {
    virtual ~GuiAtlasSprite() = default;

    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    // CRC-32 of the name after a leading "./" or "/" is removed.
    std::uint32_t nameHash = 0;
};

class GuiAtlasInfo {
public:
    GuiAtlasInfo(std::string imagePath, std::int32_t count) : imagePath_(std::move(imagePath)), count_(count) {}
    virtual ~GuiAtlasInfo() = default;

    // Relative to the root's "textures/" folder.
    const std::string& getImagePath() const { return imagePath_; }
    // As the description declared it. Only the sprites the description holds
    // are stored, so a count promising more sizes nothing and the entries it
    // promised match no lookup.
    std::int32_t getCount() const { return count_; }
    const std::vector<GuiAtlasSprite>& getSprites() const { return sprites_; }
    void addSprite(const GuiAtlasSprite& sprite) { sprites_.push_back(sprite); }
    // The first sprite of that hash, or null.
    const GuiAtlasSprite* findSprite(std::uint32_t nameHash) const;

    bool isResident() const { return resident_; }
    void setResident(bool resident) { resident_ = resident; }

private:
    std::vector<GuiAtlasSprite> sprites_;
    std::string imagePath_;
    std::int32_t count_;
    bool resident_ = false;
};

} // namespace tvn::gui
