#pragma once
// The process-wide bookkeeping of the runtime's transfers. libcurl calls back
// with the easy handle as its only user data, so the controller ties each
// handle to the URL loader that runs it and keeps the option texts libcurl
// only points at, until the transfer releases its handle. It also offers the
// runtime's URL decoding.
//
// The two tables have a lock each; no operation holds both at once. The
// loader's job threads and their libcurl callbacks call in beside the main
// thread.
#include <string_view>

#include <curl/curl.h>

#include "dravel/flcore/FLString.h"
#include "dravel/flcore/fl_shared_ptr_type.h"

namespace dravel::fl::flash::net {
class FLURLLoader_impl;
} // namespace dravel::fl::flash::net

namespace dravel::flcore {

class fl_net_controller {
public:
    using LoaderPtr = fl_shared_ptr<fl::flash::net::FLURLLoader_impl>;

    // Both tables empty; the transfer library's functions loaded when the
    // network has not loaded them yet (on the main thread, before any
    // transfer).
    static void initialize();
    // Both tables emptied and their storage freed.
    static void finalize();

    // The registry keeps its own reference. A handle registered already is
    // an assertion failure and keeps its first loader.
    static void registerHandle(CURL* handle, LoaderPtr loader);
    // The loader of `handle`; empty (after an assertion failure) when the
    // handle is not registered. The entry stays until the transfer that
    // registered it releases its handle.
    static LoaderPtr findHandle(CURL* handle);
    // An unregistered handle is an assertion failure and changes nothing.
    static void unregisterHandle(CURL* handle);

    // A zero-terminated copy of `text` kept for the handle; its address stays
    // valid until releaseHandle of the handle.
    static const char* keepText(CURL* handle, std::string_view text);
    // Cleans the handle up, unregisters it, then drops its kept texts.
    static void releaseHandle(CURL* handle);

    // "%" and two hexadecimal digits become that byte, everything else
    // (a "+" too) stays; the input counts up to its first zero byte and the
    // result ends before its first one. Null when the library cannot decode;
    // a null input decodes as the empty text.
    static fl::FLString unescape(const fl::FLString& text);
};

} // namespace dravel::flcore
