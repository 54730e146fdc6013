// Drawing a node's static children from kept pictures (CCNode::setCachesStaticChildren).

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <typeindex>
#include <unordered_set>
#include <utility>
#include <vector>

#include "director/CCDirector.h"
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

bool sameRunMatrix(const kmMat4& a, const kmMat4& b) { return std::memcmp(a.mat, b.mat, sizeof(a.mat)) == 0; }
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
    // False for a node that only skips its empty children.
    bool pictures = true;
    // Pictures that follow the node's own moves and turns (setCachesChildrenAsItMoves).
    bool follows = false;
    // The lengths of the node's placed axes in the last frame: pictures that follow are made
    // only once the node keeps its scale.
    float axes[2] = {0, 0};
    bool dirty = true;
    bool built = false;
    unsigned int generation = 0;
    kmMat4 projection, modelview;
    // The child array's length when the runs were found; a change of children marks dirty too.
    unsigned int childCount = 0;
    std::vector<std::unique_ptr<CCNodeDrawRun>> runs;
    // Per child of the sorted array, whether it is a static subtree that drew nothing; known
    // (as long as the array) from a frame that began and ended without a change.
    std::vector<unsigned char> emptyChildren;
    // The node's first drawing is over: the runs found then wait in readyRuns, each with the
    // target its picture will be drawn into, for the first frame that changes nothing.
    bool firstDrawn = false;
    std::vector<std::unique_ptr<CCNodeDrawRun>> readyRuns;
};

int CCNode::s_nDrawCachingNodes = 0;

void CCNode::registerDrawTrackedClass(const std::type_info& type) { trackedClasses().insert(std::type_index(type)); }

bool CCNode::isDrawTrackedClass(const std::type_info& type)
{
    return trackedClasses().count(std::type_index(type)) != 0;
}

void CCNode::setCachesStaticChildren(bool bCaches)
{
    if (bCaches) {
        if (!m_pDrawCache) {
            m_pDrawCache = new CCNodeDrawCache();
            ++s_nDrawCachingNodes;
        }
        m_pDrawCache->pictures = true;
        m_pDrawCache->follows = false;
    } else if (m_pDrawCache) {
        delete m_pDrawCache;
        m_pDrawCache = NULL;
        --s_nDrawCachingNodes;
    }
}

void CCNode::setCachesChildrenAsItMoves(bool bCaches)
{
    if (!bCaches) {
        if (m_pDrawCache && m_pDrawCache->follows) setCachesStaticChildren(false);
        return;
    }
    if (m_pDrawCache && m_pDrawCache->follows) return;
    // Pictures of the other kind are let go.
    setCachesStaticChildren(false);
    setCachesStaticChildren(true);
    m_pDrawCache->follows = true;
}

bool CCNode::cachesChildrenAsItMoves() const { return m_pDrawCache != NULL && m_pDrawCache->follows; }

bool CCNode::cachesStaticChildren() const { return m_pDrawCache != NULL && m_pDrawCache->pictures; }

void CCNode::setSkipsEmptyChildren(bool bSkips)
{
    if (bSkips && !m_pDrawCache) {
        m_pDrawCache = new CCNodeDrawCache();
        m_pDrawCache->pictures = false;
        ++s_nDrawCachingNodes;
    } else if (!bSkips && m_pDrawCache && !m_pDrawCache->pictures) {
        setCachesStaticChildren(false);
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

namespace {
// The runs [first, last) of consecutive static children a node draws from pictures; a run never
// spans the node's own draw, made before the child at drawIndex.
std::vector<std::pair<unsigned int, unsigned int>> staticRunsOf(ccArray* arrayData, unsigned int count,
                                                                unsigned int drawIndex)
{
    std::vector<std::pair<unsigned int, unsigned int>> runs;
    unsigned int i = 0;
    while (i < count) {
        if (!isStaticSubtree((CCNode*)arrayData->arr[i])) {
            ++i;
            continue;
        }
        unsigned int last = i + 1;
        while (last < count && last != drawIndex && isStaticSubtree((CCNode*)arrayData->arr[last])) ++last;
        runs.emplace_back(i, last);
        i = last;
    }
    return runs;
}

// The frame's size in pixels, as a picture made now would take it.
bool pictureFrameSize(int& width, int& height)
{
    CCDirector* pDirector = CCDirector::sharedDirector();
    CCEGLView* pView = pDirector->getOpenGLView();
    const CCSize frame = pView ? pView->getFrameSize() : pDirector->getWinSize();
    width = (int)frame.width, height = (int)frame.height;
    return width > 0 && height > 0;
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
    const unsigned int generation = ccDrawContentGeneration();
    bool contentChanged = c->dirty || c->generation != generation || c->childCount != count;
    bool changed = contentChanged;
    bool bSettled = true;
    float axes[2] = {0, 0};
    if (c->follows) {
        // The node's own moves and turns keep the pictures; a new projection does not.
        contentChanged = changed = changed || !sameRunMatrix(projection, c->projection);
        const float* p = projection.mat;
        const float* mv = modelview.mat;
        for (int k = 0; k < 2; ++k) {
            const float x = p[0] * mv[k * 4] + p[4] * mv[k * 4 + 1] + p[8] * mv[k * 4 + 2] + p[12] * mv[k * 4 + 3];
            const float y = p[1] * mv[k * 4] + p[5] * mv[k * 4 + 1] + p[9] * mv[k * 4 + 2] + p[13] * mv[k * 4 + 3];
            axes[k] = std::sqrt(x * x + y * y);
            bSettled = bSettled && std::fabs(axes[k] - c->axes[k]) <= 1e-4f * axes[k];
        }
    } else {
        changed = changed || !sameRunMatrix(projection, c->projection) || !sameRunMatrix(modelview, c->modelview);
    }
    // What the children draw is what it was at the end of the last frame: the empty ones found
    // then are empty still; otherwise they are found in this frame when it changes nothing.
    if (contentChanged) c->emptyChildren.clear();
    const bool bLearn = !contentChanged && c->emptyChildren.size() != count;
    if (bLearn) c->emptyChildren.assign(count, 0);
    unsigned int drawIndex = 0;
    while (drawIndex < count) {
        CCNode* pNode = (CCNode*)arrayData->arr[drawIndex];
        if ((bAskZOrder ? pNode->getZOrder() : pNode->m_nZOrder) >= 0) break;
        ++drawIndex;
    }
    if (changed && c->built) {
        c->runs.clear();
        c->built = false;
    } else if (!changed && !c->built && c->pictures) {
        // Quiet for a whole frame: find the runs, whose pictures are made as they are drawn; a
        // run found at the node's first drawing keeps the target taken for it then.
        for (const auto& found : staticRunsOf(arrayData, count, drawIndex)) {
            std::unique_ptr<CCNodeDrawRun> run;
            for (auto& ready : c->readyRuns) {
                if (ready && ready->first == found.first && ready->last == found.second) run = std::move(ready);
            }
            if (!run) {
                run.reset(new CCNodeDrawRun());
                run->picture.setFollowsMoves(c->follows);
                run->first = found.first;
                run->last = found.second;
            }
            c->runs.push_back(std::move(run));
        }
        c->readyRuns.clear();
        c->built = true;
    }

    // The node's first drawing (its screen's first frame) finds the runs it will draw from
    // pictures and the box each one's drawing covers. Where those pictures will be made at their
    // own size (no spare of the frame's size will be there: a picture of the whole frame, a
    // screen's backdrop, keeps it), a target of that size is taken for each now: the frame the
    // picture is made in then touches no fresh memory. Not inside another's making.
    std::vector<std::pair<unsigned int, unsigned int>> prepared;
    CCDrawObserver runObserver;
    int frameWidth = 0, frameHeight = 0;
    if (!c->firstDrawn && c->pictures && !c->built && !ccDrawObserver() && CCRenderTarget::current() == 0 &&
        pictureFrameSize(frameWidth, frameHeight))
        prepared = staticRunsOf(arrayData, count, drawIndex);
    c->firstDrawn = true;
    size_t nextPrepared = 0;
    // Each run's children are drawn under an observer of their own (nothing else observes a
    // first drawing); at the run's end its box is known.
    auto startPreparing = [&](unsigned int i) {
        if (nextPrepared >= prepared.size() || i != prepared[nextPrepared].first) return;
        runObserver = CCDrawObserver();
        runObserver.minX = runObserver.minY = FLT_MAX;
        runObserver.maxX = runObserver.maxY = -FLT_MAX;
        runObserver.firstDrawing = true;
        ccSetDrawObserver(&runObserver);
    };
    auto endPreparing = [&](unsigned int i) {
        if (nextPrepared >= prepared.size() || i + 1 != prepared[nextPrepared].second) return;
        ccSetDrawObserver(NULL);
        const std::pair<unsigned int, unsigned int> range = prepared[nextPrepared++];
        int box[4];
        if (!CCDrawPicture::boxOf(runObserver, c->follows, frameWidth, frameHeight, box)) return;
        const int w = box[2] - box[0], h = box[3] - box[1];
        if (!c->follows && w == frameWidth && h == frameHeight) ccDrawPictureWillKeepFrameSpare();
        if (w > frameWidth || h > frameHeight || 2LL * w * h >= (long long)frameWidth * frameHeight ||
            !ccDrawPicturesMadeAtOwnSize(frameWidth, frameHeight))
            return;
        std::unique_ptr<CCNodeDrawRun> run(new CCNodeDrawRun());
        run->picture.setFollowsMoves(c->follows);
        run->first = range.first;
        run->last = range.second;
        if (run->picture.prepareTarget(w, h)) c->readyRuns.push_back(std::move(run));
    };

    size_t nextRun = 0;
    for (unsigned int i = 0; i <= count;) {
        if (i == drawIndex) this->draw();
        // A child's drawing may remove children (which marks the node): stop at the end.
        if (i >= count || i >= arrayData->num) break;
        CCNodeDrawRun* run = nextRun < c->runs.size() && c->runs[nextRun]->first == i ? c->runs[nextRun].get() : NULL;
        if (!run) {
            startPreparing(i);
            visitChildSkippingEmpty(i, bLearn);
            endPreparing(i);
            ++i;
            continue;
        }
        ++nextRun;
        auto drawStraight = [&] {
            for (unsigned int k = run->first; k < run->last && k < arrayData->num; ++k)
                ((CCNode*)arrayData->arr[k])->visit();
        };
        if (run->picture.made() && run->picture.usable(projection, modelview)) {
            run->picture.draw();
            i = run->last;
            continue;
        }
        if (run->picture.pending() && (!c->follows || bSettled)) {
            // A big picture taken a part a frame: drawn straight until it is whole.
            if (run->picture.takeMore(projection, modelview)) {
                run->picture.draw();
                i = run->last;
                continue;
            }
            if (run->picture.pending()) {
                drawStraight();
                i = run->last;
                continue;
            }
            // Its drawing changed before it was whole: as a picture gone stale.
            ++run->failures;
        }
        if (c->follows && (run->picture.made() || run->picture.pending() || !bSettled)) {
            // The node changed its scale: drawn straight until it keeps one for a frame.
            run->picture.release();
            if (!bSettled) {
                drawStraight();
                i = run->last;
                continue;
            }
        }
        // A picture that went stale without the node seeing a change, or one that could not be
        // made, is tried again once; after that the run is drawn straight until a change.
        if (run->picture.made()) {
            ++run->failures;
            run->picture.release();
        }
        if (run->failures < 2 && !ccDrawPictureMayBeMade()) {
            // Made in a later frame; a node with more runs than that waits for them.
            drawStraight();
            i = run->last;
            continue;
        }
        if (run->failures < 2) ccDrawPictureMade();
        if (run->failures < 2 && run->picture.make(drawStraight)) {
            run->picture.draw();
        } else if (run->picture.pending()) {
            drawStraight();
        } else {
            if (run->failures < 2) ++run->failures;
            run->picture.release();
            drawStraight();
        }
        i = run->last;
    }

    // A child's drawing that removed children ended the loop inside a run.
    if (ccDrawObserver() == &runObserver) ccSetDrawObserver(NULL);
    // Emptiness seen in a frame that changed something is not known.
    if (c->dirty || ccDrawContentGeneration() != generation || arrayData->num != count) c->emptyChildren.clear();
    // What the children changed while they were drawn is what they draw from now on.
    c->dirty = false;
    c->generation = ccDrawContentGeneration();
    c->childCount = count;
    c->projection = projection;
    c->modelview = modelview;
    c->axes[0] = axes[0];
    c->axes[1] = axes[1];
}

void CCNode::visitChildSkippingEmpty(unsigned int nIndex, bool bLearn)
{
    CCNodeDrawCache* c = m_pDrawCache;
    CCNode* pChild = (CCNode*)m_pChildren->data->arr[nIndex];
    const bool bKnown = !bLearn && c->emptyChildren.size() == m_pChildren->data->num;
    if (bKnown && c->emptyChildren[nIndex]) return;
    if (!bLearn || !isStaticSubtree(pChild)) {
        pChild->visit();
        return;
    }
    // Counts the child's draws, handing them on to any observer already watching.
    CCDrawObserver* pOuter = ccDrawObserver();
    CCDrawObserver observer;
    observer.minX = observer.minY = FLT_MAX;
    observer.maxX = observer.maxY = -FLT_MAX;
    ccSetDrawObserver(&observer);
    pChild->visit();
    ccSetDrawObserver(pOuter);
    if (pOuter) {
        pOuter->draws += observer.draws;
        pOuter->minX = std::min(pOuter->minX, observer.minX);
        pOuter->minY = std::min(pOuter->minY, observer.minY);
        pOuter->maxX = std::max(pOuter->maxX, observer.maxX);
        pOuter->maxY = std::max(pOuter->maxY, observer.maxY);
        pOuter->otherBlend = pOuter->otherBlend || observer.otherBlend;
        pOuter->scissored = pOuter->scissored || observer.scissored;
    }
    if (nIndex < c->emptyChildren.size()) c->emptyChildren[nIndex] = observer.draws == 0 ? 1 : 0;
}

NS_CC_END
