#pragma once
// The queue of plain HTTP requests a game server manager runs for the game.
//
// Stand-in until the HTTP transport's request queue lands: nothing queues a
// request yet, so there is never one to start or to finish.
namespace dravel::fw::net {

class SimpleHttpManager {
public:
    // Per-frame step: hands finished requests to their callbacks and starts
    // queued ones. No request is ever queued here.
    void update() {}
    // True when no request is running or queued.
    bool isIdle() const { return true; }
};

} // namespace dravel::fw::net
