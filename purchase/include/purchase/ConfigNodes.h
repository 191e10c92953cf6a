#pragma once
// The nodes of a parsed configuration document: sections (ConfigElement)
// hold entries (ConfigDetail), which hold value items (ConfigDetailString).
// Every node, and every text a node owns, lives in the library pool; a node
// whose block cannot be had comes back from `new` as null.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "purchase/MemoryPool.h"

namespace purchase {

// Hash of a text: the first four bytes of its MD5 digest, little-endian.
std::uint32_t configTextHash(std::string_view text);

// Base of every node: a link into one doubly linked bucket list.
template <typename T>
class HashedNodeBase {
public:
    HashedNodeBase() = default;
    HashedNodeBase(const HashedNodeBase&) = delete;
    HashedNodeBase& operator=(const HashedNodeBase&) = delete;
    virtual ~HashedNodeBase() = default;

    virtual bool equals(const T& other) const = 0;
    virtual std::uint32_t hash() const = 0;

    static void* operator new(std::size_t size) noexcept { return MemoryPool::instance().allocate(size); }
    static void operator delete(void* block) noexcept { poolFree(block); }

    T* next = nullptr;
    T* previous = nullptr;
};

// A bucket list; new nodes go to the tail. Owns its nodes.
template <typename T>
struct NodeBucket {
    T* head = nullptr;
    T* tail = nullptr;
    std::size_t count = 0;

    void append(T* node)
    {
        node->previous = tail;
        node->next = nullptr;
        if (tail != nullptr) {
            tail->next = node;
        } else {
            head = node;
        }
        tail = node;
        ++count;
    }

    void unlink(T* node)
    {
        (node->previous != nullptr ? node->previous->next : head) = node->next;
        (node->next != nullptr ? node->next->previous : tail) = node->previous;
        node->next = node->previous = nullptr;
        --count;
    }

    // First node, from head to tail, that `matches` accepts.
    template <typename Predicate>
    T* find(Predicate matches) const
    {
        for (T* node = head; node != nullptr; node = node->next) {
            if (matches(*node)) {
                return node;
            }
        }
        return nullptr;
    }

    void deleteAll()
    {
        while (head != nullptr) {
            T* node = head;
            unlink(node);
            delete node;
        }
    }
};

// One value item of an entry.
class ConfigDetailString final : public HashedNodeBase<ConfigDetailString> {
public:
    // A network item holds only digits, '.' and '/', with exactly three '.'.
    static constexpr std::uint32_t kNetworkFlag = 0x1;

    // An item of `text`, or null when the pool is full.
    static ConfigDetailString* create(std::string_view text);
    ~ConfigDetailString() override;

    // Equal texts; two network items instead compare as address prefixes.
    bool equals(const ConfigDetailString& other) const override;
    // 0 for a network item.
    std::uint32_t hash() const override { return hash_; }

    const char* text() const { return text_; }
    bool isNetwork() const { return (flags_ & kNetworkFlag) != 0; }

private:
    ConfigDetailString() = default;

    char* text_ = nullptr;
    std::uint32_t flags_ = 0;
    std::uint32_t hash_ = 0;
};

// One key with its value items.
class ConfigDetail final : public HashedNodeBase<ConfigDetail> {
public:
    static constexpr std::size_t kValueBuckets = 8;

    // An entry without items, or null when the pool is full.
    static ConfigDetail* create(std::string_view key);
    ~ConfigDetail() override;

    bool equals(const ConfigDetail& other) const override;
    std::uint32_t hash() const override { return hash_; }

    // Appends an item to its bucket; false when the pool is full.
    bool addItem(std::string_view text);
    // A deep copy, or null when the pool is full.
    ConfigDetail* clone() const;
    // The text of the first item in bucket order, or null without items.
    const char* firstText() const;

    const char* key() const { return key_; }
    const NodeBucket<ConfigDetailString>& valueBucket(std::size_t index) const { return values_[index]; }

private:
    ConfigDetail() = default;

    char* key_ = nullptr;
    std::uint32_t hash_ = 0;
    NodeBucket<ConfigDetailString> values_[kValueBuckets];
};

// One named section.
class ConfigElement final : public HashedNodeBase<ConfigElement> {
public:
    static constexpr std::size_t kNameCapacity = 128;
    static constexpr std::size_t kDetailBuckets = 8;

    // Longer names are cut to kNameCapacity - 1 bytes.
    explicit ConfigElement(std::string_view name);
    ~ConfigElement() override;

    bool equals(const ConfigElement& other) const override;
    std::uint32_t hash() const override { return hash_; }

    ConfigDetail* findDetail(std::string_view key) const;
    // Takes ownership; an entry with the same key is unlinked and deleted first.
    void addDetail(ConfigDetail* detail);
    // A deep copy under another name, or null when the pool is full (entries
    // that do not fit are left out).
    ConfigElement* cloneAs(std::string_view name) const;

    const char* name() const { return name_; }
    const NodeBucket<ConfigDetail>& detailBucket(std::size_t index) const { return details_[index]; }

private:
    char name_[kNameCapacity] = {};
    std::uint32_t hash_ = 0;
    NodeBucket<ConfigDetail> details_[kDetailBuckets];
};

} // namespace purchase
