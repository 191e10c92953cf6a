/*
 * Answers the purchase library's questions about the application, asking the Host again at each
 * call; the user data folder is the one answer cached here. Text leaves either through copyText,
 * cut to fit the caller's buffer, or as a pointer into storage the caller does not own. Several
 * answers are constants. Two calls work the other way and change the frame: the analytics id is
 * passed on, and the overlay notice adjusts the Host's input lock count.
 */
#include "fw/frame/PurchaseApplicationFace.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "fw/frame/ServerEnvironment.h"
#include "dravel/fw/time/Time.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/LogOutput.h"
#include "hiscore/HiScore.h"

namespace dravel::fw::frame {
namespace {

// strncpy into the caller's buffer, then the last byte zeroed, so at most
// size - 1 characters arrive. Nothing is written where there is no room for
// even the terminator.
void copyText(std::string_view text, char* buffer, int size)
{
    if (buffer == nullptr || size < 1) return;
    const std::size_t capacity = static_cast<std::size_t>(size);
    // A view may hold a NUL inside; like strncpy, the copy ends there.
    text = text.substr(0, text.find('\0'));
    // With size 4, "abcdef" first fills all four bytes and the last is then zeroed, leaving "abc";
    // "ab" is followed by two zeros.
    const std::size_t copied = std::min(text.size(), capacity);
    std::memcpy(buffer, text.data(), copied);
    std::memset(buffer + copied, 0, capacity - copied);
    buffer[capacity - 1] = '\0';
}

// "a.b.c" gives "c"; a text without a dot is returned whole, and one ending in a dot gives an
// empty part.
std::string_view lastDotPart(std::string_view text)
{
    const std::size_t dot = text.rfind('.');
    return dot == std::string_view::npos ? text : text.substr(dot + 1);
}

} // namespace

PurchaseApplicationFace::PurchaseApplicationFace(Host& host, ServerEnvironment& serverEnvironment)
    : host_(host), serverEnvironment_(serverEnvironment)
{
}

const std::string& PurchaseApplicationFace::userDataFolder()
{
    // Empty means not yet known, so a migration that returned an empty path would be run again at
    // the next call.
    if (!userDataDir_.empty()) return userDataDir_;
    if (!host_.isStoreRelease()) {
        userDataDir_ = host_.workDirectory();
        return userDataDir_;
    }
    if (!userDataMigration_) {
        // Remembering the data directory here would keep a store release
        // away from its per-user folder for the whole run.
        assertionFailed(__FILE__, __LINE__, "user data migration is not installed", "userDataMigration_");
        return host_.workDirectory();
    }
    userDataDir_ = userDataMigration_();
    return userDataDir_;
}

int PurchaseApplicationFace::timeZoneOffsetFromBias(std::int32_t bias)
{
    // Adding 40 for each full hour turns 60 minutes into 100. A bias of -330 has -5 full hours:
    // -(-330 - 200) = 530, that is +05:30. A bias of 210 gives -(210 + 120) = -330.
    return -(bias + 40 * (bias / 60));
}

void PurchaseApplicationFace::getBaseVersion(char* buffer, int size)
{
    copyText(kBaseVersion, buffer, size);
}

void PurchaseApplicationFace::getPatchWorkDirectory(char* buffer, int size)
{
    copyText(host_.workDirectory() + "/pw_" + host_.serverEnvironment() + "/", buffer, size);
}

const char* PurchaseApplicationFace::getProjectName()
{
    // data() ends in a NUL here only because the view covers a whole string literal.
    return kApplicationName.data();
}

const char* PurchaseApplicationFace::getApplicationId()
{
    // Points into the Host's own string, so it holds only while that string is neither changed nor
    // destroyed.
    return host_.applicationId().c_str();
}

void PurchaseApplicationFace::getUserDataDirectory(char* buffer, int size)
{
    copyText(userDataFolder(), buffer, size);
}

void PurchaseApplicationFace::getProductStringPath(char* buffer, int size)
{
    copyText(host_.patchRootDirectory() + std::string(kProductStringSuffix), buffer, size);
}

void PurchaseApplicationFace::getServerAddress(char* buffer, int size)
{
    copyText(serverEnvironment_.getPurchaseServerAddress(), buffer, size);
}

void PurchaseApplicationFace::printLog(const char* text)
{
    // Printed through "%s" so that a percent sign in the library's text is not read as a format.
    debugPrint("%s", text != nullptr ? text : "");
}

int PurchaseApplicationFace::getFileMode()
{
    return kFileMode;
}

int PurchaseApplicationFace::getUserValue()
{
    return 0;
}

bool PurchaseApplicationFace::isOfflineApplication()
{
    return host_.isOfflineApplication();
}

bool PurchaseApplicationFace::isPlatformAccountMode()
{
    return false;
}

bool PurchaseApplicationFace::isOwnProduct()
{
    // The product's short name is the last part of its application id; a
    // later generation of the product adds one digit to it.
    const std::string_view shortName = lastDotPart(host_.applicationId());
    std::string_view project = host_.applicationShortName();
    // "abc2" matches "abc", while "abc22" fails the length test. That test also ensures project is
    // not empty before back() is called; the cast is needed because isdigit is undefined for
    // negative values.
    if (project.size() == shortName.size() + 1 && std::isdigit(static_cast<unsigned char>(project.back()))) {
        project.remove_suffix(1);
    }
    return project == shortName;
}

void PurchaseApplicationFace::getAuxiliaryId(char* buffer, int size)
{
    copyText("", buffer, size);
}

void PurchaseApplicationFace::getServerEnvironment(char* buffer, int size)
{
    copyText(host_.serverEnvironment(), buffer, size);
}

int PurchaseApplicationFace::getTimeZoneOffset()
{
    return timeZoneOffsetFromBias(time::Time::getTimeZoneBias());
}

std::uint64_t PurchaseApplicationFace::getUserId()
{
    if (!host_.isInitialized()) {
        assertionFailed(__FILE__, __LINE__, nullptr, "initialized_");
    }
    const hiscore::IHiScore* store = hiscore::getImpl();
    if (store == nullptr) return 0;
    // Base 0: decimal, 0x-hexadecimal and 0-octal ids are all accepted.
    const std::string userId = store->getPlayerId();
    // "10" gives 10, "0x10" 16 and "010" 8. Text without a leading number gives 0, the same answer
    // as having no store.
    return std::strtoull(userId.c_str(), nullptr, 0);
}

std::uint32_t PurchaseApplicationFace::getStoreApplicationId()
{
    return host_.isStoreActive() ? host_.storeApplicationId() : 0;
}

bool PurchaseApplicationFace::isTextAccepted(const char* /*text*/)
{
    return false;
}

void PurchaseApplicationFace::setAnalyticsContentId(const char* id)
{
    host_.setAnalyticsContentId(id != nullptr ? id : "");
}

// Counts nested overlays. A hide without a matching show is ignored, so the count cannot drop
// below 0 and swallow a later show.
void PurchaseApplicationFace::onOverlayShown(bool shown)
{
    std::int32_t& lockCount = host_.inputLockCount();
    if (shown) {
        ++lockCount;
        host_.stopVibrationAndClearInput();
    } else if (lockCount > 0) {
        --lockCount;
    }
}

} // namespace dravel::fw::frame
