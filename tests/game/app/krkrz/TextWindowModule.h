#pragma once
// The KAG module's text window for the tests that drive it through the
// module: made by its first picture on an 800 x 600 screen, and put back to
// an empty module afterwards.
#include <cstdint>

#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace kag_text_window_module {

// The module's clock stands at `now`; the window and text layers are
// Kag::windowImageLayer() and Kag::textLayer().
inline void openTextWindow(std::int32_t now)
{
    namespace krkrz = mirel::app::krkrz;
    krkrz::Renderer::setWindowSize(800, 600);
    krkrz::StoryFrameState::instance().reset();
    krkrz::Kag::moduleState().stage = krkrz::KagStageState();
    krkrz::Kag::setNow(now);
    krkrz::Kag::setTextWindowImage("", nullptr);
}

inline void closeTextWindow()
{
    namespace krkrz = mirel::app::krkrz;
    krkrz::Kag::moduleState().textLayer.reset();
    krkrz::Kag::moduleState().windowLayer.reset();
    krkrz::Kag::moduleState().stage = krkrz::KagStageState();
    krkrz::StoryFrameState::instance().reset();
    krkrz::Kag::setNow(0);
}

} // namespace kag_text_window_module
