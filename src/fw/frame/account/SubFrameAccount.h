#pragma once
// The boot sub-frame "DEBUG-ACCOUNT-LOGIN": online, it links the store
// account with the server-client session's account through the external
// account manager, with the system menus loaded for the manager's dialogs,
// and asks again after every failed run until one succeeds; offline it has
// nothing to do. Its exit code is always 1.
#include <cstdint>

#include "dravel/fw/frame/FrameBase.h"
#include "fw/frame/SystemDialogBehavior.h"

namespace dravel::fw::frame::account {

class AccountFrameHost;

class SubFrameAccount final : public FrameBase, public SystemDialogBehavior {
public:
    // The system layouts the manager's dialogs use, in loading order.
    static constexpr const char* kLayouts[] = {"dialog",   "exaccount", "exacconfirm",
                                               "kuvlogin", "altlogin",  "tolvanlogin"};
    // The store account's kind bit.
    static constexpr std::uint64_t kStoreAccountMask = 0x4000;

    // `host`: null takes the root frame's at initialisation.
    explicit SubFrameAccount(AccountFrameHost* host = nullptr) : host_(host) {}

    int onInitialize() override;
    // 1 once a link run succeeded (at once offline); never an error.
    int onUpdate(float dt) override;
    int onTerminate() override;

private:
    AccountFrameHost* host_;
    std::int8_t initstep_ = 0;
    std::int8_t updatestep_ = 0;
    std::int8_t termstep_ = 0;
    bool online_ = false;
    std::int32_t linkresult_ = 0;
};

} // namespace dravel::fw::frame::account
