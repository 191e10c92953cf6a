#pragma once
// The program's one allocator and the object bases built on it.
//
// Every block carries an 8-byte header {size, guard word} directly in front
// of the caller's address; live blocks and bytes are counted atomically with
// their peaks and reported when the process exits. The program-wide operator
// new and delete (globalnew/OlGlobalNew.cpp) route through here, so standard containers
// are counted too.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

namespace orlet {

// Live totals and their peaks. One process-wide instance belongs to
// OlMemoryProvider; the type stands alone so its arithmetic can be checked on
// private instances.
class OlMemoryStatistics {
public:
    struct Snapshot {
        std::uint32_t blocks = 0;
        std::uint32_t peakBlocks = 0;
        std::uint64_t bytes = 0;
        std::uint64_t peakBytes = 0;
    };

    constexpr OlMemoryStatistics() = default;
    OlMemoryStatistics(const OlMemoryStatistics&) = delete;
    OlMemoryStatistics& operator=(const OlMemoryStatistics&) = delete;

    // Counts one block of `size` bytes and raises the peaks (lock-free).
    void recordAllocation(std::uint32_t size);
    // Uncounts one block of `size` bytes; peaks are never lowered.
    void recordRelease(std::uint32_t size);

    std::uint32_t blocks() const { return blocks_.load(std::memory_order_relaxed); }
    std::uint64_t bytes() const { return bytes_.load(std::memory_order_relaxed); }
    Snapshot snapshot() const;

private:
    std::atomic<std::uint32_t> blocks_{0};
    std::atomic<std::uint32_t> peakBlocks_{0};
    std::atomic<std::uint64_t> bytes_{0};
    std::atomic<std::uint64_t> peakBytes_{0};
};

class OlMemoryProvider {
public:
    static constexpr std::uint32_t kGuardWord = 0x7E7E7E7Eu;
    static constexpr std::size_t kHeaderSize = 8;
    static constexpr std::size_t kReportBufferSize = 256;

    // The caller's block, or null when the heap cannot supply it, when
    // `alignment` is not a power of two, or when `size` does not fit the
    // header's 32-bit size field. Alignment 0 selects 16, or 4 for requests
    // below 16 bytes. A request of 0 bytes is counted as 1.
    static void* allocate(std::uint64_t size, std::int32_t alignment);
    // Frees a block from allocate(); a block without the guard word is handed
    // to the heap uncounted. Does nothing for null and after the exit report.
    static void deallocate(void* block);

    static std::uint32_t getBlockCount();
    static std::uint64_t getAllocatedBytes();
    static OlMemoryStatistics::Snapshot getStatistics();

    // Formats "<OlMemoryProvider> peak: ... / leak: ...\n" for `stats`.
    static void formatExitReport(const OlMemoryStatistics::Snapshot& stats, char (&out)[kReportBufferSize]);
    // Writes the exit report for the live statistics to stderr and stops
    // counting frees for the rest of the process. Runs by itself at exit,
    // after every static object created after the first allocation is gone.
    static void finish();
    static bool isFinished();
};

class noncopyable {
protected:
    noncopyable() = default;
    ~noncopyable() = default;

public:
    noncopyable(const noncopyable&) = delete;
    noncopyable& operator=(const noncopyable&) = delete;
};

// Gives a class hierarchy its own operator new/delete through the provider.
template <class Base = noncopyable>
class OlMemoryObjectAttr : public Base {
public:
    static void* operator new(std::size_t size) { return allocateOrThrow(size, 0); }
    static void* operator new[](std::size_t size) { return allocateOrThrow(size, 0); }
    static void* operator new(std::size_t size, std::align_val_t alignment)
    {
        return allocateOrThrow(size, static_cast<std::int32_t>(alignment));
    }
    static void* operator new[](std::size_t size, std::align_val_t alignment)
    {
        return allocateOrThrow(size, static_cast<std::int32_t>(alignment));
    }
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept
    {
        return OlMemoryProvider::allocate(size, 0);
    }
    // Declaring a class operator new hides the global placement form.
    static void* operator new(std::size_t, void* place) noexcept { return place; }

    static void operator delete(void* block) noexcept { OlMemoryProvider::deallocate(block); }
    static void operator delete[](void* block) noexcept { OlMemoryProvider::deallocate(block); }
    static void operator delete(void* block, std::align_val_t) noexcept { OlMemoryProvider::deallocate(block); }
    static void operator delete[](void* block, std::align_val_t) noexcept { OlMemoryProvider::deallocate(block); }
    static void operator delete(void* block, const std::nothrow_t&) noexcept { OlMemoryProvider::deallocate(block); }
    static void operator delete(void*, void*) noexcept {}

private:
    static void* allocateOrThrow(std::size_t size, std::int32_t alignment)
    {
        if (void* block = OlMemoryProvider::allocate(size, alignment)) {
            return block;
        }
        throw std::bad_alloc();
    }
};

// Intrusive, atomic reference count. A new object starts at 0; its first
// holder raises it to 1 and whoever drops it from 1 to 0 deletes it.
template <class Base = noncopyable, class Count = int>
class OlRefCountedAttr : public OlMemoryObjectAttr<Base> {
public:
    virtual ~OlRefCountedAttr() = default;

    void addRef() const { refCount_.fetch_add(1, std::memory_order_relaxed); }
    void release() const
    {
        if (refCount_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete this;
        }
    }
    Count getRefCount() const { return refCount_.load(std::memory_order_relaxed); }

private:
    mutable std::atomic<Count> refCount_{0};
};

} // namespace orlet
