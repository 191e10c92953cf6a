#pragma once
// Reports a pending GL error at a numbered point of the root frame's drawing;
// rendering goes on either way.
namespace dravel::fw::frame {

// Reads the GL error flag once; when it is set, logs "GL(<source>,<number>)
// error <value>" at info level. The context must be current.
void checkGlError(int number);

} // namespace dravel::fw::frame
