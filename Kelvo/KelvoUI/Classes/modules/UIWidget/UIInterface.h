#ifndef __KELVO_UI_INTERFACE_H__
#define __KELVO_UI_INTERFACE_H__

#include <map>
#include <string>
#include <vector>
#include "scene/CCNode.h"

namespace cocos2d {
class CCDictionary;
}

namespace KelvoUI {

class CUIInterfaceData;
class CUINode;

// A page: the widgets built from one layout file, found by tag and by layout name. It hands
// its exclusive level to its widgets, loads their content when it first enters the running
// scene, and frees and recreates their resources as it leaves and enters again.
class CUIInterface : public cocos2d::CCNodeRGBA
{
public:
    CUIInterface();
    virtual ~CUIInterface();

    // A page built from the layout file; null for a null or empty name or when the layout
    // cache has no layout for it. Without bAutorelease the caller holds the only reference.
    static CUIInterface* createUIInterface(const char* szFileName, bool bAutorelease);

    // The widget under a layout name; a name no widget has is logged, null and "" are not.
    CUINode* getUINodeByName(const char* szName);
    CUINode* getUINodeByTag(int nTag);
    // Places the widget under the parent widget, or at the top of the page when the parent
    // tag is -1 or unknown.
    void addUINode(CUINode* pNode, int nParentTag);
    void registerUINode(CUINode* pNode);
    // Frees the widget's name only while the name still leads to this widget.
    void unregisterUINode(CUINode* pNode);
    void setUIExclusiveLevel(int nLevel);
    int getUIExclusiveLevel() const { return m_nExclusiveLevel; }
    void setForbidTouch(bool bForbid);
    // The size of the first top-level widget; zero without one.
    using cocos2d::CCNodeRGBA::getContentSize;
    cocos2d::CCSize getContentSize();
    // The topmost responding top-level widget tree's answer at a world point, or -1.
    int rectContainsPoint(const cocos2d::CCPoint& point);
    void freeAllUINodeRes();
    void recreateUINodeRes();
    // Reloads every widget's content from its record.
    void resetUINodeChild();

    void onEnter() override;
    void onExit() override;
    void visit() override;
    void setOpacity(GLubyte opacity) override;
    void setColor(const cocos2d::ccColor3B& color) override;

    int getUIWndId() const { return m_nUIWndId; }
    void setUIWndId(int nId) { m_nUIWndId = nId; }
    const std::string& getUIFilePath() const { return m_strFilePath; }
    // The layout's design size: the reference size of the top-level widgets.
    const cocos2d::CCSize& getUISize() const { return m_sizeUI; }
    bool isFreeAllResOnExit() const { return m_bFreeAllResOnExit; }
    void setFreeAllResOnExit(bool bFree) { m_bFreeAllResOnExit = bFree; }
    bool isUINodeInited() const { return m_bUINodeInited; }
    // An item page of the manager's pool: it tells the pool when only the pool holds it.
    void setPooled(bool bPooled) { m_bPooled = bPooled; }
    const std::vector<int>& getRootTags() const { return m_vecRootTag; }
    // Every widget, in the order the page built them (parents before children).
    cocos2d::CCDictionary* getUINodeDict() const { return m_pUINodeDict; }

protected:
    void onSingleReference() override;

private:
    void _InitUIInterfaceWithData(CUIInterfaceData* pData);
    void _InitUINodeWithData(CUIInterfaceData* pData, int nDataTag, int nParentTag);
    void _AddUINodeName(CUINode* pNode);
    void _RemoveUINodeName(CUINode* pNode);
    // Calls fn on every widget, in page order.
    template <class Fn>
    void forEachUINode(Fn fn);

    int m_nUIWndId;
    std::string m_strFilePath;
    cocos2d::CCSize m_sizeUI;
    int m_nExclusiveLevel;
    bool m_bFreeAllResOnExit;
    bool m_bUINodeInited;
    bool m_bPooled;
    cocos2d::CCDictionary* m_pUINodeDict;
    std::map<std::string, int> m_mapName;
    std::vector<int> m_vecRootTag;
    // The widget under the first root tag, looked up again after any widget comes or goes:
    // lists ask every item for its size on each relayout.
    CUINode* m_pFirstRoot;
};

}  // namespace KelvoUI

#endif
