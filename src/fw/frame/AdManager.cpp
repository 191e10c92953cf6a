/*
 * Prints named events to the debug log and answers requests through a small state machine.
 * trackEvent builds a JSON text and hands it to logEvent, which parses it again and prints its
 * members. placeRequest only stores the request; repeated calls of update carry it forward and
 * finally run the callback.
 */
#include "dravel/fw/online/AdManager.h"

#include <nlohmann/json.hpp>

#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::online {

namespace {

// Strings as they are, numbers in decimal, anything else as JSON.
std::string valueText(const nlohmann::json& value)
{
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return value.dump();
}

} // namespace

void AdManager::trackEvent(std::string_view name, std::int32_t argument)
{
    if (!initialized_) {
        return;
    }
    const std::string shown(name);
    debugPrint("AdManager event track <%s> arg = %d\n", shown.c_str(), argument);
    // Only digits and lowercase letters survive, so no quote or backslash can break the JSON built
    // below: "A_b1" becomes "b1". The limit counts kept characters, not those dropped.
    std::string kept;
    for (const char c : name) {
        if (kept.size() == kMaxEventName) {
            break;
        }
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) {
            kept += c;
        }
    }
    logEvent("{\n\"type\":\"anyi\",\n\"" + kept + "\":" + std::to_string(argument) + "\n}\n");
}

void AdManager::logEvent(const std::string& text)
{
    debugPrint("%s\n", text.c_str());
    try {
        const nlohmann::json event = nlohmann::json::parse(text);
        // A non-object gets end() as well, so one comparison rejects both it and an object without
        // a type. The is_string test must precede get, which throws on other kinds.
        const auto type = event.is_object() ? event.find("type") : event.end();
        if (type == event.end() || !type->is_string() || type->get<std::string>() != "anyi") {
            return;
        }
        // nlohmann's objects keep their members in key order.
        for (const auto& [key, value] : event.items()) {
            debugPrint("key %s : %s\n", key.c_str(), valueText(value).c_str());
        }
    } catch (const nlohmann::json::exception&) {
        debugPrint("** json exception\n");
    }
}

void AdManager::placeRequest(std::string name, int mode, std::function<void(int result)> callback)
{
    requestName_ = std::move(name);
    requestMode_ = mode;
    callback_ = std::move(callback);
}

void AdManager::update()
{
    // One state per call: mode 1 reaches the callback on the third update with result 1, any other
    // mode on the second with kErrorRequestRefused.
    switch (state_) {
    case kIdle:
        if (!requestName_.empty()) {
            result_ = 0;
            if (requestMode_ == 1) {
                state_ = kAccepted;
            } else {
                result_ = kErrorRequestRefused;
                state_ = kResultReady;
            }
        }
        break;
    case kAccepted:
        result_ = 1;
        state_ = kResultReady;
        break;
    case kResultReady:
        if (callback_) {
            callback_(result_);
        }
        // kIdle starts a request whenever the name is non-empty, so without this the same one
        // would run again.
        requestName_.clear();
        state_ = kIdle;
        break;
    }
}

} // namespace dravel::fw::online
