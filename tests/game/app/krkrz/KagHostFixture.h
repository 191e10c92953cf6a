#pragma once
// Hosts for tests of the KAG runtime. `StoryHostScope` installs the story
// frame's own host for the life of a fixture: tests of tags that drive the
// real play controller, title card, main frame or lock word hold one.
#include "game/app/frame/story/StoryKagHost.h"
#include "game/app/krkrz/module/KagHost.h"

namespace dravel::test::kag {

class StoryHostScope {
public:
    StoryHostScope() { mirel::app::krkrz::KagHost::install(&mirel::app::frame::story::storyKagHost()); }
    ~StoryHostScope() { mirel::app::krkrz::KagHost::install(nullptr); }
    StoryHostScope(const StoryHostScope&) = delete;
    StoryHostScope& operator=(const StoryHostScope&) = delete;
};

} // namespace dravel::test::kag
