#pragma once
// What the login step machine asks of the server-client session: the stored
// refresh token, the account keys that link the service account with the
// session's account, the profile registration, the account's id text, and
// whether the save database is busy. Every operation is called again with
// the same arguments until it answers: 0 pending, positive done, negative
// failed. The player's session is the purchase library's; tests hand their
// own.
#include <string>

namespace dravel::fw::kuv {

class KuvAccountSession {
public:
    virtual int loadRefreshToken(char* destination, int length) = 0;
    virtual int storeRefreshToken(const char* token) = 0;
    virtual int findAccountKey(const char* key, bool* linked) = 0;
    // Moves the session to the account the key belongs to.
    virtual int registerAccountKey(const char* key) = 0;
    virtual int linkAccountKey(const char* key) = 0;
    // At most four keys of 256 bytes each into keys[]; their number.
    virtual int listAccountKeys(char** keys, int count) = 0;
    virtual int registerProfile(const char* name, const char* country, const char* userId) = 0;
    virtual std::string userIdText() = 0;
    // Forgets the session's account: its file and its state.
    virtual void removeLocalAccount() = 0;
    virtual bool saveDatabaseBusy() = 0;

    // The purchase library's client and the engine's save database.
    static KuvAccountSession& purchaseSession();

protected:
    ~KuvAccountSession() = default;
};

} // namespace dravel::fw::kuv
