#pragma once
// The hash indexes of a table: a fixed number of buckets, each a doubly
// linked list of nodes with its head, tail and count. A node's bucket is its
// hash modulo the bucket count (some game tables have 6 buckets). New nodes go
// to the tail and lookups walk from the head, so the first row loaded with a
// key is the one found.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "orlet/OlQID.h"

namespace dravel::fw::util {

struct HashedNodeBase {
    HashedNodeBase* prev = nullptr;
    HashedNodeBase* next = nullptr;
    std::uint32_t hash = 0;
};

struct HashedBucket {
    HashedNodeBase* head = nullptr;
    HashedNodeBase* tail = nullptr;
    std::uint32_t count = 0;

    void append(HashedNodeBase& node);
};

} // namespace dravel::fw::util

namespace dravel::fw::db {

// With a and b the id's two 64-bit halves and x = a ^ b: the low 32 bits of
// x ^ (x >> 32).
std::uint32_t hashId(const orlet::OlQID& id);
// CRC-32 of the label text.
std::uint32_t hashLabel(std::string_view label);
inline std::uint32_t hashNumber(std::int32_t number)
{
    return std::uint32_t(number);
}

// One index node: the key and the row it leads to.
template <class Key, class Row>
struct KeyedNode : util::HashedNodeBase {
    Key key{};
    const Row* row = nullptr;
};

template <class Node>
class HashIndex {
public:
    explicit HashIndex(std::size_t bucketCount)
        : buckets_(bucketCount), mask_((bucketCount & (bucketCount - 1)) == 0 ? bucketCount - 1 : 0)
    {
    }

    void append(Node& node) { buckets_[bucketOf(node.hash)].append(node); }

    std::size_t bucketCount() const { return buckets_.size(); }
    // Powers of two take the low bits, the same value as the remainder.
    std::size_t bucketOf(std::uint32_t hash) const { return mask_ != 0 ? hash & mask_ : hash % buckets_.size(); }
    const util::HashedBucket& bucket(std::size_t index) const { return buckets_[index]; }

    // The first node of the key's bucket whose key equals `key`, or null.
    template <class Key>
    const Node* find(std::uint32_t hash, const Key& key) const
    {
        for (const util::HashedNodeBase* node = buckets_[bucketOf(hash)].head; node != nullptr; node = node->next) {
            const auto& candidate = static_cast<const Node&>(*node);
            if (candidate.hash == hash && candidate.key == key) {
                return &candidate;
            }
        }
        return nullptr;
    }

    // Nodes in all buckets.
    std::size_t count() const
    {
        std::size_t total = 0;
        for (const util::HashedBucket& bucket : buckets_) {
            total += bucket.count;
        }
        return total;
    }

private:
    std::vector<util::HashedBucket> buckets_;
    std::size_t mask_;
};

} // namespace dravel::fw::db
