#pragma once
// The menus' shared work pool and the story's shared map, made during the
// game main frame's start-up and deleted at its termination.
//
// Stand-in: the system menus plug their pool in here; until then it holds
// nothing but its existence. The story's shared map is a name → text map
// the story frames will share.
#include <map>
#include <string>

namespace mirel::app::menu {

class MenuWorkPool {
public:
    // Makes the pool when there is none; returns it.
    static MenuWorkPool* create();
    // Null before create and after destroy.
    static MenuWorkPool* instance();
    static void destroy();

    MenuWorkPool(const MenuWorkPool&) = delete;
    MenuWorkPool& operator=(const MenuWorkPool&) = delete;

private:
    MenuWorkPool() = default;
    ~MenuWorkPool() = default;
};

class StorySharedMap {
public:
    static StorySharedMap* create();
    static StorySharedMap* instance();
    static void destroy();

    std::map<std::string, std::string>& values() { return values_; }

    StorySharedMap(const StorySharedMap&) = delete;
    StorySharedMap& operator=(const StorySharedMap&) = delete;

private:
    StorySharedMap() = default;
    ~StorySharedMap() = default;

    std::map<std::string, std::string> values_;
};

} // namespace mirel::app::menu
