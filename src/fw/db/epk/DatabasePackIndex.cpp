// Bucket lists and the key hashes of the table indexes.
#include "dravel/fw/db/DatabasePackIndex.h"

#include <cstring>

#include "orlet/OlCrc32.h"

namespace dravel::fw::util {

// Adds at the tail, so a bucket lists its nodes in insertion order. The node's links are
// overwritten, so it must not be in another list.
void HashedBucket::append(HashedNodeBase& node)
{
    node.prev = tail;
    node.next = nullptr;
    if (tail != nullptr) {
        tail->next = &node;
    } else {
        head = &node;
    }
    tail = &node;
    ++count;
}

} // namespace dravel::fw::util

namespace dravel::fw::db {

// Folds 16 id bytes to 32 bits by XOR; ids whose two 8-byte halves are equal all hash to 0.
std::uint32_t hashId(const orlet::OlQID& id)
{
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::memcpy(&a, id.data(), sizeof a);
    std::memcpy(&b, id.data() + sizeof a, sizeof b);
    const std::uint64_t x = a ^ b;
    return std::uint32_t(x ^ (x >> 32));
}

std::uint32_t hashLabel(std::string_view label)
{
    return orlet::calcCrc32(label.data(), std::int32_t(label.size()));
}

} // namespace dravel::fw::db
