#pragma once
// Lenient readers of server JSON: a field of an unexpected type gives the
// caller's default (or 0, false, empty text) instead of an error, and a
// number sent as text is read the way a standard stream reads it. Numbers
// that do not fit the asked type saturate at its limits; NaN reads as 0.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace dravel::fw::net::JsonUtil {

std::int32_t asInt(const nlohmann::json& value, std::int32_t defaultValue);
std::int64_t asInt64(const nlohmann::json& value);
std::uint64_t asUInt64(const nlohmann::json& value);
bool asBool(const nlohmann::json& value);
std::string asString(const nlohmann::json& value, const std::string& defaultValue);
// An object as its compact JSON text, anything else as asString.
std::string asText(const nlohmann::json& value, const std::string& defaultValue);

// The member `key` of an object through the conversion above; the default
// (or 0, false) when `object` is null, not an object or lacks the member.
std::int32_t getInt(const nlohmann::json* object, std::string_view key, std::int32_t defaultValue);
std::int64_t getInt64(const nlohmann::json* object, std::string_view key);
std::uint64_t getUInt64(const nlohmann::json* object, std::string_view key);
bool getBool(const nlohmann::json* object, std::string_view key);
std::string getString(const nlohmann::json* object, std::string_view key, const std::string& defaultValue);
std::string getText(const nlohmann::json* object, std::string_view key, const std::string& defaultValue);

// The member names of an object in its own (sorted) order; empty otherwise.
std::vector<std::string> keys(const nlohmann::json* object);

} // namespace dravel::fw::net::JsonUtil
