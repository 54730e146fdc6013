#ifndef __KELVO_UI_NODE_H__
#define __KELVO_UI_NODE_H__

#include <string>
#include <vector>
#include "modules/UIWidget/UIDefine.h"
#include "scene/CCNode.h"

namespace cocos2d {
class CCTouch;
}

namespace KelvoUI {

class CUIInterface;
class CUINodeBaseData;

// The base of every widget a page builds from a layout record: placement from the record's
// absolute rectangle, the parent and child widgets by tag, hit testing, the rule for when a
// widget takes touches, and the hooks through which a page loads, frees and recreates the
// widget's content. Each kind's class adds its engine nodes.
class CUINode : public cocos2d::CCNodeRGBA
{
public:
    CUINode();
    virtual ~CUINode();

    // A new widget of the kind with the next widget tag; null for no kind (the tag is used up
    // all the same). The caller owns it unless it asks for an autoreleased one.
    static CUINode* createUINode(E_UINodeType eType, bool bAutorelease);

    // Engine operations: visibility re-evaluates touch registration; entering and leaving the
    // running scene enter and leave the page manager's live widgets; colour and opacity reach
    // the child widgets.
    void setVisible(bool bVisible) override;
    void onEnter() override;
    void onExit() override;
    void setOpacity(GLubyte opacity) override;
    void setColor(const cocos2d::ccColor3B& color) override;

    virtual E_UINodeType getUINodeType() = 0;
    // Copies the record's name, placement, visibility and enable flag, and keeps the record.
    virtual void initBaseData(CUINodeBaseData* pData);
    virtual void createNode();
    // Loads the content from the record; called again to reset a reused widget.
    virtual void initNode();
    virtual void freeRes();
    virtual void recreateRes();
    // The tag of the widget (or child widget) at a world point, or -1. With bCheck, invisible
    // and disabled subtrees are skipped and only responding widgets answer.
    virtual int rectContainsPoint(const cocos2d::CCPoint& point, bool bCheck);
    // Kinds with a touch delegate copy getUIExclusiveLevel() into it.
    virtual void updateUIExclusiveLevel();
    virtual bool isCanTouch();
    // Each answers whether the flag changed; kinds add or remove their own touch handling.
    virtual bool registerTouch();
    virtual bool unregisterTouch();
    virtual bool isEnable();
    // The absolute size, for callers that hold a widget.
    using cocos2d::CCNodeRGBA::getContentSize;
    virtual cocos2d::CCSize getContentSize();
    virtual void setEnable(bool bEnable);
    virtual void updateUISize();
    virtual void updateSideBar(float fOffset, float fRange);
    // Whether the widget reacts to taps inside a list.
    virtual bool isRespond();
    virtual void onSelected();
    virtual void onUnselected();
    virtual void onActivate();

    // With a page: leave any registration with it, then register; null only forgets the page.
    void setUIInterface(CUIInterface* pInterface);
    CUIInterface* getUIInterface() const { return m_pUIInterface; }
    void addUINodeChild(CUINode* pChild);
    // Adds an engine node (sprite, menu, layer) under the widget.
    void setUINode(cocos2d::CCNode* pNode);
    bool checkContainsTouchPoint(cocos2d::CCTouch* pTouch);
    // The page's level, 0 without a page.
    int getUIExclusiveLevel();
    void setForbidTouch(bool bForbid);
    bool isForbidTouch() const { return m_bForbidTouch; }
    bool isTouchRegistered() const { return m_bTouchRegistered; }
    void updateTouch();
    void updateRelativePos();
    void updateRelativeSize();
    void setAbsoluteSize(const cocos2d::CCSize& size);
    float convertToWorldScale();
    // Stretches an engine node over the widget's rectangle, anchored at its lower left corner.
    void transformNodeSize(cocos2d::CCNode* pNode);

    CUINodeBaseData* getBaseData() const { return m_pBaseData; }
    bool isInited() const { return m_bInited; }
    bool isFreeRes() const { return m_bFreeRes; }
    void setFreeRes(bool bFreeRes) { m_bFreeRes = bFreeRes; }
    int getParentTag() const { return m_nParentTag; }
    void setParentTag(int nTag) { m_nParentTag = nTag; }
    const std::vector<int>& getChildTags() const { return m_vecChildTag; }
    const std::string& getName() const { return m_strName; }
    int getAnchorType() const { return m_eAnchorType; }
    int getDockType() const { return m_eDockType; }
    const cocos2d::CCRect& getAbsoluteRect() const { return m_rectAbsolute; }
    const cocos2d::CCRect& getRelativeRect() const { return m_rectRelative; }
    // True while a page hands one opacity to each of its widgets itself: a widget then need not
    // pass it on to its children, who get the same value from the page.
    static bool s_bPageSetsOpacity;

#ifdef TARNELS_TEST_HOOKS
    // Lets a test count widget tags from a known start.
    static void resetTagCounterForTest(int nLastTag = 0);
    // Makes the factory build a test's class for the kind; null restores the kind's own class.
    typedef CUINode* (*Creator)();
    static void setCreatorForTest(E_UINodeType eType, Creator pCreator);
#endif

protected:
    // The child widget under a tag of the child list, or null when it is gone.
    CUINode* getChildUINode(int nTag);

    CUINodeBaseData* m_pBaseData;
    bool m_bInited;
    CUIInterface* m_pUIInterface;  // not counted: the page owns its widgets
    int m_nParentTag;
    std::vector<int> m_vecChildTag;
    bool m_bFreeRes;
    bool m_bForbidTouch;
    bool m_bTouchRegistered;
    std::string m_strName;
    int m_eAnchorType;
    int m_eDockType;
    bool m_bEnable;
    cocos2d::CCRect m_rectAbsolute;
    cocos2d::CCRect m_rectRelative;

private:
    cocos2d::CCSize referenceSize();
};

}  // namespace KelvoUI

#endif
