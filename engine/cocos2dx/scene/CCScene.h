#ifndef __CC_SCENE_H__
#define __CC_SCENE_H__

#include "scene/CCNode.h"

NS_CC_BEGIN

// The root of what the director draws; as large as the window.
class CCScene : public CCNode
{
public:
    CCScene();
    virtual ~CCScene();
    bool init();
    static CCScene* create();
};

NS_CC_END

#endif
