#ifndef __CC_GL_TEXTURE_CONTENT_H__
#define __CC_GL_TEXTURE_CONTENT_H__

#include "platform/CCGL.h"

namespace cocos2d {

// True while the name's texture holds only (0, 0, 0, 0) pixels, as uploaded whole by
// glTexImage2D; any later upload, an upload without pixels or an adopted target make it
// false. Such a texture drawn with a destination factor of GL_ONE or GL_ONE_MINUS_SRC_ALPHA
// leaves every pixel as it was, so drawing it can be skipped.
bool ccGLTextureIsClear(GLuint textureId);

}  // namespace cocos2d

#endif
