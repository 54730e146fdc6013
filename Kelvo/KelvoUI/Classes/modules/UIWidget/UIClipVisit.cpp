/*
 * Turns a node's local rectangle into a GL scissor box and switches the scissor test on and off
 * around drawing.
 */
#include "modules/UIWidget/UIClipVisit.h"

#include "director/CCDirector.h"
#include "platform/CCGL.h"

USING_NS_CC;

namespace KelvoUI {

void getNodeScissorBox(CCNode* pNode, const CCSize& size, E_ScissorRounding eRounding, int& x, int& y, int& w, int& h)
{
    // The result is the axis-aligned box around the transformed corners, so a rotated node gets a
    // box larger than itself.
    CCRect rect = CCRectApplyAffineTransform(CCRectMake(0, 0, size.width, size.height), pNode->nodeToWorldTransform());
    float s = CCDirector::sharedDirector()->getContentScaleFactor();
    float v[4] = {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
    int out[4];
    for (int i = 0; i < 4; ++i) {
        // With a value of 10.8 and a scale of 2, scaling first gives 21, while truncating first
        // gives 20.
        float f = eRounding == E_ScissorRounding_TruncateScaleTruncate ? (float)(int)v[i] : v[i];
        out[i] = (int)(f * s);
    }
    x = out[0];
    y = out[1];
    w = out[2];
    h = out[3];
}

void enableNodeScissor(CCNode* pNode, const CCSize& size, E_ScissorRounding eRounding)
{
    int x, y, w, h;
    getNodeScissorBox(pNode, size, eRounding, x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    // GL refuses a negative size; such a box shows nothing.
    glScissor(x, y, w < 0 ? 0 : w, h < 0 ? 0 : h);
}

void disableNodeScissor() { glDisable(GL_SCISSOR_TEST); }

}  // namespace KelvoUI
