#pragma once
// The pieces of REST requests that carry the caller's texts. A text goes
// into a path, a query or a form body percent-encoded, so that "&", "/" or
// "?" in a name filter cannot change the request; the unreserved characters
// of RFC 3986 stay as they are, so plain ids and words are sent unchanged.
#include <string>
#include <utility>
#include <vector>

namespace dravel::fw::kuv {

std::string percentEncoded(const std::string& text);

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
