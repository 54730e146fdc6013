#ifndef __SPINE_COCOS2DX_H__
#define __SPINE_COCOS2DX_H__

#include "spine/SkeletonAnimation.h"

#endif
