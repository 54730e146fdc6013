#ifndef TARNELS_WINDOWKIT_LIST_ROWS_H
#define TARNELS_WINDOWKIT_LIST_ROWS_H

// What each item page of a window's list shows, one line per item: every widget by tag with its
// name, whether it is shown, and its text or image. Two lists that show the same give equal
// lines, whichever way and over however many frames they were built.

#include <map>
#include <string>
#include <vector>

#include "UIWindow/UIWindow.h"
#include "base/CCDictionary.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"

namespace windowkit {

inline std::string describeListItem(KelvoUI::CUIInterface* pItem)
{
    if (!pItem || !pItem->getUINodeDict()) return "<no item>";
    std::map<intptr_t, KelvoUI::CUINode*> byTag;
    cocos2d::CCDictionary* pNodes = pItem->getUINodeDict();
    cocos2d::CCDictElement* pElement = nullptr;
    CCDICT_FOREACH(pNodes, pElement)
    {
        byTag[pElement->getIntKey()] = dynamic_cast<KelvoUI::CUINode*>(pElement->getObject());
    }
    std::string line;
    for (const auto& entry : byTag) {
        KelvoUI::CUINode* pNode = entry.second;
        if (!pNode) continue;
        line += pNode->getName() + (pNode->isVisible() ? "+" : "-");
        if (auto* pText = dynamic_cast<KelvoUI::CUINode_Text*>(pNode))
            line += std::string("\"") + (pText->getText() ? pText->getText() : "") + "\"";
        else if (auto* pImage = dynamic_cast<KelvoUI::CUINode_Texture*>(pNode))
            line += "[" + pImage->getImageName() + "]";
        line += ";";
    }
    return line;
}

// The number of items the list holds now (read from the list itself: walking thousands of
// items by index costs more than the frames under test).
inline int listItemCount(CUIWindow* pWindow, const char* szList)
{
    auto* pList = pWindow ? pWindow->getUINodeAs<KelvoUI::CUINode_List>(szList) : nullptr;
    return pList && pList->getListLayer() ? pList->getListLayer()->getItemCount() : 0;
}

inline std::vector<std::string> listRows(CUIWindow* pWindow, const char* szList)
{
    std::vector<std::string> rows;
    auto* pList = pWindow ? pWindow->getUINodeAs<KelvoUI::CUINode_List>(szList) : nullptr;
    for (int i = 0, n = listItemCount(pWindow, szList); pList && i < n; ++i)
        rows.push_back(describeListItem(pList->getItemByIndex(i)));
    return rows;
}

// Every waiting item of the list built in the next frame, as a list built whole would be.
inline void buildWholeNextFrame(CUIWindow* pWindow, const char* szList)
{
    auto* pList = pWindow ? pWindow->getUINodeAs<KelvoUI::CUINode_List>(szList) : nullptr;
    if (pList && pList->getListLayer()) pList->getListLayer()->setPagesPerVisit(1 << 30);
}

}  // namespace windowkit

#endif
