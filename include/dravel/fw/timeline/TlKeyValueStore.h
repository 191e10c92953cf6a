#pragma once
// The key/value store of a command's attributes and of a parameter set.
// A script compile makes one per command, so their nodes come from the
// track's arena when the maker hands its allocator over; copies are made on
// the heap, so a handler copying attributes at run time never grows an
// arena that lives as long as the compiled track.
#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include "dravel/fw/timeline/TlArena.h"

namespace dravel::fw::timeline {

template <class T>
class TlStoreAllocator : public TlArenaAllocator<T> {
public:
    // Moves and swaps take the nodes with their allocator, so a node always
    // goes back to where it came from.
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    TlStoreAllocator() = default;
    explicit TlStoreAllocator(TlArena* arena) : TlArenaAllocator<T>(arena) {}
    template <class U>
    TlStoreAllocator(const TlArenaAllocator<U>& other) : TlArenaAllocator<T>(other)
    {
    }

    TlStoreAllocator select_on_container_copy_construction() const { return TlStoreAllocator(); }
};

// Ordered by byte comparison of keys; looked up by views of keys as well,
// so that a look-up makes no string.
using ReadonlyKeyValueStore =
    std::map<std::string, std::string, std::less<>, TlStoreAllocator<std::pair<const std::string, std::string>>>;

} // namespace dravel::fw::timeline
