#pragma once
// The animated mark the message window shows after the last glyph while the
// scenario waits: the line-break cursor (kind 0) and the page-break cursor
// (kind 1). Each is a sprite sheet cut into equal frames, one centred quad
// mesh per frame (row by row), shown one after another with a fixed frame
// time that runs only while the cursor is visible.
//
// Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mirel::app::krkrz {

class ComponentMesh;
class ComponentTexture;

class KAGTextCursor {
public:
    static constexpr std::int32_t kLineBreak = 0;
    static constexpr std::int32_t kPageBreak = 1;

    // Loads the kind's sheet ("LineBreak_a" or "PageBreak_a", ".png"): the
    // copy in the debug resource folder below the data path when there is
    // one, else the one in the KAG root. A missing or undecodable sheet gives
    // a texture without data and frames of no size, which draw nothing. Any
    // other kind fails the engine assertion and leaves the cursor without
    // an image.
    explicit KAGTextCursor(std::int32_t kind);
    virtual ~KAGTextCursor();
    KAGTextCursor(const KAGTextCursor&) = delete;
    KAGTextCursor& operator=(const KAGTextCursor&) = delete;

    // Makes a read-only texture named `name` from an RGBA sheet (null
    // pixels: the texture without data) and rebuilds the frames.
    virtual void setImage(std::int32_t width, std::int32_t height, const std::uint8_t* rgba, const std::string& name);

    // Draws the current frame centred half the glyph size right of (x, y),
    // scaled to `size` pixels, then advances the animation by the KAG
    // clock's frame step. `displayScale` is the text drawing's display scale
    // factor; below 1 it shrinks position and scale with it. Nothing happens
    // while hidden or without a frame of some size.
    void draw(float x, float y, float size, float displayScale);

    // One quad per sheet cell, in clip units of the renderer's window width.
    void buildFrames();

    // The frame the next draw shows.
    std::int32_t frameIndex() const;

    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    float depth() const { return depth_; }
    void setDepth(float depth) { depth_ = depth; }
    std::int32_t elapsed() const { return elapsed_; }
    // The sheet's grid of frames.
    std::int32_t columns() const { return columns_; }
    std::int32_t rows() const { return rows_; }
    std::int32_t imageWidth() const { return imageWidth_; }
    std::int32_t imageHeight() const { return imageHeight_; }
    const std::shared_ptr<ComponentTexture>& texture() const { return texture_; }
    const std::vector<std::shared_ptr<ComponentMesh>>& frames() const { return frames_; }

private:
    void loadSheet(const std::string& name);
    // The pixel size of one cell; 0 when the sheet is smaller than its grid.
    std::int32_t cellWidth() const;
    std::int32_t cellHeight() const;

    std::vector<std::shared_ptr<ComponentMesh>> frames_;
    std::shared_ptr<ComponentTexture> texture_;
    float depth_ = 0.0f;
    std::int32_t columns_ = 0;
    std::int32_t rows_ = 0;
    std::int32_t imageWidth_ = 0;
    std::int32_t imageHeight_ = 0;
    std::int32_t frameTime_ = 0;
    bool visible_ = true;
    std::int32_t elapsed_ = 0;
};

} // namespace mirel::app::krkrz
