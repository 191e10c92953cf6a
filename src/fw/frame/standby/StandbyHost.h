#pragma once
// What the standby sub-frame reads and changes of the root frame: the
// application's name, the data directory, the machine's levels, the store
// sign-in, the user ids, server discovery, the server-client library's
// start, the clear colour and the headless switch. The root frame answers
// through its own implementation; tests hand the sub-frame one of theirs.
#include <array>
#include <cstdint>
#include <string>

namespace responder {
class ResponderCommon;
} // namespace responder

namespace tvn::gui {
class GuiManager;
} // namespace tvn::gui

namespace dravel::fw::frame {
class FrameBase;
} // namespace dravel::fw::frame

namespace dravel::fw::frame::standby {

class StandbyHost {
public:
    using Colour = std::array<float, 4>;

    // The application's name as the server-client face answers it (its
    // third operation): the configuration's application section.
    virtual const char* applicationName() = 0;
    virtual std::string dataDirectory() const = 0;
    // Null before the GUI exists: the GUI calls are then skipped.
    virtual tvn::gui::GuiManager* systemGuiManager() = 0;
    virtual int cpuLevel() const = 0;
    virtual int memoryLevel() const = 0;
    // The run flag of headless runs: dialogs are not waited for.
    virtual bool isHeadless() const = 0;
    virtual bool isOfflineApplication() const = 0;
    virtual bool debugLogPrintf() const = 0;

    // The store client's sign-in: false when there is no store client to
    // sign in to; pending while it is asked for or running.
    virtual bool requestStoreSignIn() = 0;
    virtual bool isStoreSignInPending() const = 0;

    virtual void setUserId(std::uint64_t id) = 0;
    virtual std::uint64_t userId() const = 0;
    virtual void setOnlineUserId(std::uint64_t id) = 0;

    // Server discovery: the responder set up for `client`, the query with
    // its answer text (<0 error, 0 pending, >0 answered), the responder
    // context closed, and discovery handed back to the version checker.
    virtual void setupConductor(responder::ResponderCommon& client) = 0;
    virtual int queryConductor(const char* code, std::string& answer) = 0;
    virtual void closeConductor() = 0;
    virtual void handConductorToVersionChecker() = 0;

    // The server-client library's one start per process.
    virtual void startServerClientLibrary() = 0;

    virtual void setClearColour(const Colour& colour) = 0;

protected:
    ~StandbyHost() = default;
};

// The root frame's host for a sub-frame below it; null when the chain's root
// is not the engine's root frame.
StandbyHost* rootStandbyHost(FrameBase& frame);

} // namespace dravel::fw::frame::standby
