/*
 * Runs a button as a menu item with three images, placed in a CCMenu of its own. initNode loads
 * the normal image at once and parks the names of the select and disable images; the item, or a
 * getter asking for the name, later has buildDeferredImage load them. Files reach an image slot
 * through setImage, which also cancels a parked name. The item calls back into the button through
 * a plain pointer, which the destructor clears. freeRes empties all slots and raises a flag,
 * without which recreateRes does nothing.
 */
#include "modules/UIWidget/UINode_SpriteButton.h"

#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "modules/UIWidget/UINodeData.h"
#include "platform/CCFileUtils.h"
#include "platform/KVResManager.h"
#include "sprite_nodes/CCSprite.h"

USING_NS_CC;

namespace KelvoUI {

// The button's item: before it shows its pressed or disabled image it asks the button to build
// an image the layout named but nobody has seen yet.
class CUINode_SpriteButton::CMenuItem : public CCMenuItemSprite
{
public:
    explicit CMenuItem(CUINode_SpriteButton* pOwner) : m_pOwner(pOwner) {}
    // The menu or an autorelease pool may hold the item longer than the button lives; from here on
    // selected and setEnabled no longer reach for the button.
    void forgetOwner() { m_pOwner = NULL; }

    void selected() override
    {
        // Must run before the base call, which shows the selected image only if there is one and
        // otherwise stays on the normal image.
        if (m_pOwner) m_pOwner->buildDeferredImage(E_Image_Select);
        CCMenuItemSprite::selected();
    }
    void setEnabled(bool bEnabled) override
    {
        // Only disabling needs the image; enabling builds nothing.
        if (!bEnabled && m_pOwner) m_pOwner->buildDeferredImage(E_Image_Disable);
        CCMenuItemSprite::setEnabled(bEnabled);
    }

private:
    CUINode_SpriteButton* m_pOwner;  // not counted: the button owns the item
};

CUINode_SpriteButton::CUINode_SpriteButton() : m_pMenuItem(NULL), m_bDeferred{false, false, false}, m_bResFreed(false) {}

CUINode_SpriteButton::~CUINode_SpriteButton()
{
    // createNode stores a CMenuItem here, which makes the static_cast valid. It has to happen
    // before the release, while the item is certain to exist.
    if (m_pMenuItem) static_cast<CMenuItem*>(m_pMenuItem)->forgetOwner();
    CC_SAFE_RELEASE(m_pMenuItem);
}

CCMenu* CUINode_SpriteButton::getMenu() const
{
    // The menu isn't stored but found as the item's parent, so this is NULL before createNode and
    // callers must test for it.
    return m_pMenuItem ? dynamic_cast<CCMenu*>(m_pMenuItem->getParent()) : NULL;
}

void CUINode_SpriteButton::createNode()
{
    if (m_pMenuItem) return;
    // The item shows one of its images as the engine's item does.
    static const bool s_bItemTracked = (CCNode::registerDrawTrackedClass(typeid(CMenuItem)), true);
    (void)s_bItemTracked;
    // The reference from new is the button's own and the destructor releases it; addChild below
    // gives the menu a second one.
    m_pMenuItem = new CMenuItem(this);
    m_pMenuItem->initWithNormalSprite(NULL, NULL, NULL, NULL, NULL);
    CCMenu* pMenu = CCMenu::create();
    pMenu->addChild(m_pMenuItem);
    pMenu->setAnchorPoint(ccp(0, 0));
    // A new CCMenu places itself at the middle of the window, so it has to be moved to the node's
    // origin for the item to lie over the button.
    pMenu->setPosition(ccp(0, 0));
    setUINode(pMenu);
}

void CUINode_SpriteButton::initNode()
{
    if (!m_pMenuItem) return;
    m_bResFreed = false;
    if (CUINodeData_SpriteButton* pData = dynamic_cast<CUINodeData_SpriteButton*>(m_pBaseData)) {
        setNormalImage(pData->m_strNormalImage.c_str());
        // Most buttons are never pressed or disabled while a page is shown: those two images
        // are built when the item first needs them.
        deferImage(E_Image_Select, pData->m_strSelectImage);
        deferImage(E_Image_Disable, pData->m_strDisableImage);
        m_pMenuItem->setAnchorPoint(ccp(0, 0));
        m_pMenuItem->setContentSize(m_rectAbsolute.size);
        // For a record with m_bEnable false this builds the disable image right away through
        // CMenuItem::setEnabled, while the select image goes on waiting.
        m_pMenuItem->setEnabled(pData->m_bEnable);
    }
    CUINode::initNode();
}

std::string& CUINode_SpriteButton::imageName(E_Image eImage)
{
    return eImage == E_Image_Normal ? m_strNormalImage : eImage == E_Image_Select ? m_strSelectImage : m_strDisableImage;
}

// Parks a file name for a slot instead of loading it. Given "a.png" for the select image, it
// empties the slot and its name, stores "a.png" in m_strDeferred and sets the flag; the first
// press then loads it.
void CUINode_SpriteButton::deferImage(E_Image eImage, const std::string& strFile)
{
    if (!m_pMenuItem) return;
    // Still waiting from an earlier call: nothing is loaded, so replacing the parked name is
    // enough.
    if (m_bDeferred[eImage]) {
        m_strDeferred[eImage] = strFile;
        return;
    }
    if (strFile == imageName(eImage)) return;
    // An item already pressed or disabled shows the image at once.
    const bool bShownNow =
        eImage == E_Image_Select ? m_pMenuItem->isSelected() : eImage == E_Image_Disable && !m_pMenuItem->isEnabled();
    if (bShownNow) {
        setImage(eImage, strFile.c_str());
        return;
    }
    if (eImage == E_Image_Select)
        m_pMenuItem->setSelectedImage(NULL);
    else
        m_pMenuItem->setDisabledImage(NULL);
    imageName(eImage).clear();
    m_strDeferred[eImage] = strFile;
    m_bDeferred[eImage] = true;
}

void CUINode_SpriteButton::buildDeferredImage(E_Image eImage)
{
    // Makes every press after the first cheap. deferImage sets the flag only past its own null
    // check, so m_pMenuItem needs no test below.
    if (!m_bDeferred[eImage]) return;
    m_bDeferred[eImage] = false;
    std::string strFile;
    strFile.swap(m_strDeferred[eImage]);
    // Nothing is shown for the image yet, so even an empty name builds its (empty) image.
    imageName(eImage) = "\n";
    // Given two equal names setImage would return early; the "\n" put there above prevents that,
    // and setImage replaces it whether or not the file loads.
    setImage(eImage, strFile.c_str());
    // The item passed its colour and opacity to the images it had; a late image takes them too.
    CCNode* pImage = eImage == E_Image_Select ? m_pMenuItem->getSelectedImage() : m_pMenuItem->getDisabledImage();
    if (CCRGBAProtocol* pRGBA = dynamic_cast<CCRGBAProtocol*>(pImage)) {
        if (m_pMenuItem->isCascadeOpacityEnabled()) pRGBA->updateDisplayedOpacity(m_pMenuItem->getDisplayedOpacity());
        if (m_pMenuItem->isCascadeColorEnabled()) pRGBA->updateDisplayedColor(m_pMenuItem->getDisplayedColor());
    }
}

const std::string& CUINode_SpriteButton::getSelectImageName()
{
    // While the image is parked its name is empty, so asking for the name has to load the image
    // first. A file that couldn't be loaded gives an empty name.
    buildDeferredImage(E_Image_Select);
    return m_strSelectImage;
}

const std::string& CUINode_SpriteButton::getDisableImageName()
{
    buildDeferredImage(E_Image_Disable);
    return m_strDisableImage;
}

void CUINode_SpriteButton::setImage(E_Image eImage, const char* szFile)
{
    if (!m_pMenuItem) return;
    // An image set directly overrides the parked one; with the flag left on, the next press would
    // put the layout's image back.
    m_bDeferred[eImage] = false;
    m_strDeferred[eImage].clear();
    std::string* pName = &imageName(eImage);
    std::string strFile = szFile ? szFile : "";
    // The stored name is what getFileNameWithoutPath returned, so the comparison is with that and
    // not with the string passed last time.
    if (strFile == *pName) return;

    switch (eImage) {
        case E_Image_Normal: m_pMenuItem->setNormalImage(NULL); break;
        case E_Image_Select: m_pMenuItem->setSelectedImage(NULL); break;
        case E_Image_Disable: m_pMenuItem->setDisabledImage(NULL); break;
    }
    CCSpriteFrame* pFrame = CKVResManager::shared()->getSpriteFrameByFile(szFile);
    CCSprite* pSprite = pFrame ? CCSprite::createWithSpriteFrame(pFrame) : NULL;
    if (pSprite) {
        *pName = CCFileUtils::sharedFileUtils()->getFileNameWithoutPath(strFile);
    } else {
        // The slot gets an empty sprite when no frame is found. The name is cleared too, so asking
        // for the same file again makes a new attempt instead of stopping at the comparison above.
        pSprite = CCSprite::create();
        pName->clear();
    }
    transformNodeSize(pSprite);
    switch (eImage) {
        case E_Image_Normal:
            m_pMenuItem->setNormalImage(pSprite);
            // In cocos2d-x setNormalImage sizes the item to its image. The button's rectangle is
            // put back afterwards, because the menu tests touches against the item's size.
            m_pMenuItem->setContentSize(m_rectAbsolute.size);
            break;
        case E_Image_Select: m_pMenuItem->setSelectedImage(pSprite); break;
        case E_Image_Disable: m_pMenuItem->setDisabledImage(pSprite); break;
    }
}

void CUINode_SpriteButton::setNormalImage(const char* szFile) { setImage(E_Image_Normal, szFile); }

void CUINode_SpriteButton::setSelectImage(const char* szFile) { setImage(E_Image_Select, szFile); }

void CUINode_SpriteButton::setDisableImage(const char* szFile) { setImage(E_Image_Disable, szFile); }

void CUINode_SpriteButton::updateUISize()
{
    if (!m_pMenuItem) return;
    m_pMenuItem->setContentSize(m_rectAbsolute.size);
    transformNodeSize(m_pMenuItem->getNormalImage());
    transformNodeSize(m_pMenuItem->getSelectedImage());
    transformNodeSize(m_pMenuItem->getDisabledImage());
}

// Names set by windows are dropped along with the layout's, and recreateRes goes back to the
// record: a button altered at run time returns with the record's images and enabled state.
void CUINode_SpriteButton::freeRes()
{
    if (m_pMenuItem) {
        m_pMenuItem->setNormalImage(NULL);
        m_pMenuItem->setSelectedImage(NULL);
        m_pMenuItem->setDisabledImage(NULL);
    }
    m_strNormalImage.clear();
    m_strSelectImage.clear();
    m_strDisableImage.clear();
    for (int i = 0; i < 3; ++i) {
        // A flag left on would let the next press or disabling load an image into the freed
        // button.
        m_bDeferred[i] = false;
        m_strDeferred[i].clear();
    }
    m_bResFreed = true;
}

void CUINode_SpriteButton::recreateRes()
{
    // Loading from the layout again would do what the reset did.
    if (m_bResFreed) initNode();
}

void CUINode_SpriteButton::updateUIExclusiveLevel()
{
    if (CCMenu* pMenu = getMenu()) pMenu->m_nExclusiveLevel = getUIExclusiveLevel();
}

bool CUINode_SpriteButton::registerTouch()
{
    if (!CUINode::registerTouch()) return false;
    if (CCMenu* pMenu = getMenu()) pMenu->setTouchEnabled(true);
    return true;
}

bool CUINode_SpriteButton::unregisterTouch()
{
    CUINode::unregisterTouch();
    CCMenu* pMenu = getMenu();
    // True is returned only when touch was on and has now been turned off; a second call in a row
    // gives false.
    if (!pMenu || !pMenu->isTouchEnabled()) return false;
    pMenu->setTouchEnabled(false);
    return true;
}

// The item's own flag is the answer, so a button without an item counts as disabled.
bool CUINode_SpriteButton::isEnable() { return m_pMenuItem ? m_pMenuItem->isEnabled() : false; }

void CUINode_SpriteButton::setEnable(bool bEnable)
{
    if (m_pMenuItem) m_pMenuItem->setEnabled(bEnable);
    CUINode::setEnable(bEnable);
}

bool CUINode_SpriteButton::isRespond() { return isEnable(); }

void CUINode_SpriteButton::onSelected()
{
    // Goes through CMenuItem::selected like a real press, so a parked select image is built here
    // too.
    if (m_pMenuItem) m_pMenuItem->selected();
}

void CUINode_SpriteButton::onUnselected()
{
    if (m_pMenuItem) m_pMenuItem->unselected();
}

void CUINode_SpriteButton::onActivate()
{
    // cocos2d-x runs an item's callback only while the item is enabled, so this does nothing on a
    // disabled button.
    if (m_pMenuItem) m_pMenuItem->activate();
}

void CUINode_SpriteButton::setOpacity(GLubyte opacity)
{
    if (m_pMenuItem) m_pMenuItem->setOpacity(opacity);
    CUINode::setOpacity(opacity);
}

void CUINode_SpriteButton::setEvent(CCObject* pTarget, E_SpriteButtonEvent eEvent, SEL_CallFunc pfn)
{
    hookEvent(pTarget, eEvent, pfn);
}

void CUINode_SpriteButton::setEvent(CCObject* pTarget, E_SpriteButtonEvent eEvent, SEL_CallFuncP pfn, void* pArg)
{
    hookEvent(pTarget, eEvent, pfn, pArg);
}

void CUINode_SpriteButton::setEvent(CCObject* pTarget, E_SpriteButtonEvent eEvent, SEL_CallFuncI pfn, int nArg)
{
    hookEvent(pTarget, eEvent, pfn, nArg);
}

// Serves the three setEvent overloads. The argument pack is empty for a SEL_CallFunc and holds one
// value for the other two, which picks the matching overload on the item.
template <class Fn, class... Arg>
void CUINode_SpriteButton::hookEvent(CCObject* pTarget, E_SpriteButtonEvent eEvent, Fn pfn, Arg... arg)
{
    // Hooks set before createNode are lost, and a null target leaves an existing hook in place
    // instead of removing it.
    if (!pTarget || !m_pMenuItem) return;
    switch (eEvent) {
        case E_SpriteButtonEvent_Activate: m_pMenuItem->setTarget_onActivate(pTarget, pfn, arg...); break;
        case E_SpriteButtonEvent_Selected: m_pMenuItem->setTarget_onSelected(pTarget, pfn, arg...); break;
        case E_SpriteButtonEvent_Unselected: m_pMenuItem->setTarget_onUnselected(pTarget, pfn, arg...); break;
        default: break;
    }
}

}  // namespace KelvoUI
