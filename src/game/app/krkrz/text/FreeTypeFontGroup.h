#pragma once
// The story text's fonts by label: a group holds one font per font set
// (0 main text, 1 bonus corner, 2 interlude), and the text layer's container
// maps its labels ("text", "mirel", "ruby") to groups.
//
// Main thread.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace mirel::app::krkrz {

class FreeTypeFont;

class FreeTypeFontGroup {
public:
    static constexpr std::int32_t kSlotCount = 3;

    explicit FreeTypeFontGroup(std::string label);

    // The font of that file, screen size and pixel size in slot `slot`: the
    // one a slot of this group holds already, else a new one made with the
    // KAG service's font creator. The slot's previous font is released here
    // only as this group's reference. Null for a slot outside 0 to 2.
    std::shared_ptr<FreeTypeFont> getFont(const std::string& fileName, std::int32_t screenWidth,
                                          std::int32_t screenHeight, std::int32_t pixelSize, std::int32_t slot);
    // Null while the slot is empty or outside 0 to 2.
    std::shared_ptr<FreeTypeFont> font(std::int32_t slot) const;
    const std::string& label() const { return label_; }

private:
    std::array<std::shared_ptr<FreeTypeFont>, kSlotCount> slots_;
    std::string label_;
};

class FreeTypeFontGroupContainer {
public:
    // The label's group; a new empty one is made and entered when missing.
    std::shared_ptr<FreeTypeFontGroup> group(const std::string& label);
    std::size_t size() const { return groups_.size(); }

private:
    std::map<std::string, std::shared_ptr<FreeTypeFontGroup>> groups_;
};

} // namespace mirel::app::krkrz
