#include "tvn/gui/GuiFontCreator.h"

#include <cstdio>

namespace tvn::gui {

GuiFontCreator::GuiFontCreator(std::int32_t /*workerCount*/) {}

GuiFontCreator::~GuiFontCreator() = default;

bool GuiFontCreator::loadFont(const orlet::OlQID& label, const char* path)
{
    calls_.push_back(std::string("loadFont ") + label.c_str() + " " + (path != nullptr ? path : ""));
    return false;
}

bool GuiFontCreator::loadFontFromMemory(const orlet::OlQID& label, const void* /*data*/, std::size_t size,
                                        const char* sourceName)
{
    calls_.push_back(std::string("loadFontFromMemory ") + label.c_str() + " " + std::to_string(size) + " " +
                     (sourceName != nullptr ? sourceName : ""));
    return false;
}

void GuiFontCreator::unloadFont(const orlet::OlQID& label)
{
    calls_.push_back(std::string("unloadFont ") + label.c_str());
}

void GuiFontCreator::createFont(std::shared_ptr<GuiFont>& result, const GuiFontRequest& request)
{
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, " %d %d %d 0x%x", request.size, request.style, request.width, request.flags);
    calls_.push_back("createFont " + request.text + " " + request.fontName + numbers);
    result.reset();
}

} // namespace tvn::gui
