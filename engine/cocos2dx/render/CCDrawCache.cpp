#include "render/CCDrawCache.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "director/CCDirector.h"
#include "platform/CCEGLView.h"
#include "platform/CCGL.h"

NS_CC_BEGIN

namespace {
unsigned int s_generation = 1;
CCDrawObserver* s_observer = nullptr;

bool sameMatrix(const kmMat4& a, const kmMat4& b) { return std::memcmp(a.mat, b.mat, sizeof(a.mat)) == 0; }
}  // namespace

unsigned int ccDrawContentGeneration() { return s_generation; }
void ccDrawContentChanged() { ++s_generation; }
void ccSetDrawObserver(CCDrawObserver* observer) { s_observer = observer; }
CCDrawObserver* ccDrawObserver() { return s_observer; }

bool CCDrawPicture::begin()
{
    // Pictures are made in the frame's own pixels only.
    if (CCRenderTarget::current() != 0) return false;
    CCDirector* pDirector = CCDirector::sharedDirector();
    CCEGLView* pView = pDirector->getOpenGLView();
    CCSize frame = pView ? pView->getFrameSize() : pDirector->getWinSize();
    const int width = (int)frame.width, height = (int)frame.height;
    if (width <= 0 || height <= 0 || !m_target.ensure(width, height)) return false;
    m_width = width;
    m_height = height;
    kmGLGetMatrix(KM_GL_PROJECTION, &m_projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &m_modelview);
    // The whole drawing goes into the picture; the frame's scissor box applies when it is drawn.
    m_bScissorWasOn = pView && pView->isScissorEnabled();
    if (m_bScissorWasOn) {
        m_scissor = pView->getScissorInPixels();
        pView->enableScissor(false);
    }
    // Drawing into the picture's own target changes no texture anything else shows.
    const unsigned int generation = s_generation;
    m_target.push();
    s_generation = generation;
    CCRenderBackend::current()->clear(ccc4f(0, 0, 0, 0));
    m_observer = CCDrawObserver();
    m_observer.minX = m_observer.minY = FLT_MAX;
    m_observer.maxX = m_observer.maxY = -FLT_MAX;
    m_pPreviousObserver = s_observer;
    s_observer = &m_observer;
    return true;
}

bool CCDrawPicture::end()
{
    s_observer = m_pPreviousObserver;
    CCRenderTarget::pop();
    CCEGLView* pView = CCDirector::sharedDirector()->getOpenGLView();
    if (m_bScissorWasOn && pView) {
        pView->setScissorInPixels((int)m_scissor.origin.x, (int)m_scissor.origin.y, (int)m_scissor.size.width,
                                  (int)m_scissor.size.height);
        pView->enableScissor(true);
    }
    m_bMade = false;
    if (m_observer.otherBlend || m_observer.scissored) return false;
    CCRenderBackend* backend = CCRenderBackend::current();
    if (m_texture && m_textureSerial == backend->serial()) backend->destroyTexture(m_texture);
    m_texture = 0;
    m_bEmpty = m_observer.draws == 0 || m_observer.maxX <= m_observer.minX || m_observer.maxY <= m_observer.minY;
    if (!m_bEmpty) {
        int x0 = std::max(0, (int)std::floor(m_observer.minX));
        int y0 = std::max(0, (int)std::floor(m_observer.minY));
        int x1 = std::min(m_width, (int)std::ceil(m_observer.maxX));
        int y1 = std::min(m_height, (int)std::ceil(m_observer.maxY));
        m_bEmpty = x1 <= x0 || y1 <= y0;
        m_rect = CCPixelRect{x0, y0, x1 - x0, y1 - y0};
    }
    if (!m_bEmpty) {
        std::vector<unsigned char> pixels;
        if (backend->readPixels(m_target.handle(), m_rect, pixels)) {
            CCRenderTarget::straighten(pixels);
            m_texture = backend->createTexture(m_rect.w, m_rect.h, pixels.data());
            if (!m_texture) return false;
            m_textureSerial = backend->serial();
            // The target is needed no more: the copy stands in for it.
            m_target.release();
        }
    }
    m_generation = ccDrawContentGeneration();
    m_bMade = true;
    return true;
}

bool CCDrawPicture::usable() const
{
    if (!m_bMade || m_generation != ccDrawContentGeneration() || CCRenderTarget::current() != 0) return false;
    CCRenderBackend* backend = CCRenderBackend::current();
    if (!m_bEmpty && !(m_texture ? m_textureSerial == backend->serial() : m_target.handle() != 0)) return false;
    kmMat4 projection, modelview;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
    return sameMatrix(projection, m_projection) && sameMatrix(modelview, m_modelview);
}

void CCDrawPicture::draw() const
{
    if (m_bEmpty) return;
    const ccColor4B white = {255, 255, 255, 255};
    const float x0 = (float)m_rect.x, y0 = (float)m_rect.y;
    const float x1 = x0 + m_rect.w, y1 = y0 + m_rect.h;
    CCRenderVertex v[4];
    if (m_texture) {
        // The copy's first row is the rectangle's top row.
        v[0] = {x0, y0, 0, 1, white};
        v[1] = {x1, y0, 1, 1, white};
        v[2] = {x0, y1, 0, 0, white};
        v[3] = {x1, y1, 1, 0, white};
    } else {
        const float w = (float)m_width, h = (float)m_height;
        v[0] = {x0, y0, x0 / w, 1 - y0 / h, white};
        v[1] = {x1, y0, x1 / w, 1 - y0 / h, white};
        v[2] = {x0, y1, x0 / w, 1 - y1 / h, white};
        v[3] = {x1, y1, x1 / w, 1 - y1 / h, white};
    }
    static const unsigned short kIndices[6] = {0, 1, 2, 2, 1, 3};
    const ccBlendFunc blend = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    CCDrawObserver* pObserver = s_observer;
    if (pObserver) {
        // A picture drawn inside the making of another counts as its own drawing.
        ++pObserver->draws;
        pObserver->minX = std::min(pObserver->minX, x0);
        pObserver->minY = std::min(pObserver->minY, y0);
        pObserver->maxX = std::max(pObserver->maxX, x1);
        pObserver->maxY = std::max(pObserver->maxY, y1);
    }
    CCRenderBackend::current()->drawTriangles(m_texture ? m_texture : m_target.handle(), v, 4, kIndices, 6, blend);
}

void CCDrawPicture::release()
{
    CCRenderBackend* backend = CCRenderBackend::current();
    if (m_texture && m_textureSerial == backend->serial()) backend->destroyTexture(m_texture);
    m_texture = 0;
    m_target.release();
    m_bMade = false;
}

NS_CC_END
