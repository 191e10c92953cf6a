// The storage kind: the live service while it is logged in, else the store
// client's platform ("steam" only with the store flag), else the local
// simulation.
#include "dravel/fw/online/CloudStorage.h"

#include <gtest/gtest.h>

#include <optional>

#include "FakeKuvManager.h"
#include "FakeStoreClient.h"
#include "dravel/fw/online/KuvManager.h"

namespace {

// A client signed in as `id`; signed out for an empty one.
class SignedIn final : public dravel::test::FakeKuvManager {
public:
    explicit SignedIn(const std::string& id) { user()->kuid = id; }
};

TEST(CloudStorage, KindByServiceStoreAndFlag)
{
    const struct {
        const char* kuvUser;  // null: no live service; "": one that is not logged in
        const char* platform; // null: no store client
        bool storeFlag;
        const char* kind;
    } cases[] = {
        {"u1", "steam", true, "kuv"},          {"", "steam", true, "stm"},           {nullptr, "steam", false, "dsk"},
        {nullptr, "googleplay", false, "gdv"}, {nullptr, "gamecenter", true, "icl"}, {nullptr, "other", true, "dsk"},
        {nullptr, nullptr, true, "dsk"},       {"", nullptr, false, "dsk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::optional<SignedIn> kuv;
        if (c.kuvUser != nullptr) {
            kuv.emplace(c.kuvUser);
            dravel::fw::online::setKuvManager(&*kuv);
        }
        std::optional<dravel::test::FakeStoreClient> store;
        if (c.platform != nullptr) store.emplace("7", c.platform);
        dravel::fw::online::setStoreActive(c.storeFlag);
        EXPECT_EQ(dravel::fw::online::cloudStorageKind(), c.kind);
        dravel::fw::online::setKuvManager(nullptr);
        dravel::fw::online::setStoreActive(false);
    }
}

} // namespace
