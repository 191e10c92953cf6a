#pragma once
// The live service's client as the cloud transfers and the cloud-save
// conversation use it: sign-in state, file upload and download, re-login.
//
// Stand-in: the live-service client plugs in here. None exists yet, so no
// instance is registered and the player is never logged in; tests register
// a fake.
#include <functional>
#include <string>

namespace dravel::fw::online {

struct KuvUser {
    std::string id;
    // The sign-in is still held (not expired or revoked).
    bool signInHeld = false;
};

class IKuvManager {
public:
    // The service refused the request as unauthorised (HTTP 401).
    static constexpr int kErrorUnauthorized = -20401;

    virtual bool isLoggedIn() const = 0;
    // Stores `text` under `path`: 0 or more on success, else a negative code.
    virtual int uploadFile(const std::string& path, const std::string& text) = 0;
    // Writes what is stored under `path` into the local file `localFile`:
    // 0 or more on success, else a negative code.
    virtual int downloadFile(const std::string& path, const std::string& localFile) = 0;
    // The signed-in user, or null.
    virtual const KuvUser* getCurrentUser() const = 0;
    // Signs in again; `onDone` runs on the main thread once it has.
    virtual void requestLogin(std::function<void()> onDone) = 0;
    // Stand-in for the live-service client's login-state change: returns and
    // clears the changed flag. The client plugs in here; until then the
    // login never changes.
    virtual bool takeLoginChanged() { return false; }
    // Stand-in: asks the client's step machine to show the login again.
    virtual void requestForceLogin() {}
    virtual ~IKuvManager() = default;
};

// The registered client, or null (not logged in).
IKuvManager* kuvManager();
// The caller keeps ownership and removes it (null) before destroying it.
void setKuvManager(IKuvManager* manager);

} // namespace dravel::fw::online
