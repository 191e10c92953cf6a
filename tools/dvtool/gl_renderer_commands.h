#pragma once
// dvtool gl renderer / gl quad: the KAG renderer's sizing and one mesh draw.
#include "Command.h"

namespace dvtool {

// "renderer WxH [--divisor N]": the renderer's values after Init on the null
// GL backend. kExitUsage for a malformed command line.
int runGlRenderer(const Arguments& args);
// "quad --screen WxH --image WxH [--flag0]": a red picture drawn through
// buildCenteredQuad into a screen-sized framebuffer on an offscreen context,
// and the box it covers. kExitUsage for a malformed command line.
int runGlQuad(const Arguments& args);

} // namespace dvtool
