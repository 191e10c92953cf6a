#pragma once
// What the root frame does with each of its on-screen marks (system marks,
// tap feedback): step it every frame, draw it at the end of the frame and
// tell it the screen size.
#include "fw/frame/MarkDrawPass.h"

namespace dravel::fw::frame {

class ScreenMark {
public:
    virtual ~ScreenMark() = default;

    virtual void update(float dt) = 0;
    // Draws inside the root frame's end-of-frame pass.
    virtual void draw(MarkDrawPass& pass) = 0;
    virtual void onResolutionUpdated(int width, int height) = 0;

    // Drawn on its own: the mark's pass ends with it.
    void drawAlone()
    {
        MarkDrawPass pass;
        draw(pass);
    }
};

} // namespace dravel::fw::frame
