#include "UIWindow/Storage/GuiStorageData.h"

#include <memory>
#include <rapidjson/document.h>

#include "Config/DeviceConfig.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataReplyWrite.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "Table/TablePool.h"
#include "UIWindow/Common/GuiAction.h"
#include "UIWindow/Common/GuiRewardRecords.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;
using namespace KelvoDB;

CGuiStorageData* CGuiStorageData::s_pShared = nullptr;

CGuiStorageData* CGuiStorageData::shared()
{
    if (!s_pShared) {
        s_pShared = new CGuiStorageData();
        ns_PurgeRegistry::registerPurge("CGuiStorageData", &CGuiStorageData::purgeShared);
    }
    return s_pShared;
}

void CGuiStorageData::purgeShared()
{
    if (!s_pShared) return;
    s_pShared->release();
    s_pShared = nullptr;
}

CGuiStorageData::~CGuiStorageData() = default;

// ---- bodies

namespace {

struct SC_BodyMember
{
    const char* szName;
    const std::string* pText;  // a text member, or
    int nValue;                // an int member when pText is null
};

std::string body(const char* szMethod, std::initializer_list<SC_BodyMember> members)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    pEngine->addMember("TNUserID", CUserInfo::shared()->m_strTNUserID.c_str(), *param);
    for (const SC_BodyMember& member : members) {
        if (member.pText)
            pEngine->addMember(member.szName, member.pText->c_str(), *param);
        else
            pEngine->addMember(member.szName, member.nValue, *param);
    }
    SC_HttpPostDataStructure data(szMethod, pEngine->getJsonNodeString(*param), "doService");
    return CNetMethod::getHttpPostData(data);
}

}  // namespace

std::string CGuiStorageData::getComposeHeroPostData(const std::string& strTNStorageID)
{
    return body("pieceMergeHeroCard", {{"TNStorageID", &strTNStorageID, 0}});
}

std::string CGuiStorageData::getComposeGoodsPostData(const std::string& strTNStorageID)
{
    return body("pieceMergeGoods", {{"TNStorageID", &strTNStorageID, 0}});
}

std::string CGuiStorageData::getResetHeroSkillPostData(const std::string& strTNUserHeroCardsID,
                                                       const std::string& strTNStorageID)
{
    return body("resetHeroSkill", {{"TNUserHeroCardsID", &strTNUserHeroCardsID, 0}, {"TNStorageID", &strTNStorageID, 0}});
}

std::string CGuiStorageData::getSellGoodsPostData(const std::string& strPrimaryID, int nGoodsType, int nAmount)
{
    if (strPrimaryID.empty()) return std::string();
    return body("sellGoods",
                {{"PrimaryID", &strPrimaryID, 0}, {"GoodsType", nullptr, nGoodsType}, {"Amount", nullptr, nAmount}});
}

// ---- replies

namespace {

void promptAtCentre(const char* szText)
{
    const cocos2d::CCSize size = CDeviceConfig::getUISize();
    CGuiAction::showPrompt(szText, size.width / 2, size.height / 2, 24, 1);
}

// The reply's engine and "info" for code 1. Any other integer code shows the server's errMsg
// when it has one; a reply without an integer code shows nothing.
bool readEnvelope(const char* szReply, KVJsonEngine*& pEngine, const rapidjson::Value*& pInfo, const char* szWho)
{
    if (!szReply || !szReply[0]) return false;
    pEngine = KVJsonEngine::create(szReply);
    if (!pEngine) return false;
    const rapidjson::Value& code = CNetMethod::getJsonValue_code(pEngine);
    if (!code.IsInt()) return false;
    if (code.GetInt() != 1) {
        const rapidjson::Value& errMsg = CNetMethod::getJsonValue_errMsg(pEngine);
        cocos2d::CCLog("CGuiStorageData::%s: refused with code %d", szWho, code.GetInt());
        if (errMsg.IsString()) promptAtCentre(errMsg.GetString());
        return false;
    }
    pInfo = &CNetMethod::getJsonValue_info(pEngine);
    return true;
}

// The rows and player values of one reply, as one unit.
class CStorageWrite
{
public:
    CStorageWrite(KVJsonEngine* pEngine, const char* szWho)
        : m_pEngine(pEngine),
          m_write({TblUserData_TNStorage, TblUserData_TNUserHeroCards, TblUserData_TNUserEquipment},
                  (std::string("CGuiStorageData::") + szWho).c_str())
    {
    }
    // The player values "TNUser" carries, each only when present; a member left out keeps the
    // stored value (a reply that leaves out a currency has not spent it), and one that is no
    // count or no text refuses the reply.
    void user(const rapidjson::Value& info)
    {
        const rapidjson::Value& user = KVJsonEngine::getSubDictionary_json(info, "TNUser");
        if (!user.IsObject()) return;
        m_write.playerInt(user, "AntsCurrency", &CUserInfo::setAntsCurrency);
        m_write.playerInt(user, "GameCurrency", &CUserInfo::setGameCurrency);
        m_write.playerText(user, "PhysicalPowerTime", &CUserInfo::setPhyReRemainingTime);
        m_write.playerInt(user, "PhysicalPower", &CUserInfo::setPhysicalPower);
    }
    void storage(const rapidjson::Value& value) { byStore<SC_TNStorage>(value); }
    void heroCard(const rapidjson::Value& value) { byStore<SC_TNUserHeroCards>(value); }
    void equipment(const rapidjson::Value& value) { byStore<SC_TNUserEquipment>(value); }
    // A key the store does not hold is already gone.
    void deleteStorage(const rapidjson::Value& key)
    {
        if (!key.IsString()) return;
        ns_RewardRecords::deleteHeld(m_write, CUserData::shared()->m_mapTNStorage,
                                     std::string(key.GetString(), key.GetStringLength()), &CUserData::deleteRecTNStorage);
    }
    void eachOf(const rapidjson::Value& holder, const char* szName, void (CStorageWrite::*pfnWrite)(const rapidjson::Value&))
    {
        const rapidjson::Value& items = KVJsonEngine::getSubDictionary_json(holder, szName);
        for (rapidjson::SizeType i = 0; items.IsArray() && i < items.Size(); ++i) (this->*pfnWrite)(items[i]);
    }
    CUserDataReplyWrite& unit() { return m_write; }

private:
    template <typename R>
    void byStore(const rapidjson::Value& value)
    {
        R record;
        if (!value.IsObject() || !CUserDataTbl::parseJsonValue(m_pEngine, value, &record)) return;
        ns_RewardRecords::saveRecord(m_write, record);
    }

    KVJsonEngine* m_pEngine;
    CUserDataReplyWrite m_write;
};

// Every reply reader: the envelope, then for an "info" object the player values and the rows
// as one unit, then (when it was kept) the success text, if any, and the event to the window
// (none for -1). A reply without "info" succeeds with its success text and changes nothing: no
// event, so the window stays as it is until the catch-up brings the server's records. A unit that
// was not kept shows the common failure text and answers 0.
template <class Fn>
int readReply(const char* szReply, const char* szWho, int nNotify, const char* szSuccess, Fn store)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    const rapidjson::Value* pInfo = nullptr;
    if (!readEnvelope(szReply, pEngine, pInfo, szWho)) return 0;
    if (!pInfo->IsObject()) {
        if (szSuccess) promptAtCentre(CTablePool::shared()->getStrByKeyword(szSuccess).c_str());
        return 1;
    }
    CStorageWrite write(pEngine, szWho);
    write.user(*pInfo);
    store(*pInfo, write);
    if (!write.unit().finish()) {
        promptAtCentre(ns_ReplyFailure::text().c_str());
        return 0;
    }
    if (szSuccess) promptAtCentre(CTablePool::shared()->getStrByKeyword(szSuccess).c_str());
    if (isValidUIWndId(nNotify)) CUIWindowManager::shared()->postEvent(static_cast<E_UIWindowId>(nNotify), 1);
    return 1;
}

}  // namespace

int CGuiStorageData::parseComposeHeroData(const char* szReply)
{
    return readReply(szReply, "parseComposeHeroData", E_UIWND_StorageCompose, nullptr,
                     [](const rapidjson::Value& info, CStorageWrite& write) {
                         const rapidjson::Value& goods = KVJsonEngine::getSubDictionary_json(info, "Goods");
                         write.eachOf(goods, "TNStorage", &CStorageWrite::storage);
                         write.heroCard(KVJsonEngine::getSubDictionary_json(goods, "TNUserHeroCards"));
                         const rapidjson::Value& deleted = KVJsonEngine::getSubDictionary_json(info, "DeleteGoods");
                         write.eachOf(deleted, "TNStorage", &CStorageWrite::deleteStorage);
                     });
}

int CGuiStorageData::parseComposeGoodsData(const char* szReply)
{
    return readReply(szReply, "parseComposeGoodsData", E_UIWND_StorageCompose, nullptr,
                     [](const rapidjson::Value& info, CStorageWrite& write) {
                         const rapidjson::Value& goods = KVJsonEngine::getSubDictionary_json(info, "Goods");
                         write.eachOf(goods, "TNStorage", &CStorageWrite::storage);
                         write.eachOf(goods, "TNUserEquipment", &CStorageWrite::equipment);
                         write.deleteStorage(KVJsonEngine::getSubDictionary_json(info, "DeleteGoods"));
                     });
}

int CGuiStorageData::parseResetHeroSkillJsonData(const char* szReply)
{
    // The success text comes before the window hears of it; a reset that was not kept shows the
    // failure text instead.
    return readReply(szReply, "parseResetHeroSkillJsonData", E_UIWND_StorageResetHeroSkillConfirm, "ResetSkillSuccess",
                     [](const rapidjson::Value& info, CStorageWrite& write) {
                         write.storage(KVJsonEngine::getSubDictionary_json(info, "TNStorage"));
                         write.heroCard(KVJsonEngine::getSubDictionary_json(info, "TNUserHeroCards"));
                         write.deleteStorage(KVJsonEngine::getSubDictionary_json(info, "DeleteGoods"));
                     });
}

int CGuiStorageData::parseSellGoodsJsonData(const char* szReply)
{
    return readReply(szReply, "parseSellGoodsJsonData", -1, nullptr,
                     [](const rapidjson::Value& info, CStorageWrite& write) {
                         write.storage(KVJsonEngine::getSubDictionary_json(info, "TNStorage"));
                         write.deleteStorage(KVJsonEngine::getSubDictionary_json(info, "DeleteGoods"));
                     });
}
