/*
 * Turns a query of fields separated by "::" into the patch environment text for a client.
 * splitQuery cuts out the fields, getEnvValue builds configuration section names from some of
 * them, and makePatchEnv combines the settings it finds with the maintenance message and the
 * hardware rating. The ratings come from a table that loadHardwareDatabase builds aside and swaps
 * in under hardwareMutex_, the same lock that findHardware takes.
 */
#include "dravel/fw/util/ConductorBase.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string_view>
#include <vector>

#include "dravel/fw/online/PatchEnv.h"
#include "dravel/fw/util/RandomDraw.h"

namespace dravel::conductor {
namespace {

constexpr std::string_view kFieldSeparator = "::";
constexpr std::size_t kEnvSectionBytes = 128;
constexpr std::size_t kEnvKeyBytes = 288;
constexpr std::size_t kMaintenanceMessageBytes = 1024;

// Field numbers of the query, from 1.
enum QueryField : std::size_t {
    kFieldApplicationId = 1,
    kFieldServerEnvironment = 2,
    kFieldPlatform = 3,
    kFieldVersion = 5,
    kFieldLanguage = 6,
    kFieldTimeZone = 7,
    kFieldSystemName = 8,
    kFieldSystemInformation = 9,
    kFieldCode = 10,
    kFieldCallerKey = 11,
};

// Field numbers count from 1 and the array from 0, so a number of 0 would index outside it.
const std::string& fieldOf(const ConductorBase::Fields& fields, QueryField number)
{
    return fields[number - 1];
}

// The process's one choice among several values of a setting.
dravel::fw::util::RandomDraw& valueDraw()
{
    static dravel::fw::util::RandomDraw draw;
    return draw;
}

// Gives 16 lowercase hex digits, highest byte first: 255 becomes "00000000000000ff". Each snprintf
// writes two digits and a terminator that the next one overwrites, and the last terminator lands
// in the 17th byte.
std::string hexBytesOf(std::int64_t value)
{
    char text[17];
    const auto bits = static_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        std::snprintf(text + 2 * i, 3, "%02x", static_cast<unsigned>((bits >> (56 - 8 * i)) & 0xFF));
    }
    return text;
}

// Empty parts are kept, so positions stay meaningful: "a::::2" gives "a", "" and "2". Text without
// a separator comes back as a single part.
std::vector<std::string> splitHardwareValue(std::string_view text, std::string_view separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        parts.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

// The factor times 4096, truncated. A factor from the file whose product
// leaves the 32-bit range (or is not a number) is held at the range's ends
// (0 for NaN) instead of being converted past them.
std::int32_t scaledFactor(float factor)
{
    // For example, 1.5 gives 6144, while 1000000 gives 4096000000, which is past the 32-bit range
    // and is held at 2147483647. Only NaN differs from itself, which is what the first test uses.
    const double scaled = static_cast<double>(factor) * 4096.0;
    if (!(scaled == scaled)) {
        return 0;
    }
    if (scaled >= 2147483647.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (scaled <= -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(scaled);
}

} // namespace

// A field counts only when a separator follows it: "a::b::c" fills the first two fields and drops
// "c". strnlen stops at length, so the query needs no terminator, and a null query is treated as
// empty.
ConductorBase::Fields ConductorBase::splitQuery(const char* query, std::size_t length)
{
    Fields fields;
    const std::string_view text(query != nullptr ? query : "", query != nullptr ? ::strnlen(query, length) : 0);
    std::size_t start = 0;
    for (std::size_t index = 0; index < kQueryFields; ++index) {
        const std::size_t end = text.find(kFieldSeparator, start);
        if (end == std::string_view::npos) {
            break;
        }
        // Over-long fields are not taken: such a field stays empty.
        if (end - start < kFieldLimit) {
            fields[index] = text.substr(start, end - start);
        }
        // The start moves on even when a field was too long to take, so the later fields keep
        // their numbers.
        start = end + kFieldSeparator.size();
    }
    // This runs after the loop so that it covers a code that is missing, empty or too long; the
    // code is part of each section name getEnvValue builds.
    if (fields[kFieldCode - 1].empty()) {
        fields[kFieldCode - 1] = "jp";
    }
    return fields;
}

// An empty result stands for an unset value, which getEnvValue relies on for its fallback. When
// several values are found one of them is drawn, so two calls for the same key may differ.
std::string ConductorBase::lookUp(const char* section, const char* key)
{
    std::vector<const char*> values(kValueCapacity, nullptr);
    const std::int32_t found = findValue(section, key, values.data(), kValueCapacity);
    if (found <= 0) {
        return {};
    }
    if (found == 1) {
        return values[0] != nullptr ? values[0] : "";
    }
    // The clamp keeps the drawn index inside the array even if the reported number is larger than
    // its capacity.
    const auto count = static_cast<std::size_t>(std::min(found, kValueCapacity));
    std::size_t index = 0;
    {
        std::lock_guard lock(choiceMutex_);
        index = valueDraw().draw(count);
    }
    const char* chosen = index < count ? values[index] : values[0];
    return chosen != nullptr ? chosen : "";
}

// Looks in the most specific section first, then in the shared one. With application "app", code
// "jp", environment "prd", platform "ios" and version "1.2.0" these are "app_jp_prd_ios_1.2.0" and
// "app_jp_prd". A blank value in the first section counts as unset, so it cannot hide a shared
// value.
std::string ConductorBase::getEnvValue(const char* key, const Fields& fields)
{
    char section[kEnvSectionBytes];
    std::snprintf(section, sizeof(section), "%s_%s_%s_%s_%s", fieldOf(fields, kFieldApplicationId).c_str(),
                  fieldOf(fields, kFieldCode).c_str(), fieldOf(fields, kFieldServerEnvironment).c_str(),
                  fieldOf(fields, kFieldPlatform).c_str(), fieldOf(fields, kFieldVersion).c_str());
    std::string value = lookUp(section, key);
    if (value.empty()) {
        std::snprintf(section, sizeof(section), "%s_%s_%s", fieldOf(fields, kFieldApplicationId).c_str(),
                      fieldOf(fields, kFieldCode).c_str(), fieldOf(fields, kFieldServerEnvironment).c_str());
        value = lookUp(section, key);
    }
    return value;
}

void ConductorBase::loadHardwareDatabase()
{
    auto table = std::make_shared<HardwareTable>();
    for (int i = 0;; ++i) {
        char key[32];
        std::snprintf(key, sizeof(key), "hw_%08d", i);
        const char* value = getValue("hwdb", key);
        // Keys must be numbered from hw_00000000 without gaps, since the first missing or empty
        // one ends the load. An entry with fewer than three parts is only skipped.
        if (value == nullptr || *value == '\0') {
            break;
        }
        const std::vector<std::string> parts = splitHardwareValue(value, kFieldSeparator);
        if (parts.size() < 3) {
            continue;
        }
        auto entry = std::make_shared<HardwareDatabase>();
        entry->name = parts[0];
        entry->factor = std::strtof(parts[1].c_str(), nullptr);
        entry->level = static_cast<std::int32_t>(std::strtol(parts[2].c_str(), nullptr, 10));
        table->emplace(entry->name, entry);
    }
    // The lock covers just the swap, so lookups are not held up while the table is being read.
    std::lock_guard lock(hardwareMutex_);
    hardware_ = std::move(table);
}

std::shared_ptr<HardwareDatabase> ConductorBase::findHardware(const std::string& name)
{
    std::lock_guard lock(hardwareMutex_);
    const auto found = hardware_->find(name);
    // The shared pointer keeps the entry alive for the caller even if a reload replaces the table
    // right after the lock is released.
    return found != hardware_->end() ? found->second : nullptr;
}

// output must have room for kAnswerBytes, because an answer that is too long clears that whole
// range. On success only the text and its terminator are written.
int ConductorBase::makePatchEnv(const char* query, std::size_t length, char* output)
{
    const Fields fields = splitQuery(query, length);
    auto env = [&](const char* key) { return getEnvValue(key, fields); };
    std::string patchEnv = env("patch_env");
    if (patchEnv.empty()) {
        patchEnv = fieldOf(fields, kFieldServerEnvironment);
    }
    const std::string patchHost = env("patch_host");
    const std::string patchProtocol = env("patch_protocol");
    const std::string patchPort = env("patch_port");
    const std::string gameHost = env("game_host");
    const std::string gameProtocol = env("game_protocol");
    const std::string gamePort = env("game_port");
    const std::string purchaseHost = env("purchase_host");
    const std::string purchasePort = env("purchase_port");
    const std::string special = env("special_attr");
    const std::string webHost = env("web_host");
    const std::string webProtocol = env("web_protocol");
    const std::string webPort = env("web_port");
    // Both choices are strings inside fields, so the reference stays valid for the whole call. It
    // ends the link keys, as in "dl_url_ios".
    const std::string& suffix =
        fieldOf(fields, kFieldSystemName).empty() ? fieldOf(fields, kFieldPlatform) : fieldOf(fields, kFieldSystemName);

    char key[kEnvKeyBytes];
    std::string download;
    const std::string& version = fieldOf(fields, kFieldVersion);
    const std::string minimum = env("min_appver");
    const std::string maximum = env("max_appver");
    // The bounds are inclusive and an empty one sets no limit: with a minimum of 1.2.0, version
    // 1.1.9 gets the download link and 1.2.0 does not.
    if ((!minimum.empty() && fw::online::PatchEnv::compareVersion(version, minimum) < 0) ||
        (!maximum.empty() && fw::online::PatchEnv::compareVersion(version, maximum) > 0)) {
        std::snprintf(key, sizeof(key), "dl_url_%s", suffix.c_str());
        download = env(key);
    }

    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    std::int64_t maintenanceTime = 0;
    char message[kMaintenanceMessageBytes] = {};
    const OverrideRequest request{fieldOf(fields, kFieldApplicationId), fieldOf(fields, kFieldCode),
                                  fieldOf(fields, kFieldCallerKey),     fieldOf(fields, kFieldServerEnvironment),
                                  fieldOf(fields, kFieldPlatform),      fieldOf(fields, kFieldLanguage),
                                  fieldOf(fields, kFieldTimeZone)};
    getOverrideText(now, maintenanceTime, message, sizeof(message), request);
    message[sizeof(message) - 1] = '\0';
    // The answer carries at most one of three things: a maintenance message clears the download
    // link, and the review link is looked up only when there is neither.
    if (message[0] != '\0') {
        download.clear();
    }
    std::string review;
    if (message[0] == '\0' && download.empty()) {
        std::snprintf(key, sizeof(key), "review_url_%s", suffix.c_str());
        review = env(key);
    }

    std::string rating = "0|0";
    // The name joins its halves with a single colon, so it survives the "::" split of a table
    // entry: "sys:info::1.5::2" is found as "sys:info" and rated "6144|2". Unlisted hardware keeps
    // "0|0".
    const std::string hardwareName = fieldOf(fields, kFieldSystemName) + ":" + fieldOf(fields, kFieldSystemInformation);
    if (const std::shared_ptr<HardwareDatabase> hardware = findHardware(hardwareName)) {
        rating = std::to_string(scaledFactor(hardware->factor)) + "|" + std::to_string(hardware->level);
    }

    char text[kAnswerBytes];
    const int written = std::snprintf(
        text, sizeof(text),
        "pt {\npe:%s\nht:%s\npr:%s\npo:%s\nhs:%s\ndl:%s\nrv:%s\nsp:%d\nmt:%s\ntm:%s\n};\npp {\nht:%s\npo:%s\n};\n"
        "wb {\nht:%s\npr:%s\npo:%s\n};\ngm {\nht:%s\npr:%s\npo:%s\npm:%s\nhw:%s\n};\n",
        patchEnv.c_str(), patchHost.c_str(), patchProtocol.c_str(), patchPort.c_str(), "", download.c_str(),
        review.c_str(), static_cast<int>(std::strtol(special.c_str(), nullptr, 10)),
        hexBytesOf(maintenanceTime).c_str(), hexBytesOf(now).c_str(), purchaseHost.c_str(), purchasePort.c_str(),
        webHost.c_str(), webProtocol.c_str(), webPort.c_str(), gameHost.c_str(), gameProtocol.c_str(), gamePort.c_str(),
        message, rating.c_str());
    // snprintf returns the length the full text needs, so a value of kAnswerBytes or more means
    // the text was cut; a partial answer is not passed on.
    if (written < 0 || static_cast<std::size_t>(written) >= kAnswerBytes) {
        std::memset(output, 0, kAnswerBytes);
        return kErrorTooLong;
    }
    std::memcpy(output, text, static_cast<std::size_t>(written) + 1);
    return 0;
}

} // namespace dravel::conductor
