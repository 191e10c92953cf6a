#pragma once
// A listener of the engine input object: notifications and the pad-hold
// handshake (a hold change is asked for, then announced).
namespace dravel::fw::io::hid {

class IInputSysCallback {
public:
    virtual void onInputNotify(int value) = 0;
    // `accept` starts true; a listener may refuse the change.
    virtual void onPadHoldChangeRequest(int currentHold, int requestedHold, bool* accept) = 0;
    // The valid-hold mask changed (bit n: hold n may be used).
    virtual void onValidHoldsChanged(int mask) = 0;
    virtual void onPadHoldChanged(int newHold) = 0;
    virtual ~IInputSysCallback() = default;
};

} // namespace dravel::fw::io::hid
