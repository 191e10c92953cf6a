/*
 * Answers the purchase library's questions from three strings fixed at construction. The text
 * getters build their answer and pass it through one helper, which fits it into the caller's
 * buffer. startLibrary hands this object to the library together with a log function.
 */
#include "ServerClientToolApp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "purchase/Entry.h"

namespace dvtool {
namespace {

void copyToolText(const std::string& text, char* buffer, int size)
{
    if (buffer == nullptr || size < 1) {
        return;
    }
    // Clearing the whole buffer provides the terminating zero, since at most size - 1 bytes are
    // copied: with size 4, "abcdef" arrives as "abc". Longer text is cut without notice.
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    std::memcpy(buffer, text.data(), std::min(text.size(), static_cast<std::size_t>(size - 1)));
}

} // namespace

ServerClientToolApp::ServerClientToolApp(std::string data, std::string server, std::string environment)
    : data_(std::move(data)), server_(std::move(server)), environment_(std::move(environment))
{
}

void ServerClientToolApp::getBaseVersion(char* buffer, int size)
{
    copyToolText("bs_999.999.9999", buffer, size);
}

void ServerClientToolApp::getPatchWorkDirectory(char* buffer, int size)
{
    // Data "/d" and environment "dev" give "/d/data/pw_dev/"; the user data directory, in
    // contrast, has no slash at its end.
    copyToolText(data_ + "/data/pw_" + environment_ + "/", buffer, size);
}

void ServerClientToolApp::getUserDataDirectory(char* buffer, int size)
{
    copyToolText(data_ + "/data", buffer, size);
}

void ServerClientToolApp::getProductStringPath(char* buffer, int size)
{
    copyToolText({}, buffer, size);
}

void ServerClientToolApp::getServerAddress(char* buffer, int size)
{
    copyToolText(server_, buffer, size);
}

void ServerClientToolApp::printLog(const char* text)
{
    std::fputs(text, stderr);
}

void ServerClientToolApp::getAuxiliaryId(char* buffer, int size)
{
    copyToolText({}, buffer, size);
}

void ServerClientToolApp::getServerEnvironment(char* buffer, int size)
{
    copyToolText(environment_, buffer, size);
}

void ServerClientToolApp::startLibrary()
{
    purchase::startLibrary(this, [](const char* text) {
        std::fputs(text, stderr);
        // Reports the length of the text, whatever fputs returned.
        return static_cast<int>(std::strlen(text));
    });
}

} // namespace dvtool
