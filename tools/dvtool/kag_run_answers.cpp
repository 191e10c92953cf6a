// dvtool kag run --answer (kag_run_answers.h).
#include "kag_run_answers.h"

#include <vector>

#include "game/app/krkrz/standin/KagMenuStandIn.h"

namespace dvtool {

void ScriptedAnswers::beforeFrame() const
{
    namespace menu = mirel::app::menu;
    std::vector<std::int32_t> open;
    for (const menu::MenuObject& object : menu::MenuApi::objects()) {
        if (object.selected < 0) {
            open.push_back(object.id);
        }
    }
    for (const std::int32_t id : open) {
        menu::MenuApi::answer(id, answer_);
    }
}

} // namespace dvtool
