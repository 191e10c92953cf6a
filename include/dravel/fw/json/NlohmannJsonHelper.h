#pragma once
// A read-only JSON document handed to service callbacks: an owned copy of
// one value, or nothing. Only parse throws; every accessor answers a default
// for a missing member or a value of another kind.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace dravel::fw::json {

class NlohmannJsonHelper {
public:
    NlohmannJsonHelper();
    // A copy of `value`.
    explicit NlohmannJsonHelper(const nlohmann::json& value);
    explicit NlohmannJsonHelper(std::unique_ptr<nlohmann::json> value);
    NlohmannJsonHelper(const NlohmannJsonHelper& other);
    NlohmannJsonHelper& operator=(const NlohmannJsonHelper& other);
    NlohmannJsonHelper(NlohmannJsonHelper&&) noexcept;
    NlohmannJsonHelper& operator=(NlohmannJsonHelper&&) noexcept;
    ~NlohmannJsonHelper();

    // The whole text as one document; the library's parse error for invalid
    // text, the empty text included.
    static NlohmannJsonHelper parse(const std::string& text);

    bool empty() const { return !value_; }
    // The document, or null.
    const nlohmann::json* get() const { return value_.get(); }

    // The document is an object with that member.
    bool has(const std::string& key) const;
    // A copy of the member; empty when absent or not an object.
    NlohmannJsonHelper child(const std::string& key) const;
    // A copy of the element; empty when out of range or not an array.
    NlohmannJsonHelper at(std::size_t index) const;
    // Elements of an array, 0 otherwise.
    std::size_t size() const;
    // Member names of an object, ascending.
    std::vector<std::string> keys() const;
    // A string member unchanged, numbers in decimal ("%f" for reals), a
    // boolean as 1 or 0; the default for anything else.
    std::string getString(const std::string& key, const std::string& defaultValue) const;
    // Numbers and numeric texts convert, booleans give 1 and 0.
    std::int32_t getInt(const std::string& key, std::int32_t defaultValue) const;

private:
    const nlohmann::json* member(const std::string& key) const;

    std::unique_ptr<nlohmann::json> value_;
};

} // namespace dravel::fw::json
