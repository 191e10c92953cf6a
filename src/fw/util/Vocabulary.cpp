// Defined constexpr so every text is ready before any other static object is
// built (the header declares them extern, which keeps the linkage external).
#include "dravel/fw/util/Vocabulary.h"

namespace dravel::fw::vocabulary {

// Each view points at a string literal, which lives as long as the program, so copies of the view
// stay valid.
constexpr std::string_view kEnableTouchEventInPause = "enable_touch_event_in_pause";
constexpr std::string_view kEnableMouseEventInPause = "enable_mouse_event_in_pause";
constexpr std::string_view kEnableKeyEventInPause = "enable_key_event_in_pause";

namespace debugbridge {

// The stated size must follow the list: a seventh text fails to compile, but a removed one leaves
// an empty view at the end.
constexpr std::array<std::string_view, 6> kRequests = {
    "STDREQ_Connect", "STDREQ_SendCfg", "STDREQ_GetCfg", "STDREQ_DelCfg", "STDREQ_Reboot", "STDREQ_Shutdown",
};
// Case matters in an exact comparison: "shift" is lower case, the other names upper case.
constexpr std::array<std::string_view, 15> kKeyNames = {
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "PAGE_UP", "PAGE_DOWN", "shift",
};
constexpr std::string_view kChangeTimeScale = "CHGDBG_TScale";
constexpr std::array<std::string_view, 6> kGuiInspection = {
    "tvnguiGetInfo", "tvnguiShowHide", "tvnguiShowHideD", "tvnguiViewWire", "tvnguiGetErrTxt", "tvnguiViewErrTxt",
};
constexpr std::array<std::string_view, 3> kCommands = {"STDCMD_GetCfg", "STDCMD_GetGList", "STDCMD_GetETList"};
constexpr std::string_view kNextPartOfLongMessage = "{{request to send next part of long-message}}";
// One character, the tab itself, not a backslash and a letter.
constexpr std::string_view kFieldSeparator = "\t";

constexpr std::string_view kReplyOk = "ok";
constexpr std::string_view kReplyNg = "ng";
constexpr std::string_view kReplyAlready = "already";

} // namespace debugbridge

namespace http {

// Stops at the colon, without slashes; "http:" does not match it.
constexpr std::string_view kSecureScheme = "https:";
constexpr std::string_view kOctetStream = "application/octet-stream";
// The charset parameter is part of the text, so an exact comparison with a bare "text/plain"
// fails.
constexpr std::string_view kTextPlain = "text/plain; charset=UTF-8";
constexpr std::string_view kFormUrlEncoded = "application/x-www-form-urlencoded";
constexpr std::string_view kJson = "application/json; charset=UTF-8";
constexpr std::string_view kZip = "application/zip";
constexpr std::string_view kGzip = "application/gz";
constexpr std::string_view kTolvanZip = "application/vnd.tolvan.zip";
constexpr std::string_view kTolvanGzip = "application/vnd.tolvan.gz";
constexpr std::string_view kTolvanEncrypted = "application/vnd.tolvan.enc";
// Initialised from the constants above, which must be defined first to be usable in a constant
// expression. A tenth type needs the size raised too.
constexpr std::array<std::string_view, 9> kMediaTypes = {
    kOctetStream, kTextPlain, kFormUrlEncoded, kJson, kZip, kGzip, kTolvanZip, kTolvanGzip, kTolvanEncrypted,
};

constexpr std::string_view kBase64Encoding = "base64";
constexpr std::string_view kDefaultTransportText = "dravel";

} // namespace http

} // namespace dravel::fw::vocabulary
