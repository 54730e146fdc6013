#include "UIWindow/Login/DataLoader.h"

#include <algorithm>
#include <memory>
#include <functional>
#include <string>
#include <rapidjson/document.h>
#include "DataPool/CacheData/CacheData.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/HttpEngine.h"
#include "Network/NetDefine.h"
#include "UIWindow/Guide/GuideUI.h"
#include "UIWindow/Login/GuiLogin.h"
#include "UIWindow/Login/SessionCatchUp.h"
#include "UIWindow/MainScene/GuiMainScene_V2.h"
#include "UIWindow/UIWindow.h"
#include "UIWindow/UIWindowDB.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "base/CCDictionary.h"
#include "director/CCDirector.h"
#include "director/CCScheduler.h"
#include "label_nodes/CCLabelPictures.h"
#include "local/KVFileCommit.h"
#include "modules/UIWidget/UIDataManager.h"
#include "modules/UIWidget/UIInterfaceData.h"
#include "modules/UIWidget/UINodeData.h"
#include "modules/UIWidget/UINode_Text.h"
#include "modules/UIWidget/UITextFieldTTF.h"
#include "platform/CCFileUtils.h"
#include "platform/KVResManager.h"
#include "render/CCRenderBackend.h"
#include "spine/SkeletonAnimation.h"

namespace {

// A few milliseconds of decoding per frame, in frames that mostly wait on the server.
const size_t kTownImagesPerFrame = 6;
// Beside them, a few of the town's text pictures, a millisecond or two each.
const size_t kTownTextsPerFrame = 3;

// The images the town's layout names, then those it sets in code, then those of the guide's
// overlay, which a first login shows over the town's first frame (it is no window, so it has no
// row of its own).
std::vector<std::string> townImages()
{
    std::vector<std::string> images = CGuiMainScene_V2::imagesOnOpen();
    ns_GuiLogin::addLayoutImages(CGuideUI::layoutFile(), images);
    return images;
}

}  // namespace

namespace ns_GuiLogin {

void addLayoutImages(const char* szFile, std::vector<std::string>& images)
{
    if (!szFile || !*szFile) return;
    // The path the page manager asks for, so the page reuses this parse.
    std::string path = cocos2d::CCFileUtils::sharedFileUtils()->fullPathForFilename(szFile);
    KelvoUI::CUIInterfaceData* pData = KelvoUI::CUIDataManager::shared()->getUIInterfaceData(path.c_str());
    if (!pData) return;
    cocos2d::CCDictionary* pNodes = pData->m_pNodeDataDict;
    cocos2d::CCDictElement* pElement = nullptr;
    CCDICT_FOREACH(pNodes, pElement)
    {
        cocos2d::CCObject* pObject = pElement->getObject();
        std::vector<const std::string*> named;
        if (auto* pTexture = dynamic_cast<KelvoUI::CUINodeData_Texture*>(pObject)) {
            named = {&pTexture->m_strImage};
        } else if (auto* pButton = dynamic_cast<KelvoUI::CUINodeData_SpriteButton*>(pObject)) {
            named = {&pButton->m_strNormalImage, &pButton->m_strSelectImage, &pButton->m_strDisableImage};
        } else if (auto* pAction = dynamic_cast<KelvoUI::CUINodeData_ActionBtn*>(pObject)) {
            named = {&pAction->m_strImage};
        }
        for (const std::string* pImage : named) addImage(*pImage, images);
    }
}

void addImage(const std::string& image, std::vector<std::string>& images)
{
    if (!image.empty() && std::find(images.begin(), images.end(), image) == images.end()) images.push_back(image);
}

void addWindowImages(E_UIWindowId eId, std::vector<std::string>& images)
{
    const S_TableUI* pRow = CUIWindowDB::shared()->getUIWndDB(eId);
    addLayoutImages(pRow ? CUIWindowDB::shared()->getXmlFile(pRow) : nullptr, images);
}

namespace {

KelvoUI::CUIInterfaceData* windowLayout(E_UIWindowId eId)
{
    const S_TableUI* pRow = CUIWindowDB::shared()->getUIWndDB(eId);
    const char* szFile = pRow ? CUIWindowDB::shared()->getXmlFile(pRow) : nullptr;
    if (!szFile || !*szFile) return nullptr;
    std::string path = cocos2d::CCFileUtils::sharedFileUtils()->fullPathForFilename(szFile);
    return KelvoUI::CUIDataManager::shared()->getUIInterfaceData(path.c_str());
}

bool isDecorated(const KelvoUI::CUINodeData_Text& text)
{
    // As the text widget reads its record: a width of 1 or less means none.
    return !text.m_strText.empty() &&
           ((double)text.m_fRimWidth - 1 > 0.00001 || (double)text.m_fShadowWidth - 1 > 0.00001);
}

// Calls fn with each text record of the window's layout until it answers false.
void forEachWindowText(E_UIWindowId eId, const std::function<bool(KelvoUI::CUINodeData_Text&)>& fn)
{
    KelvoUI::CUIInterfaceData* pData = windowLayout(eId);
    if (!pData) return;
    cocos2d::CCDictionary* pNodes = pData->m_pNodeDataDict;
    cocos2d::CCDictElement* pElement = nullptr;
    CCDICT_FOREACH(pNodes, pElement)
    {
        auto* pText = dynamic_cast<KelvoUI::CUINodeData_Text*>(pElement->getObject());
        if (pText && !fn(*pText)) return;
    }
}

}  // namespace

void addWindowDecoratedTexts(E_UIWindowId eId, std::vector<std::string>& names)
{
    forEachWindowText(eId, [&names](KelvoUI::CUINodeData_Text& text) {
        if (text.m_bVisible && isDecorated(text)) addImage(text.m_strName, names);
        return true;
    });
}

void keepWindowText(E_UIWindowId eId, const std::string& name)
{
    forEachWindowText(eId, [&name](KelvoUI::CUINodeData_Text& text) {
        if (text.m_strName != name) return true;
        // A widget of its own, made as the page makes it; it goes with the frame's pool.
        KelvoUI::CUINode* pNode = KelvoUI::CUINode::createUINode(KelvoUI::E_UINodeType_Text, true);
        if (auto* pWidget = dynamic_cast<KelvoUI::CUINode_Text*>(pNode)) {
            pWidget->initBaseData(&text);
            pWidget->createNode();
            pWidget->initNode();
            cocos2d::keepLabelPicture(pWidget->getTextField());
        }
        return false;
    });
}

CDataLoader::CDataLoader()
    : m_eDT(eDT_END), m_pCB(nullptr), m_wnd(nullptr), m_bLocalDefinitionLoaded(false), m_nTownImage(0),
      m_bPreloading(false)
{
}

CDataLoader::~CDataLoader()
{
    CC_SAFE_RELEASE_NULL(m_wnd);
}

CDataLoader* CDataLoader::shared()
{
    // Never purged: a log-out leaves it idle for the next login. Never destroyed either, so no
    // engine object is released after the engine has gone at exit.
    static CDataLoader* s_pLoader = new CDataLoader();
    return s_pLoader;
}

bool CDataLoader::startLoading(SEL_LoadedCallback pfnComplete, CUIWindow* pWnd)
{
    if (m_eDT != eDT_END) {
        cocos2d::CCLog("ERROR : cannot start loading because m_eDT = %d !! m_eDT should be eDT_END !!!", (int)m_eDT);
        return false;
    }
    if (!pfnComplete || !pWnd) {
        cocos2d::CCLog("ERROR : complete_cb or wnd is NULL !!!");
        return false;
    }
    // A login reads the server itself where the device is behind: a session's catch-up still on
    // its way belongs to the session that ended.
    CSessionCatchUp::purgeShared();
    // Queued, not pushed: the login's own request still has the pop of window 0 waiting in the
    // manager's queue, and a push now would be followed by that pop. Queued after it, the
    // waiting window opens again in the same pass.
    CUIWindowManager::shared()->pushUIWndQueued(E_UIWND_Networking, nullptr);
    m_eDT = eDT_CacheData;
    m_pCB = pfnComplete;
    pWnd->retain();
    CC_SAFE_RELEASE(m_wnd);
    m_wnd = pWnd;
    startTownPreload();
    load();
    return true;
}

void CDataLoader::startTownPreload()
{
    m_vecTownImages.clear();
    for (const std::string& image : townImages()) m_vecTownImages.push_back({image, std::string()});
    // The figures' skeletons read ahead into the shared figure cache the town's figures use.
    std::vector<std::string> skeletons = CGuiMainScene_V2::skeletonsOnOpen();
    for (size_t i = 0; i + 1 < skeletons.size(); i += 2) m_vecTownImages.push_back({skeletons[i], skeletons[i + 1]});
    m_nTownImage = 0;
    m_vecTownTexts = CGuiMainScene_V2::textsOnOpen();
    m_nTownText = 0;
    if (m_bPreloading || (m_vecTownImages.empty() && m_vecTownTexts.empty())) return;
    m_bPreloading = true;
    cocos2d::CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(CDataLoader::preloadTownImages), this, 0, false);
}

void CDataLoader::preloadTownImages(float)
{
    // The town's big still copies are drawn the cheap way from its first frames on.
    cocos2d::CCRenderBackend::current()->prepareKeeps();
    // Texts first: their widgets need no image, and they cost the town's first frame the most.
    for (size_t n = 0; n < kTownTextsPerFrame && m_nTownText < m_vecTownTexts.size(); ++n)
        CGuiMainScene_V2::keepTextOnOpen(m_vecTownTexts[m_nTownText++]);
    for (size_t n = 0; n < kTownImagesPerFrame && m_nTownImage < m_vecTownImages.size(); ++n) {
        const SC_TownPreload& item = m_vecTownImages[m_nTownImage++];
        if (item.strAtlas.empty()) {
            cocos2d::CKVResManager::shared()->getSpriteFrameByFile(item.strFile.c_str());
            continue;
        }
        // A skeleton reads and decodes its pages at once: it takes the rest of the frame's share.
        // The figure made here only fills the cache and goes with the frame's autorelease pool.
        spine::SkeletonAnimation::createWithFile(item.strFile.c_str(), item.strAtlas.c_str(), 1.0f);
        break;
    }
    if (m_nTownImage >= m_vecTownImages.size() && m_nTownText >= m_vecTownTexts.size()) stopTownPreload();
}

void CDataLoader::stopTownPreload()
{
    m_vecTownImages.clear();
    m_nTownImage = 0;
    m_vecTownTexts.clear();
    m_nTownText = 0;
    if (!m_bPreloading) return;
    m_bPreloading = false;
    cocos2d::CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(CDataLoader::preloadTownImages), this);
}

void CDataLoader::load()
{
    while (true) {
        switch (m_eDT) {
        case eDT_CacheData:
            CCacheData::shared()->loadCacheData();
            break;
        case eDT_DefinitionData:
            m_bLocalDefinitionLoaded = CDefinitionData::shared()->loadLocalJsonData();
            request();
            return;
        case eDT_UserData:
            if (!m_bCatchUp && CHttpEngine::isReplyOutstandingMarked()) {
                m_bCatchUp = true;
                cocos2d::CCLog("CDataLoader::load: the last run ended with a reply outstanding; the profile and "
                               "the user data are read from the server");
            }
            // Read from the device even then: a section the reply leaves null keeps its records.
            if (!CUserData::shared()->loadDBData(false) || m_bCatchUp) {
                request();
                return;
            }
            break;
        case eDT_UserInfo:
            if (!CUserInfo::shared()->loadData_UserInfo() || m_bCatchUp) {
                request();
                return;
            }
            break;
        case eDT_END: {
            if (m_bCatchUp) {
                m_bCatchUp = false;
                CHttpEngine::caughtUp();
            }
            // What is left the town loads itself.
            stopTownPreload();
            CUIWindow* pWnd = m_wnd;
            SEL_LoadedCallback pfn = m_pCB;
            m_wnd = nullptr;
            m_pCB = nullptr;
            if (pWnd && pfn) {
                (pWnd->*pfn)();
            } else {
                cocos2d::CCLog("ERROR : m_pCB or m_wnd is NULL !!!");
            }
            CC_SAFE_RELEASE(pWnd);
            return;
        }
        default:
            cocos2d::CCLog("ERROR : m_eDT = %d is invalid !!!", (int)m_eDT);
            return;
        }
        m_eDT = static_cast<E_DataType>(m_eDT + 1);
    }
}

void CDataLoader::request()
{
    std::string strBody;
    switch (m_eDT) {
    case eDT_CacheData:
        cocos2d::CCLog("ERROR : CDataLoader::request() should not request CacheData !!!");
        return;
    case eDT_DefinitionData:
        strBody = m_bLocalDefinitionLoaded ? CDefinitionData::shared()->getPostData_UpdateInfo()
                                           : CDefinitionData::shared()->getPostData();
        break;
    case eDT_UserData:
        strBody = CUserData::shared()->getPostData();
        break;
    case eDT_UserInfo:
        strBody = CUserInfo::shared()->getPostData_UserInfo();
        break;
    default:
        break;
    }
    if (strBody.empty()) {
        cocos2d::CCLog("ERROR : CDataLoader::request() post data is empty !!!");
        // Nothing will answer: waiting on would keep the waiting window up for ever.
        failStage();
        return;
    }
    if (m_eDT == eDT_DefinitionData && !m_bLocalDefinitionLoaded) {
        // The full download is large: it is read and its files written on the HTTP worker, and
        // the reply's frame only takes the tables in.
        std::shared_ptr<CDefinitionData::CDownload> download = CDefinitionData::prepareDownload();
        CHttpEngine::onRequest(E_Url_GameServer, strBody, httpengine_selector(CDataLoader::response), this,
                               [download](rapidjson::Document& reply) -> std::shared_ptr<void> {
                                   CDefinitionData::readDownload(*download, reply);
                                   return download;
                               });
        return;
    }
    CHttpEngine::onRequest(E_Url_GameServer, strBody, httpengine_selector(CDataLoader::response), this, nullptr,
                           false);
}

void CDataLoader::response(void* pReply)
{
    const char* szReply = static_cast<const char*>(pReply);
    std::shared_ptr<CDefinitionData::CDownload> download;
    if (m_eDT == eDT_DefinitionData && !m_bLocalDefinitionLoaded)
        download = std::static_pointer_cast<CDefinitionData::CDownload>(CHttpEngine::workerResult());
    SC_RetCodeAndErrMsg result;
    const bool bResult = download ? CDefinitionData::getDownloadResult(*download, result.code, result.errMsg)
                                  : szReply && CHttpEngine::getResponseResult(szReply, result);
    if (!szReply || !bResult || result.code != 1) {
        failStage();
        return;
    }
    bool bParsed = false;
    switch (m_eDT) {
    case eDT_DefinitionData:
        if (download) {
            bParsed = CDefinitionData::shared()->applyDownload(*download);
        } else {
            bParsed = m_bLocalDefinitionLoaded ? CDefinitionData::shared()->parseJsonData_UpdateInfo(pReply)
                                               : CDefinitionData::shared()->parseJsonData(pReply);
        }
        break;
    case eDT_UserData:
        bParsed = CUserData::shared()->parseJsonData(pReply) == 1;
        break;
    case eDT_UserInfo: {
        // The player file's flush goes to the file writer, off the frame the reply lands in.
        KelvoDB::CKVCommitBehind behind;
        bParsed = CUserInfo::shared()->handleResponse_UserInfo(szReply);
        m_pSaving = behind.group();
        break;
    }
    default:
        break;
    }
    if (!bParsed) {
        m_pSaving.reset();
        cocos2d::CCLog("ERROR : CDataLoader::response() bParseSucceed = false, m_eDT = %d !!!", (int)m_eDT);
        failStage();
        return;
    }
    finishStage(0.0f);
}

void CDataLoader::finishStage(float)
{
    if (m_pSaving && !m_pSaving->isDone()) {
        if (!m_bWaitingForSaves) {
            cocos2d::CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
                schedule_selector(CDataLoader::finishStage), this, 0, false);
        }
        m_bWaitingForSaves = true;
        return;
    }
    stopWaitingForSaves();
    std::shared_ptr<KelvoDB::CKVCommitGroup> saving = std::move(m_pSaving);
    // A stage whose file was not kept fails as its reply would have.
    if (saving && !saving->wait()) {
        cocos2d::CCLog("ERROR : CDataLoader::response() bParseSucceed = false, m_eDT = %d !!!", (int)m_eDT);
        failStage();
        return;
    }
    m_eDT = static_cast<E_DataType>(m_eDT + 1);
    load();
}

void CDataLoader::stopWaitingForSaves()
{
    if (!m_bWaitingForSaves) return;
    m_bWaitingForSaves = false;
    cocos2d::CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(CDataLoader::finishStage), this);
}

void CDataLoader::failStage()
{
    cocos2d::CCLog("ERROR : CDataLoader stopped at m_eDT = %d, the next login starts afresh !!!", (int)m_eDT);
    CUIWindowManager::shared()->popUIWnd(E_UIWND_Networking);
    stopTownPreload();
    // The town's text pictures kept so far are for a town that does not open now.
    cocos2d::dropKeptLabelPictures();
    stopWaitingForSaves();
    // The mark stays: the next login reads again what this one could not.
    m_bCatchUp = false;
    m_eDT = eDT_END;
    m_pCB = nullptr;
    CUIWindow* pWindow = m_wnd;
    m_wnd = nullptr;
    // The next login is the login window's own spaced retry: nothing else would start it.
    if (CGuiLogin* pLogin = dynamic_cast<CGuiLogin*>(pWindow)) pLogin->onLoginFailed();
    CC_SAFE_RELEASE(pWindow);
}

#ifdef TARNELS_TEST_HOOKS
void CDataLoader::resetForTest()
{
    stopTownPreload();
    stopWaitingForSaves();
    m_pSaving.reset();
    m_eDT = eDT_END;
    m_pCB = nullptr;
    m_bLocalDefinitionLoaded = false;
    m_bCatchUp = false;
    CC_SAFE_RELEASE_NULL(m_wnd);
}
#endif

}  // namespace ns_GuiLogin
