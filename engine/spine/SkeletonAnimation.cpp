#include "spine/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include "base/CCConsole.h"
#include "director/CCDirector.h"
#include "platform/CCFileUtils.h"
#include "render/CCDrawing.h"
#include "spine/Animation.h"
#include "spine/AnimationState.h"
#include "spine/Atlas.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJson.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

USING_NS_CC;

namespace spine {

namespace {

const ccBlendFunc kNormalBlend = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
const ccBlendFunc kAdditiveBlend = {GL_SRC_ALPHA, GL_ONE};
const size_t kMaxBatchVertices = 65532;

struct FileBytes
{
    std::unique_ptr<unsigned char[]> data;
    unsigned long size = 0;
};

// Reads a whole file quietly: the caller reports a failure in its own single line.
bool readFile(const std::string& path, FileBytes& out)
{
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    bool notify = files->isPopupNotify();
    files->setPopupNotify(false);
    out.data.reset(files->getFileData(path.c_str(), "rb", &out.size));
    files->setPopupNotify(notify);
    return out.data && out.size > 0;
}

// A figure read once and shared by every node made from the same files at the same scale:
// effects that play many times a second (pearl bursts, hits) would otherwise parse their atlas
// and skeleton anew each time. An entry is reused only while both files still hold the bytes it
// was read from, so a file replaced on disk (or in a package) is read again.
struct SharedFigure
{
    size_t atlasHash = 0;
    size_t jsonHash = 0;
    // Settled stamps of both files when they were hashed: while they still match, the files are
    // not read at all.
    bool stamped = false;
    CCFileUtils::FileStamp atlasStamp, jsonStamp;
    // The frame the stamps were last found unchanged in: within that frame they are trusted
    // without asking the file system again (a burst makes dozens of the same effect at once).
    unsigned int verifiedFrame = 0;
    bool verified = false;
    std::shared_ptr<spSkeletonData> data;
    std::vector<CCTexture2D*> textures;  // retained, one per atlas page
};

const size_t kMaxSharedFigures = 128;

std::unordered_map<std::string, SharedFigure>& sharedFigures()
{
    // Never destroyed: figures still held at exit stay reachable, like the texture cache.
    static auto* figures = new std::unordered_map<std::string, SharedFigure>();
    return *figures;
}

void forgetFigure(SharedFigure& figure)
{
    for (CCTexture2D* t : figure.textures) t->release();
    figure.textures.clear();
}

void purgeSharedFigures()
{
    for (auto& entry : sharedFigures()) forgetFigure(entry.second);
    sharedFigures().clear();
}

size_t hashOf(const FileBytes& bytes)
{
    return std::hash<std::string_view>()(std::string_view((const char*)bytes.data.get(), bytes.size));
}

GLubyte channel(float v)
{
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return (GLubyte)(v * 255 + 0.5f);
}

}  // namespace

SkeletonAnimation::SkeletonAnimation() {}

SkeletonAnimation::~SkeletonAnimation()
{
    for (CCTexture2D* t : m_textures) t->release();
}

SkeletonAnimation* SkeletonAnimation::createWithFile(const char* skeletonDataFile, const char* atlasFile, float scale)
{
    SkeletonAnimation* node = new SkeletonAnimation();
    if (node->initWithFiles(skeletonDataFile, atlasFile, scale)) {
        node->autorelease();
        return node;
    }
    delete node;
    return NULL;
}

bool SkeletonAnimation::initWithFiles(const char* skeletonDataFile, const char* atlasFile, float scale)
{
    if (!CCNodeRGBA::init()) return false;
    const char* jsonName = skeletonDataFile ? skeletonDataFile : "(null)";
    const char* atlasName = atlasFile ? atlasFile : "(null)";
    if (!skeletonDataFile || !atlasFile) {
        CCLog("SkeletonAnimation::createWithFile: no file name (%s, %s)", jsonName, atlasName);
        return false;
    }
    CCFileUtils* files = CCFileUtils::sharedFileUtils();

    std::string atlasPath = files->fullPathForFilename(atlasFile);
    std::string jsonPath = files->fullPathForFilename(skeletonDataFile);
    if (scale == 0) scale = 1 / CCDirector::sharedDirector()->getContentScaleFactor();
    // The scale's bits rather than its printed form: formatting a float cost more than the lookup.
    uint32_t scaleBits = 0;
    std::memcpy(&scaleBits, &scale, sizeof scaleBits);
    std::string key;
    key.reserve(atlasPath.size() + jsonPath.size() + 10);
    key.append(atlasPath).append(1, '\n').append(jsonPath).append(1, '\n');
    for (int shift = 28; shift >= 0; shift -= 4) key.push_back("0123456789abcdef"[(scaleBits >> shift) & 0xf]);
    auto useFigure = [this](const SharedFigure& figure) {
        m_data = figure.data;
        m_textures = figure.textures;
        for (CCTexture2D* t : m_textures) t->retain();
        m_skeleton.reset(new spSkeleton(m_data));
        m_state.reset(new spAnimationState());
    };
    const unsigned int frame = CCDirector::sharedDirector()->getTotalFrames();
    auto found = sharedFigures().find(key);
    if (found != sharedFigures().end() && found->second.stamped && found->second.verified &&
        found->second.verifiedFrame == frame) {
        useFigure(found->second);
        return true;
    }
    CCFileUtils::FileStamp atlasStamp, jsonStamp;
    const bool stamped = files->getFileStamp(atlasPath, atlasStamp) && atlasStamp.settled &&
                         files->getFileStamp(jsonPath, jsonStamp) && jsonStamp.settled;
    if (stamped && found != sharedFigures().end() && found->second.stamped && found->second.atlasStamp == atlasStamp &&
        found->second.jsonStamp == jsonStamp) {
        found->second.verified = true;
        found->second.verifiedFrame = frame;
        useFigure(found->second);
        return true;
    }

    FileBytes atlasBytes;
    // A missing file is reported once per name: effects retry it every time they play.
    if (!readFile(atlasPath, atlasBytes)) {
        if (CCFileUtils::firstReportOfMissing(std::string("skeleton atlas ") + atlasName))
            CCLog("SkeletonAnimation::createWithFile: atlas %s is missing or empty", atlasName);
        return false;
    }
    FileBytes jsonBytes;
    bool haveJson = readFile(jsonPath, jsonBytes);

    static bool purgeHooked = false;
    if (!purgeHooked) {
        CCDirector::addPurgeCachesHook(purgeSharedFigures);
        purgeHooked = true;
    }
    size_t atlasHash = hashOf(atlasBytes), jsonHash = haveJson ? hashOf(jsonBytes) : 0;
    if (haveJson && found != sharedFigures().end() && found->second.atlasHash == atlasHash &&
        found->second.jsonHash == jsonHash) {
        found->second.stamped = stamped;
        found->second.atlasStamp = atlasStamp;
        found->second.jsonStamp = jsonStamp;
        found->second.verified = stamped;
        found->second.verifiedFrame = frame;
        useFigure(found->second);
        return true;
    }

    std::string why;
    m_atlas = spAtlas::parse((const char*)atlasBytes.data.get(), atlasBytes.size, &why);
    if (!m_atlas) {
        CCLog("SkeletonAnimation::createWithFile: atlas %s: %s", atlasName, why.c_str());
        return false;
    }

    // Page images sit beside the atlas; their sizes are needed before the skeleton is read.
    std::string folder = atlasPath.substr(0, atlasPath.find_last_of('/') + 1);
    for (size_t i = 0; i < m_atlas->pages().size(); ++i) {
        const spAtlasPage& page = m_atlas->pages()[i];
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage((folder + page.name).c_str());
        if (!texture) {
            CCLog("SkeletonAnimation::createWithFile: atlas %s: page image %s cannot be loaded", atlasName,
                  page.name.c_str());
            return false;
        }
        texture->retain();
        m_textures.push_back(texture);
        m_atlas->page((int)i).rendererObject = texture;
        if (page.width <= 0 || page.height <= 0)
            m_atlas->setPageSize((int)i, (int)texture->getPixelsWide(), (int)texture->getPixelsHigh());
    }

    if (!haveJson) {
        if (CCFileUtils::firstReportOfMissing(std::string("skeleton ") + jsonName))
            CCLog("SkeletonAnimation::createWithFile: skeleton %s is missing or empty", jsonName);
        return false;
    }
    m_data = spSkeletonJson::readSkeletonData((const char*)jsonBytes.data.get(), jsonBytes.size, *m_atlas, scale, &why);
    if (!m_data) {
        CCLog("SkeletonAnimation::createWithFile: skeleton %s: %s", jsonName, why.c_str());
        return false;
    }
    m_skeleton.reset(new spSkeleton(m_data));
    m_state.reset(new spAnimationState());

    if (found != sharedFigures().end()) {
        forgetFigure(found->second);
        sharedFigures().erase(found);
    }
    if (sharedFigures().size() >= kMaxSharedFigures) purgeSharedFigures();
    SharedFigure& figure = sharedFigures()[key];
    figure.atlasHash = atlasHash;
    figure.jsonHash = jsonHash;
    figure.stamped = stamped;
    figure.atlasStamp = atlasStamp;
    figure.jsonStamp = jsonStamp;
    figure.verified = stamped;
    figure.verifiedFrame = frame;
    figure.data = m_data;
    figure.textures = m_textures;
    for (CCTexture2D* t : figure.textures) t->retain();
    return true;
}

// Updates run only while the node is on the running scene. Scheduling from creation instead
// would let the scheduler keep alive, forever, a figure that was made and never added.
void SkeletonAnimation::onEnter()
{
    CCNodeRGBA::onEnter();
    scheduleUpdate();
}

void SkeletonAnimation::onExit()
{
    unscheduleUpdate();
    CCNodeRGBA::onExit();
}

spTrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const char* name, bool loop)
{
    const spAnimation* animation = name ? m_data->findAnimation(name) : nullptr;
    if (!animation) {
        CCLog("SkeletonAnimation::setAnimation: no animation \"%s\"", name ? name : "(null)");
        return NULL;
    }
    spTrackEntry* entry = m_state->setAnimation(trackIndex, animation, loop);
    pose();
    return entry;
}

spTrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const char* name, bool loop, float delay)
{
    const spAnimation* animation = name ? m_data->findAnimation(name) : nullptr;
    if (!animation) {
        CCLog("SkeletonAnimation::addAnimation: no animation \"%s\"", name ? name : "(null)");
        return NULL;
    }
    spTrackEntry* entry = m_state->addAnimation(trackIndex, animation, loop, delay);
    pose();
    return entry;
}

spTrackEntry* SkeletonAnimation::getCurrent(int trackIndex) { return m_state->getCurrent(trackIndex); }

void SkeletonAnimation::setMix(const char* fromAnimation, const char* toAnimation, float duration)
{
    const spAnimation* from = fromAnimation ? m_data->findAnimation(fromAnimation) : nullptr;
    const spAnimation* to = toAnimation ? m_data->findAnimation(toAnimation) : nullptr;
    if (!from || !to) {
        CCLog("SkeletonAnimation::setMix: no animation \"%s\" or \"%s\"", fromAnimation ? fromAnimation : "(null)",
              toAnimation ? toAnimation : "(null)");
        return;
    }
    m_state->data().setMix(from, to, duration);
}

void SkeletonAnimation::clearTracks()
{
    m_state->clearTracks();
    pose();
}

void SkeletonAnimation::clearTrack(int trackIndex)
{
    m_state->clearTrack(trackIndex);
    pose();
}

void SkeletonAnimation::setAnimationListener(std::function<void(int, spEventType, int)> listener)
{
    m_state->listener = std::move(listener);
}

void SkeletonAnimation::pose()
{
    // Every frame starts from the setup pose, so what an animation does not key is never left
    // over from the one before.
    m_skeleton->setToSetupPose();
    m_state->apply(*m_skeleton);
    m_skeleton->updateWorldTransform();
}

void SkeletonAnimation::update(float deltaTime)
{
    m_state->update(deltaTime * timeScale);
    pose();
}

void SkeletonAnimation::flush(CCRenderHandle texture, const ccBlendFunc& blend)
{
    if (m_indices.empty()) return;
    ccDrawTriangles(texture, m_vertices.data(), (int)m_vertices.size(), m_indices.data(), (int)m_indices.size(), blend);
    m_vertices.clear();
    m_indices.clear();
}

void SkeletonAnimation::draw()
{
    const ccColor3B& tint = getDisplayedColor();
    const spColor& sk = m_skeleton->color;
    float r = tint.r / 255.0f * sk.r, g = tint.g / 255.0f * sk.g, b = tint.b / 255.0f * sk.b;
    float a = getDisplayedOpacity() / 255.0f * sk.a;
    if (a <= 0) return;

    m_pageHandles.resize(m_textures.size());
    for (size_t i = 0; i < m_textures.size(); ++i) m_pageHandles[i] = m_textures[i]->getRenderHandle();

    // Consecutive slots on the same page with the same blend go out in one call.
    CCRenderHandle texture = 0;
    ccBlendFunc blend = kNormalBlend;
    float corners[8];
    for (int index : m_skeleton->drawOrder) {
        const spSlot& slot = m_skeleton->slots[index];
        const spRegionAttachment* att = m_skeleton->attachmentOf(slot);
        if (!att) continue;
        float alpha = a * slot.color.a * att->color.a;
        if (alpha <= 0) continue;
        CCRenderHandle pageTexture = m_pageHandles[att->page];
        const ccBlendFunc& slotBlend = slot.data->blendMode == SP_BLEND_MODE_ADDITIVE ? kAdditiveBlend : kNormalBlend;
        if (pageTexture != texture || slotBlend.src != blend.src || slotBlend.dst != blend.dst ||
            m_vertices.size() + 4 > kMaxBatchVertices) {
            flush(texture, blend);
            texture = pageTexture;
            blend = slotBlend;
        }
        ccColor4B color = ccc4(channel(r * slot.color.r * att->color.r), channel(g * slot.color.g * att->color.g),
                               channel(b * slot.color.b * att->color.b), channel(alpha));
        m_skeleton->computeVertices(slot, *att, corners);
        unsigned short base = (unsigned short)m_vertices.size();
        for (int i = 0; i < 4; ++i) {
            CCRenderVertex v;
            v.x = corners[i * 2];
            v.y = corners[i * 2 + 1];
            v.u = att->uvs[i * 2];
            v.v = att->uvs[i * 2 + 1];
            v.color = color;
            m_vertices.push_back(v);
        }
        const unsigned short quad[6] = {0, 1, 2, 2, 3, 0};
        for (unsigned short q : quad) m_indices.push_back((unsigned short)(base + q));
    }
    flush(texture, blend);
}

}  // namespace spine
