#pragma once
// The process-wide start-up and shutdown of the HTTP transfer library. The
// root frame starts it in its first start-up step and ends it in its last
// shutdown step; the HTTP transfers themselves plug in beside this when the
// transport is built.
namespace dravel::fw::net {

class CurlManager {
public:
    // Global libcurl start-up; true when the library is ready. A second call
    // while started does nothing and answers true.
    static bool initialize();
    // Global libcurl shutdown; nothing when it was not started.
    static void terminate();
    static bool isInitialized();
};

} // namespace dravel::fw::net
