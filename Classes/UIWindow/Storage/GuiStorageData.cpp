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

struct SC_StorageBodyMember
{
    const char* szName;
    const std::string* pText;  // a text member, or
    int nValue;                // an int member when pText is null
};

std::string storageBody(const char* szMethod, std::initializer_list<SC_StorageBodyMember> members)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    pEngine->addMember("TNUserID", CUserInfo::shared()->m_strTNUserID.c_str(), *param);
    for (const SC_StorageBodyMember& member : members) {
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
    return storageBody("pieceMergeHeroCard", {{"TNStorageID", &strTNStorageID, 0}});
}

std::string CGuiStorageData::getComposeGoodsPostData(const std::string& strTNStorageID)
{
    return storageBody("pieceMergeGoods", {{"TNStorageID", &strTNStorageID, 0}});
}

std::string CGuiStorageData::getResetHeroSkillPostData(const std::string& strTNUserHeroCardsID,
                                                       const std::string& strTNStorageID)
{
    return storageBody("resetHeroSkill", {{"TNUserHeroCardsID", &strTNUserHeroCardsID, 0}, {"TNStorageID", &strTNStorageID, 0}});
}

std::string CGuiStorageData::getSellGoodsPostData(const std::string& strPrimaryID, int nGoodsType, int nAmount)
{
    if (strPrimaryID.empty()) return std::string();
    return storageBody("sellGoods",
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
bool readStorageEnvelope(const char* szReply, KVJsonEngine*& pEngine, const rapidjson::Value*& pInfo, const char* szWho)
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

// The player values "TNUser" carries, each only when present, saved once. A missing member
// keeps the stored value: a reply that leaves out a currency has not spent it.
void storeUser(const rapidjson::Value& info)
{
    const rapidjson::Value& user = KVJsonEngine::getSubDictionary_json(info, "TNUser");
    if (!user.IsObject()) return;
    CUserInfoBatch batch;
    CUserInfo* pUserInfo = CUserInfo::shared();
    if (user.HasMember("AntsCurrency")) pUserInfo->setAntsCurrency(KVJsonEngine::getIntValue_json(user, "AntsCurrency", 0));
    if (user.HasMember("GameCurrency")) pUserInfo->setGameCurrency(KVJsonEngine::getIntValue_json(user, "GameCurrency", 0));
    if (user.HasMember("PhysicalPowerTime"))
        pUserInfo->setPhyReRemainingTime(KVJsonEngine::getCharValue_json(user, "PhysicalPowerTime", ""));
    if (user.HasMember("PhysicalPower"))
        pUserInfo->setPhysicalPower(KVJsonEngine::getIntValue_json(user, "PhysicalPower", 0));
    batch.commit();
}

// The rows of one reply, written in one transaction.
class CStorageWrite
{
public:
    CStorageWrite(KVJsonEngine* pEngine, const char* szWho)
        : m_pEngine(pEngine),
          m_write({TblUserData_TNStorage, TblUserData_TNUserHeroCards, TblUserData_TNUserEquipment}, szWho)
    {
    }
    void storage(const rapidjson::Value& value)
    {
        SC_TNStorage record;
        if (!value.IsObject() || !CUserDataTbl::parseJsonValue(m_pEngine, value, &record)) return;
        CUserData* pUserData = CUserData::shared();
        m_write.remember(pUserData->m_mapTNStorage, record.TNStorageID);
        m_write.note(pUserData->updateRecTNStorage(&record) == 1 || record.TNStorageID.empty());
    }
    void heroCard(const rapidjson::Value& value)
    {
        SC_TNUserHeroCards record;
        if (!value.IsObject() || !CUserDataTbl::parseJsonValue(m_pEngine, value, &record)) return;
        CUserData* pUserData = CUserData::shared();
        m_write.remember(pUserData->m_mapTNUserHeroCards, record.TNUserHeroCardsID);
        m_write.note(pUserData->updateRecTNUserHeroCards(&record) == 1 || record.TNUserHeroCardsID.empty());
    }
    void equipment(const rapidjson::Value& value)
    {
        SC_TNUserEquipment record;
        if (!value.IsObject() || !CUserDataTbl::parseJsonValue(m_pEngine, value, &record)) return;
        CUserData* pUserData = CUserData::shared();
        m_write.remember(pUserData->m_mapTNUserEquipment, record.TNUserEquipmentID);
        m_write.note(pUserData->updateRecTNUserEquipment(&record) == 1 || record.TNUserEquipmentID.empty());
    }
    // A key the store does not hold is already gone.
    void deleteStorage(const rapidjson::Value& key)
    {
        if (!key.IsString() || key.GetStringLength() == 0) return;
        CUserData* pUserData = CUserData::shared();
        const std::string strKey(key.GetString(), key.GetStringLength());
        if (!pUserData->getSCTNStorage(strKey.c_str())) return;
        m_write.remember(pUserData->m_mapTNStorage, strKey);
        m_write.note(pUserData->deleteRecTNStorage(strKey.c_str()) == 1);
    }
    void eachOf(const rapidjson::Value& holder, const char* szName, void (CStorageWrite::*pfnWrite)(const rapidjson::Value&))
    {
        const rapidjson::Value& items = KVJsonEngine::getSubDictionary_json(holder, szName);
        for (rapidjson::SizeType i = 0; items.IsArray() && i < items.Size(); ++i) (this->*pfnWrite)(items[i]);
    }
    bool finish() { return m_write.finish(); }

private:
    KVJsonEngine* m_pEngine;
    CUserDataReplyWrite m_write;
};

// Every reply reader: the envelope, then for an "info" object the player values and the rows
// in one write, then the event to the window (none for -1). A reply without "info" succeeds and changes nothing.
template <class Fn>
int readStorageReply(const char* szReply, const char* szWho, int nNotify, Fn store)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    const rapidjson::Value* pInfo = nullptr;
    if (!readStorageEnvelope(szReply, pEngine, pInfo, szWho)) return 0;
    if (!pInfo->IsObject()) return 1;
    storeUser(*pInfo);
    CStorageWrite write(pEngine, szWho);
    store(*pInfo, write);
    write.finish();
    if (isValidUIWndId(nNotify)) CUIWindowManager::shared()->postEvent(static_cast<E_UIWindowId>(nNotify), 1);
    return 1;
}

}  // namespace

int CGuiStorageData::parseComposeHeroData(const char* szReply)
{
    return readStorageReply(szReply, "parseComposeHeroData", E_UIWND_StorageCompose,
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
    return readStorageReply(szReply, "parseComposeGoodsData", E_UIWND_StorageCompose,
                     [](const rapidjson::Value& info, CStorageWrite& write) {
                         const rapidjson::Value& goods = KVJsonEngine::getSubDictionary_json(info, "Goods");
                         write.eachOf(goods, "TNStorage", &CStorageWrite::storage);
                         write.eachOf(goods, "TNUserEquipment", &CStorageWrite::equipment);
                         write.deleteStorage(KVJsonEngine::getSubDictionary_json(info, "DeleteGoods"));
                     });
}

int CGuiStorageData::parseResetHeroSkillJsonData(const char* szReply)
{
    {
        // The success text comes first, also for an accepted reply without "info".
        CNetLocalPool pool;
        KVJsonEngine* pEngine = szReply && szReply[0] ? KVJsonEngine::create(szReply) : nullptr;
        const rapidjson::Value* pCode = pEngine ? &CNetMethod::getJsonValue_code(pEngine) : nullptr;
        if (pCode && pCode->IsInt() && pCode->GetInt() == 1)
            promptAtCentre(CTablePool::shared()->getStrByKeyword("ResetSkillSuccess").c_str());
    }
    return readStorageReply(szReply, "parseResetHeroSkillJsonData", E_UIWND_StorageResetHeroSkillConfirm,
                     [](const rapidjson::Value& info, CStorageWrite& write) {
                         write.storage(KVJsonEngine::getSubDictionary_json(info, "TNStorage"));
                         write.heroCard(KVJsonEngine::getSubDictionary_json(info, "TNUserHeroCards"));
                         write.deleteStorage(KVJsonEngine::getSubDictionary_json(info, "DeleteGoods"));
                     });
}

int CGuiStorageData::parseSellGoodsJsonData(const char* szReply)
{
    return readStorageReply(szReply, "parseSellGoodsJsonData", -1,
                     [](const rapidjson::Value& info, CStorageWrite& write) {
                         write.storage(KVJsonEngine::getSubDictionary_json(info, "TNStorage"));
                         write.deleteStorage(KVJsonEngine::getSubDictionary_json(info, "DeleteGoods"));
                     });
}
