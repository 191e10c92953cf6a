#pragma once
// One font file of the story text at one pixel size for one screen size.
// Glyphs are rasterised by the GUI font creator, coloured (a white core with
// a fringe in the edge colour) and turned into glyph meshes: most go into the
// glyph atlas page of the font's pixel size, a few special characters get a
// texture of their own, and the stretched dashes and bars are drawn in three
// slices.
//
// Main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "orlet/OlQID.h"

namespace tvn::gui {
class GuiFontCreator;
}

namespace mirel::app::krkrz {

class GlyphComponentMesh;

// A glyph's picture: its coverage (`width` bytes a row, `rows` rows) at the
// top-left corner of an RGBA picture of `pictureWidth` x `pictureHeight`
// pixels (`width` at most `pictureWidth`), each coverage v through the edge
// colour word k (red in the low byte): channel = (1 - v/255) * k_i + v (a
// white core fading into the edge colour), alpha = v. Coverage 0 and the
// rest of the picture are transparent black; rows below the picture are
// dropped. Each byte is written once.
void paintGlyphPicture(std::uint8_t* rgba, std::int32_t pictureWidth, std::int32_t pictureHeight,
                       const std::uint8_t* coverage, std::int32_t width, std::int32_t rows, std::uint32_t color);

// The empty margin added to every side pair of a glyph's picture:
// (int)(size * 0.05 + 0.5) + 10, rounded down to an even number.
std::int32_t glyphMargin(std::int32_t pixelSize);

// The glyph index hook of the fonts whose file name holds "mainfam_": they
// keep their typographic quotes at other glyph indices than their character
// map gives (U+201C at 108 becomes 672, U+201D at 122 becomes 673).
std::uint32_t mainFamilyGlyphIndex(std::uint32_t character, std::uint32_t index);

class FreeTypeFont {
public:
    // The stroke radius every story glyph is requested with, which the
    // picture leaves room for on each side.
    static constexpr std::int32_t kEdgeWidth = 2;

    // Registers the file "gui/font/" + `fileName` of the KAG root with the
    // creator under OlQID(fileName) unless the creator has that id already.
    // A null creator renders nothing.
    FreeTypeFont(std::shared_ptr<tvn::gui::GuiFontCreator> creator, std::string fileName, std::int32_t screenWidth,
                 std::int32_t screenHeight, std::int32_t pixelSize);
    // The last font of its id asks the creator to unload it.
    virtual ~FreeTypeFont();
    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;

    // The mesh of one glyph. `style` non-zero picks the glyph's second atlas
    // rendering and moves it 4 pixels left and up; `repeat` is how many
    // glyph widths a stretched special character spans; `edgeColor` is the
    // fringe colour. `style2` is accepted for the callers' sake and not used.
    std::shared_ptr<GlyphComponentMesh> createGlyphMesh(std::uint16_t code, std::uint8_t style, std::int32_t repeat,
                                                        std::uint8_t style2, std::uint32_t edgeColor) const;

    // The font creator's id of a font file: its name, or a hash of a name
    // too long for an id, so that long names sharing their start stay apart.
    static orlet::OlQID fontId(const std::string& fileName);

    const orlet::OlQID& id() const { return id_; }
    std::int32_t pixelSize() const { return pixelSize_; }
    const std::string& fileName() const { return fileName_; }
    std::int32_t screenWidth() const { return screenWidth_; }
    std::int32_t screenHeight() const { return screenHeight_; }
    std::uint8_t flag() const { return flag_; }

private:
    orlet::OlQID id_;
    std::int32_t pixelSize_ = 0;
    std::string fileName_;
    std::int32_t screenWidth_ = 0;
    std::int32_t screenHeight_ = 0;
    std::uint8_t flag_ = 0;
    bool mainFamily_ = false; // the file name holds "mainfam_"
    std::shared_ptr<tvn::gui::GuiFontCreator> creator_;
};

} // namespace mirel::app::krkrz
