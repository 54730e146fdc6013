#include "SamplePage.h"

#include "cocos2d.h"
#include "base/CCDictionary.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIInterfaceManager.h"

USING_NS_CC;
using namespace KelvoUI;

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
    CCLog("AppDelegate: sample page %s with %u widgets", szFile, nWidgets);
}
