/*
 * Drives the strip as a chain of callbacks. addNewNote stores the note and asks resetAnoterLabel
 * for its first line, which takes a kept picture or cuts the text through the shared parser, and
 * leaves the remaining text in m_strFloatText. addNewLabel then builds the label's motion; a
 * motion that scrolls on calls onRight, which asks for the next line, and later onLeft, which
 * waits until both labels are gone. Lines prepared ahead sit in one list shared by all layers, so
 * a layer whose key matches can take a line that another one prepared.
 */
#include "modules/UIWidget/UIFloatLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCConsole.h"
#include "director/CCDirector.h"
#include "modules/UIWidget/UIClipVisit.h"
#include "modules/UIWidget/UILabelTTF.h"
#include "modules/UIWidget/UITexture2D.h"
#include "modules/string/CCMultiStringParser.h"
#include "render/CCMatrixStack.h"

USING_NS_CC;
using KelvoHelper::CCMultiStringParser;

namespace KelvoUI {

namespace {
const float kDefaultSpeed = 20.0f;
// Tolerance for comparing positions and the note interval with zero, since moves added up in
// floats seldom end on exactly 0.
const float kMinValue = 0.000001f;
// Lines are cut at most this many points wide.
const float kLineWidth = 1024.0f;
// Where a first line stops, from the left edge, and how long it stays before scrolling on.
const float kRestX = 5.0f;
const float kPause = 2.5f;
const int kWhite = 0xFFFFFF;

float contentScale() { return CCDirector::sharedDirector()->getContentScaleFactor(); }

// A strip or label width that is undefined, infinite or negative floats as 0: motions built
// from it would never end or run backwards.
float usableWidth(float width) { return std::isfinite(width) && width > 0 ? width : 0.0f; }

// Seconds to travel the distance; never negative nor undefined.
float travelTime(float distance, float speed)
{
    float t = distance / speed;
    return std::isfinite(t) && t > 0 ? t : 0.0f;
}
// A line cut ahead: its picture and what the parser left after it.
struct KeptLine
{
    std::string key;
    // The list owns one reference to the picture; copying the struct does not add another, so
    // whoever removes an entry must release it once.
    CCTexture2D* texture;
    std::string rest;
    int textColor, shadowColor, lineColor;
};
const size_t kMostKeptLines = 4;

std::vector<KeptLine>& keptLines()
{
    static std::vector<KeptLine> s_kept;
    return s_kept;
}
}  // namespace

UIFloatLayer::UIFloatLayer()
    : m_fNoteOffset(0),
      m_fFontSize(30.0f),
      m_fRealLineWidth(2.0f),
      m_fDefaultLineWidth(0),
      m_fFloatSpeed(kDefaultSpeed),
      m_fNoteInterval(1.0f),
      m_colorDefaultText(ccWHITE),
      m_colorDefaultShadow(ccBLACK),
      m_colorDefaultLine(ccBLACK),
      m_nCurrentTextColor(kWhite),
      m_nCurrentShadowColor(0),
      m_nCurrentLineColor(0),
      m_bRepeat(true),
      m_strFontName("Arial"),
      m_pLabel{NULL, NULL}
{
}

UIFloatLayer::~UIFloatLayer()
{
    // These are the references from new in initLabels; the ones addChild took go with the
    // children.
    CC_SAFE_RELEASE(m_pLabel[0]);
    CC_SAFE_RELEASE(m_pLabel[1]);
}

UIFloatLayer* UIFloatLayer::create(const CCSize& size)
{
    UIFloatLayer* pLayer = new UIFloatLayer();
    if (!pLayer->init()) {
        pLayer->release();
        return NULL;
    }
    // Comes after init, which gives a cocos2d-x layer the window's size and would overwrite the
    // caller's.
    pLayer->setContentSize(size);
    pLayer->setTouchEnabled(true);
    pLayer->autorelease();
    return pLayer;
}

void UIFloatLayer::setSelfSize(const CCSize& size)
{
    setContentSize(size);
    if (!isTouchEnabled()) setTouchEnabled(true);
}

void UIFloatLayer::setFontName(const char* szFontName)
{
    if (szFontName) m_strFontName = szFontName;
}

void UIFloatLayer::initLabels()
{
    for (int i = 0; i < 2; ++i) {
        // Labels are made once and reused for later notes. A second call only makes both visible
        // again, which is needed after clearAllNotes has hidden them.
        if (m_pLabel[i]) continue;
        // A placeholder until the first line replaces it.
        CUILabelTTF* pLabel = new CUILabelTTF();
        pLabel->initWithMultiString("0", "Arial", m_fFontSize, 0);
        pLabel->setAnchorPoint(ccp(1, 0));
        pLabel->setPosition(CCPointZero);
        pLabel->setTag(i);
        addChild(pLabel);
        m_pLabel[i] = pLabel;
    }
    m_pLabel[0]->setVisible(true);
    m_pLabel[1]->setVisible(true);
}

// The parser is one object for all its users, so this layer's widths and default colours must be
// written into it again before each parse.
void UIFloatLayer::prepareParser()
{
    CCMultiStringParser* pParser = CCMultiStringParser::sharedParser();
    pParser->m_fRealLineWidth = m_fRealLineWidth;
    pParser->m_fDefaultLineWidth = m_fDefaultLineWidth;
    pParser->setDefaultTextColor(m_colorDefaultText);
    pParser->setDefaultShadowColor(m_colorDefaultShadow);
    pParser->setDefaultLineColor(m_colorDefaultLine);
}

void UIFloatLayer::addNewNote(const char* szText)
{
    initLabels();
    m_nCurrentTextColor = kWhite;
    prepareParser();
    m_strNoteText = szText ? szText : "";
    m_strFloatText = m_strNoteText;
    // An empty or null note ends here: with both texts empty, resetAnoterLabel returns false
    // before it touches a label.
    resetAnoterLabel(EnumLabelTurn_First, true);
}

void UIFloatLayer::measureAhead(const char* szText)
{
    if (!szText || !*szText) return;
    prepareParser();
    CCMultiStringParser* pParser = CCMultiStringParser::sharedParser();
    float s = contentScale();
    pParser->parseString(szText, m_strFontName.c_str(), m_fFontSize * s, kLineWidth * s, true);
    // The result is ignored because only the measuring matters. This overwrites whatever the
    // parser held, which a scrolling layer survives because it keeps its own remaining text.
    pParser->cutMultiString();
}

void UIFloatLayer::prepareNoteAhead(const char* szText)
{
    if (!szText || !*szText) return;
    // Kept lines are a cache: they go with the others when the director purges its caches, at
    // the latest when it ends.
    static bool s_bPurgeHooked = false;
    if (!s_bPurgeHooked) {
        s_bPurgeHooked = true;
        CCDirector::addPurgeCachesHook(&UIFloatLayer::dropKeptNotes);
    }
    // White is the colour addNewNote resets to, so the key can match on a note's first turn. The
    // shadow and line colours are not reset there: a layer whose earlier note changed them has a
    // different key and misses the kept line.
    std::string key = lineKey(szText, kWhite);
    std::vector<KeptLine>& kept = keptLines();
    for (const KeptLine& line : kept)
        if (line.key == key) return;
    // As addNewNote and the first turn cut it.
    if (!cutLine(szText, kWhite)) return;
    CCMultiStringParser* pParser = CCMultiStringParser::sharedParser();
    CUITexture2D* pTexture = new CUITexture2D();
    if (!pParser->getLineData() ||
        !pTexture->initWithMultiData(pParser->getLineData(), pParser->m_uLineDataWidth, pParser->m_uLineHeight)) {
        pTexture->release();
        return;
    }
    // Entries are in order of arrival, so the front is the oldest: with four kept, a fifth pushes
    // out the first. Its reference must be released before the erase, which would otherwise lose
    // the pointer.
    if (kept.size() >= kMostKeptLines) {
        kept.front().texture->release();
        kept.erase(kept.begin());
    }
    kept.push_back(KeptLine{std::move(key), pTexture, pParser->m_strPendingText, pParser->getCurrentTextColor(),
                            pParser->getCurrentShadowColor(), pParser->getCurrentLineColor()});
}

size_t UIFloatLayer::keptNoteCount() { return keptLines().size(); }

void UIFloatLayer::dropKeptNotes()
{
    for (KeptLine& line : keptLines()) line.texture->release();
    keptLines().clear();
}

bool UIFloatLayer::cutLine(const std::string& strText, int nTextColor)
{
    CCMultiStringParser* pParser = CCMultiStringParser::sharedParser();
    prepareParser();
    // These follow prepareParser and make the line start in the colours in which the previous one
    // ended, so a colour set in one line carries on into the next.
    pParser->setCurrentTextColor(nTextColor);
    pParser->setCurrentShadowColor(m_nCurrentShadowColor);
    pParser->setCurrentLineColor(m_nCurrentLineColor);
    float s = contentScale();
    // Font size and line width are given to the parser multiplied by the content scale: at scale
    // 2, size 30 becomes 60 and width 1024 becomes 2048.
    pParser->parseString(strText, m_strFontName.c_str(), m_fFontSize * s, kLineWidth * s, true);
    return pParser->cutMultiString();
}

std::string UIFloatLayer::lineKey(const std::string& strText, int nTextColor) const
{
    char settings[256];
    // %a writes a float exactly, so two sizes that differ only slightly still give different keys.
    // Any new setting that changes how a line looks must be added here, or a layer could take a
    // picture made with other settings.
    snprintf(settings, sizeof(settings), "%a %a %a %a %a|%02x%02x%02x %02x%02x%02x %02x%02x%02x|%x %x %x|",
             m_fFontSize, contentScale(), kLineWidth, m_fRealLineWidth, m_fDefaultLineWidth, m_colorDefaultText.r,
             m_colorDefaultText.g, m_colorDefaultText.b, m_colorDefaultShadow.r, m_colorDefaultShadow.g,
             m_colorDefaultShadow.b, m_colorDefaultLine.r, m_colorDefaultLine.g, m_colorDefaultLine.b,
             (unsigned)nTextColor, (unsigned)m_nCurrentShadowColor, (unsigned)m_nCurrentLineColor);
    // The text goes last because it may itself contain the separator.
    return settings + m_strFontName + '|' + strText;
}

void UIFloatLayer::clearAllNotes()
{
    for (CUILabelTTF* pLabel : m_pLabel) {
        if (!pLabel) continue;
        // The wait before doLeft also runs as an action on a label, so stopping the actions
        // cancels that pending call as well.
        pLabel->stopAllActions();
        pLabel->setVisible(false);
        pLabel->setPosition(CCPointZero);
    }
}

bool UIFloatLayer::resetAnoterLabel(EnumLabelTurn eTurn, bool bFirst)
{
    // The note is used up. Without repeating this is the end; otherwise the whole note is loaded
    // again and the turn is forced to the first label, whichever label asked.
    if (m_strFloatText.empty()) {
        if (m_strNoteText.empty() || !m_bRepeat) return false;
        initLabels();
        m_nCurrentTextColor = kWhite;
        m_strFloatText = m_strNoteText;
        eTurn = EnumLabelTurn_First;
        bFirst = true;
    }
    CUILabelTTF* pLabel = NULL;
    CUILabelTTF* pOther = NULL;
    if (eTurn == EnumLabelTurn_First) {
        pLabel = m_pLabel[0];
        pOther = m_pLabel[1];
    } else if (eTurn == EnumLabelTurn_Second) {
        pLabel = m_pLabel[1];
        pOther = m_pLabel[0];
    }
    // A line cut ahead from the same text, in the same colours and settings.
    std::vector<KeptLine>& kept = keptLines();
    if (!kept.empty() && pLabel && pOther) {
        // Built from the remaining text and the current colour, so a kept line can match in the
        // middle of a note too, not just at its start.
        const std::string key = lineKey(m_strFloatText, m_nCurrentTextColor);
        for (size_t i = 0; i < kept.size(); ++i) {
            if (kept[i].key != key) continue;
            // Copied out because the erase destroys the entry. The reference the list held now
            // belongs to this copy and is released below, once the label has been given the
            // picture.
            KeptLine line = kept[i];
            kept.erase(kept.begin() + i);
            m_strFloatText = line.rest;
            m_nCurrentTextColor = line.textColor;
            m_nCurrentShadowColor = line.shadowColor;
            m_nCurrentLineColor = line.lineColor;
            pLabel->initWithPicture(line.texture);
            line.texture->release();
            addNewLabel(pLabel, pOther, bFirst);
            return true;
        }
    }
    // Parsed afresh from the rest kept here: what the shared parser holds may belong to
    // another user by now.
    if (!cutLine(m_strFloatText, m_nCurrentTextColor)) return false;
    CCMultiStringParser* pParser = CCMultiStringParser::sharedParser();
    // Must be stored before addNewLabel runs, which reads m_strFloatText to tell whether more
    // lines follow.
    m_strFloatText = pParser->m_strPendingText;
    m_nCurrentTextColor = pParser->getCurrentTextColor();
    m_nCurrentShadowColor = pParser->getCurrentShadowColor();
    m_nCurrentLineColor = pParser->getCurrentLineColor();
    if (pLabel && pOther) {
        pLabel->initWithMultiData(pParser->getLineData(), pParser->m_uLineDataWidth, pParser->m_uLineHeight);
        addNewLabel(pLabel, pOther, bFirst);
    }
    return true;
}

void UIFloatLayer::addNewLabel(CCLabelTTF* pLabel, CCLabelTTF* pOther, bool bFirst)
{
    if (!pLabel || !pOther) return;
    // Written as a negated comparison so that an undefined speed fails it too. Zero, negative and
    // infinite speeds also fall back to 20, and the member itself is corrected.
    if (!(m_fFloatSpeed >= 0.00001f) || !std::isfinite(m_fFloatSpeed)) m_fFloatSpeed = kDefaultSpeed;
    float V = m_fFloatSpeed;
    float W = usableWidth(getContentSize().width);
    float LW = usableWidth(pLabel->getContentSize().width);
    float s = contentScale();
    float fOffset = bFirst ? m_fNoteOffset : 0;
    bool bMore = !m_strFloatText.empty();

    pLabel->setVisible(true);
    pLabel->setAnchorPoint(ccp(1, 0));
    // With the anchor at (1, 0) the position is the line's right edge, so this puts its left edge
    // at W plus the offset, just outside the strip. For W 300, LW 500 and no offset the label
    // starts at 800.
    pLabel->setPosition(ccp(fOffset + W + LW, 0));
    // When a one-line note repeats, this label is the one whose motion called onRight; the old
    // motion must not go on beside the new one.
    pLabel->stopAllActions();

    CCArray* pSteps = CCArray::create();
    if (bFirst) {
        pLabel->setOpacity(0);
        // Brings the left edge to kRestX. With W 300 and scale 1, D is 295 and the label goes from
        // 800 to 505. The entry is twelve times as fast as scrolling: 14.75 seconds at speed 20
        // become about 1.23.
        float D = fOffset + W - kRestX * s;
        float fEnter = travelTime(D, V) / 12;
        // The skews must add up to zero or the line would stay slanted: 15, then -35, then 10,
        // then 0.
        pSteps->addObject(CCSkewTo::create(0.01f, 15, 0));
        pSteps->addObject(
            CCSpawn::createWithTwoActions(CCMoveBy::create(fEnter, ccp(-D, 0)), CCFadeIn::create(fEnter)));
        pSteps->addObject(CCSkewBy::create(0.05f, -50, 0));
        pSteps->addObject(CCSkewBy::create(0.1f, 45, 0));
        pSteps->addObject(CCSkewBy::create(0.1f, -10, 0));
        // A note of one line that fits stays; a first line with more to follow goes on.
        if (LW > W || !m_bRepeat || bMore) {
            // With more to follow, the line moves until its right edge meets the strip's, so the
            // next can join on: from 505, E is 205 and the label stops at 300. A last line moves E
            // = 505, to 0, and is out of sight. The lower bound keeps a short line with more to
            // follow from moving right.
            float E = std::max(bMore ? kRestX * s + LW - W : kRestX * s + LW, kRestX * s);
            float G = std::min(W, LW);
            pSteps->addObject(CCDelayTime::create(kPause));
            pSteps->addObject(CCMoveBy::create(travelTime(E, V), ccp(-E, 0)));
            pSteps->addObject(CCCallFuncN::create(this, callfuncN_selector(UIFloatLayer::onRight)));
            pSteps->addObject(CCMoveBy::create(travelTime(G, V), ccp(-G, 0)));
            pSteps->addObject(CCCallFuncN::create(this, callfuncN_selector(UIFloatLayer::onLeft)));
        }
    } else {
        float x = pOther->getPositionX();
        pLabel->setPosition(ccp(x + LW, 0));
        // The line starts with its left edge on the other's right edge, x, and moves at the same
        // speed, so the two stay joined. With x 300, LW 500 and W 300 it starts at 800; with more
        // to follow F is 500, which brings its right edge to 300, where the next line can join.
        float F = bMore ? x + LW - W : x + W;
        pSteps->addObject(CCMoveBy::create(travelTime(F, V), ccp(-F, 0)));
        pSteps->addObject(CCCallFuncN::create(this, callfuncN_selector(UIFloatLayer::onRight)));
        pSteps->addObject(CCMoveBy::create(travelTime(W, V), ccp(-W, 0)));
        pSteps->addObject(CCCallFuncN::create(this, callfuncN_selector(UIFloatLayer::onLeft)));
    }
    pLabel->runAction(CCSequence::create(pSteps));
}

void UIFloatLayer::onRight(CCNode* pNode)
{
    if (!pNode) return;
    // A label's tag is also the turn of the other label: label 0 has tag 0, EnumLabelTurn_Second,
    // which selects m_pLabel[1]; label 1 has tag 1, EnumLabelTurn_First, which selects
    // m_pLabel[0]. Changing the tags or the enum values would break the alternation.
    int nTag = pNode->getTag();
    if (resetAnoterLabel((EnumLabelTurn)nTag, false)) return;
    CUILabelTTF* pFirst = m_pLabel[0];
    if (nTag == 1 && pFirst && pFirst->getPositionX() + pFirst->getContentSize().width <= kMinValue)
        runScriptFunction(m_strScriptFunctionOnRight);
}

void UIFloatLayer::onLeft(CCNode* pNode)
{
    if (!pNode || !m_strFloatText.empty()) return;
    for (CUILabelTTF* pLabel : m_pLabel) {
        // A position is a right edge, so a value above zero means that part of the strip may still
        // show this line. The label that gets out last passes this check.
        if (pLabel && pLabel->getPositionX() > kMinValue) return;
    }
    // The pause runs on the label that has just finished; an interval of practically zero skips
    // the action and calls straight away.
    if (m_fNoteInterval >= kMinValue)
        pNode->runAction(CCSequence::createWithTwoActions(
            CCDelayTime::create(m_fNoteInterval), CCCallFuncN::create(this, callfuncN_selector(UIFloatLayer::doLeft))));
    else
        runScriptFunction(m_strScriptFunctionOnLeft);
}

void UIFloatLayer::doLeft(CCNode* pNode)
{
    CC_UNUSED_PARAM(pNode);
    runScriptFunction(m_strScriptFunctionOnLeft);
}

void UIFloatLayer::runScriptFunction(const std::string& strFunction)
{
    if (strFunction.empty()) return;
    CCLog("UIFloatLayer::runScriptFunction: no script engine is installed, %s is not run", strFunction.c_str());
}

void UIFloatLayer::beforeDraw() { enableNodeScissor(this, getContentSize(), E_ScissorRounding_TruncateScaleTruncate); }

void UIFloatLayer::visit()
{
    if (!m_bVisible) return;
    kmGLPushMatrix();
    transform();
    // Clipping starts once this layer's transform is in place and ends before the matrix is
    // popped, so it applies to the children's drawing and not to siblings drawn later.
    beforeDraw();
    visitChildrenInDrawOrder(this, false, [](CCNode*) { return true; });
    disableNodeScissor();
    kmGLPopMatrix();
}

}  // namespace KelvoUI
