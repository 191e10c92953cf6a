#pragma once
// The runtime's ordered map: a shareable runtime object that is at the same
// time a standard map whose nodes come from the runtime's allocator, used
// through the map's own operations.
#include <functional>
#include <map>
#include <utility>

#include "dravel/flcore/fl_allocator.h"
#include "dravel/flcore/fl_shared_base.h"

namespace dravel::fl {

template <class Key, class Value>
class FLMap_impl : public FLBaseForShared_impl,
                   public std::map<Key, Value, std::less<Key>, flcore::fl_allocator<std::pair<const Key, Value>>> {
public:
    const std::type_info& getTypeInfo() const override { return typeid(FLMap_impl<Key, Value>); }
};

} // namespace dravel::fl
