/*
 * Shows one image on a sprite and can cut it down to a progress bar, using a second sprite when
 * the bar grows from both ends. Loading an image records where its frame lies in the texture, and
 * setProgress later turns cuts given in image coordinates into texture rectangles inside that
 * frame. The uncut size is taken once, before the first cut, because cutting changes the sprite's
 * own size. freeRes empties the sprites but keeps the image name, from which recreateRes loads the
 * picture again.
 */
#include "modules/UIWidget/UINode_Texture.h"

#include <algorithm>
#include "modules/UIWidget/UIDataManager.h"
#include "modules/UIWidget/UINodeData.h"
#include "platform/CCFileUtils.h"
#include "platform/KVResManager.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"

USING_NS_CC;

namespace KelvoUI {

namespace {

// The cut, given in the image's own coordinates (origin at its top left), as a rectangle of
// the texture. A turned frame's width runs down the texture and its top lies at the right.
CCRect cutInTexture(const CCRect& frame, bool bRotated, CCRect cut)
{
    // The cut is limited to what the frame has left to the right of and below its origin, and
    // never goes negative. In a frame 40 wide, a cut starting at 30 with width 20 becomes 10 wide,
    // so neighbouring atlas images cannot show.
    cut.size.width = std::max(0.0f, std::min(cut.size.width, frame.size.width - cut.origin.x));
    cut.size.height = std::max(0.0f, std::min(cut.size.height, frame.size.height - cut.origin.y));
    if (!bRotated) return CCRectMake(frame.origin.x + cut.origin.x, frame.origin.y + cut.origin.y, cut.size.width,
                                     cut.size.height);
    // For a turned frame at (100, 50) of size 40 x 20, the cut (10, 5, 20, 8) starts at x = 100 +
    // 20 - 5 - 8 = 107 and y = 50 + 10 = 60. Width and height stay unswapped, because
    // setTextureRect is told about the turn. Unturned, the same cut would start at (110, 55).
    return CCRectMake(frame.origin.x + frame.size.height - cut.origin.y - cut.size.height,
                      frame.origin.y + cut.origin.x, cut.size.width, cut.size.height);
}

void showCut(CCSprite* pSprite, const CCRect& frame, bool bRotated, const CCRect& cut)
{
    CCRect rect = cutInTexture(frame, bRotated, cut);
    pSprite->setTextureRect(rect, bRotated, rect.size);
}

void clearSprite(CCSprite* pSprite)
{
    // The cap sprite exists only once a bar has been drawn from both ends, so null is an ordinary
    // case here.
    if (!pSprite) return;
    pSprite->setTexture(NULL);
    pSprite->setTextureRect(CCRectZero);
}

}  // namespace

CUINode_Texture::CUINode_Texture()
    : m_pSprite(NULL),
      m_bFlipX(false),
      m_bFlipY(false),
      m_sizeFull(CCSizeZero),
      m_bFullSizeTaken(false),
      m_eProgressType(E_ProgressBar_BothEnds),
      m_fProgress(0),
      m_pCapSprite(NULL),
      m_rectFrame(CCRectZero),
      m_bFrameRotated(false),
      m_rectCapFrame(CCRectZero),
      m_bCapFrameRotated(false),
      m_bResFreed(false)
{
}

CUINode_Texture::~CUINode_Texture()
{
    // These match the retain calls in createNode and initCapSprite.
    CC_SAFE_RELEASE(m_pSprite);
    CC_SAFE_RELEASE(m_pCapSprite);
}

CUINode_Texture* CUINode_Texture::createUINode_Texture(const char* szFile, bool bAutorelease)
{
    if (!szFile || !*szFile) return NULL;
    CCSpriteFrame* pFrame = CKVResManager::shared()->getSpriteFrameByFile(szFile);
    if (!pFrame) return NULL;
    const CCRect& rect = pFrame->getRect();
    if (rect.equals(CCRectZero)) return NULL;
    CUINodeData_Texture* pData =
        dynamic_cast<CUINodeData_Texture*>(CUIDataManager::shared()->createUINodeData(E_UINodeType_Texture));
    // The cast gives null both when no record was made and when it has another type.
    if (!pData) return NULL;
    pData->m_strName = szFile;
    pData->m_strImage = szFile;
    pData->m_rectAbsolute = rect;

    CUINode* pMade = CUINode::createUINode(E_UINodeType_Texture, bAutorelease);
    CUINode_Texture* pNode = dynamic_cast<CUINode_Texture*>(pMade);
    if (!pNode) {
        // A node that is not autoreleased still carries the reference from its creation, so it is
        // released here when it has the wrong type.
        if (pMade && !bAutorelease) pMade->release();
        return NULL;
    }
    pNode->initBaseData(pData);
    pNode->createNode();
    // The frame found above is shown directly, which saves a second lookup by name.
    pNode->showFrame(pNode->m_pSprite, pFrame, pNode->m_rectFrame, pNode->m_bFrameRotated);
    pNode->updateUISize();
    return pNode;
}

void CUINode_Texture::createNode()
{
    if (m_pSprite) return;
    m_pSprite = CCSprite::create();
    // CCSprite::create returns an autoreleased sprite, so the widget takes a reference of its own.
    m_pSprite->retain();
    setUINode(m_pSprite);
}

void CUINode_Texture::initNode()
{
    if (!m_pSprite) return;
    if (CUINodeData_Texture* pData = dynamic_cast<CUINodeData_Texture*>(m_pBaseData)) {
        // The image comes before the flips, because initialising a sprite from a frame or a file
        // resets its mirroring.
        setTexture(pData->m_strImage.c_str());
        m_bFlipX = pData->m_bFlipX;
        m_pSprite->setFlipX(m_bFlipX);
        m_bFlipY = pData->m_bFlipY;
        m_pSprite->setFlipY(m_bFlipY);
    }
    CUINode::initNode();
}

void CUINode_Texture::showFrame(CCSprite* pSprite, CCSpriteFrame* pFrame, CCRect& rectFrame, bool& bRotated)
{
    // The sprite is initialised in place, so it remains the same object and pointers to it stay
    // valid.
    pSprite->initWithSpriteFrame(pFrame);
    rectFrame = pFrame->getRect();
    bRotated = pFrame->isRotated();
}

void CUINode_Texture::setTexture(const char* szFile)
{
    if (!m_pSprite) return;
    m_bResFreed = false;
    if (!szFile || !*szFile) {
        // No picture is wanted, so a later recreateRes must not bring the last one back (a
        // pooled list page reset from its layout would show the previous item's picture).
        m_strImageName.clear();
        clearSprite(m_pSprite);
        m_rectFrame = CCRectZero;
        m_bFrameRotated = false;
    } else if (CCSpriteFrame* pFrame = CKVResManager::shared()->getSpriteFrameByFile(szFile)) {
        // The name is kept without its folder, the form in which initCapSprite looks it up in the
        // frame cache.
        m_strImageName = CCFileUtils::sharedFileUtils()->getFileNameWithoutPath(szFile);
        showFrame(m_pSprite, pFrame, m_rectFrame, m_bFrameRotated);
    } else if (m_pSprite->initWithFile(szFile)) {
        CCSize size = m_pSprite->getTexture()->getContentSize();
        // A texture of its own has no atlas around it, so the frame is the whole image and cuts
        // start from its origin.
        m_rectFrame = CCRectMake(0, 0, size.width, size.height);
        m_bFrameRotated = false;
    }
    updateUISize();
}

void CUINode_Texture::showSpriteFrame(const std::string& strBareName, CCSpriteFrame* pFrame)
{
    if (!m_pSprite) return;
    // Without a frame or a name, setTexture decides what happens: an empty name clears the
    // picture, any other is looked up.
    if (!pFrame || strBareName.empty()) {
        setTexture(strBareName.c_str());
        return;
    }
    m_bResFreed = false;
    m_strImageName = strBareName;
    showFrame(m_pSprite, pFrame, m_rectFrame, m_bFrameRotated);
    updateUISize();
}

void CUINode_Texture::freeRes()
{
    clearSprite(m_pSprite);
    clearSprite(m_pCapSprite);
    // Marks the picture as gone, so recreateRes knows it has to load. setTexture and
    // showSpriteFrame take the mark away again.
    m_bResFreed = true;
}

void CUINode_Texture::recreateRes()
{
    if (m_strImageName.empty()) return;
    // A page reset from its layout has shown its pictures again before it enters.
    if (m_bResFreed) setTexture(m_strImageName.c_str());
    // Loading may have reset the mirroring, so the remembered flips are applied again.
    m_pSprite->setFlipX(m_bFlipX);
    m_pSprite->setFlipY(m_bFlipY);
    if (m_pCapSprite) takeFullSize();
}

void CUINode_Texture::updateUISize() { transformNodeSize(m_pSprite); }

void CUINode_Texture::setColor(const ccColor3B& color)
{
    // Both sprites get the same colour, so a bar drawn from both ends looks like one image.
    if (m_pSprite) m_pSprite->setColor(color);
    if (m_pCapSprite) m_pCapSprite->setColor(color);
    CUINode::setColor(color);
}

void CUINode_Texture::setOpacity(GLubyte opacity)
{
    if (m_pSprite) m_pSprite->setOpacity(opacity);
    if (m_pCapSprite) m_pCapSprite->setOpacity(opacity);
    CUINode::setOpacity(opacity);
}

void CUINode_Texture::setFlipX(bool bFlipX)
{
    m_bFlipX = bFlipX;
    if (m_pSprite) m_pSprite->setFlipX(bFlipX);
}

void CUINode_Texture::takeFullSize()
{
    // After a cut the sprite reports the size of the cut, so a second reading would make the bar
    // shrink with each call.
    if (m_bFullSizeTaken) return;
    m_sizeFull = m_pSprite->getContentSize();
    m_bFullSizeTaken = true;
}

void CUINode_Texture::setProgressType(E_ProgressBarType eType)
{
    if (!m_pSprite) return;
    // The size is taken before the switch, because setProgress below may cut the sprite.
    takeFullSize();
    switch (eType) {
        case E_ProgressBar_BothEnds:
        case E_ProgressBar_Horizontal:
            if (eType != m_eProgressType) {
                m_eProgressType = eType;
                setProgress(m_fProgress);
            }
            break;
        case E_ProgressBar_Vertical:
        case E_ProgressBar_VerticalTop: m_eProgressType = eType; break;
        default: break;
    }
}

void CUINode_Texture::setProgress(float fProgress)
{
    if (!m_pSprite) return;
    // Written so that NaN counts as 0.
    m_fProgress = fProgress > 1.0f ? 1.0f : (fProgress >= 0.0f ? fProgress : 0.0f);
    takeFullSize();
    float w = m_sizeFull.width, h = m_sizeFull.height, p = m_fProgress;
    switch (m_eProgressType) {
        case E_ProgressBar_BothEnds: {
            initCapSprite();
            if (!m_pCapSprite) return;
            // With w = 200 and p = 0.5, half is 50: the main sprite shows columns 0 to 50 and the
            // cap starts at 200 * 0.75 = 150 and shows the last 50. At p = 1 the parts are 100
            // wide each and together make up the whole image.
            float half = w * p / 2;
            showCut(m_pSprite, m_rectFrame, m_bFrameRotated, CCRectMake(0, 0, half, h));
            showCut(m_pCapSprite, m_rectCapFrame, m_bCapFrameRotated, CCRectMake(w * (1 - p / 2), 0, half, h));
            const CCPoint& pos = m_pSprite->getPosition();
            // half counts image pixels, so it is scaled to find where the left part ends. With
            // half = 50 and a scale of 2, the cap stands 100 to the right of the main sprite.
            m_pCapSprite->setPosition(ccp(pos.x + half * m_pSprite->getScaleX(), pos.y));
            break;
        }
        case E_ProgressBar_Horizontal:
            showCut(m_pSprite, m_rectFrame, m_bFrameRotated, CCRectMake(0, 0, w * p, h));
            break;
        case E_ProgressBar_Vertical:
            showCut(m_pSprite, m_rectFrame, m_bFrameRotated, CCRectMake(0, 0, w, h * p));
            break;
        case E_ProgressBar_VerticalTop:
            showCut(m_pSprite, m_rectFrame, m_bFrameRotated, CCRectMake(0, 0, w, h * p));
            // With h = 80 and p = 0.25, the top 20 rows are shown and the sprite is placed at y =
            // 60.
            m_pSprite->setPosition(ccp(0, h * (1 - p)));
            break;
        default: break;
    }
}

void CUINode_Texture::initCapSprite()
{
    // The cap is made once, on the first drawing from both ends; later calls return here.
    if (m_pCapSprite || m_eProgressType != E_ProgressBar_BothEnds) return;
    m_pCapSprite = CCSprite::create();
    m_pCapSprite->retain();
    setUINode(m_pCapSprite);
    CCSpriteFrame* pFrame = m_strImageName.empty()
                                ? NULL
                                : CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(m_strImageName.c_str());
    // Without a frame the cap stays empty: its frame rectangle is still zero, so cutInTexture
    // reduces its cuts to nothing.
    if (!pFrame) return;
    showFrame(m_pCapSprite, pFrame, m_rectCapFrame, m_bCapFrameRotated);
    transformNodeSize(m_pCapSprite);
}

}  // namespace KelvoUI
