#pragma once
// Base of the draw resources (textures, draw environments, shader sets) and
// the holder that counts them. Draw resources live on the GL thread only, so
// the count is a plain integer.
#include <cstdint>
#include <utility>

#include "orlet/OlMemory.h"

namespace orlet::dw {

template <class T>
class OlDwResource : public OlMemoryObjectAttr<noncopyable> {
public:
    virtual ~OlDwResource() = default;

    void addRef() { ++refCount_; }
    // Gives one count back. An object at count 0 was never taken by a holder
    // and is left alone; the release that brings the count from 1 to 0
    // deletes the object.
    void release()
    {
        if (refCount_ == 0) {
            return;
        }
        if (--refCount_ == 0) {
            delete this;
        }
    }
    std::int32_t getRefCount() const { return refCount_; }

protected:
    OlDwResource() = default;

private:
    std::int32_t refCount_ = 0;
};

// Holds one count of a draw resource.
template <class T>
class OlRefPtr {
public:
    OlRefPtr() = default;
    explicit OlRefPtr(T* object) : object_(object) { retain(); }
    OlRefPtr(const OlRefPtr& other) : object_(other.object_) { retain(); }
    OlRefPtr(OlRefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~OlRefPtr() { release(); }

    OlRefPtr& operator=(const OlRefPtr& other)
    {
        reset(other.object_);
        return *this;
    }
    OlRefPtr& operator=(OlRefPtr&& other) noexcept
    {
        moveAssign(other);
        return *this;
    }

    // Gives back the held count and holds nothing.
    void release()
    {
        if (T* object = std::exchange(object_, nullptr)) {
            object->release();
        }
    }
    // Takes `other`'s object (and its count); `other` becomes empty and the
    // object held before is released.
    void moveAssign(OlRefPtr& other)
    {
        if (&other == this) {
            return;
        }
        T* previous = std::exchange(object_, std::exchange(other.object_, nullptr));
        if (previous) {
            previous->release();
        }
    }
    // Holds `object` (taking a count) in place of the current one.
    void reset(T* object = nullptr)
    {
        if (object) {
            object->addRef();
        }
        T* previous = std::exchange(object_, object);
        if (previous) {
            previous->release();
        }
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    void retain()
    {
        if (object_) {
            object_->addRef();
        }
    }

    T* object_ = nullptr;
};

} // namespace orlet::dw
