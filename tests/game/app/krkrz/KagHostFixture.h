#pragma once
// Hosts and stages for tests of the KAG runtime. `StoryHostScope` installs
// the story frame's own host for the life of a fixture: tests of tags that
// drive the real play controller, title card, main frame or lock word hold
// one. `FreshStage` installs a service of its own: its contexts start from
// the fixed ones, whatever the tests before it compiled.
#include "game/app/frame/story/StoryKagHost.h"
#include "game/app/krkrz/module/KAGService.h"
#include "game/app/krkrz/module/KagHost.h"

namespace dravel::test::kag {

class StoryHostScope {
public:
    StoryHostScope() { mirel::app::krkrz::KagHost::install(&mirel::app::frame::story::storyKagHost()); }
    ~StoryHostScope() { mirel::app::krkrz::KagHost::install(nullptr); }
    StoryHostScope(const StoryHostScope&) = delete;
    StoryHostScope& operator=(const StoryHostScope&) = delete;
};

class FreshStage {
public:
    FreshStage() { mirel::app::krkrz::KAGService::install(&service_); }
    ~FreshStage() { mirel::app::krkrz::KAGService::install(nullptr); }
    FreshStage(const FreshStage&) = delete;
    FreshStage& operator=(const FreshStage&) = delete;

    mirel::app::krkrz::KAGService& service() { return service_; }

private:
    mirel::app::krkrz::KAGService service_;
};

} // namespace dravel::test::kag
