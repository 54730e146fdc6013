#ifndef __CC_LABEL_PICTURES_H__
#define __CC_LABEL_PICTURES_H__

#include <cstddef>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

class CCLabelTTF;

// Pictures of labels made ahead of the frame that first shows them: a screen about to open can
// have its fixed texts, and above all their rims, rendered a piece a frame while something else
// shows. The label's picture and its decoration are kept with everything that decides their
// pixels (text, font and its generation, size, box, alignment, the decoration's kind, size,
// angle and colour, and the placement, colour and opacity the decoration is drawn with); a label
// whose picture is due takes a kept one only when all of that is the same, so it shows exactly
// the pixels it would have rendered, and a label that differs in any of it renders its own.
// A kept picture is taken once; the oldest are let go beyond a few.
void keepLabelPicture(CCLabelTTF* label);
size_t keptLabelPictureCount();
void dropKeptLabelPictures();

NS_CC_END

#endif
