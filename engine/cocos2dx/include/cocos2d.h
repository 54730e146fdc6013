#ifndef __COCOS2D_H__
#define __COCOS2D_H__

// The engine layer's public headers in one include, for program files that use many of them.
// Prefer the single headers in headers of your own.

#include "base/CCPlatformMacros.h"
#include "base/ccMacros.h"
#include "base/CCConsole.h"
#include "base/CCObject.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "base/CCInteger.h"
#include "base/CCSet.h"
#include "base/CCGeometry.h"
#include "base/CCAffineTransform.h"
#include "base/ccTypes.h"
#include "base/CCTime.h"
#include "base/CCRandom.h"

#include "platform/CCGL.h"
#include "platform/CCApplication.h"
#include "platform/CCEGLView.h"
#include "platform/CCFileUtils.h"
#include "platform/CCSAXParser.h"

#include "director/CCDirector.h"
#include "director/CCScheduler.h"

#include "actions/CCAction.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionManager.h"

#include "scene/CCNode.h"
#include "scene/CCLayer.h"
#include "scene/CCScene.h"

#include "touch/CCTouch.h"
#include "touch/CCTouchDelegateProtocol.h"
#include "touch/CCTouchDispatcher.h"
#include "touch/CCTouchHandler.h"

#include "support/ZipUtils.h"
#include "support/base64.h"

#include "render/CCMatrixStack.h"
#include "render/CCRenderBackend.h"
#include "render/CCDrawing.h"

#include "base/CCNS.h"
#include "base/CCProtocols.h"
#include "platform/CCImage.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "actions/CCAnimate.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "misc_nodes/CCRenderTexture.h"
#include "misc_nodes/CCClippingNode.h"

#endif
