// Drawing a node's static children from kept pictures (CCNode::setCachesStaticChildren).

#include <cstring>
#include <memory>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "misc_nodes/CCRenderTexture.h"
#include "render/CCDrawCache.h"
#include "render/CCMatrixStack.h"
#include "scene/CCLayer.h"
#include "scene/CCNode.h"
#include "text_input/CCTextFieldTTF.h"

NS_CC_BEGIN

namespace {
std::unordered_set<std::type_index>& trackedClasses()
{
    // The engine's classes whose drawing is all in state their setters mark: plain nodes and
    // layers draw nothing, menus draw their items, items show one of their images, labels and
    // fields are sprites whose pictures their setters mark waiting. Sprites register themselves.
    static std::unordered_set<std::type_index> classes{
        std::type_index(typeid(CCNode)),       std::type_index(typeid(CCNodeRGBA)),
        std::type_index(typeid(CCLayer)),      std::type_index(typeid(CCLayerRGBA)),
        std::type_index(typeid(CCMenu)),       std::type_index(typeid(CCMenuItemSprite)),
        std::type_index(typeid(CCLabelTTF)),   std::type_index(typeid(CCTextFieldTTF))};
    return classes;
}

bool sameMatrix(const kmMat4& a, const kmMat4& b) { return std::memcmp(a.mat, b.mat, sizeof(a.mat)) == 0; }
}  // namespace

// A run of children [first, last) of the sorted child array and its picture.
struct CCNodeDrawRun
{
    unsigned int first, last;
    CCDrawPicture picture;
    int failures = 0;
};

struct CCNodeDrawCache
{
    bool dirty = true;
    bool built = false;
    unsigned int generation = 0;
    kmMat4 projection, modelview;
    // The child array's length when the runs were found; a change of children marks dirty too.
    unsigned int childCount = 0;
    std::vector<std::unique_ptr<CCNodeDrawRun>> runs;
};

int CCNode::s_nDrawCachingNodes = 0;

void CCNode::registerDrawTrackedClass(const std::type_info& type) { trackedClasses().insert(std::type_index(type)); }

bool CCNode::isDrawTrackedClass(const std::type_info& type)
{
    return trackedClasses().count(std::type_index(type)) != 0;
}

void CCNode::setCachesStaticChildren(bool bCaches)
{
    if (bCaches == (m_pDrawCache != NULL)) return;
    if (bCaches) {
        m_pDrawCache = new CCNodeDrawCache();
        ++s_nDrawCachingNodes;
    } else {
        delete m_pDrawCache;
        m_pDrawCache = NULL;
        --s_nDrawCachingNodes;
    }
}

void CCNode::setDrawnLive(bool bLive)
{
    if (bLive == m_bDrawnLive) return;
    // Marked before a live node stops the marking, and after a static one starts to pass it on.
    markDrawDirty();
    m_bDrawnLive = bLive;
    markDrawDirty();
}

void CCNode::propagateDrawDirty()
{
    for (CCNode* pNode = this; pNode; pNode = pNode->m_pParent ? pNode->m_pParent : pNode->m_pDrawOwner) {
        if (pNode->m_bDrawnLive) return;
        CCNode* pParent = pNode->m_pParent;
        if (pParent && pParent->m_pDrawCache) pParent->m_pDrawCache->dirty = true;
    }
}

void CCNode::childrenChanged()
{
    if (!s_nDrawCachingNodes) return;
    if (m_pDrawCache) m_pDrawCache->dirty = true;
    markDrawDirty();
}

void CCNode::setDrawOwner(CCNode* pOwner) { m_pDrawOwner = pOwner; }

unsigned int CCNode::drawCachePictureCount() const
{
    if (!m_pDrawCache) return 0;
    unsigned int n = 0;
    for (const auto& run : m_pDrawCache->runs) n += run->picture.made() ? 1 : 0;
    return n;
}

namespace {
// Whether a subtree may be drawn from a picture: tracked classes only, nothing drawn live.
bool isStaticSubtree(CCNode* pNode)
{
    if (pNode->isDrawnLive()) return false;
    // A hidden subtree draws nothing until it is shown, which marks it.
    if (!pNode->isVisible()) return true;
    if (typeid(*pNode) == typeid(CCRenderTexture)) {
        // A texture drawn into only when asked shows its sprite, whose changes reach it.
        CCRenderTexture* pTexture = static_cast<CCRenderTexture*>(pNode);
        if (pTexture->isAutoDraw()) return false;
        if (pTexture->getSprite() && !isStaticSubtree(pTexture->getSprite())) return false;
    } else if (!CCNode::isDrawTrackedClass(typeid(*pNode))) {
        return false;
    }
    CCArray* pChildren = pNode->getChildren();
    if (!pChildren) return true;
    ccArray* data = pChildren->data;
    for (unsigned int i = 0; i < data->num; ++i) {
        if (!isStaticSubtree(static_cast<CCNode*>(data->arr[i]))) return false;
    }
    return true;
}
}  // namespace

void CCNode::visitChildrenAndDraw(bool bAskZOrder)
{
    if (m_pDrawCache) {
        visitChildrenCached(bAskZOrder);
        return;
    }
    ccArray* arrayData = m_pChildren->data;
    unsigned int i = 0;
    for (; i < arrayData->num; i++) {
        CCNode* pNode = (CCNode*)arrayData->arr[i];
        if ((bAskZOrder ? pNode->getZOrder() : pNode->m_nZOrder) >= 0) break;
        pNode->visit();
    }
    this->draw();
    for (; i < arrayData->num; i++) ((CCNode*)arrayData->arr[i])->visit();
}

void CCNode::visitChildrenCached(bool bAskZOrder)
{
    CCNodeDrawCache* c = m_pDrawCache;
    ccArray* arrayData = m_pChildren->data;
    const unsigned int count = arrayData->num;
    kmMat4 projection, modelview;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
    const bool changed = c->dirty || c->generation != ccDrawContentGeneration() ||
                         c->childCount != count || !sameMatrix(projection, c->projection) ||
                         !sameMatrix(modelview, c->modelview);
    unsigned int drawIndex = 0;
    while (drawIndex < count) {
        CCNode* pNode = (CCNode*)arrayData->arr[drawIndex];
        if ((bAskZOrder ? pNode->getZOrder() : pNode->m_nZOrder) >= 0) break;
        ++drawIndex;
    }
    if (changed && c->built) {
        c->runs.clear();
        c->built = false;
    } else if (!changed && !c->built) {
        // Quiet for a whole frame: find the runs, whose pictures are made as they are drawn.
        unsigned int i = 0;
        while (i < count) {
            if (!isStaticSubtree((CCNode*)arrayData->arr[i])) {
                ++i;
                continue;
            }
            // A run never spans the node's own draw.
            unsigned int last = i + 1;
            while (last < count && last != drawIndex && isStaticSubtree((CCNode*)arrayData->arr[last])) ++last;
            std::unique_ptr<CCNodeDrawRun> run(new CCNodeDrawRun());
            run->first = i;
            run->last = last;
            c->runs.push_back(std::move(run));
            i = last;
        }
        c->built = true;
    }

    size_t nextRun = 0;
    for (unsigned int i = 0; i <= count;) {
        if (i == drawIndex) this->draw();
        // A child's drawing may remove children (which marks the node): stop at the end.
        if (i >= count || i >= arrayData->num) break;
        CCNodeDrawRun* run = nextRun < c->runs.size() && c->runs[nextRun]->first == i ? c->runs[nextRun].get() : NULL;
        if (!run) {
            ((CCNode*)arrayData->arr[i])->visit();
            ++i;
            continue;
        }
        ++nextRun;
        auto drawStraight = [&] {
            for (unsigned int k = run->first; k < run->last && k < arrayData->num; ++k)
                ((CCNode*)arrayData->arr[k])->visit();
        };
        if (run->picture.made() && run->picture.usable()) {
            run->picture.draw();
            i = run->last;
            continue;
        }
        // A picture that went stale without the node seeing a change, or one that could not be
        // made, is tried again once; after that the run is drawn straight until a change.
        if (run->picture.made()) {
            ++run->failures;
            run->picture.release();
        }
        if (run->failures < 2 && run->picture.make(drawStraight)) {
            run->picture.draw();
        } else {
            if (run->failures < 2) ++run->failures;
            run->picture.release();
            drawStraight();
        }
        i = run->last;
    }

    // What the children changed while they were drawn is what they draw from now on.
    c->dirty = false;
    c->generation = ccDrawContentGeneration();
    c->childCount = count;
    c->projection = projection;
    c->modelview = modelview;
}

NS_CC_END
