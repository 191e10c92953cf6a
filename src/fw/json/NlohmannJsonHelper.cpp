/*
 * Wraps an optional JSON value that each helper owns alone. Looking up a missing key, or reading
 * from an empty helper or the wrong kind of container, gives a default or an empty helper. Lookups
 * by key share member, while child and at return deep copies that outlive their parent. parse
 * differs in that malformed text makes it throw.
 */
#include "dravel/fw/json/NlohmannJsonHelper.h"

#include <nlohmann/json.hpp>

#include "dravel/fw/net/JsonUtil.h"

namespace dravel::fw::json {

NlohmannJsonHelper::NlohmannJsonHelper() = default;

NlohmannJsonHelper::NlohmannJsonHelper(const nlohmann::json& value) : value_(std::make_unique<nlohmann::json>(value)) {}

NlohmannJsonHelper::NlohmannJsonHelper(std::unique_ptr<nlohmann::json> value) : value_(std::move(value)) {}

NlohmannJsonHelper::NlohmannJsonHelper(const NlohmannJsonHelper& other)
    : value_(other.value_ ? std::make_unique<nlohmann::json>(*other.value_) : nullptr)
{
}

NlohmannJsonHelper& NlohmannJsonHelper::operator=(const NlohmannJsonHelper& other)
{
    if (this != &other) {
        // The copy is finished before the old value is released, so a copy that throws leaves this
        // helper unchanged.
        value_ = other.value_ ? std::make_unique<nlohmann::json>(*other.value_) : nullptr;
    }
    return *this;
}

// A moved-from helper is empty. Destroying the held value needs the complete json type, which the
// include of json.hpp provides here.
NlohmannJsonHelper::NlohmannJsonHelper(NlohmannJsonHelper&&) noexcept = default;
NlohmannJsonHelper& NlohmannJsonHelper::operator=(NlohmannJsonHelper&&) noexcept = default;
NlohmannJsonHelper::~NlohmannJsonHelper() = default;

NlohmannJsonHelper NlohmannJsonHelper::parse(const std::string& text)
{
    return NlohmannJsonHelper(std::make_unique<nlohmann::json>(nlohmann::json::parse(text)));
}

// The pointer leads into value_ and holds only until this helper is changed or destroyed. A key
// whose value is JSON null still counts as present.
const nlohmann::json* NlohmannJsonHelper::member(const std::string& key) const
{
    if (!value_ || !value_->is_object()) return nullptr;
    const auto found = value_->find(key);
    return found != value_->end() ? &*found : nullptr;
}

bool NlohmannJsonHelper::has(const std::string& key) const
{
    return member(key) != nullptr;
}

NlohmannJsonHelper NlohmannJsonHelper::child(const std::string& key) const
{
    const nlohmann::json* found = member(key);
    return found != nullptr ? NlohmannJsonHelper(*found) : NlohmannJsonHelper();
}

NlohmannJsonHelper NlohmannJsonHelper::at(std::size_t index) const
{
    // The bound is checked here because the const operator[] of an array does not check it.
    if (!value_ || !value_->is_array() || index >= value_->size()) return {};
    return NlohmannJsonHelper((*value_)[index]);
}

std::size_t NlohmannJsonHelper::size() const
{
    // Only arrays have a size here; an object gives 0 however many members it has.
    return value_ && value_->is_array() ? value_->size() : 0;
}

std::vector<std::string> NlohmannJsonHelper::keys() const
{
    return net::JsonUtil::keys(value_.get());
}

std::string NlohmannJsonHelper::getString(const std::string& key, const std::string& defaultValue) const
{
    const nlohmann::json* found = member(key);
    return found != nullptr ? net::JsonUtil::asString(*found, defaultValue) : defaultValue;
}

std::int32_t NlohmannJsonHelper::getInt(const std::string& key, std::int32_t defaultValue) const
{
    const nlohmann::json* found = member(key);
    return found != nullptr ? net::JsonUtil::asInt(*found, defaultValue) : defaultValue;
}

} // namespace dravel::fw::json
