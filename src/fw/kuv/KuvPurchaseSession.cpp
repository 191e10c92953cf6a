// The login's server-client side over the purchase library's one client.
#include "dravel/fw/db/Database.h"
#include "fw/kuv/KuvAccountSession.h"
#include "purchase/Client.h"
#include "purchase/Entry.h"

namespace dravel::fw::kuv {
namespace {

// Holds no state: the calls go on to the purchase library's client or its free functions, with
// arguments and results passed through unchanged, so what a return code or a length means is
// settled there. saveDatabaseBusy is the exception and asks the database.
class PurchaseSession final : public KuvAccountSession {
public:
    int loadRefreshToken(char* destination, int length) override
    {
        return client().loadRefreshToken(destination, length);
    }
    int storeRefreshToken(const char* token) override { return client().storeRefreshToken(token); }
    int findAccountKey(const char* key, bool* linked) override { return client().findAccountKey(key, linked); }
    int registerAccountKey(const char* key) override { return client().registerAccountKey(key); }
    int linkAccountKey(const char* key) override { return client().linkAccountKey(key); }
    int listAccountKeys(char** keys, int count) override { return client().listAccountKeys(keys, count); }
    int registerProfile(const char* name, const char* country, const char* userId) override
    {
        return purchase::sendUserTexts(name, country, userId);
    }
    std::string userIdText() override { return purchase::getUserIdText(); }
    void removeLocalAccount() override { purchase::clearAccount(); }
    bool saveDatabaseBusy() override
    {
        const db::Database* database = db::Database::getInstance();
        // Without a database instance there is nothing to wait for, so null counts as not busy.
        return database != nullptr && database->isBusy();
    }

private:
    static purchase::Client& client() { return purchase::Client::instance(); }
};

} // namespace

KuvAccountSession& KuvAccountSession::purchaseSession()
{
    // Built on the first call, which C++ makes thread-safe for a local static, and shared by later
    // callers. They borrow the reference and must not delete it.
    static PurchaseSession session;
    return session;
}

} // namespace dravel::fw::kuv
