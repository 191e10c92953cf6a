#pragma once
// A reference-counted callable: the interface the log sink list holds, and
// its implementation over a plain function pointer.
#include "orlet/OlMemory.h"

namespace orlet {

template <class Signature>
class OlSlot;

template <class Result, class... Args>
class OlSlot<Result (*)(Args...)> : public OlRefCountedAttr<noncopyable, int> {
public:
    virtual Result call(Args... args) = 0;
};

template <class Signature>
class OlSlotImpl;

template <class Result, class... Args>
class OlSlotImpl<Result (*)(Args...)> final : public OlSlot<Result (*)(Args...)> {
public:
    using Function = Result (*)(Args...);

    explicit OlSlotImpl(Function function) : function_(function) {}

    Result call(Args... args) override { return function_(args...); }

private:
    Function function_;
};

} // namespace orlet
