// The dispatch of the layer-state handlers by command type. The handlers
// live by family in KAGTrackBuilder_imageStates.cpp, _loadStates.cpp,
// _transitionStates.cpp, _backgroundStates.cpp, _dashStates.cpp,
// _replaceStates.cpp, _hazeStates.cpp and _moveStates.cpp; the types not
// named here go to the context tag states (_contextStates.cpp).
#include "game/app/krkrz/compile/KAGTrackBuilder.h"

#include "game/app/krkrz/base/KagCommandType.h"

namespace mirel::app::krkrz {

// Picks the handler for one command and hands it the span and attributes unchanged. Every case
// returns, so a command runs the work of one group only. Related commands either share a handler
// outright or differ by a flag or a preparing step, and those differences are decided here, not
// inside the handlers. A new type must get its own case to be treated as a layer state, because
// the default passes it on without complaint.
void TrackBuilder::runLayerStateHandler(std::uint8_t type, SpanBuilder& span, const KAGAttributeMap& attributes)
{
    const auto command = static_cast<KagCommandType>(type);
    switch (command) {
    case KagCommandType::chgfg:
        tag_chgfg(span, attributes);
        return;
    case KagCommandType::image:
    case KagCommandType::image4demo:
        // The true makes the image write its storage context as well as its parameters.
        tag_image(span, attributes, true);
        return;
    case KagCommandType::superpose:
        tag_superpose(span, attributes);
        return;
    case KagCommandType::superpose_off:
        tag_superpose_off(span, attributes);
        return;
    case KagCommandType::blackout:
        // Ends in tag_bg with the same flag as the fades below, but with the file replaced by
        // "black".
        tag_blackout(span, attributes, 1);
        return;
    case KagCommandType::fadein:
    case KagCommandType::i2o_fast:
    case KagCommandType::a2a:
        tag_bg(span, attributes, 1);
        return;
    case KagCommandType::i2i:
    case KagCommandType::i2iT:
    case KagCommandType::i2o:
    case KagCommandType::i2oT:
        // The extra contexts are cleared before the background is set, so that nothing tag_bg
        // writes is cleared again. The fast form i2o_fast and a2a above skip this step.
        clearExtraContexts(span);
        tag_bg(span, attributes, 1);
        return;
    case KagCommandType::i2o_fastT:
    case KagCommandType::a2aT:
        // These two forms have a handler of their own, unlike i2iT and i2oT, which share the path
        // of their plain forms.
        tag_a2aT(span, attributes);
        return;
    case KagCommandType::dashcombo:
    case KagCommandType::dash:
        tag_dash(span, attributes);
        return;
    case KagCommandType::ld:
    case KagCommandType::ld_auto:
        // The load without a transition comes first and tag_ld follows on the same attributes, so
        // ld does all that ld_notrans does and more.
        tag_ld_notrans(span, attributes);
        // The flag is the only difference between the two: 1 for ld, 0 for ld_auto.
        tag_ld(span, attributes, command == KagCommandType::ld ? 1 : 0);
        return;
    case KagCommandType::ldall:
        tag_ldall(span, attributes);
        return;
    case KagCommandType::cl:
    case KagCommandType::cl_auto:
        // Same split as for ld: cl passes 1 and cl_auto passes 0, while cl_notrans has its own
        // handler.
        clearWithTransition(span, attributes, command == KagCommandType::cl ? 1 : 0);
        return;
    case KagCommandType::cl_notrans:
        tag_cl_notrans(span, attributes);
        return;
    case KagCommandType::ld_notrans:
        tag_ld_notrans(span, attributes);
        return;
    case KagCommandType::backlay:
        backlayLayers(span, attributes);
        return;
    case KagCommandType::move:
        tag_move(span, attributes);
        return;
    case KagCommandType::movefg:
        tag_movefg(span, attributes);
        return;
    case KagCommandType::pasttime:
        tag_pasttime(span, attributes);
        return;
    case KagCommandType::redraw:
        tag_redraw(span, attributes);
        return;
    case KagCommandType::rep:
        tag_rep(span, attributes);
        return;
    case KagCommandType::cinesco_off:
    case KagCommandType::cinesco_offT:
        // Both forms just clear the cine context, so the T form behaves no differently here.
        tag_cinesco_off(span, attributes);
        return;
    case KagCommandType::slideopencombo:
        tag_slideopencombo(span, attributes);
        return;
    case KagCommandType::haze:
        tag_haze(span, attributes);
        return;
    case KagCommandType::hazeTrans:
        // Starts the back page's haze and runs the transition in one command, without writing
        // "hzbk".
        tag_hazeTrans(span, attributes);
        return;
    case KagCommandType::haze_back:
        tag_haze_back(span, attributes, true);
        // As a command of its own, haze_back passes true and so may write "hzbk"; a time attribute
        // still prevents it.
        return;
    case KagCommandType::retainHaze:
        tag_retainHaze(span, attributes);
        return;
    case KagCommandType::clearhaze:
        tag_clearhaze(span, attributes);
        return;
    case KagCommandType::stophaze:
        tag_stophaze(span, attributes);
        return;
    case KagCommandType::setantiquakemode:
        tag_setantiquakemode(span, attributes);
        return;
    case KagCommandType::approachBrummelCorner:
        tag_approachBrummelCorner(span, attributes);
        return;
    case KagCommandType::trans:
        tag_trans(span, attributes);
        return;
    case KagCommandType::transex:
    case KagCommandType::transex_w:
        // The same handler that tag_hazeTrans ends in, so a change to it also affects hazeTrans.
        tag_transex(span, attributes);
        return;
    case KagCommandType::splinemovecombo:
        tag_splinemovecombo(span, attributes);
        return;
    case KagCommandType::black:
        tag_black(span, attributes);
        return;
    case KagCommandType::white:
        tag_white(span, attributes);
        return;
    case KagCommandType::loopmove:
        tag_loopmove(span, attributes);
        return;
    case KagCommandType::stopmove:
        tag_stopmove(span, attributes);
        return;
    default:
        // Takes the raw byte, not the converted value, so the next handler makes its own choice
        // from the same number.
        runContextStateHandler(type, span, attributes);
        return;
    }
}

} // namespace mirel::app::krkrz
