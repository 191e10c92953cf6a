#pragma once
// Texts the player shares with its peers: the desktop debug tool, HTTP
// servers and configuration files depend on them byte for byte, so every
// module takes them from here instead of writing its own literal.
#include <array>
#include <string_view>

namespace dravel::fw::vocabulary {

// Keys of the "dravel" section that let events of one kind reach the engine
// while the engine frame reports a pause (read only with `debug_mode` on).
extern const std::string_view kEnableTouchEventInPause;
extern const std::string_view kEnableMouseEventInPause;
extern const std::string_view kEnableKeyEventInPause;

// The remote debug bridge to the desktop debug tool.
namespace debugbridge {

extern const std::array<std::string_view, 6> kRequests; // "STDREQ_..."
// Function keys F1 to F12, then page up, page down and the shift modifier.
extern const std::array<std::string_view, 15> kKeyNames;
extern const std::string_view kChangeTimeScale;
extern const std::array<std::string_view, 6> kGuiInspection;
extern const std::array<std::string_view, 3> kCommands; // "STDCMD_..."
// Sent to ask the peer for the next part of a message that did not fit.
extern const std::string_view kNextPartOfLongMessage;
extern const std::string_view kFieldSeparator;

extern const std::string_view kReplyOk;
extern const std::string_view kReplyNg;
extern const std::string_view kReplyAlready;

} // namespace debugbridge

// The HTTP transport, the online account, the store client and the
// live-service client.
namespace http {

extern const std::string_view kSecureScheme;
extern const std::string_view kOctetStream;
extern const std::string_view kTextPlain;
extern const std::string_view kFormUrlEncoded;
extern const std::string_view kJson;
extern const std::string_view kZip;
extern const std::string_view kGzip;
extern const std::string_view kTolvanZip;
extern const std::string_view kTolvanGzip;
extern const std::string_view kTolvanEncrypted;
// Every media type above, in that order.
extern const std::array<std::string_view, 9> kMediaTypes;

extern const std::string_view kBase64Encoding;
// Default value of the transport's text settings.
extern const std::string_view kDefaultTransportText;

} // namespace http

} // namespace dravel::fw::vocabulary
