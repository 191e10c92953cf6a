// dvtool kag run --answer (kag_run_answers.h).
#include "kag_run_answers.h"

#include <vector>

#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuObject.h"

namespace dvtool {

void ScriptedAnswers::beforeFrame() const
{
    namespace menu = mirel::app::menu;
    // Ids are gathered before any answer is given, so answer() is not called while objectIds() is
    // being walked; a negative result() marks an object still waiting for one.
    std::vector<std::int32_t> open;
    for (const std::int32_t id : menu::MenuApi::objectIds()) {
        if (menu::MenuApi::findObject(id)->result() < 0) {
            open.push_back(id);
        }
    }
    for (const std::int32_t id : open) {
        menu::MenuApi::answer(id, answer_);
    }
}

} // namespace dvtool
