#pragma once
// GLSL 1.20 sources of the shader variants.
#include <string>

#include "orlet/OlShaderSet.h"

namespace orlet::dw {

std::string vertexShaderSource(const OlShaderVariantSpec& spec);
std::string fragmentShaderSource(const OlShaderVariantSpec& spec);

} // namespace orlet::dw
