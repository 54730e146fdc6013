#ifndef __SAMPLE_PAGE_H__
#define __SAMPLE_PAGE_H__

namespace cocos2d {
class CCNode;
class CCScene;
}

// Shows the sample layout page in the start-up scene, built through the page manager as the
// windows will be: the 16:9 variant on a 16:9 frame, the 3:2 one otherwise.
void addSamplePage(cocos2d::CCNode* pParent);
// The sample page on its full-screen colour layer, as the client's start-up scene was, run by
// the director.
cocos2d::CCScene* runSampleScene();

#endif
