/*
 * Shows a text or an input field through a single CUITextFieldTTF and turns touches on it into
 * keyboard input. createNode makes the field, initNode fills it from the layout record, and later
 * setters pass values on to it, with updateUISize placing the text again where its extent may have
 * changed. registerTouch and unregisterTouch set and clear the field's delegate, which isEditable
 * reads before a touch may open or close the keyboard. The touch handlers also move a second
 * widget away from its home position and back. A font table and a colour table serve the layouts.
 */
#include "modules/UIWidget/UINode_Text.h"

#include "actions/CCActionInterval.h"
#include "base_inc/KVMethod.h"
#include "director/CCDirector.h"
#include "modules/UIWidget/UINodeData.h"
#include "modules/UIWidget/UITextFieldTTF.h"
#include "touch/CCTouchDispatcher.h"

USING_NS_CC;
using KelvoHelper::CKVMethod;

namespace KelvoUI {

namespace ns_UINode_Text {

const char* const c_szCN_ArialRoundedMT = "Arial Rounded MT";
const char* const c_szCN_HYE4GJ = "\xE6\xB1\x89\xE4\xBB\xAA\xE7\xB2\x97\xE5\x9C\x86\xE7\xAE\x80";  // 汉仪粗圆简
const char* const c_szCN_YouYuan = "\xE5\xB9\xBC\xE5\x9C\x86";                                      // 幼圆
const char* const c_szCN_SimHei = "\xE9\xBB\x91\xE4\xBD\x93";                                       // 黑体
const char* const c_szCN_FZCuQian_M17S =
    "\xE6\x96\xB9\xE6\xAD\xA3\xE7\xB2\x97\xE5\x80\xA9\xE7\xAE\x80\xE4\xBD\x93";  // 方正粗倩简体
// The last hex escape ends at W because W is no hex digit. A digit or a letter from A to F in that
// place would be read as part of the escape.
const char* const c_szCN_DFYuanW7_GBK = "\xE5\x8D\x8E\xE5\xBA\xB7\xE5\x9C\x86\xE4\xBD\x93W7-GBK";  // 华康圆体W7-GBK
const char* const c_szEN_ArialRoundedMT = "Arial Rounded MT Bold";
const char* const c_szEN_HYE4GJ = "HYE4GJ";
const char* const c_szEN_YouYuan = "YouYuan";
const char* const c_szEN_SimHei = "SimHei";
const char* const c_szEN_FZCuQian_M17S = "FZCuQian-M17S";
const char* const c_szEN_DFYuanW7_GBK = "DFYuanW7-GBK";

const std::map<E_FontName, SC_FontName>& getMapSCFont()
{
    static const std::map<E_FontName, SC_FontName> s_map = [] {
        const struct
        {
            E_FontName id;
            const char* sys;
            const char* utf8;
        } rows[] = {
            {E_FontName_ArialRoundedMT, c_szEN_ArialRoundedMT, c_szCN_ArialRoundedMT},
            {E_FontName_HYE4GJ, c_szEN_HYE4GJ, c_szCN_HYE4GJ},
            {E_FontName_YouYuan, c_szEN_YouYuan, c_szCN_YouYuan},
            {E_FontName_SimHei, c_szEN_SimHei, c_szCN_SimHei},
            {E_FontName_FZCuQian_M17S, c_szEN_FZCuQian_M17S, c_szCN_FZCuQian_M17S},
            {E_FontName_DFYuanW7_GBK, c_szEN_DFYuanW7_GBK, c_szCN_DFYuanW7_GBK},
        };
        std::map<E_FontName, SC_FontName> map;
        for (const auto& row : rows) {
            std::string mbcs;
            // The converted name is kept in the table so that initNode can compare it directly
            // with the font name of a record, without converting on each call.
            CKVMethod::utf8_to_mbcs(row.utf8, mbcs);
            map[row.id] = SC_FontName{row.id, row.sys, mbcs, row.utf8};
        }
        return map;
    }();
    return s_map;
}

}  // namespace ns_UINode_Text

ccColor3B get_ccColor3B_byEnumColor(E_FontColor eColor)
{
    // The rows follow the order of E_FontColor, so Gold, value 4, picks 254 203 46. A colour added
    // to the enum without a row here would silently come out black, since missing rows are filled
    // with zeros.
    static const ccColor3B kColors[E_FontColor_Count] = {
        {255, 255, 255}, {255, 255, 181}, {255, 255, 144}, {255, 192, 1}, {254, 203, 46}, {240, 232, 211},
        {228, 255, 0},   {190, 253, 0},   {175, 255, 1},   {147, 11, 0},  {80, 61, 46},   {0, 0, 0},
    };
    // The cast turns a negative value into a very large one, so one comparison rejects both ends:
    // -1 and E_FontColor_Count both give white.
    if ((unsigned)eColor >= (unsigned)E_FontColor_Count) return ccWHITE;
    return kColors[eColor];
}

namespace {

// Both durations are in seconds.
const float kShowIMEDuration = 0.3f;
const float kHideIMEDuration = 0.5f;

}  // namespace

CUINode_Text::CUINode_Text()
    : m_bReadOnly(true), m_pTextField(nullptr), m_pMoveNode(nullptr), m_ptMoveNodeHome(CCPointZero), m_fShiftX(0),
      m_fShiftY(0)
{
}

CUINode_Text::~CUINode_Text()
{
    // The field keeps a plain pointer to this widget and may outlive the release below while a
    // parent node still holds it, so the pointer is cleared first.
    if (m_pTextField) m_pTextField->setDelegate(nullptr);
    CC_SAFE_RELEASE(m_pTextField);
}

void CUINode_Text::onEnter()
{
    CUINode::onEnter();
    updateTouch();
}

void CUINode_Text::onExit()
{
    CUINode::onExit();
    updateTouch();
}

void CUINode_Text::setOpacity(GLubyte opacity)
{
    if (m_pTextField) m_pTextField->setOpacity(opacity);
    CUINode::setOpacity(opacity);
}

const ccColor3B& CUINode_Text::getColor()
{
    // The result is a reference, so the fallback has to be an object that outlives the call.
    static const ccColor3B kWhite = ccWHITE;
    return m_pTextField ? m_pTextField->getColor() : kWhite;
}

void CUINode_Text::setColor(const ccColor3B& color)
{
    if (m_pTextField) m_pTextField->setColor(color);
}

void CUINode_Text::createNode()
{
    // A second call keeps the existing field; replacing it would lose the reference that the
    // destructor releases.
    if (m_pTextField) return;
    m_pTextField = new CUITextFieldTTF();
    m_pTextField->initWithString("", "", 0);
    m_pTextField->setAnchorPoint(ccp(0, 0));
    m_pTextField->setPosition(CCPointZero);
    setUINode(m_pTextField);
}

void CUINode_Text::initNode()
{
    // The type check is what makes the static_cast below valid.
    if (m_pTextField && m_pBaseData && m_pBaseData->getUINodeType() == getUINodeType()) {
        CUINodeData_Text* pData = static_cast<CUINodeData_Text*>(m_pBaseData);
        m_pTextField->setFitFontSize(0);
        // Records hold font names in GBK; a display name becomes the name the renderer knows.
        const std::string* pFont = &pData->m_strFont;
        // The map is keyed by id, so the name is searched row by row. A record naming "Arial
        // Rounded MT" gets "Arial Rounded MT Bold"; a name that matches no row is used unchanged.
        // pFont points into the record or the lasting table, so nothing is copied.
        for (const auto& row : ns_UINode_Text::getMapSCFont()) {
            if (row.second.strMbcsName == pData->m_strFont) {
                pFont = &row.second.strSysFontName;
                break;
            }
        }
        // A pooled list page reset from its layout finds the field already in the layout's face:
        // setting its text alone keeps a picture whose text comes back the same.
        const bool bSameFace = isInited() && m_pTextField->getFontSize() == pData->m_fFontSize &&
                               *pFont == m_pTextField->getFontName() && m_pTextField->getDimensions().equals(CCSizeZero) &&
                               m_pTextField->getHorizontalAlignment() == kCCTextAlignmentLeft &&
                               m_pTextField->getVerticalAlignment() == kCCVerticalTextAlignmentTop;
        if (!bSameFace)
            m_pTextField->initWithString(pData->m_strText.c_str(), pFont->c_str(), pData->m_fFontSize, CCSizeZero,
                                         kCCTextAlignmentLeft, kCCVerticalTextAlignmentTop);
        // Initialising a sprite centres its anchor, so the corner anchor is set again after the
        // call above.
        m_pTextField->setAnchorPoint(ccp(0, 0));
        m_pTextField->setPosition(CCPointZero);
        // A width of 1 or less means none, and a rim excludes the shadow.
        if ((double)pData->m_fRimWidth - 1 > 0.00001)
            m_pTextField->setRim(pData->m_fRimWidth, pData->m_colorRim);
        else if ((double)pData->m_fShadowWidth - 1 > 0.00001)
            m_pTextField->setShadow(pData->m_fShadowWidth, pData->m_colorShadow, pData->m_fShadowAngle);
        setColor(pData->m_colorText);
        // The flag starts as true, so a read-only record on a new widget leaves the touch
        // registration alone, while an editable one has it updated.
        if (pData->m_bReadOnly != m_bReadOnly) {
            m_bReadOnly = pData->m_bReadOnly;
            updateTouch();
        }
        // Setting a dock type in range places the text.
        if (pData->m_eTextDockType >= E_UITextDock_Center && pData->m_eTextDockType <= E_UITextDock_Bottom)
            m_pTextField->setUITextDockType((E_UITextDockType)pData->m_eTextDockType);
        m_pTextField->setString(pData->m_strText.c_str());
        updateUISize();
    }
    CUINode::initNode();
}

void CUINode_Text::updateUIExclusiveLevel() { m_nExclusiveLevel = getUIExclusiveLevel(); }

bool CUINode_Text::isCanTouch() { return CUINode::isCanTouch() && !m_bReadOnly; }

bool CUINode_Text::registerTouch()
{
    if (!CUINode::registerTouch() || !m_pTextField) return false;
    updateUIExclusiveLevel();
    // Lower priorities are asked first, so -128 comes ahead of delegates at 0. The last argument
    // swallows a touch once ccTouchBegan has claimed it.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -128, true);
    m_pTextField->setDelegate(this);
    return true;
}

bool CUINode_Text::unregisterTouch()
{
    if (!CUINode::unregisterTouch() || !m_pTextField) return false;
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    m_pTextField->setDelegate(nullptr);
    return true;
}

void CUINode_Text::updateUISize()
{
    if (!m_pTextField) return;
    m_pTextField->setFieldSize(getContentSize());
    m_pTextField->updateTextPosition();
}

bool CUINode_Text::isRespond() { return !m_bReadOnly; }

void CUINode_Text::onActivate()
{
    if (m_pTextField) m_pTextField->attachWithIME();
}

bool CUINode_Text::isEditable() { return m_pTextField && m_pTextField->getDelegate(); }

bool CUINode_Text::ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pEvent);
    if (!m_pTextField) return false;
    if (checkContainsTouchPoint(pTouch)) {
        // An empty placeholder leaves the typed text in place, unlike a non-empty one.
        m_pTextField->setPlaceHolder("");
        return true;
    }
    // A touch elsewhere closes the keyboard but is not claimed, so it still reaches the widget it
    // was meant for.
    if (isEditable()) {
        m_pTextField->detachWithIME();
        restoreTextPosWhenHideIME();
    }
    return false;
}

void CUINode_Text::ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pEvent);
    // The widget may have been unregistered between the start and the end of the touch, so this is
    // asked again.
    if (!isEditable()) return;
    if (checkContainsTouchPoint(pTouch)) {
        m_pTextField->attachWithIME();
        adjustTextPosWhenShowIME();
    } else {
        // A finger that went down on the field but lifted outside it counts as leaving the field.
        m_pTextField->detachWithIME();
        restoreTextPosWhenHideIME();
    }
}

void CUINode_Text::adjustTextPosWhenShowIME()
{
    // The node moves only from its exact home position and while idle, so repeated taps do not add
    // up. With home (0, 0) and shift (0, 200), the first tap moves it to (0, 200) and a second tap
    // finds it away from home and does nothing. A request during a running action is dropped, not
    // queued.
    if (!m_pMoveNode || !m_pMoveNode->getPosition().equals(m_ptMoveNodeHome) ||
        m_pMoveNode->numberOfRunningActions() > 0)
        return;
    m_pMoveNode->runAction(CCMoveBy::create(kShowIMEDuration, ccp(m_fShiftX, m_fShiftY)));
}

void CUINode_Text::restoreTextPosWhenHideIME()
{
    if (!m_pMoveNode || m_pMoveNode->getPosition().equals(m_ptMoveNodeHome) ||
        m_pMoveNode->numberOfRunningActions() > 0)
        return;
    // An absolute move ends exactly on the home position, which the comparison in
    // adjustTextPosWhenShowIME needs before it shifts the node again.
    m_pMoveNode->runAction(CCMoveTo::create(kHideIMEDuration, m_ptMoveNodeHome));
}

void CUINode_Text::setText(const char* szText)
{
    if (!szText || !m_pTextField) return;
    m_pTextField->setString(szText);
    updateUISize();
}

void CUINode_Text::setText(int nValue) { setText(CKVMethod::IntToStr(nValue).c_str()); }

const char* CUINode_Text::getText() { return m_pTextField ? m_pTextField->getString() : ""; }

void CUINode_Text::setPlaceHolder(const char* szText)
{
    if (!szText || !m_pTextField) return;
    m_pTextField->setPlaceHolder(szText);
    updateUISize();
}

void CUINode_Text::setInputMask(bool bMask)
{
    if (m_pTextField) m_pTextField->setInputMask(bMask);
}

void CUINode_Text::setBlinkLabelColor(const ccColor3B& color)
{
    if (m_pTextField) m_pTextField->setBlinkLabelColor(color);
}

void CUINode_Text::setInputCountLimit(int nLimit, bool bFlag)
{
    CC_UNUSED_PARAM(bFlag);
    if (m_pTextField) m_pTextField->setInputCountLimit(nLimit);
}

void CUINode_Text::setFitToBox(bool bFit)
{
    if (!m_pTextField) return;
    // A fit size above 0 is the upper limit from an earlier call and is reused, because the
    // current font size may already be a reduced one. With a limit of 24 and text drawn at 18,
    // another call keeps 24.
    float fSize = m_pTextField->getFitFontSize();
    if (fSize <= 0) fSize = m_pTextField->getFontSize();
    m_pTextField->setFitFontSize(bFit ? fSize : 0);
    updateUISize();
}

void CUINode_Text::setReadOnly(bool bReadOnly)
{
    if (bReadOnly == m_bReadOnly) return;
    // The new value is stored before updateTouch because isCanTouch depends on it.
    m_bReadOnly = bReadOnly;
    updateTouch();
}

void CUINode_Text::detachWithIME()
{
    // This works only while the delegate is set, so the keyboard has to be closed before the
    // widget is unregistered.
    if (isEditable()) m_pTextField->detachWithIME();
}

void CUINode_Text::setObjectAndPos(CUINode* pNode, const CCPoint& ptHome, float fShiftX, float fShiftY)
{
    // The pointer is used on later touches, so pass null before the node is destroyed. ptHome must
    // equal the node's resting position exactly, or it will not be shifted.
    m_pMoveNode = pNode;
    m_ptMoveNodeHome = ptHome;
    m_fShiftX = fShiftX;
    m_fShiftY = fShiftY;
}

}  // namespace KelvoUI
