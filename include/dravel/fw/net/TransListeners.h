#pragma once
// What a transfer reports to: one interface per libcurl callback. The
// registries hold weak pointers only, so a listener that goes away while its
// handle lives is simply not called any more.
#include <cstddef>
#include <cstdint>

namespace dravel::fw::net::trans {

class IOnProgressTrans {
public:
    // 0 continues, anything else aborts the transfer.
    virtual int onProgress(std::int64_t downloadTotal, std::int64_t downloaded, std::int64_t uploadTotal,
                           std::int64_t uploaded) = 0;

protected:
    ~IOnProgressTrans() = default;
};

class IOnHeaderTrans {
public:
    // The bytes consumed; size × count to go on.
    virtual std::size_t onHeader(const char* data, std::size_t size, std::size_t count) = 0;

protected:
    ~IOnHeaderTrans() = default;
};

class IOnWriteTrans {
public:
    // The bytes consumed; fewer than size × count ends the transfer.
    virtual std::size_t onWrite(const char* data, std::size_t size, std::size_t count) = 0;

protected:
    ~IOnWriteTrans() = default;
};

class IOnReadTrans {
public:
    // The bytes placed in `buffer`; 0 ends the upload.
    virtual std::size_t onRead(char* buffer, std::size_t size, std::size_t count) = 0;

protected:
    ~IOnReadTrans() = default;
};

} // namespace dravel::fw::net::trans
