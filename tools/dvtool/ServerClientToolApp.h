#pragma once
// The application dvtool's server-client commands stand for: the session's
// folders under the data folder, the given server and environment, this
// product, no environment check; the library's log goes to stderr. Also the
// library's start and stop around one command.
#include <string>

#include "purchase/IPurchaseApplication.h"

namespace dvtool {

class ServerClientToolApp final : public purchase::IPurchaseApplication {
public:
    // `data`: an absolute folder (the library makes folders below its first
    // component only).
    ServerClientToolApp(std::string data, std::string server, std::string environment = "dev");

    void getBaseVersion(char* buffer, int size) override;
    void getPatchWorkDirectory(char* buffer, int size) override;
    const char* getProjectName() override { return "dvtool"; }
    const char* getApplicationId() override { return "dvtool.serverclient"; }
    void getUserDataDirectory(char* buffer, int size) override;
    void getProductStringPath(char* buffer, int size) override;
    void getServerAddress(char* buffer, int size) override;
    void printLog(const char* text) override;
    int getFileMode() override { return 0700; }
    int getUserValue() override { return 0; }
    bool isOfflineApplication() override { return false; }
    bool isPlatformAccountMode() override { return false; }
    bool isOwnProduct() override { return true; }
    void getAuxiliaryId(char* buffer, int size) override;
    void getServerEnvironment(char* buffer, int size) override;
    int getTimeZoneOffset() override { return 0; }
    std::uint64_t getUserId() override { return 0; }
    std::uint32_t getStoreApplicationId() override { return 0; }
    bool isTextAccepted(const char*) override { return false; }
    void setAnalyticsContentId(const char*) override {}
    void onOverlayShown(bool) override {}

    // Starts the library with this application (its socket log to stderr).
    void startLibrary();

private:
    std::string data_;
    std::string server_;
    std::string environment_;
};

} // namespace dvtool
