// The root frame's system mark requests, engine movie and server discovery:
// thin entries over the components that hold them.
#include "fw/frame/MainFrame_local.h"

namespace dravel::fw::frame {

// Passes requests on to the components that do the work and hands their answers back. Each mark
// request first changes systemMarks_ and then copies its blocked state into inputBlocked_, so the
// flag matches the marks when the call returns. A new request that changes the marks must keep
// that order. Movie and server query calls touch neither.
bool MainFrameLocal::pushWaiting(bool blocksInput)
{
    const bool first = systemMarks_.pushWaiting(blocksInput);
    inputBlocked_ = systemMarks_.isInputBlocked();
    return first;
}

bool MainFrameLocal::popWaiting(int count)
{
    const bool emptied = systemMarks_.popWaiting(count);
    inputBlocked_ = systemMarks_.isInputBlocked();
    return emptied;
}

bool MainFrameLocal::clearWaiting()
{
    const bool cleared = systemMarks_.clearWaiting();
    inputBlocked_ = systemMarks_.isInputBlocked();
    return cleared;
}

bool MainFrameLocal::clearNetworking()
{
    const bool cleared = systemMarks_.clearNetworking();
    inputBlocked_ = systemMarks_.isInputBlocked();
    return cleared;
}

bool MainFrameLocal::updateInputBlock()
{
    // The answer is kept before the flag is refreshed, since the update itself may change whether
    // input is blocked.
    const bool started = systemMarks_.updateInputBlock();
    inputBlocked_ = systemMarks_.isInputBlocked();
    return started;
}

void MainFrameLocal::playMovie(std::string_view path, const media::MovieOptions& options, media::IMovieListener* listener)
{
    engineMovie().playMovie(media::MediaManager::instance(), path, options, listener);
}

int MainFrameLocal::queryServer(std::string_view query, ServerQueryResult& result)
{
    return serverDiscovery().queryServer(query, result);
}

void MainFrameLocal::cancelServerQuery() { serverDiscovery().cancelServerQuery(); }

} // namespace dravel::fw::frame
