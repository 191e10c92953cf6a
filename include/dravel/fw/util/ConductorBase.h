#pragma once
// The discovery server's answer built without a server: the patch
// environment document for a query text, its values looked up by the
// deriving conductor in sections named after the query, and a hardware
// rating from the conductor's hardware database.
//
// The query: up to 11 fields, each followed by "::" (application id, server
// environment, platform, patch number, application version, language,
// time-zone offset, system name, system information, a two-letter code,
// the caller's key).
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace dravel::conductor {

struct HardwareDatabase {
    // "<system name>:<system information>".
    std::string name;
    float factor = 1.0f;
    std::int32_t level = 0;
};

// What the maintenance check is told of the query.
struct OverrideRequest {
    std::string applicationId;
    std::string code;
    std::string callerKey;
    std::string serverEnvironment;
    std::string platform;
    std::string language;
    std::string timeZone;
};

class ConductorBase {
public:
    static constexpr std::size_t kQueryFields = 11;
    // A field this long or longer is not taken from the query.
    static constexpr std::size_t kFieldLimit = 255;
    static constexpr std::size_t kAnswerBytes = 4096;
    static constexpr std::int32_t kValueCapacity = 256;
    static constexpr int kErrorTooLong = -2;

    using Fields = std::array<std::string, kQueryFields>;
    using HardwareTable = std::map<std::string, std::shared_ptr<HardwareDatabase>>;

    ConductorBase() = default;
    ConductorBase(const ConductorBase&) = delete;
    ConductorBase& operator=(const ConductorBase&) = delete;
    virtual ~ConductorBase() = default;

    // The value, or an empty text; valid as long as the conductor.
    virtual const char* getValue(const char* section, const char* key) = 0;
    // Writes up to `capacity` values of the key to `values`; how many.
    virtual std::int32_t findValue(const char* section, const char* key, const char** values,
                                   std::int32_t capacity) = 0;
    // The maintenance check: a message (NUL-terminated in `text`) and its
    // time, or an empty message when there is nothing to add.
    virtual void getOverrideText(std::int64_t now, std::int64_t& maintenanceTime, char* text, std::int32_t capacity,
                                 const OverrideRequest& request) = 0;

    // The query's fields; a missing one is empty, an empty field 10 "jp".
    static Fields splitQuery(const char* query, std::size_t length);
    // The key in the section of fields 1, 10, 2, 3, 5, else in that of 1,
    // 10, 2; of several values one at random; else empty.
    std::string getEnvValue(const char* key, const Fields& fields);
    // "hwdb": "hw_00000000", "hw_00000001", ... up to the first missing one.
    void loadHardwareDatabase();
    std::shared_ptr<HardwareDatabase> findHardware(const std::string& name);
    // The answer text into `output` (kAnswerBytes): 0, or kErrorTooLong with
    // the output all zero.
    int makePatchEnv(const char* query, std::size_t length, char* output);

private:
    std::string lookUp(const char* section, const char* key);

    std::mutex hardwareMutex_;
    std::mutex choiceMutex_;
    std::shared_ptr<HardwareTable> hardware_ = std::make_shared<HardwareTable>();
};

} // namespace dravel::conductor
