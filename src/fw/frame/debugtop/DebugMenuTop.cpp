/*
 * Shows the boot menu as a list of ten entries and reports the chosen one, with the addresses a
 * desktop tool can connect to drawn beside or below it. The constructor fills and places the list
 * and gathers the addresses once, so a later network change does not show. Each update steps the
 * windows, places the list again, draws the addresses while there is a port and hands back the
 * choice.
 */
#include "dravel/fw/debug/DebugMenuTop.h"

#include "dravel/fw/debug/DebugMenuManager.h"
#include "dravel/fw/debug/DebugString.h"
#include "dravel/fw/debug/R2velManager.h"
#include "dravel/fw/net/IfAdapter.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::debug {
namespace {

using net::IfAdapter;

constexpr std::uint32_t kAddressColour = 0xFFC0C0A0;
constexpr int kAddressLineSpacing = 26;
constexpr int kHeaderOffset = 30;
// The boot list's place against the menu's own position.
constexpr int kListInset = 32;

const char* statusName(IfAdapter::Status status)
{
    switch (status) {
    case IfAdapter::Status::Up:
        return "UP";
    case IfAdapter::Status::Down:
        return "DOWN";
    }
    return "?";
}

void logAdapter(const IfAdapter& adapter)
{
    orlet::OlLogger::info("Adapter<%s>[%d](%s) %s: %s", IfAdapter::interfaceKindName(adapter.kind), adapter.index,
                          statusName(adapter.status), adapter.friendlyName.c_str(), adapter.description.c_str());
    // Each row refers to an address inside the adapter and copies nothing, so the table must not
    // outlive this call.
    const struct {
        const char* format;
        const IfAdapter::Address& address;
    } lines[] = {
        {"    IP(v4): %s (%s)", adapter.ipv4},
        {"    IP(v6): %s (%s)", adapter.ipv6},
        {"    IP(v6-Temporary): %s (%s)", adapter.ipv6Temporary},
        {"    IP(v6-LinkLocal): %s (%s)", adapter.ipv6LinkLocal},
    };
    for (const auto& line : lines) {
        if (line.address.owner != nullptr) {
            orlet::OlLogger::info(line.format, line.address.toString(false).c_str(),
                                  IfAdapter::addressKindName(line.address.kind));
        }
    }
}

// Wired, dial-up, wireless and other adapters carry a desktop tool's
// connection; tunnels, loopback and the like do not.
bool carriesDirectConnection(const IfAdapter& adapter)
{
    using Kind = IfAdapter::InterfaceKind;
    return adapter.status == IfAdapter::Status::Up && (adapter.kind == Kind::Ethernet || adapter.kind == Kind::Ppp ||
                                                       adapter.kind == Kind::Wifi || adapter.kind == Kind::Other);
}

} // namespace

// The order is part of the result: the boot receives the entry's number counted from 1, so an
// entry put in the middle renumbers those after it.
const char* const DebugMenuTop::kEntries[kEntryCount] = {
    "boot game", "boot dev", "boot dev nodbg", "boot dev localize", "boot qa",
    "boot plan", "boot stg", "boot rel",       "game pad config",   "ge test",
};

std::uint16_t DebugMenuTop::bridgeDirectPort()
{
    const R2velManager* bridge = R2velManager::getInstance();
    // Port 0 stands for no bridge, and update draws no addresses for it.
    return bridge != nullptr ? bridge->localPort_direct() : 0;
}

DebugMenuTop::DebugMenuTop(std::int16_t x, std::int16_t y, DirectPortQuery directPort)
    : DebugWindowBase(x, y, std::string()),
      list_(new DebugWindowList(static_cast<std::int16_t>(x + kListInset), static_cast<std::int16_t>(y + kListInset),
                                kTitle)),
      directPort_(directPort)
{
    setChild(list_);
    list_->setOwner(this);
    for (const char* entry : kEntries) {
        list_->addItem(entry);
    }
    list_->layout();
    list_->place(DebugMenuManager::screen());
    collectAddresses();
}

void DebugMenuTop::collectAddresses()
{
    for (const auto& adapter : IfAdapter::enumerate()) {
        logAdapter(*adapter);
        if (!carriesDirectConnection(*adapter)) {
            continue;
        }
        if (adapter->ipv4.owner != nullptr) {
            // Loopback reaches only this machine, so it is no use to a tool elsewhere. The kind
            // test above already drops loopback adapters; this catches the address on one of
            // another kind.
            if (std::string text = adapter->ipv4.toString(false); text != "127.0.0.1") {
                addresses4_.push_back(std::move(text));
            }
        }
        if (adapter->ipv6.owner != nullptr) {
            if (std::string text = adapter->ipv6.toString(false); text != "::1") {
                addresses6_.push_back(std::move(text));
            }
        }
    }
}

std::int32_t DebugMenuTop::update()
{
    DebugString::resetLineCounter();
    // The next window is asked for after update() returns, so a window must outlive its own
    // update, and one linked behind it meanwhile is stepped in the same frame.
    for (DebugWindowBase* window = list_; window != nullptr; window = window->nextNode()) {
        window->update();
    }
    list_->place(DebugMenuManager::screen());
    list_->layout();
    // The port is asked for every frame, so the address block appears once there is one and goes
    // when it returns to 0. A null query counts as 0.
    if (const std::uint16_t port = directPort_ != nullptr ? directPort_() : 0; port != 0) {
        drawDirectAddresses(port);
    }
    return list_->chosen() > 0 ? list_->chosen() : 0;
}

void DebugMenuTop::drawDirectAddresses(std::uint16_t port) const
{
    const DebugScreen& screen = DebugMenuManager::screen();
    DebugWindowBase* inner = list_->innermost();
    // Under the innermost open window, clear of its hit margin.
    const int belowX = inner->x() - 20;
    const int belowY = inner->y() + 82 + DebugWindowPartsBase::kHeight * inner->itemCount();
    // Wider than 3:2, tested in whole numbers: 1920x1080 gives 3840 > 3240 and is wide, 1024x768
    // gives 2048 > 2304 and is not. Exactly 3:2 is not wide either.
    const bool wide = 2 * screen.width > 3 * screen.height;
    int x = belowX;
    int y = belowY;
    if (wide) {
        const int titleLength = list_->title() != nullptr ? static_cast<int>(list_->title()->text().size()) : 0;
        // Starts to the right of the list's title: a title of 10 characters moves the block by 10
        // character widths plus 80.
        x = list_->x() + DebugWindowPartsBase::kCharacterWidth * titleLength + 80;
        y = list_->y();
    }
    DebugString::printfAt(x, y, kAddressColour, kHeaderOffset, "= DBT DIRECT =");
    y += kAddressLineSpacing;
    DebugString::printfAt(x, y, kAddressColour, 0, "PORT %d", port);
    for (const std::string& address : addresses4_) {
        y += kAddressLineSpacing;
        DebugString::printfAt(x, y, kAddressColour, 0, "IP %s", address.c_str());
    }
    if (wide) {
        // The IPv6 lines are too long to stand beside the list.
        x = belowX;
        // The loop adds a spacing before each line, so taking one off here puts the first IPv6
        // line exactly at belowY. On a narrow screen y simply runs on below the IPv4 lines.
        y = belowY - kAddressLineSpacing;
    }
    for (const std::string& address : addresses6_) {
        y += kAddressLineSpacing;
        DebugString::printfAt(x, y, kAddressColour, 0, "IPv6 %s", address.c_str());
    }
}

} // namespace dravel::fw::debug
