#ifndef __KELVO_UI_LIST_LAYER_H__
#define __KELVO_UI_LIST_LAYER_H__

#include <deque>
#include <memory>
#include <string>
#include <vector>
#include "modules/UIWidget/UIDefine.h"
#include "scene/CCLayer.h"

namespace KelvoUI {

class CUIInterface;
class CUINode;

// The scrolling body of a list widget: item pages laid out in a column, a row or a grid, moved
// by the finger with a rubber band past either end, carried on by inertia and pulled back at
// 2000 points per second. Only pages meeting the view are drawn. Being a swallowing targeted
// delegate at -128, it also presses, releases and activates the widget under a tap inside an
// item page. Pages beyond the view can be queued and are then built a few per visit.
class CUIListLayer : public cocos2d::CCLayer
{
public:
    CUIListLayer();
    virtual ~CUIListLayer();
    CREATE_FUNC(CUIListLayer);

    bool init() override;

    void setListType(E_UIListType eType);
    E_UIListType getListType() const { return m_eListType; }
    // The new item's tag, or -1 for a null page.
    int addItem(CUIInterface* pPage);
    void updateItemPos(CUIInterface* pPage);
    void updateAllItemsPos();
    void rearrangeItemsAccordingDockType();
    // While the view is full the entry waits for a later visit; otherwise the page is built and
    // the callback called at once. A waiting entry holds its target until it is built or dropped.
    void addUIFileToQueue(const char* szFile, cocos2d::CCObject* pTarget, cocos2d::SEL_CallFuncP pfnCallback,
                          void* pUserData);
    // A run of entries of one file, target and callback, one per user data, as addUIFileToQueue
    // for each in turn; the run's waiting entries share one name and one check of it.
    void addUIFileRunToQueue(const char* szFile, cocos2d::CCObject* pTarget, cocos2d::SEL_CallFuncP pfnCallback,
                             void* const* ppUserData, size_t nCount);
    // Builds the front entry; one without target, name, callback or user data is dropped.
    void addItemInQueue();
    // How many waiting entries each visit builds (at least one): a list of thousands fills in
    // a second at a few dozen a frame, where one a frame would take minutes.
    void setPagesPerVisit(int nPages) { m_nPagesPerVisit = nPages < 1 ? 1 : nPages; }
    int getPagesPerVisit() const { return m_nPagesPerVisit; }
    // While set, entries wait for a visit even when the view has room: a fill that lands in a
    // busy frame (a server reply) spreads its pages over the frames after it. Entries already
    // waiting stay queued when it is cleared.
    void setQueueInView(bool bQueue) { m_bQueueInView = bQueue; }
    CUIInterface* getItemByIndex(int nIndex);
    // Scrolling under way goes on; the item tag counter is not reset.
    void removeAllItems();
    void freeRes();
    void recreateRes();

    // Only pages are taken as children.
    using cocos2d::CCLayer::addChild;
    void addChild(cocos2d::CCNode* pChild) override;
    void addChild(cocos2d::CCNode* pChild, int nZOrder) override;
    void addChild(cocos2d::CCNode* pChild, int nZOrder, int nTag) override;

    void registerWithTouchDispatcher() override;
    int getItemTagInTouch(cocos2d::CCTouch* pTouch);
    bool ccTouchBegan(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchMoved(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchEnded(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void ccTouchCancelled(cocos2d::CCTouch* pTouch, cocos2d::CCEvent* pEvent) override;
    void updateSelfPos(float dt);
    void visit() override;

    void setItemDist(float fDist) { m_fItemDist = fDist; }
    float getItemDist() const { return m_fItemDist; }
    void setMatrixItemDist(float fDist) { m_fMatrixItemDist = fDist; }
    float getMatrixItemDist() const { return m_fMatrixItemDist; }
    void setSideBarWidth(float fWidth) { m_fSideBarWidth = fWidth; }
    float getSideBarWidth() const { return m_fSideBarWidth; }
    void setViewSize(const cocos2d::CCSize& size) { m_sizeView = size; }
    const cocos2d::CCSize& getViewSize() const { return m_sizeView; }
    void setItemDockType(E_UIItemDockType eType) { m_eItemDockType = eType; }
    E_UIItemDockType getItemDockType() const { return m_eItemDockType; }

    float getContentHeight() const { return m_fContentHeight; }
    float getContentWidth() const { return m_fContentWidth; }
    int getMaxRowWidth() const { return m_nMaxRowWidth; }
    bool isOverflow() const { return m_bOverflow; }
    bool isHorizontalScroll() const { return m_bHorizontalScroll; }
    bool isVerticalScroll() const { return m_bVerticalScroll; }
    float getMoveSpeed() const { return m_fMoveSpeed; }
    float getMoveDirection() const { return m_fMoveDirection; }
    int getSelectedTag() const { return m_nSelectedTag; }
    int getItemCount() const { return (int)m_vecItemTag.size(); }
    int getQueueLength() const { return (int)(m_queue.size() - m_nQueueHead); }
    // The bounds of the layer's position along each axis.
    float getMinX() const;
    float getMaxX() const { return 0; }
    float getMinY() const { return 0; }
    float getMaxY() const;

private:
    // Positions one item; bShow also makes it fully opaque (its first placement).
    void placeItem(CUIInterface* pPage, bool bShow);
    // How far a grid's cells move right for the docking type, given the widest row.
    float dockShift() const;
    struct SC_QueuedItem
    {
        // Index into m_vecQueueFiles: a run of items queued with the same file shares one name.
        size_t nFile;
        cocos2d::CCObject* pTarget;  // retained while queued
        cocos2d::SEL_CallFuncP pfnCallback;
        void* pUserData;
    };

    // The page is added and the callback called with the user data.
    void buildAndCall(const char* szFile, cocos2d::CCObject* pTarget, cocos2d::SEL_CallFuncP pfnCallback,
                      void* pUserData);
    void dropQueue();
    void tellParentSideBar(float fPosition, float fLength);
    // Whether the position along the scrolling axis lies past either bound.
    bool isOutOfBounds();
    void scheduleScrollIfNeeded();
    void stopScrolling();
    void unscheduleSelfPos();
    void unselectPressed();
    CUINode* pressedWidget();

    int m_nSelectedTag;
    cocos2d::CCPoint m_ptTouchStart;
    float m_fMoveSpeed;
    float m_fMoveDirection;
    bool m_bHorizontalScroll;
    bool m_bVerticalScroll;
    float m_fItemDist;
    float m_fMatrixItemDist;
    float m_fSideBarWidth;
    cocos2d::CCSize m_sizeView;
    float m_fContentHeight;
    float m_fContentWidth;
    E_UIItemDockType m_eItemDockType;
    E_UIListType m_eListType;
    std::vector<int> m_vecItemTag;
    int m_nMaxRowWidth;
    bool m_bOverflow;
    // Items from m_nQueueHead on wait; the vector keeps its room from one fill to the next, as a
    // tab refilled with hundreds of items would otherwise allocate again each time.
    std::vector<SC_QueuedItem> m_queue;
    size_t m_nQueueHead = 0;
    // The file names of the queue's runs of items, in queue order; emptied with the queue.
    std::vector<std::string> m_vecQueueFiles;
    int m_nPagesPerVisit = 1;
    bool m_bQueueInView = false;
};

}  // namespace KelvoUI

#endif
