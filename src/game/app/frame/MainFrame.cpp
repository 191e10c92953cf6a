#include "game/app/frame/MainFrame.h"

#include "orlet/OlDwApi.h"

namespace mirel::app::frame {
namespace {

// The title screen's background, RGBA packed red first.
constexpr uint32_t kTitleColor = 0xFF291A14u;

} // namespace

MainFrame::MainFrame(int screenWidth, int screenHeight) : width_(screenWidth), height_(screenHeight) {}

int MainFrame::onInitialize()
{
    return 1;
}

int MainFrame::onUpdate(float /*dt*/)
{
    ++updateCount_;
    return exitRequested_ ? 1 : 0;
}

void MainFrame::onDraw()
{
    orlet::dw::OlDwApi::clear(kTitleColor);
}

int MainFrame::onTerminate()
{
    return 1;
}

void MainFrame::onResize(int width, int height)
{
    width_ = width;
    height_ = height;
}

void MainFrame::onEndFrame()
{
    ++endFrameCount_;
}

} // namespace mirel::app::frame
