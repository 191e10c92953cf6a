#pragma once
// A world over the in-process game engine, with helpers to make objects and
// read the engine's call log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dravel/fw/gameengine/InProcessGameEngine.h"
#include "dravel/fw/world/World.h"
#include "dravel/fw/world/scene/SceneCamera.h"

namespace dravel::test {

class WorldFixture : public ::testing::Test {
protected:
    fw::world::scene::SceneObject* make(int type, const char* key, const std::string& text1 = {},
                                        const std::string& text2 = {})
    {
        return world_.factory().create(type, orlet::OlQID(key), text1, text2, nullptr, 7);
    }
    fw::world::scene::SceneCamera* camera(const char* key) { return make(1, key)->asCamera(); }
    // The calls whose name starts with `prefix`, in order.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& call : engine_.calls()) {
            if (call.rfind(prefix, 0) == 0) {
                found.push_back(call);
            }
        }
        return found;
    }
    static std::string callName(const std::string& call) { return call.substr(0, call.find(' ')); }

    fw::gameengine::InProcessGameEngine engine_;
    fw::world::World world_{&engine_};
};

} // namespace dravel::test
