/*
 * Brackets the root frame's draw with GL work: begin clears the framebuffer and opens a debug
 * group, endDraw closes that group, and end flushes the draw queue.
 */
#include "fw/platform/GlFrame.h"

#include <GL/glew.h>

#include "orlet/OlDwApi.h"
#include "orlet/OlDwQueue.h"

namespace dravel::fw::platform::glframe {

void begin(int framebufferWidth, int framebufferHeight, const std::array<float, 4>& clearColour)
{
    // glClear obeys the scissor box and the depth mask, so a leftover scissor or a disabled depth
    // write would leave old contents behind.
    orlet::dw::OlDwQueue::getInstance().setScissor(false, 0, 0, 0, 0);
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glDepthMask(GL_TRUE);
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    orlet::dw::OlDwApi::pushDebugGroup("MainFrame::onPostRender");
}

void endDraw()
{
    orlet::dw::OlDwApi::popDebugGroup();
}

void end()
{
    orlet::dw::OlDwQueue::getInstance().flushExplicit();
}

} // namespace dravel::fw::platform::glframe
