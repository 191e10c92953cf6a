#include "game/app/gamedata/GameData.h"

#include <cstdint>

#include <jansson.h>

#include "game/app/gamedata/GameDataJson.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::gamedata::GameData {
namespace {

// The snapshot lines keep the source position log readers know them by.
constexpr const char* kLogSourceUnit = "gamedata/GameDataUtil.cpp";
constexpr std::int32_t kLoadFailedLine = 112;
constexpr std::int32_t kLoadSucceededLine = 136;

constexpr const char* kCommonMember = "cmncontext";
constexpr const char* kProductMember = "titlecontext";

struct Roots {
    cmn::GameDataRoot& common;
    zym::GameDataRoot& product;
};

// Both global roots, or nothing (after the game assertion) while the game
// frame has not created them.
template <class Use>
bool withRoots(Use use)
{
    cmn::GameDataRoot* common = cmn::GameDataRoot::instance();
    zym::GameDataRoot* product = zym::GameDataRoot::instance();
    if (common == nullptr || product == nullptr) {
        MIREL_ASSERT(common != nullptr && product != nullptr);
        return false;
    }
    return use(Roots{*common, *product});
}

bool loadFailed()
{
    debug::gameLog(orlet::OlLogLevel::Debug, kLogSourceUnit, kLoadFailedLine, "loadFlowData failed");
    return false;
}

// A member the snapshot can be restored from: absent, or a string holding a
// JSON object. Anything else marks the whole snapshot as unusable.
bool restorable(const json_t* member)
{
    return member == nullptr || (json_is_string(member) && parseJsonObject(stringOf(member)) != nullptr);
}

} // namespace

bool initialize()
{
    return withRoots([](Roots roots) {
        roots.common.facadeCounter = 0;
        roots.common.reset();
        roots.product.system.reset();
        roots.product.context.reset();
        roots.product.autosave.setDefaults();
        roots.product.reset();
        return true;
    });
}

void resetContext()
{
    withRoots([](Roots roots) {
        roots.common.context.reset();
        roots.product.context.reset();
        return true;
    });
}

void resetConfig()
{
    withRoots([](Roots roots) {
        roots.common.config.setDefaults();
        roots.product.autosave.setDefaults();
        return true;
    });
}

void saveContext(const std::string& name)
{
    withRoots([&name](Roots roots) {
        std::string commonText;
        roots.common.context.saveJson(commonText);
        std::string productText;
        roots.product.context.saveJson(productText);
        // The contexts are held as strings, not as nested objects.
        const JsonValue snapshot(json_object());
        setString(snapshot.get(), kCommonMember, commonText);
        setString(snapshot.get(), kProductMember, productText);
        roots.common.system.contextsavemap.insert_or_assign(name, dumpJson(snapshot.get()));
        return true;
    });
}

bool loadContext(const std::string& name)
{
    return withRoots([&name](Roots roots) {
        const auto& snapshots = roots.common.system.contextsavemap;
        const auto found = snapshots.find(name);
        if (found == snapshots.end() || found->second.empty()) {
            return loadFailed();
        }
        // A snapshot is restored whole or not at all: a half-restored play
        // would start the story from a state it never had.
        const JsonValue snapshot = parseJsonObject(found->second);
        if (snapshot == nullptr) {
            return loadFailed();
        }
        const json_t* common = json_object_get(snapshot.get(), kCommonMember);
        const json_t* product = json_object_get(snapshot.get(), kProductMember);
        if (!restorable(common) || !restorable(product)) {
            return loadFailed();
        }
        if (common != nullptr) {
            roots.common.context.reset();
            roots.common.context.loadJson(stringOf(common));
        }
        if (product != nullptr) {
            roots.product.context.reset();
            roots.product.context.loadJson(stringOf(product));
        }
        debug::gameLog(orlet::OlLogLevel::Debug, kLogSourceUnit, kLoadSucceededLine, "loadFlowData success");
        return true;
    });
}

} // namespace mirel::app::gamedata::GameData
