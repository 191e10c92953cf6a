#pragma once
// Small runtime classes for the object-model tests, and a way to run work on
// a thread of its own with a deadline.
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

#include "dravel/flcore/fl_shared_ptr.h"

namespace dravel::test {

// Keeps the form of fl_object's slots 2 and 3.
class FlPlainObject : public fl::FLBaseForShared_impl {
public:
    const std::type_info& getTypeInfo() const override { return typeid(FlPlainObject); }
};

class FlOtherObject : public fl::FLBaseForShared_impl {};

// Makes a member object while it is being made itself.
class FlNestingObject : public fl::FLBaseForShared_impl {
public:
    FlNestingObject() : inner(flcore::fl_make_shared<FlPlainObject>()) {}

    flcore::fl_shared_ptr<FlPlainObject> inner;
};

// Tells in its destructor whether a shared pointer to it could still be had.
class FlSelfCheckingObject : public fl::FLBaseForShared_impl {
public:
    explicit FlSelfCheckingObject(bool& selfWasEmpty) : selfWasEmpty_(selfWasEmpty) {}
    ~FlSelfCheckingObject() override { selfWasEmpty_ = !sharedFromThis<FlSelfCheckingObject>(); }

private:
    bool& selfWasEmpty_;
};

// Fails after its fl_shared_base part was built.
class FlThrowingObject : public fl::FLBaseForShared_impl {
public:
    FlThrowingObject() : member_(std::make_unique<int>(7)) { throw std::runtime_error("refused"); }

private:
    std::unique_ptr<int> member_;
};

// Runs `work` on a thread of its own; false when it has not ended within
// ten seconds. The thread is then left to itself, so `work` must own what
// it uses.
inline bool endsInTime(std::function<void()> work)
{
    auto ended = std::make_shared<std::promise<void>>();
    std::future<void> done = ended->get_future();
    std::thread worker([work = std::move(work), ended] {
        work();
        ended->set_value();
    });
    if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        worker.detach();
        return false;
    }
    worker.join();
    return true;
}

} // namespace dravel::test
