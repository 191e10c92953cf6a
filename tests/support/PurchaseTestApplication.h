/*
 * Answers the library's questions from public strings that a test may change, and from constants.
 * Text answers go through copy(), which fills the caller's buffer, and the strings are read anew
 * at each call, without a lock. Log lines take the other direction: printLog appends them under
 * the mutex, and lines() and logged() read them back.
 */
#pragma once
// An application for the server-client library in tests: folders, server
// address and version it is given, every log line kept, this product, no
// environment check.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "purchase/IPurchaseApplication.h"

namespace dravel::test {

class PurchaseTestApplication final : public purchase::IPurchaseApplication {
public:
    // Both folders are given without a trailing slash, as the getters append one: "/tmp/a" is
    // handed out as "/tmp/a/".
    std::string dataFolder;
    std::string patchFolder;
    std::string server = "127.0.0.1";
    std::string environment = "dev";
    std::string baseVersion = "bs_500.000.0000";
    bool ownProduct = true;

    std::vector<std::string> lines() const
    {
        // The returned vector is copied while the lock is held, so later printLog calls cannot
        // disturb the caller's snapshot.
        std::lock_guard lock(mutex_);
        return lines_;
    }
    bool logged(const std::string& line) const
    {
        // Goes through lines() for the locking; taking mutex_ here as well would lock a
        // non-recursive mutex twice. Only a whole line matches, not a part of one.
        const std::vector<std::string> all = lines();
        return std::find(all.begin(), all.end(), line) != all.end();
    }

    void getBaseVersion(char* buffer, int size) override { copy(baseVersion, buffer, size); }
    void getPatchWorkDirectory(char* buffer, int size) override { copy(patchFolder + "/", buffer, size); }
    const char* getProjectName() override { return "sessiontest"; }
    const char* getApplicationId() override { return "test.session"; }
    void getUserDataDirectory(char* buffer, int size) override { copy(dataFolder + "/", buffer, size); }
    void getProductStringPath(char* buffer, int size) override { copy({}, buffer, size); }
    void getServerAddress(char* buffer, int size) override { copy(server, buffer, size); }
    void printLog(const char* text) override
    {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(text);
    }
    int getFileMode() override { return 0700; }
    int getUserValue() override { return 0; }
    bool isOfflineApplication() override { return false; }
    bool isPlatformAccountMode() override { return false; }
    bool isOwnProduct() override { return ownProduct; }
    void getAuxiliaryId(char* buffer, int size) override { copy({}, buffer, size); }
    void getServerEnvironment(char* buffer, int size) override { copy(environment, buffer, size); }
    int getTimeZoneOffset() override { return 900; }
    std::uint64_t getUserId() override { return 0; }
    std::uint32_t getStoreApplicationId() override { return 0; }
    bool isTextAccepted(const char*) override { return false; }
    void setAnalyticsContentId(const char*) override {}
    void onOverlayShown(bool) override {}

private:
    static void copy(const std::string& text, char* buffer, int size)
    {
        // Zeroing the buffer first and copying at most size - 1 bytes keeps the text terminated:
        // with size 8, a text of 10 characters is cut to 7. The size must be at least 1, because
        // size - 1 is converted to an unsigned limit.
        std::memset(buffer, 0, static_cast<std::size_t>(size));
        std::memcpy(buffer, text.data(), std::min(text.size(), static_cast<std::size_t>(size - 1)));
    }

    // Mutable so that the const lines() can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

} // namespace dravel::test
