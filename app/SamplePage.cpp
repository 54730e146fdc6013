#include "SamplePage.h"

#include "cocos2d.h"
#include "base/CCDictionary.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "modules/UIWidget/UINode_Effect.h"
#include "modules/UIWidget/UINode_Skeleton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "particle_nodes/CCParticleSystem.h"

USING_NS_CC;
using namespace KelvoUI;

namespace {

// Starts the stage once the page is on the running scene, where skeletons can play: the hero
// loops, the glow emits and the password field gets its placeholder, as a window would do.
class SampleStageStarter : public CCObject
{
public:
    void start(CCNode* pNode)
    {
        CUIInterface* pPage = static_cast<CUIInterface*>(pNode);
        if (CUINode_Skeleton* pHero = dynamic_cast<CUINode_Skeleton*>(pPage->getUINodeByName("Skeleton_Hero"))) {
            pHero->setActionLoop(true);
            pHero->playAction(false);
        }
        CUINode_Effect* pGlow = dynamic_cast<CUINode_Effect*>(pPage->getUINodeByName("Effect_Glow"));
        if (pGlow && pGlow->getEffect()) pGlow->getEffect()->resetSystem();
        // The widgets have loaded their layout texts, so the placeholder stays: as the login
        // window sets up its password field.
        if (CUINode_Text* pInput = dynamic_cast<CUINode_Text*>(pPage->getUINodeByName("Text_Input"))) {
            pInput->setPlaceHolder("Password");
            pInput->setInputCountLimit(15, false);
            pInput->setInputMask(true);
        }
    }
};

}  // namespace

void addSamplePage(CCNode* pParent)
{
    CCSize size = CCDirector::sharedDirector()->getWinSize();
    int nWide = (int)(size.width / 16), nHigh = (int)(size.height / 9);
    const char* szFile = nWide != 0 && nWide == nHigh ? "SamplePage_16_9.uii" : "SamplePage.uii";
    CUIInterface* pPage = CUIInterfaceManager::shared()->getUIInterface(szFile);
    unsigned int nWidgets = pPage ? pPage->getUINodeDict()->count() : 0;
    if (nWidgets == 0) {
        CCLog("AppDelegate: the sample page %s has no widgets", szFile);
        return;
    }
    pParent->addChild(pPage);
    SampleStageStarter* pStarter = new SampleStageStarter();
    pPage->runAction(CCCallFuncN::create(pStarter, callfuncN_selector(SampleStageStarter::start)));
    pStarter->release();
    CCLog("AppDelegate: sample page %s with %u widgets", szFile, nWidgets);
}
