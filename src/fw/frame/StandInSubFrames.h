#pragma once
// The engine sub-frames that are still stand-ins: each is where the real
// sub-frame plugs in, and until then its life follows its script
// (ScriptedSubFrame, named after the kind: "patch", "getest", ...).
#include <string>
#include <utility>

#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/frame/ScriptedSubFrame.h"

// The patch sub-frame (patch check and download; it keeps the
// display awake).
namespace dravel::fw::frame::patch {

class SubFramePatch : public ScriptedSubFrame {
public:
    SubFramePatch() : ScriptedSubFrame(SubFrameKind::Patch) {}

    // Asks the root's version checker for patch information until it
    // answers, then follows its script.
    int onUpdate(float dt) override;

private:
    bool patchInfoAnswered_ = false;
};

} // namespace dravel::fw::frame::patch

// The live-service login sub-frame.
namespace dravel::fw::frame::kuvlogin {

class SubFrameKuvLogin : public ScriptedSubFrame {
public:
    SubFrameKuvLogin() : ScriptedSubFrame(SubFrameKind::KuvLogin) {}
};

} // namespace dravel::fw::frame::kuvlogin

// The account login sub-frame.
namespace dravel::fw::frame::account {

class SubFrameAccount : public ScriptedSubFrame {
public:
    SubFrameAccount() : ScriptedSubFrame(SubFrameKind::Account) {}
};

} // namespace dravel::fw::frame::account

// The game-engine test sub-frame.
namespace dravel::fw::frame::getest {

class SubFrameGeTest : public ScriptedSubFrame {
public:
    SubFrameGeTest() : ScriptedSubFrame(SubFrameKind::GeTest) {}
};

} // namespace dravel::fw::frame::getest

// The pad configuration sub-frame.
namespace dravel::fw::frame::padconfig {

class SubFramePadConfig : public ScriptedSubFrame {
public:
    SubFramePadConfig() : ScriptedSubFrame(SubFrameKind::PadConfig) {}
};

} // namespace dravel::fw::frame::padconfig
