#pragma once
// The key of the runtime's maps: a text, or an object identified by a strong
// or a weak reference. Keys are ordered by their text alone, byte by byte, so
// a text that begins another sorts first.
#include <string>
#include <utility>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "dravel/flcore/fl_object.h"

namespace dravel::fl {

struct FLObjectKey {
    FLObjectKey() = default;
    explicit FLObjectKey(std::string text) : text(std::move(text)) {}

    bool operator<(const FLObjectKey& other) const { return text < other.text; }

    std::string text;
    // Both empty for a text key.
    boost::shared_ptr<flcore::fl_object> object;
    boost::weak_ptr<flcore::fl_object> weakObject;
};

} // namespace dravel::fl
