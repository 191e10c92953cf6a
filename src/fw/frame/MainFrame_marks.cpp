// The root frame's system mark requests, engine movie and server discovery:
// thin entries over the components that hold them.
#include "dravel/fw/frame/MainFrame.h"

namespace dravel::fw::frame {

bool MainFrame::pushWaiting(bool blocksInput)
{
    const bool first = systemMarks_.pushWaiting(blocksInput);
    inputBlocked_ = systemMarks_.isInputBlocked();
    return first;
}

bool MainFrame::popWaiting(int count)
{
    const bool emptied = systemMarks_.popWaiting(count);
    inputBlocked_ = systemMarks_.isInputBlocked();
    return emptied;
}

bool MainFrame::clearWaiting()
{
    const bool cleared = systemMarks_.clearWaiting();
    inputBlocked_ = systemMarks_.isInputBlocked();
    return cleared;
}

bool MainFrame::clearNetworking()
{
    const bool cleared = systemMarks_.clearNetworking();
    inputBlocked_ = systemMarks_.isInputBlocked();
    return cleared;
}

bool MainFrame::updateInputBlock()
{
    const bool started = systemMarks_.updateInputBlock();
    inputBlocked_ = systemMarks_.isInputBlocked();
    return started;
}

void MainFrame::playMovie(std::string_view path, const media::MovieOptions& options, media::IMovieListener* listener)
{
    engineMovie().playMovie(media::MediaManager::instance(), path, options, listener);
}

int MainFrame::queryServer(std::string_view query, ServerQueryResult& result)
{
    return serverDiscovery().queryServer(query, result);
}

void MainFrame::cancelServerQuery() { serverDiscovery().cancelServerQuery(); }

} // namespace dravel::fw::frame
