/*
 * Looks up a named widget in one row of a window's list and reads or presses it. The text, image,
 * visibility and press probes share one lookup, which records a test failure and gives null when
 * the widget is missing, so they answer with an empty or false value instead of crashing. The row
 * count has its own lookup and reports a missing list as -1.
 */
#ifndef TARNELS_LIST_PROBE_H
#define TARNELS_LIST_PROBE_H

// Probes of the rows of a window's list: a row page's widget, its text, image and own
// visibility, and its button pressed as a completed tap does.

#include <gtest/gtest.h>

#include <string>

#include "UIWindow/UIWindow.h"
#include "menu_nodes/CCMenuItem.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UIListLayer.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_NotePad.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UINode_Texture.h"

namespace listprobe {

// A null window, a node that is no list, a missing row page and a missing widget all end in the
// same failure message, so later steps need no report of their own.
inline KelvoUI::CUINode* rowWidget(CUIWindow* pWindow, const char* szList, int nRow, const char* szName)
{
    auto* pList = pWindow ? dynamic_cast<KelvoUI::CUINode_List*>(pWindow->getUINodeByName(szList)) : nullptr;
    KelvoUI::CUIInterface* pPage = pList ? pList->getItemByIndex(nRow) : nullptr;
    KelvoUI::CUINode* pNode = pPage ? pPage->getUINodeByName(szName) : nullptr;
    if (!pNode) ADD_FAILURE() << szList << " row " << nRow << " has no " << szName;
    return pNode;
}

inline std::string rowText(CUIWindow* pWindow, const char* szList, int nRow, const char* szName)
{
    auto* pText = dynamic_cast<KelvoUI::CUINode_Text*>(rowWidget(pWindow, szList, nRow, szName));
    return pText && pText->getText() ? pText->getText() : "";
}

inline std::string rowImage(CUIWindow* pWindow, const char* szList, int nRow, const char* szName)
{
    auto* pTexture = dynamic_cast<KelvoUI::CUINode_Texture*>(rowWidget(pWindow, szList, nRow, szName));
    return pTexture ? pTexture->getImageName() : "";
}

// The widget's own flag and its parents' inside the row page.
inline bool rowShown(CUIWindow* pWindow, const char* szList, int nRow, const char* szName)
{
    KelvoUI::CUINode* pNode = rowWidget(pWindow, szList, nRow, szName);
    // Only the direct parent is consulted; a widget without one is judged by its own flag.
    return pNode && pNode->isVisible() &&
           (!pNode->getParent() || pNode->getParent()->isVisible());
}

inline void pressRow(CUIWindow* pWindow, const char* szList, int nRow, const char* szButton)
{
    auto* pButton = dynamic_cast<KelvoUI::CUINode_SpriteButton*>(rowWidget(pWindow, szList, nRow, szButton));
    if (!pButton || !pButton->getMenuItem()) {
        ADD_FAILURE() << szButton << " is no sprite button";
        return;
    }
    cocos2d::CCMenuItem* pItem = pButton->getMenuItem();
    // The callback run by activate may close the window that owns the item, so a reference is held
    // until the press is over.
    pItem->retain();
    pItem->selected();
    pItem->unselected();
    pItem->activate();
    pItem->release();
}

// Gives -1 for a missing list or layer, so that 0 means a list that is there but empty.
inline int rows(CUIWindow* pWindow, const char* szList)
{
    auto* pList = pWindow ? dynamic_cast<KelvoUI::CUINode_List*>(pWindow->getUINodeByName(szList)) : nullptr;
    return pList && pList->getListLayer() ? pList->getListLayer()->getItemCount() : -1;
}

}  // namespace listprobe

#endif
