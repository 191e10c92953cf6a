#pragma once
// The menus' shared work pool and the story's shared map, made during the
// game main frame's start-up and deleted at its termination.
//
// The pool is 21 scratch vectors of pointers the menus fill and empty while
// they build their rows; each is reserved to kListCapacity up front so that
// filling them never reallocates during a frame. The history menu, the game
// windows and the flowchart test its existence. The story's shared map is a
// name → text map the story frames share.
#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace mirel::app::menu {

class MenuWorkPool {
public:
    static constexpr std::size_t kListCount = 21;
    static constexpr std::size_t kListCapacity = 1024;

    // Makes a new pool; one made before is deleted. Returns the new pool.
    static MenuWorkPool* create();
    // Null before create and after destroy.
    static MenuWorkPool* instance();
    static void destroy();

    // List `index` (below kListCount).
    std::vector<void*>& list(std::size_t index) { return lists_.at(index); }

    MenuWorkPool(const MenuWorkPool&) = delete;
    MenuWorkPool& operator=(const MenuWorkPool&) = delete;

private:
    MenuWorkPool();
    ~MenuWorkPool() = default;

    std::array<std::vector<void*>, kListCount> lists_;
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
