#include <gtest/gtest.h>

#include "purchase/Client.h"
#include "purchase/Entry.h"

namespace {

using purchase::Client;

// The library's one client is shared by the entry functions; every test
// leaves it as a fresh process would find it.
class ClientInstance : public ::testing::Test {
protected:
    ~ClientInstance() override { client_.setStoreAccess(9, false); }

    Client& client_ = Client::instance();
};

TEST_F(ClientInstance, StorePlatformName)
{
    struct Case {
        int index;
        bool dmm;
        const char* name;
    };
    const Case cases[] = {
        {0, false, "AppStore"}, {2, false, "Linux"},    {8, false, "K-uV"}, {10, false, "Steam"},
        {11, false, "unknown"}, {-1, false, "unknown"}, {3, true, "DMM"},
    };
    EXPECT_STREQ(purchase::getStorePlatformName(), "Null");
    for (const Case& c : cases) {
        client_.setStoreAccess(c.index, c.dmm);
        EXPECT_STREQ(purchase::getStorePlatformName(), c.name) << c.index;
    }
}

} // namespace
