#pragma once
// The "dravel boot menu": the debug-top sub-frame's window. Its boot list
// chooses how the engine boots; beside it the menu shows the port and the
// machine's addresses on which the debug bridge takes a direct connection
// from the desktop tool.
#include <cstdint>
#include <string>
#include <vector>

#include "dravel/fw/debug/DebugWindowBase.h"
#include "dravel/fw/debug/DebugWindowList.h"

namespace dravel::fw::debug {

class DebugMenuTop : public DebugWindowBase {
public:
    static constexpr const char* kTitle = "dravel boot menu";
    static constexpr std::int32_t kEntryCount = 10;
    // The boot entries in result order (1 to 10).
    static const char* const kEntries[kEntryCount];

    // The debug bridge's direct port, 0 without a bridge or direct port.
    using DirectPortQuery = std::uint16_t (*)();
    static std::uint16_t bridgeDirectPort();

    // Builds the boot list 32 pixels right of and below (x, y), then lists
    // and logs the network adapters and keeps the addresses of those a
    // direct connection can come through.
    DebugMenuTop(std::int16_t x, std::int16_t y, DirectPortQuery directPort = bridgeDirectPort);

    std::int32_t itemCount() const override { return 0; }
    std::int32_t textWidth() const override { return 0; }
    // Steps the boot list and draws the address block; answers the chosen
    // entry, or 0 before one is chosen.
    std::int32_t update() override;

    DebugWindowList& bootList() { return *list_; }
    const std::vector<std::string>& addresses4() const { return addresses4_; }
    const std::vector<std::string>& addresses6() const { return addresses6_; }

private:
    void collectAddresses();
    void drawDirectAddresses(std::uint16_t port) const;

    DebugWindowList* list_; // the child window, owned by the base
    DirectPortQuery directPort_;
    std::vector<std::string> addresses4_;
    std::vector<std::string> addresses6_;
};

} // namespace dravel::fw::debug
