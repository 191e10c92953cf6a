// The local store implementation's cloud files, language and log.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "HiScoreLocalStoreLog.h"
#include "hiscore/platform/local/HiScoreLocalStoreImpl.h"

namespace hiscore::platform::local {
namespace {

// The terminating null is not counted here, so the buffer in storeLog is one character larger.
constexpr std::size_t kMaxLogCharacters = 255;

// A number of -1 means the language has no engine number. Two names may share one number, as
// "spanish" and "latam" share 6.
struct StoreLanguage {
    const char* name;
    const char* code;
    int number;
};

// The store's language names with their codes and engine numbers.
constexpr StoreLanguage kLanguages[] = {
    {"japanese", "ja", 0},    {"english", "en", 1},     {"french", "fr", 3},        {"italian", "it", 4},
    {"german", "de", 5},      {"spanish", "es", 6},     {"latam", "es-419", 6},     {"koreana", "ko", 7},
    {"tchinese", "zh-TW", 8}, {"schinese", "zh-CN", 9}, {"russian", "ru", 10},      {"arabic", "ar", -1},
    {"bulgarian", "bg", -1},  {"czech", "cs", -1},      {"danish", "da", -1},       {"dutch", "nl", -1},
    {"finnish", "fi", -1},    {"greek", "el", -1},      {"hungarian", "hu", -1},    {"norwegian", "no", -1},
    {"polish", "pl", -1},     {"portuguese", "pt", -1}, {"brazilian", "pt-BR", -1}, {"romanian", "ro", -1},
    {"swedish", "sv", -1},    {"thai", "th", -1},       {"turkish", "tr", -1},      {"ukrainian", "uk", -1},
    {"vietnamese", "vn", -1},
};

} // namespace

void storeLog(const char* format, ...)
{
    if (!storeLogEnabled()) return;
    char text[kMaxLogCharacters + 1];
    va_list arguments;
    va_start(arguments, format);
    // Longer text is cut to fit and still ends in a null, so the fprintf below always gets a whole
    // string.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "----[hiscore]: %s\n", text);
}

// The match is exact and case-sensitive: "english" gives 1, "English" gives -1. A listed language
// such as "thai" gives -1 too, so callers cannot tell it from an unknown name.
int languageNumber(const char* storeLanguage)
{
    if (storeLanguage == nullptr || *storeLanguage == '\0') return -1;
    for (const StoreLanguage& language : kLanguages) {
        if (std::strcmp(language.name, storeLanguage) == 0) return language.number;
    }
    return -1;
}

int HiScoreLocalStoreImpl::getLanguage() const
{
    return interfacesReady_ ? languageNumber(client_.settings().language.c_str()) : -1;
}

bool HiScoreLocalStoreImpl::isCloudName(const char* operation, const char* name) const
{
    // The null test must come first, since isCloudFileName takes a string_view, which cannot be
    // built from a null pointer.
    if (name != nullptr && isCloudFileName(name)) return true;
    storeLog("%s: refused file name", operation);
    return false;
}

bool HiScoreLocalStoreImpl::saveToCloud(const char* name, const void* data, int size)
{
    if (!isCloudName("saveToCloud", name)) return false;
    // This compares the size alone with the quota; room taken by other files is counted later, in
    // fileWrite.
    if (size < 0 || size > quotaTotal_) {
        // The quota is 64 bits wide but %d takes an int, so the logged figure is capped.
        storeLog("saveToCloud: Storage size over! max %d bytes", int(std::min<std::int64_t>(quotaTotal_, INT32_MAX)));
        return false;
    }
    if (size > kMaxCloudBytes) {
        storeLog("saveToCloud: File size over! max %d bytes", kMaxCloudBytes);
        return false;
    }
    return client_.fileWrite(name, data, size);
}

// A refused name, a failed read and an empty file all give 0.
int HiScoreLocalStoreImpl::loadFromCloud(const char* name, void* buffer, int size)
{
    if (!isCloudName("loadFromCloud", name)) return 0;
    return client_.fileRead(name, buffer, size);
}

int HiScoreLocalStoreImpl::getCloudMaxSize() const
{
    return int(std::min<std::int64_t>(quotaTotal_, kMaxCloudBytes));
}

int HiScoreLocalStoreImpl::getCloudFileInfo(const char* name, std::int64_t* time, int* size)
{
    if (!isCloudName("getCloudFileInfo", name)) return kErrorNoCloudFile;
    const std::int64_t stamp = client_.fileTimestamp(name);
    const int bytes = client_.fileSize(name);
    // Both outputs are filled even when the result is an error; a missing file leaves time 0 and
    // size -1.
    if (time != nullptr) *time = stamp;
    if (size != nullptr) *size = bytes;
    // A size of 0 is a valid empty file, so only a negative one counts as missing.
    return stamp <= 0 || bytes < 0 ? kErrorNoCloudFile : 1;
}

} // namespace hiscore::platform::local
