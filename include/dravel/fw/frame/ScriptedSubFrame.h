#pragma once
// The shared base of the engine sub-frame stand-ins: a sub-frame whose life
// follows a process-wide script per kind, so the boot flow can be run and
// tested before the real system sub-frames exist.
#include <map>
#include <string>
#include <string_view>

#include "dravel/fw/frame/FrameBase.h"
#include "dravel/fw/frame/SubFrameKind.h"

namespace dravel::fw::frame {

// How a scripted sub-frame behaves. The default initialises at once and ends
// its update after one frame with exit code 1.
struct SubFrameScript {
    int initResult = 1;      // what onInitialize answers once it is done
    int initFrames = 0;      // onInitialize calls answered 0 before that
    int updateFrames = 1;    // onUpdate calls up to and including the one that ends
    int exitCode = 1;        // what the ending onUpdate returns (0: never ends)
    int terminateFrames = 0; // onTerminate calls answered 0 before it answers 1

    bool operator==(const SubFrameScript&) const = default;
};

using SubFrameScripts = std::map<SubFrameKind, SubFrameScript>;

// The script the next sub-frame of `kind` is built with. The standby and
// application sub-frames are real ones and take no script.
void setSubFrameScript(SubFrameKind kind, const SubFrameScript& script);
SubFrameScript subFrameScript(SubFrameKind kind);
// Also forgets the downloaded-pack folder.
void resetSubFrameScripts();

// Reads scripts from a text such as "logo=-5,patch=1,standby.initFrames=3":
// comma-separated entries, each "<kind>=<exit code>" or
// "<kind>.<field>=<integer>" with the fields init, initFrames, updateFrames,
// exit and terminateFrames. Every kind named starts from the default script;
// on success `out` holds the scripts of the kinds named. False with a message
// in `error` on the first bad entry; `out` is then unchanged.
bool parseSubFrameScripts(std::string_view text, SubFrameScripts& out, std::string& error);

class ScriptedSubFrame : public FrameBase {
public:
    // Takes the kind's current script.
    explicit ScriptedSubFrame(SubFrameKind kind);

    SubFrameKind kind() const { return kind_; }
    const SubFrameScript& script() const { return script_; }

    int onInitialize() override;
    int onUpdate(float dt) override;
    int onTerminate() override;

private:
    bool coversScreen() const;

    SubFrameKind kind_;
    SubFrameScript script_;
    bool initialised_ = false;
    bool covered_ = false;
    int initCalls_ = 0;
    int updateCalls_ = 0;
    int terminateCalls_ = 0;
};

} // namespace dravel::fw::frame
