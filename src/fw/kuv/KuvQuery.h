#pragma once
// The pieces of REST requests that carry the caller's texts. A text goes
// into a path, a query or a form body percent-encoded, so that "&", "/" or
// "?" in a name filter cannot change the request; the unreserved characters
// of RFC 3986 stay as they are, so plain ids and words are sent unchanged.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace dravel::fw::kuv {

std::string percentEncoded(const std::string& text);

// One path segment: percent-encoded, and "." or ".." with their dots
// encoded too, since a client resolves dot segments before sending.
std::string pathSegment(const std::string& text);
// `base`, then offset "/" limit in decimal.
std::string pagePath(const std::string& base, int offset, int limit);
// "?namelike=" (or `separator` + "namelike=") and the encoded filter, when
// there is one.
std::string nameFilter(const std::string& namelike, char separator = '?');

// A JSON body as the service takes it: compact, keys ascending (the object
// keeps them sorted); bytes that are no UTF-8 become U+FFFD instead of
// ending the request.
std::string compactJson(const nlohmann::json& body);

// name=value pairs joined by "&"; the values are encoded, the names are the
// client's own.
class KuvFormPairs {
public:
    void add(const std::string& name, const std::string& value);
    void add(const std::string& name, int value) { add(name, std::to_string(value)); }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

} // namespace dravel::fw::kuv
