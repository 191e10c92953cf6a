// Request ids, device information, the service's time stamps, events and the
// login dialogs' message keys.
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "dravel/fw/util/Base64.h"
#include "dravel/fw/util/LogOutput.h"
#include "dravel/fw/util/MD5.h"
#include "fw/kuv/KuvManagerImpl.h"
#include "fw/kuv/KuvServiceJson.h"
#include "fw/kuv/RequestIdSalt.h"
#include "hiscore/HiScore.h"
#include "purchase/Entry.h"

namespace dravel::fw::kuv {
namespace {

constexpr const char* kEventFrame = "************************************************\n";

// A field this far out would overflow the epoch's milliseconds.
constexpr long kMaxTimeField = 1000000;

// Shifting the value fixes the byte order whatever the machine's own is: the 32-bit value 0x0102
// is fed as 02 01 00 00. The type's width is part of the input, so changing a counter's type
// changes the digest.
template <typename Integer>
void feedLittleEndian(MD5& context, Integer value)
{
    std::uint8_t bytes[sizeof(Integer)];
    for (std::size_t i = 0; i < sizeof(Integer); ++i) {
        bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
    }
    MD5::update(context, bytes, static_cast<std::int32_t>(sizeof(bytes)));
}

// One "%d" of the scan: blanks, a sign, digits; saturates at the int range.
bool scanNumber(const char*& cursor, long& value)
{
    while (std::isspace(static_cast<unsigned char>(*cursor))) ++cursor;
    // Taken after the blanks but before the sign, so that strtol sees the sign too.
    const char* start = cursor;
    if (*cursor == '+' || *cursor == '-') ++cursor;
    // On a mismatch value is left alone, which is how fields that were not read keep the caller's
    // zeros.
    if (!std::isdigit(static_cast<unsigned char>(*cursor))) return false;
    char* end = nullptr;
    value = std::strtol(start, &end, 10);
    // Brings the result into the int range where long is wider: "12345678901" becomes 2147483647.
    value = std::max<long>(INT_MIN, std::min<long>(INT_MAX, value));
    cursor = end;
    return true;
}

// The numbers of "%d-%d-%dT%d:%d:%d.%dZ" up to the first mismatch; the
// count read.
int scanTimeStamp(const std::string& text, long (&fields)[7])
{
    static constexpr char kSeparators[] = {'-', '-', 'T', ':', ':', '.'};
    const char* cursor = text.c_str();
    int count = 0;
    // "2024-03-05T10:20:30.123Z" gives 7 numbers, "2024-03" gives 2. Stepping over the separator
    // first keeps a date's "-" from being read as the next number's sign. The closing "Z" is not
    // checked.
    while (count < 7 && scanNumber(cursor, fields[count])) {
        ++count;
        if (count == 7 || *cursor != kSeparators[count - 1]) break;
        ++cursor;
    }
    return count;
}

// Building a std::string from a null pointer is undefined, so null becomes the empty text.
std::string textOf(const char* text)
{
    return text != nullptr ? text : "";
}

} // namespace

// Two lower-case digits a byte, high half first: 0xA3 becomes "a3", and 16 bytes give 32
// characters.
std::string KuvManagerImpl::toHex(const std::uint8_t digest[16])
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (int i = 0; i < 16; ++i) {
        text += kDigits[digest[i] >> 4];
        text += kDigits[digest[i] & 0x0F];
    }
    return text;
}

std::string KuvManagerImpl::md5Hex(const std::string& text)
{
    return toHex(MD5::digest(text.data(), text.size()).data());
}

// The clock counts whole seconds, so requests sent within one second differ through the counter
// alone. The ids have to differ because answerRequest finds the waiting request by its id.
std::string KuvManagerImpl::newRequestId()
{
    MD5 context;
    feedLittleEndian(context, static_cast<std::int64_t>(std::time(nullptr)));
    // Reads exactly 32 bytes, so the salt array must never be shorter than that.
    MD5::update(context, kRequestIdSalt, 32);
    MD5::update(context, webhost_.data(), static_cast<std::int32_t>(webhost_.size()));
    feedLittleEndian(context, requestcounter_);
    ++requestcounter_;
    std::uint8_t digest[16];
    MD5::final(context, digest);
    return toHex(digest);
}

// Produces a ready query string: a JSON array of one-member objects in the order listed, Base64
// encoded, with the characters that mean something in a URL replaced.
std::string KuvManagerImpl::buildDeviceInfo()
{
    const KuvDeviceTexts device = host_.deviceTexts();
    const std::pair<const char*, std::string> pairs[] = {
        {"appuid", textOf(purchase::getUserIdText())},
        {"kcuid", user_->uuid},
        {"buildplatform", "win"},
        {"releaseplatform", textOf(hiscore::getPlatformName())},
        {"storeplatform", textOf(purchase::getStorePlatformName())},
        {"machindid", device.machineId},
        {"machinevendor", device.machineVendor},
        {"machinename", device.machineName},
        {"machinemodel", device.machineModel},
        {"osname", device.osName},
        {"osarchitecture", device.osArchitecture},
        {"cpuname", device.cpuName},
        {"memory", device.memory},
        {"gpu", device.gpu},
        {"videoram", device.videoRam},
    };
    // Values are JSON strings: a quote in a machine name must not break
    // the document. Plain texts come out as they went in.
    std::string text = "[";
    for (const auto& [key, value] : pairs) {
        if (text.size() > 1) text += ",";
        // A missing value goes out as the quoted text "null", not as a JSON null, so every member
        // is a string.
        text += "{\"" + std::string(key) + "\":" + jsonQuoted(value.empty() ? "null" : value) + "}";
    }
    text += "]";
    debugPrint("get json \n%s\n", text.c_str());
    std::string encoded = Base64::encodeToString(text.data(), text.size());
    encoded.pop_back(); // the terminator
    for (char& c : encoded) {
        // "+", "/" and "=" have meanings of their own in a URL. A tail such as "+/==" becomes
        // "-_..", and whoever decodes it must undo the same mapping.
        if (c == '+') c = '-';
        if (c == '/') c = '_';
        if (c == '=') c = '.';
    }
    return "?info=" + encoded;
}

// Fills the caller's object and returns that same object. Empty text leaves it unset; otherwise
// numbers missing from the text count as 0.
time::Time& KuvManagerImpl::parseTime(time::Time& time, const std::string& text)
{
    time = unsetTime();
    if (text.empty()) return time;
    long fields[7] = {};
    scanTimeStamp(text, fields);
    const long year = fields[0];
    time.second = static_cast<std::int32_t>(fields[5]);
    time.minute = static_cast<std::int32_t>(fields[4]);
    time.hour = static_cast<std::int32_t>(fields[3]);
    time.day = static_cast<std::int32_t>(fields[2]);
    // Months count from 0 and years from 1900, as in the C library's tm: March 2024 is stored as
    // month 2, year 124. A year below 1900 is taken as already counted that way.
    time.month = static_cast<std::int32_t>(fields[1] - 1);
    time.year = static_cast<std::int32_t>(year >= 1900 ? year - 1900 : year);
    time.milliseconds = static_cast<std::int32_t>(fields[6]);
    time.zone = 0;
    // Set before the range check, so an early return leaves the fields filled but the epoch marked
    // invalid.
    time.epoch = time::Time::kInvalidEpoch;
    for (const long field : fields) {
        if (field > kMaxTimeField || field < -kMaxTimeField) return time;
    }
    time.updateEpoch();
    return time;
}

// Calls the handler directly, on the caller's stack, so callers bring their own state up to date
// first. A type without a name is not logged but still reaches the handler. The return value is 0
// in either case.
int KuvManagerImpl::fireEvent(KuvEventType type, std::shared_ptr<KuvObject> object)
{
    if (!eventhandler_) return 0;
    if (const char* name = kuvEventName(type)) {
        debugPrint("%s", kEventFrame);
        debugPrint("** K-uV EVENT [%s]\n", name);
        debugPrint("%s", kEventFrame);
    }
    eventhandler_(type, std::move(object));
    return 0;
}

// The result points into a static buffer that the next call overwrites, so it must be used or
// copied before then and not shared between threads. "login" gives "msg_kuv_login"; names longer
// than 23 characters are cut to fit.
const char* kuvMessageKey(const char* name)
{
    static char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "msg_%s_%s", "kuv", name);
    return buffer;
}

// Same rules as kuvMessageKey with the parts swapped, "login" giving "msg_login_kuv". Its buffer
// is separate, so one result of each function can be held at the same time.
const char* kuvMessageKeyAfter(const char* name)
{
    static char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "msg_%s_%s", name, "kuv");
    return buffer;
}

} // namespace dravel::fw::kuv
