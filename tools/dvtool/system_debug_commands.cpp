// dvtool system debugtop / debugwindow: the debug boot menu's address lists
// over an adapter list from a file, and where a debug window places itself
// and its entries on a screen of a given size.
#include <arpa/inet.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Command.h"
#include "NumberArgs.h"
#include "dravel/fw/debug/DebugMenuTop.h"
#include "dravel/fw/debug/DebugWindowList.h"
#include "dravel/fw/net/IfAdapter.h"
#include "dravel/fw/platform/NetworkInterfaces.h"

namespace dvtool {
namespace {

using dravel::fw::platform::NetworkAddressRecord;
using dravel::fw::platform::NetworkInterfaceRecord;

// Feeds made-up surroundings to two debug menu classes and prints what they work out. For
// debugtop, readAdapters turns the file into interface records, which replace the adapter query
// while the menu is built. For debugwindow, the list is filled, laid out and placed before its
// positions are read. Both handlers are declared ahead because the command objects hold their
// addresses and the handlers name those objects in usage errors.
int runDebugTop(const Arguments& args);
int runDebugWindow(const Arguments& args);

const Command kDebugTop{"system debugtop", "--adapters FILE",
                        "lists the addresses the debug boot menu offers for a direct connection, as \"IP A\" and "
                        "\"IPv6 A\" lines, over the adapters of FILE: one a line, \"KIND STATE IPV4 IPV6\" with the "
                        "kind as the adapter list names it (ETHERNET, WIFI, LOOPBACK, OTHER ...), UP or DOWN, and "
                        "\"-\" for a missing address",
                        runDebugTop};
const Command kDebugWindow{"system debugwindow", "--screen WxH --title TEXT --items N",
                           "places a debug list of N entries under TITLE on a W x H screen: prints \"x X y Y\" of the "
                           "window, then \"itemI X Y\" of each entry",
                           runDebugWindow};
// Both registrations are given command objects defined above, which must be constructed first.
const RegisterCommand kRegisterDebugTop(kDebugTop);
const RegisterCommand kRegisterDebugWindow(kDebugWindow);

// The interface type numbers the adapter list reads its kinds from.
bool interfaceType(const std::string& kind, std::int32_t& type)
{
    static const struct {
        const char* name;
        std::int32_t type;
    } kTypes[] = {{"ETHERNET", 6}, {"PPP", 23},       {"WIFI", 71},     {"TOKENRING", 9}, {"ATM", 37},
                  {"TUNNEL", 131}, {"IEEE1394", 144}, {"LOOPBACK", 24}, {"OTHER", 1}};
    // The match is exact and case-sensitive: "WIFI" gives 71, while "wifi" returns false and
    // leaves type unchanged.
    for (const auto& entry : kTypes) {
        if (kind == entry.name) {
            type = entry.type;
            return true;
        }
    }
    return false;
}

// Appends one parsed address to the record. "-" counts as success but adds nothing, so an
// interface can end up with no address, one or two; text that does not parse returns false and
// leaves the record as it was.
bool addAddress(const std::string& text, NetworkAddressRecord::Family family, NetworkInterfaceRecord& record)
{
    if (text == "-") {
        return true;
    }
    NetworkAddressRecord address;
    address.family = family;
    address.permanent = true;
    const int af = family == NetworkAddressRecord::Family::Ipv4 ? AF_INET : AF_INET6;
    // inet_pton returns 1 only for a valid address of the given family. It writes 4 bytes for IPv4
    // and 16 for IPv6, so the array must have room for 16.
    if (inet_pton(af, text.c_str(), address.bytes.data()) != 1) {
        return false;
    }
    address.loopback = text == "127.0.0.1" || text == "::1";
    record.addresses.push_back(address);
    return true;
}

// Adds one record for each line that is not blank. An empty file succeeds with no records; the
// first malformed line stops the reading and sets error, with the records of the lines before it
// still in the vector.
bool readAdapters(const std::string& path, std::vector<NetworkInterfaceRecord>& records, std::string& error)
{
    std::ifstream file(path);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    // Blank lines are counted too, so index, name and error text follow the file's own line
    // numbers: an adapter after one blank line is "adapter2".
    for (int number = 1; std::getline(file, line); ++number) {
        std::istringstream fields(line);
        std::string kind;
        std::string state;
        std::string ipv4;
        std::string ipv6;
        std::string extra;
        if (!(fields >> kind)) {
            continue; // a blank line
        }
        NetworkInterfaceRecord record;
        record.index = number;
        record.name = "adapter" + std::to_string(number);
        if (!(fields >> state >> ipv4 >> ipv6) || (fields >> extra) || !interfaceType(kind, record.ifType) ||
            (state != "UP" && state != "DOWN") || !addAddress(ipv4, NetworkAddressRecord::Family::Ipv4, record) ||
            !addAddress(ipv6, NetworkAddressRecord::Family::Ipv6, record)) {
            error = path + ":" + std::to_string(number) + ": not \"KIND UP|DOWN IPV4|- IPV6|-\"";
            return false;
        }
        record.up = state == "UP";
        records.push_back(std::move(record));
    }
    return true;
}

int runDebugTop(const Arguments& args)
{
    if (args.size() != 2 || args[0] != "--adapters") {
        return usageError(kDebugTop);
    }
    std::vector<NetworkInterfaceRecord> records;
    std::string error;
    if (!readAdapters(args[1], records, error)) {
        return failure(error);
    }
    using dravel::fw::net::IfAdapter;
    // The query is installed before the menu is constructed and reset straight after, so the menu
    // has to gather its addresses in its constructor. The lambda holds its own copy of the records
    // and does not depend on this function's local vector.
    IfAdapter::setQuery([records] { return records; });
    const dravel::fw::debug::DebugMenuTop menu(0, 0);
    IfAdapter::setQuery({});
    for (const std::string& address : menu.addresses4()) {
        std::printf("IP %s\n", address.c_str());
    }
    for (const std::string& address : menu.addresses6()) {
        std::printf("IPv6 %s\n", address.c_str());
    }
    return kExitOk;
}

int runDebugWindow(const Arguments& args)
{
    std::string width;
    std::string height;
    std::string title;
    // -1 means that --items was not given; 0 is a valid count and gives an empty list.
    std::int32_t items = -1;
    bool screenGiven = false;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--screen") {
            // Only the split at "x" is checked here, "1280x720" giving "1280" and "720"; the
            // numbers themselves are parsed after the loop.
            screenGiven = splitPair(args[i + 1], 'x', width, height);
        } else if (args[i] == "--title") {
            title = args[i + 1];
        } else if (args[i] == "--items") {
            if (!parseInt32(args[i + 1], 0, 1000, items)) {
                return usageError(kDebugWindow);
            }
        } else {
            return usageError(kDebugWindow);
        }
    }
    dravel::fw::debug::DebugScreen screen;
    // An odd count means an option without its value. The two parses come last and also fill in
    // the screen size, so place() is reached only with both sides between 1 and 32767.
    if (args.size() % 2 != 0 || !screenGiven || items < 0 || !parseInt32(width, 1, 32767, screen.width) ||
        !parseInt32(height, 1, 32767, screen.height)) {
        return usageError(kDebugWindow);
    }
    dravel::fw::debug::DebugWindowList list(0, 0, title);
    for (std::int32_t i = 0; i < items; ++i) {
        list.addItem("item" + std::to_string(i + 1));
    }
    // The entries must all be added by now, and the coordinates below are read only after both
    // calls.
    list.layout();
    list.place(screen);
    std::printf("x %d y %d\n", list.x(), list.y());
    for (std::int32_t i = 0; i < list.itemCount(); ++i) {
        const auto* item = list.item(i);
        // Entries are looked up from 0 but printed from 1, matching the names given above.
        std::printf("item%d %d %d\n", i + 1, item->x(), item->y());
    }
    return kExitOk;
}

} // namespace
} // namespace dvtool
