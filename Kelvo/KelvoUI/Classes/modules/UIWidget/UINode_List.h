#ifndef __KELVO_UI_NODE_LIST_H__
#define __KELVO_UI_NODE_LIST_H__

#include <string>
#include "modules/UIWidget/UINode.h"

namespace cocos2d {
class CCObject;
}

namespace KelvoUI {

class CUIInterface;
class CUIListLayer;
class CUISideBar;

// Widget kind 3: a scrolling list of item pages with a side bar, clipped to its rectangle.
// Windows add pages by item layout file and fill them by index, or queue them with a
// callback that fills each page once it is built.
class CUINode_List : public CUINode
{
public:
    CUINode_List();
    virtual ~CUINode_List();

    E_UINodeType getUINodeType() override { return E_UINodeType_List; }
    void createNode() override;
    void initNode() override;
    void updateUISize() override;
    void updateSideBar(float fPosition, float fLength) override;
    void onEnter() override;
    void onExit() override;
    void freeRes() override;
    void recreateRes() override;
    bool registerTouch() override;
    bool unregisterTouch() override;
    void updateUIExclusiveLevel() override;
    void setOpacity(GLubyte opacity) override;
    bool isRespond() override;
    void visit() override;

    // The new item's tag, or 0 when no page could be built.
    int addListItemWithUIFile(const char* szFile);
    void addListItemWithUIFile_ToQueue(const char* szFile, cocos2d::CCObject* pTarget,
                                       cocos2d::SEL_CallFuncP pfnCallback, void* pUserData);
    // One queued item per user data, in order, all of one file, target and callback.
    void addListItemsWithUIFile_ToQueue(const char* szFile, cocos2d::CCObject* pTarget,
                                        cocos2d::SEL_CallFuncP pfnCallback, void* const* ppUserData, size_t nCount);
    CUIInterface* getItemByIndex(int nIndex);
    // The item added last: a queued item's callback finds its own item there. NULL when none.
    CUIInterface* getLastItem();
    void removeAllItems();

    CUIListLayer* getListLayer() const { return m_pListLayer; }
    CUISideBar* getSideBar() const { return m_pSideBar; }
    const std::string& getSideBarImage() const { return m_strSideBarImage; }
    const std::string& getSideBarBaseImage() const { return m_strSideBarBaseImage; }
    float getSideBarWidth() const { return m_fSideBarWidth; }

    // Written directly by windows; they reach the layer at the next updateUISize.
    int m_nListType;
    float m_fItemDist;
    float m_fMatrixItemDist;
    int m_nItemDockType;
    bool m_bClearOnExit;
    bool m_bClipping;

private:
    CUIListLayer* m_pListLayer;
    CUISideBar* m_pSideBar;
    std::string m_strSideBarImage;
    std::string m_strSideBarBaseImage;
    float m_fSideBarWidth;
};

}  // namespace KelvoUI

#endif
