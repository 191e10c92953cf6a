// Reads the input as a view definition: whatever the bytes, the reader
// neither throws nor loops, every object sits at its index, every parent
// chain ends, and every link is a finite unit vector to an object of the
// same page. Then it is read as a view configuration and built into plain
// views, whose objects must all have a path of ends-bound chains.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>

#include "dravel/fw/diagram/Diagram.h"
#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/ConfigData.h"
#include "dravel/fw/view/View.h"
#include "dravel/fw/view/ViewBuilder.h"
#include "dravel/fw/view/ViewLog.h"

namespace {

namespace diagram = dravel::fw::diagram;

void checkPage(const diagram::Page& page)
{
    const std::set<const diagram::Object*> members(page.objects().begin(), page.objects().end());
    for (std::size_t i = 0; i < page.objects().size(); ++i) {
        const diagram::Object* object = page.objects()[i];
        if (object->index() != i) std::abort();
        std::size_t depth = 0;
        for (const diagram::Object* at = object->parentObject(); at != nullptr; at = at->parentObject()) {
            if (++depth > page.objects().size() || members.count(at) == 0) std::abort();
        }
        (void)object->absolutePosition();
        for (const diagram::Link& link : object->links()) {
            const float length = std::sqrt(link.dx * link.dx + link.dy * link.dy);
            if (!std::isfinite(length) || std::fabs(length - 1.0f) > 1e-3f || members.count(link.target) == 0) {
                std::abort();
            }
        }
    }
}

void checkViews(const char* text, std::size_t size)
{
    namespace view = dravel::fw::view;
    diagram::RegexCache regexCache;
    const std::shared_ptr<view::ConfigData> config = view::ConfigData::read(regexCache, text, size);
    if (!config) return;
    view::ViewBuilder::ViewTable views;
    view::ViewBuilder builder({}, views);
    builder.buildViews(*config);
    char path[view::ViewLog::kLineSize];
    for (const auto& [name, built] : views) {
        for (const auto& component : built->components()) {
            std::size_t depth = 0;
            for (const view::Object* at = component.get(); at != nullptr; at = at->getParent()) {
                if (++depth > built->components().size() + 4) std::abort();
            }
            (void)component->writePath(path, sizeof(path));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    diagram::RegexCache regexCache;
    const std::shared_ptr<diagram::Diagram> read = diagram::Diagram::parse(
        regexCache, reinterpret_cast<const char*>(data), size, [] { return std::make_shared<diagram::Diagram>(); });
    if (read) {
        for (const std::shared_ptr<diagram::Page>& page : read->pages()) checkPage(*page);
    }
    checkViews(reinterpret_cast<const char*>(data), size);
    return 0;
}
