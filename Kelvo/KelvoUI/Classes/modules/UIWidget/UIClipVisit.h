#ifndef __KELVO_UI_CLIP_VISIT_H__
#define __KELVO_UI_CLIP_VISIT_H__

#include "scene/CCNode.h"

namespace KelvoUI {

// How a scrolling widget turns its world rectangle into the scissor box: the list scales the
// world values and truncates; the note and float layers truncate them first as well.
enum E_ScissorRounding
{
    E_ScissorRounding_ScaleThenTruncate,
    E_ScissorRounding_TruncateScaleTruncate,
};

// The node's rectangle (0, 0, size) taken to world space and then to frame pixels by the
// director's content scale factor.
void getNodeScissorBox(cocos2d::CCNode* pNode, const cocos2d::CCSize& size, E_ScissorRounding eRounding, int& x,
                       int& y, int& w, int& h);
// Sets that box and enables the scissor test. A box replaces the one before it, as in GL.
void enableNodeScissor(cocos2d::CCNode* pNode, const cocos2d::CCSize& size, E_ScissorRounding eRounding);
// Disables the test; an enclosing node's box is not restored.
void disableNodeScissor();

// The engine's drawing order below a node whose transform is applied: children with a negative
// z-order, the node's own draw, the other children. Only children that accept() answers true
// for are visited.
template <class Accept>
void visitChildrenInDrawOrder(cocos2d::CCNode* pNode, bool bSort, Accept accept)
{
    cocos2d::CCArray* pChildren = pNode->getChildren();
    if (!pChildren || pChildren->count() == 0) {
        pNode->draw();
        return;
    }
    if (bSort) pNode->sortAllChildren();
    unsigned int nCount = pChildren->count();
    unsigned int i = 0;
    for (; i < nCount; ++i) {
        cocos2d::CCNode* pChild = static_cast<cocos2d::CCNode*>(pChildren->objectAtIndex(i));
        if (pChild->getZOrder() >= 0) break;
        if (accept(pChild)) pChild->visit();
    }
    pNode->draw();
    for (; i < nCount; ++i) {
        cocos2d::CCNode* pChild = static_cast<cocos2d::CCNode*>(pChildren->objectAtIndex(i));
        if (accept(pChild)) pChild->visit();
    }
}

}  // namespace KelvoUI

#endif
