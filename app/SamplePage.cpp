/*
 * Shows a sample page with its widgets working, without a real window class behind them. The
 * layout file is chosen by screen shape, buttons and bars are hooked up before the page joins its
 * parent, and the rest waits for an action that runs once the page is live. That action starts the
 * skeleton and the particles, prepares the input field and fills the scrolling widgets. The helper
 * objects are owned by the page or by the action, so the callbacks they receive have a live
 * target.
 */
#include "SamplePage.h"

#include <string>

#include "cocos2d.h"
#include "base/CCDictionary.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIInterfaceManager.h"
#include "modules/UIWidget/UINode_ActionBtn.h"
#include "modules/UIWidget/UINode_Effect.h"
#include "modules/UIWidget/UINode_FloatPad.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_Skeleton.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"
#include "modules/UIWidget/UIFloatLayer.h"
#include "modules/UIWidget/UISideBar.h"
#include "modules/UIWidget/UITextureProgressTimer.h"
#include "particle_nodes/CCParticleSystem.h"

USING_NS_CC;
using namespace KelvoUI;

namespace {

// Answers the sample page's buttons as a window would; a child of the page, so it lives as
// long as the widgets that call it.
class CSampleHandler : public CCNode
{
public:
    static CSampleHandler* create()
    {
        CSampleHandler* pHandler = new CSampleHandler();
        pHandler->init();
        pHandler->autorelease();
        return pHandler;
    }
    void onStart() { CCLog("AppDelegate: the sample button was tapped"); }
    void onPearlTapped() { CCLog("AppDelegate: the pearl was tapped"); }
    void onPearlDropped() { CCLog("AppDelegate: the pearl was dropped"); }
};

// The image, bar, side bar and buttons of the sample page come alive.
void hookSampleWidgets(CUIInterface* pPage)
{
    CSampleHandler* pHandler = CSampleHandler::create();
    // The page retains the handler here, which keeps it alive after the autorelease in create
    // takes effect.
    pPage->addChild(pHandler);
    // As with the lookups below, a widget that is absent or of another type gives a null cast and
    // is skipped, so a layout may leave any of them out.
    if (CUINode_SpriteButton* pButton = dynamic_cast<CUINode_SpriteButton*>(pPage->getUINodeByName("Button_Start")))
        pButton->setEvent(pHandler, E_SpriteButtonEvent_Activate, callfunc_selector(CSampleHandler::onStart));
    if (CUINode_ActionBtn* pPearl = dynamic_cast<CUINode_ActionBtn*>(pPage->getUINodeByName("ActionBtn_Pearl")))
        pPearl->setCallFunction(pHandler, NULL, NULL, callfunc_selector(CSampleHandler::onPearlDropped),
                                callfunc_selector(CSampleHandler::onPearlTapped));
    // The bar fills and empties; its first step comes after the page has loaded its image.
    if (CUINode_Texture* pBar = dynamic_cast<CUINode_Texture*>(pPage->getUINodeByName("Texture_ExpBar")))
        pBar->runAction(CCRepeatForever::create(CCSequence::create(CCUITextureProgressTimer::create(3.0f, 0.1f, 1.0f),
                                                                   CCUITextureProgressTimer::create(3.0f, 1.0f, 0.1f),
                                                                   NULL)));
    // Nothing here moves this side bar afterwards; updateBar sets its position once.
    if (CUINode* pHolder = pPage->getUINodeByName("UICustom_Scroll")) {
        CUISideBar* pSideBar = CUISideBar::create();
        pSideBar->setBaseTexture("sidebar_base.png", false);
        pSideBar->setBarTexture("sidebar_bar.png", false);
        pSideBar->setAllSize(8, pHolder->getContentSize(), false);
        pSideBar->updateBar(30, 270);
        pHolder->addChild(pSideBar);
    }
}

// Fills the sample page's list, note pad and float pad as a window would: the list becomes a
// grid of 30 item pages, those beyond the view queued and filled as they are built.
class CSampleScrollers : public CCNode
{
public:
    // Sizes the record array as well as the loops, so changing it keeps them in step.
    static const int kItems = 30;

    static void fill(CUIInterface* pPage)
    {
        CUINode_List* pList = dynamic_cast<CUINode_List*>(pPage->getUINodeByName("List_Items"));
        if (pList) {
            CSampleScrollers* pFiller = new CSampleScrollers(pList);
            pFiller->init();
            pPage->addChild(pFiller);
            // addChild has retained the filler, so dropping the reference from new leaves the page
            // as its owner and the pointer stays valid for fillList.
            pFiller->release();
            pFiller->fillList();
        }
        if (CUINode_NotePad* pNote = dynamic_cast<CUINode_NotePad*>(pPage->getUINodeByName("NotePad_Story")))
            pNote->addNewNote("#cFFD27FPearls#cFFFFFF of one colour, three or more in a row, are cleared. Their "
                              "energy charges the heroes of that element; new pearls drop in and cascades repeat.");
        if (CUINode_FloatPad* pFloat = dynamic_cast<CUINode_FloatPad*>(pPage->getUINodeByName("FloatPad_Notice"))) {
            if (UIFloatLayer* pLayer = pFloat->getFloatLayer()) pLayer->setFontSize(20);
            pFloat->addNewNote("#cFFD27FTip:#cFFFFFF drag one pearl along a path; every run of three or more pearls "
                               "of one colour is cleared and charges the heroes of its element.",
                               true);
        }
    }

    void onItemBuilt(void* pRecord)
    {
        static const char* const kPearls[] = {"pearl_red.png",  "pearl_green.png",  "pearl_blue.png",
                                              "pearl_yellow.png", "pearl_purple.png", "pearl_pink.png"};
        // The record points into m_arrRecord and holds the item's zero-based index. Index 7 picks
        // pearl_green.png (7 % 6 = 1), is labelled "No. 8" and makes its button report 8.
        int nIndex = *static_cast<int*>(pRecord);
        CUIInterface* pItem = m_pList->getItemByIndex(nIndex);
        // Without an item at that index there is nothing to fill, and the callback ends quietly.
        if (!pItem) return;
        if (CUINode_Texture* pPearl = dynamic_cast<CUINode_Texture*>(pItem->getUINodeByName("Texture_Pearl")))
            pPearl->setTexture(kPearls[nIndex % 6]);
        if (CUINode_Text* pName = dynamic_cast<CUINode_Text*>(pItem->getUINodeByName("Text_Name")))
            pName->setText(("No. " + std::to_string(nIndex + 1)).c_str());
        if (CUINode_SpriteButton* pUse = dynamic_cast<CUINode_SpriteButton*>(pItem->getUINodeByName("Button_Use")))
            pUse->setEvent(this, E_SpriteButtonEvent_Activate, callfuncI_selector(CSampleScrollers::onItemUsed),
                           nIndex + 1);
    }
    void onItemUsed(int nNumber) { CCLog("AppDelegate: sample item %d was used", nNumber); }

private:
    explicit CSampleScrollers(CUINode_List* pList) : m_pList(pList)
    {
        // Each record holds its own index, giving every queued item a lasting address to pass on.
        // The address of a loop counter would be dead by the time a later callback read it.
        for (int i = 0; i < kItems; ++i) m_arrRecord[i] = i;
    }

    void fillList()
    {
        m_pList->m_nListType = E_UIListType_InMatrix;
        m_pList->m_fItemDist = 8;
        m_pList->m_fMatrixItemDist = 8;
        m_pList->m_nItemDockType = E_UIItemDock_Center;
        // Called once the list type, distances and docking are all set, and before any item is
        // queued.
        m_pList->updateUISize();
        if (CUISideBar* pSideBar = m_pList->getSideBar()) {
            pSideBar->setBaseTexture("sidebar_base.png", false);
            pSideBar->setBarTexture("sidebar_bar.png", false);
        }
        // onItemBuilt finds items by record number, so the list has to start empty for record 0 to
        // match item 0.
        m_pList->removeAllItems();
        for (int i = 0; i < kItems; ++i)
            m_pList->addListItemWithUIFile_ToQueue("SampleItem.uii", this,
                                                   callfuncP_selector(CSampleScrollers::onItemBuilt), &m_arrRecord[i]);
    }

    CUINode_List* m_pList;  // the page holds both
    // Queued callbacks hold pointers into this array, so it must stay in place as long as the
    // queue can still call back.
    int m_arrRecord[kItems];
};

// Starts the stage once the page is on the running scene, where skeletons can play: the hero
// loops, the glow emits and the password field gets its placeholder, as a window would do.
class SampleStageStarter : public CCObject
{
public:
    void start(CCNode* pNode)
    {
        // CCCallFuncN passes the node that runs the action. addSamplePage runs it on the page
        // alone, which is what makes the unchecked cast valid.
        CUIInterface* pPage = static_cast<CUIInterface*>(pNode);
        if (CUINode_Skeleton* pHero = dynamic_cast<CUINode_Skeleton*>(pPage->getUINodeByName("Skeleton_Hero"))) {
            // Looping is switched on before playback starts.
            pHero->setActionLoop(true);
            pHero->playAction(false);
        }
        CUINode_Effect* pGlow = dynamic_cast<CUINode_Effect*>(pPage->getUINodeByName("Effect_Glow"));
        // The widget may exist without a particle system, so both are tested. resetSystem restarts
        // the emission.
        if (pGlow && pGlow->getEffect()) pGlow->getEffect()->resetSystem();
        // The widgets have loaded their layout texts, so the placeholder stays: as the login
        // window sets up its password field.
        if (CUINode_Text* pInput = dynamic_cast<CUINode_Text*>(pPage->getUINodeByName("Text_Input"))) {
            pInput->setPlaceHolder("Password");
            pInput->setInputCountLimit(15, false);
            pInput->setInputMask(true);
        }
        CSampleScrollers::fill(pPage);
    }
};

}  // namespace

void addSamplePage(CCNode* pParent)
{
    CCSize size = CCDirector::sharedDirector()->getWinSize();
    // Whole sixteenths of the width are compared with whole ninths of the height. 1280 by 720
    // gives 80 and 80 and takes the 16:9 page, as does 1366 by 768 with 85 and 85 after
    // truncation; 1024 by 768 gives 64 and 85 and takes the other. The zero test keeps a tiny or
    // unset size from passing as a match.
    int nWide = (int)(size.width / 16), nHigh = (int)(size.height / 9);
    const char* szFile = nWide != 0 && nWide == nHigh ? "SamplePage_16_9.uii" : "SamplePage.uii";
    CUIInterface* pPage = CUIInterfaceManager::shared()->getUIInterface(szFile);
    // A null page and a page without widgets are treated alike, and both return before the parent
    // is touched.
    unsigned int nWidgets = pPage ? pPage->getUINodeDict()->count() : 0;
    if (nWidgets == 0) {
        CCLog("AppDelegate: the sample page %s has no widgets", szFile);
        return;
    }
    hookSampleWidgets(pPage);
    pParent->addChild(pPage);
    SampleStageStarter* pStarter = new SampleStageStarter();
    // The action does not fire inside runAction but on a later update, and it stays paused while
    // the page is not running. The page can therefore be built before its scene is started, as
    // runSampleScene does.
    pPage->runAction(CCCallFuncN::create(pStarter, callfuncN_selector(SampleStageStarter::start)));
    // The action retains its target, so after this release the starter lives exactly as long as
    // something holds the action.
    pStarter->release();
    CCLog("AppDelegate: sample page %s with %u widgets", szFile, nWidgets);
}

CCScene* runSampleScene()
{
    CCScene* pScene = CCScene::create();
    // Added first, so it is drawn behind the page at the same z-order. If the page cannot be
    // loaded, the scene still runs and shows this plain colour.
    pScene->addChild(CCLayerColor::create(ccc4(24, 32, 48, 255)));
    addSamplePage(pScene);
    // The scene comes from create autoreleased and the director retains it here, so a caller that
    // needs the returned pointer beyond the scene's run must retain it. runWithScene is meant for
    // the first scene, when none is running yet.
    CCDirector::sharedDirector()->runWithScene(pScene);
    return pScene;
}
