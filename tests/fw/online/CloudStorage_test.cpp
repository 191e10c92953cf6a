// The storage kind: the live service while it is logged in, else the store
// client's platform ("steam" only with the store flag), else the local
// simulation.
#include "dravel/fw/online/CloudStorage.h"

#include <gtest/gtest.h>

#include <optional>

#include "FakeStoreClient.h"
#include "dravel/fw/online/KuvManager.h"

namespace {

using dravel::fw::online::IKuvManager;
using dravel::fw::online::KuvUser;

class SignedIn final : public IKuvManager {
public:
    explicit SignedIn(std::string id) : user_{std::move(id), true} {}
    bool isLoggedIn() const override { return !user_.id.empty(); }
    int uploadFile(const std::string&, const std::string&) override { return 0; }
    int downloadFile(const std::string&, const std::string&) override { return 0; }
    const KuvUser* getCurrentUser() const override { return &user_; }
    void requestLogin(std::function<void()> onDone) override { onDone(); }

private:
    KuvUser user_;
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
