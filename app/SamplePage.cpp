#include "SamplePage.h"

#include "cocos2d.h"
#include "base/CCDictionary.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "modules/UIWidget/UINode_Text.h"

USING_NS_CC;
using namespace KelvoUI;

namespace {

// Sets the page's input up once the page has loaded its widgets on entering the scene, as a
// window does in its onInit: a placeholder set earlier would be replaced by the layout's text.
class CSamplePageHolder : public CCNode
{
public:
    static CSamplePageHolder* create()
    {
        CSamplePageHolder* pHolder = new CSamplePageHolder();
        pHolder->autorelease();
        return pHolder;
    }
    void onEnter() override
    {
        CCNode::onEnter();
        if (m_bSetUp) return;
        m_bSetUp = true;
        CUIInterface* pPage = dynamic_cast<CUIInterface*>(getChildren() ? getChildren()->lastObject() : nullptr);
        CUINode_Text* pInput = pPage ? dynamic_cast<CUINode_Text*>(pPage->getUINodeByName("Text_Input")) : nullptr;
        if (!pInput) return;
        // As the login window sets up its password field.
        pInput->setPlaceHolder("Password");
        pInput->setInputCountLimit(15, false);
        pInput->setInputMask(true);
    }

private:
    bool m_bSetUp = false;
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
    CCNode* pHolder = CSamplePageHolder::create();
    pHolder->addChild(pPage);
    pParent->addChild(pHolder);
    CCLog("AppDelegate: sample page %s with %u widgets", szFile, nWidgets);
}
