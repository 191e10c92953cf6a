#include "dravel/flcore/fl_construction_stack.h"

#include <memory>
#include <mutex>
#include <vector>

#include "dravel/flcore/fl_allocator.h"

namespace dravel::flcore {
namespace {

// Deep enough for the nesting of the runtime's constructors, so that making
// an object takes no block beyond its own.
constexpr std::size_t kReservedDepth = 16;

struct ConstructionState {
    ConstructionState() { stack.reserve(kReservedDepth); }

    std::recursive_mutex lock;
    std::vector<const fl_construction_stack::entry*, fl_allocator<const fl_construction_stack::entry*>> stack;
};

std::unique_ptr<ConstructionState>& stateHolder()
{
    static std::unique_ptr<ConstructionState> holder = std::make_unique<ConstructionState>();
    return holder;
}

ConstructionState& state()
{
    return *stateHolder();
}

} // namespace

void fl_construction_stack::push(const entry* base)
{
    ConstructionState& current = state();
    current.lock.lock();
    try {
        // A stack destroyed with the last runtime instance is made again.
        if (current.stack.capacity() == 0) current.stack.reserve(kReservedDepth);
        current.stack.push_back(base);
    } catch (...) {
        current.lock.unlock();
        throw;
    }
}

void fl_construction_stack::abandon(const entry* base)
{
    ConstructionState& current = state();
    const std::lock_guard own(current.lock);
    if (!current.stack.empty() && current.stack.back() == base) {
        current.stack.pop_back();
        current.lock.unlock();
    }
}

const fl_construction_stack::entry* fl_construction_stack::take(const fl_object* self)
{
    ConstructionState& current = state();
    // On the making thread the lock is already held; any other thread waits
    // here, so it never reads the stack while a maker is between its steps.
    const std::lock_guard own(current.lock);
    if (current.stack.empty() || current.stack.back()->get() != self) return nullptr;
    const entry* top = current.stack.back();
    current.stack.pop_back();
    current.lock.unlock();
    return top;
}

void fl_construction_stack::createInstance()
{
    stateHolder() = std::make_unique<ConstructionState>();
}

void fl_construction_stack::onDisposeInstance()
{
    ConstructionState& current = state();
    const std::lock_guard own(current.lock);
    decltype(current.stack)().swap(current.stack);
}

} // namespace dravel::flcore
