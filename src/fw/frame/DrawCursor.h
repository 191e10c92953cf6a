#pragma once
// The cursor the engine draws itself when the mouse drives a pad-like cursor.
//
// Stand-in: the system sub-frames work plugs the real cursor in here (its
// images, animation and drawing from the configuration). Until then a cursor
// counts as loaded when its configuration file can be read; it draws nothing
// and keeps the scale 1.
#include <string>
#include <string_view>

namespace dravel::fw::frame {

class DrawCursor {
public:
    // Reads `workDir` + "/" + `configPath` (local file or pack entry).
    DrawCursor(std::string_view workDir, std::string_view configPath, int width, int height);

    bool isLoaded() const { return loaded_; }
    float scale() const { return scale_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    bool loaded_ = false;
    float scale_ = 1.0f;
    int width_ = 0;
    int height_ = 0;
};

} // namespace dravel::fw::frame
