// The three hero requests of CGUIHeroUpgradeData and the storing of their replies.
#include <memory>
#include <rapidjson/document.h>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataSql.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "UIWindow/Hero/GUIHeroUpgradeData.h"
#include "UIWindow/UIWindowDefine.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"
#include "sqlite/KVSqliteTransaction.h"

using KelvoHelper::KVJsonEngine;
using namespace KelvoDB;

namespace {

std::string heroSignedBody(const char* szMethod, KVJsonEngine* pEngine, const rapidjson::Value& param)
{
    SC_HttpPostDataStructure data(szMethod, pEngine->getJsonNodeString(param), "doService");
    return CNetMethod::getHttpPostData(data);
}

// The envelope common to the three replies: the engine and "info" for code 1; otherwise false,
// with the errMsg of a refusal other than code 0 taken as the error text.
bool readHeroEnvelope(const char* szReply, KVJsonEngine*& pEngine, const rapidjson::Value*& pInfo, std::string& strErrorMsg)
{
    if (!szReply || !szReply[0]) return false;
    pEngine = KVJsonEngine::create(szReply);
    if (!pEngine) return false;
    const rapidjson::Value& code = CNetMethod::getJsonValue_code(pEngine);
    if (!code.IsInt()) return false;
    if (code.GetInt() == 0) {
        cocos2d::CCLog("Error UIWindow!!!");
        return false;
    }
    if (code.GetInt() != 1) {
        const rapidjson::Value& errMsg = CNetMethod::getJsonValue_errMsg(pEngine);
        if (errMsg.IsString()) strErrorMsg.assign(errMsg.GetString(), errMsg.GetStringLength());
        cocos2d::CCLog("Error UIWindow!!!(%s)", strErrorMsg.c_str());
        return false;
    }
    pInfo = &CNetMethod::getJsonValue_info(pEngine);
    return true;
}

// The currencies the object carries; one missing keeps the player's value. One save.
void storeHeroCurrencies(const rapidjson::Value& holder)
{
    if (!holder.IsObject()) return;
    CUserInfoBatch batch;
    CUserInfo* pUserInfo = CUserInfo::shared();
    const rapidjson::Value& ants = KVJsonEngine::getSubDictionary_json(holder, "AntsCurrency");
    if (ants.IsInt()) pUserInfo->setAntsCurrency(ants.GetInt());
    const rapidjson::Value& gold = KVJsonEngine::getSubDictionary_json(holder, "GameCurrency");
    if (gold.IsInt()) pUserInfo->setGameCurrency(gold.GetInt());
    batch.commit();
}

void storeHeroAchievement(const rapidjson::Value& rec, bool& bWritten)
{
    SC_TNAchievementRec record;
    record.TNAchievementRecID = KVJsonEngine::getStringValue_json(rec, "TNAchievementRecID", "");
    record.AchievementType = KVJsonEngine::getIntValue_json(rec, "AchievementType", 0);
    record.AchievementStage = KVJsonEngine::getIntValue_json(rec, "AchievementStage", 0);
    record.PickupStage = KVJsonEngine::getIntValue_json(rec, "PickupStage", 0);
    bWritten = (CUserData::shared()->updateRecTNAchievementRec(&record) == 1 || record.TNAchievementRecID.empty()) && bWritten;
}

void storeAchievementArray(const rapidjson::Value& info, bool& bWritten)
{
    const rapidjson::Value& list = KVJsonEngine::getSubDictionary_json(info, "TNAchievementRec");
    if (!list.IsArray()) return;
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i)
        if (list[i].IsObject()) storeHeroAchievement(list[i], bWritten);
}

// One reply's rows are written together; the tables are made first, as a CREATE must not be
// rolled back. A failed write gives up every row of the reply; records without a key are
// never written and are no failure.
class CHeroReplyWrite
{
public:
    CHeroReplyWrite()
    {
        for (E_TblUserData eTbl : {TblUserData_TNUserHeroCards, TblUserData_TNUserExpCards, TblUserData_TNUserSkillCards,
                                   TblUserData_TNStorage, TblUserData_TNDailyRewardRec, TblUserData_TNAchievementRec,
                                   TblUserData_TNCardTeam})
            CUserDataSql::createTblIfNotExist(eTbl);
        m_pTransaction.reset(new CKVSqliteTransaction(LDBT_UserData));
    }
    // Keeps the rows unless a write failed; false then.
    bool finish(const char* szWho)
    {
        if (m_bWritten && (!m_pTransaction->isOpen() || m_pTransaction->commit())) return true;
        m_pTransaction->rollback();
        cocos2d::CCLog("CGUIHeroUpgradeData::%s: the reply's records could not be saved", szWho);
        return false;
    }
    bool m_bWritten = true;

private:
    std::unique_ptr<CKVSqliteTransaction> m_pTransaction;
};

}  // namespace

// ---- bodies

std::string CGUIHeroUpgradeData::getHeroUpPostData()
{
    // A refusal without a message must not show an earlier request's.
    m_strErrorMsg.clear();
    if (m_strCurHeroKey.empty()) {
        cocos2d::CCLog("CGUIHeroUpgradeData::getHeroUpPostData: no current hero");
        return std::string();
    }
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    pEngine->addMember("TNUserID", CUserInfo::shared()->m_strTNUserID.c_str(), *param);
    pEngine->addMember("TNUserHeroCardsID", m_strCurHeroKey.c_str(), *param);
    std::unique_ptr<rapidjson::Value> cards = KVJsonEngine::createEmptyArray();
    for (const _SC_UpgradeExpCard& slot : m_stUpgradeData.Slots) {
        if (slot.Count <= 0) continue;
        std::unique_ptr<rapidjson::Value> card = KVJsonEngine::createEmptyObject();
        pEngine->addMember("TNUserExpCardsID", slot.TNUserExpCardsID.c_str(), *card);
        pEngine->addMember("Amount", slot.Count, *card);
        pEngine->pushBackInArray(*card, *cards);
    }
    pEngine->addMember("ExpCardsData", *cards, *param);
    return heroSignedBody("upgradeHeroCard", pEngine, *param);
}

namespace {

std::string heroOnlyBody(const char* szMethod, const std::string& strHeroKey)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    pEngine->addMember("TNUserID", CUserInfo::shared()->m_strTNUserID.c_str(), *param);
    if (!strHeroKey.empty()) pEngine->addMember("TNUserHeroCardsID", strHeroKey.c_str(), *param);
    return heroSignedBody(szMethod, pEngine, *param);
}

}  // namespace

std::string CGUIHeroUpgradeData::getSkillUpPostData()
{
    m_strErrorMsg.clear();
    return heroOnlyBody("upgradeHeroSkill", m_strCurHeroKey);
}

std::string CGUIHeroUpgradeData::getEvoPostData()
{
    m_strErrorMsg.clear();
    return heroOnlyBody("evolutionHeroCard", m_strCurHeroKey);
}

// ---- replies

namespace {

// Reads and stores one hero card and makes it current; false when it does not read.
bool storeHeroCard(KVJsonEngine* pEngine, const rapidjson::Value& value, bool& bWritten, std::string& strCurKey)
{
    SC_TNUserHeroCards card;
    if (!CUserDataTbl::parseJsonValue(pEngine, value, &card)) return false;
    bWritten = (CUserData::shared()->updateRecTNUserHeroCards(&card) == 1 || card.TNUserHeroCardsID.empty()) && bWritten;
    if (!card.TNUserHeroCardsID.empty()) strCurKey = card.TNUserHeroCardsID;
    return true;
}

void storeExpStack(const rapidjson::Value& element, bool& bWritten)
{
    SC_TNUserExpCards stack;
    stack.TNUserExpCardsID = KVJsonEngine::getStringValue_json(element, "TNUserExpCardsID", "");
    stack.ExpCardNum = KVJsonEngine::getIntValue_json(element, "ExpCardNum", 0);
    stack.Amount = KVJsonEngine::getIntValue_json(element, "Amount", 0);
    bWritten = (CUserData::shared()->updateRecTNUserExpCards(&stack) == 1 || stack.TNUserExpCardsID.empty()) && bWritten;
}

}  // namespace

bool CGUIHeroUpgradeData::parseHeroUpJsonData(const char* szReply)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    const rapidjson::Value* pInfo = nullptr;
    if (!readHeroEnvelope(szReply, pEngine, pInfo, m_strErrorMsg)) return false;
    const rapidjson::Value& info = *pInfo;
    if (!info.IsObject()) return true;
    storeHeroCurrencies(info);

    CUserData* pUserData = CUserData::shared();
    CHeroReplyWrite write;
    std::string strCurKey;
    bool bRead = true;
    const rapidjson::Value& hero = KVJsonEngine::getSubDictionary_json(info, "TNUserHeroCards");
    if (hero.IsObject()) bRead = storeHeroCard(pEngine, hero, write.m_bWritten, strCurKey);
    if (bRead) {
        const rapidjson::Value& stacks = KVJsonEngine::getSubDictionary_json(info, "TNUserExpCards");
        if (stacks.IsArray())
            for (rapidjson::SizeType i = 0; i < stacks.Size(); ++i) storeExpStack(stacks[i], write.m_bWritten);
        const rapidjson::Value& returned = KVJsonEngine::getSubDictionary_json(info, "ReturnExpCards");
        if (returned.IsArray()) {
            m_vecReturnExpCard.clear();
            for (rapidjson::SizeType i = 0; i < returned.Size(); ++i) {
                storeExpStack(returned[i], write.m_bWritten);
                m_vecReturnExpCard.push_back({KVJsonEngine::getIntValue_json(returned[i], "ExpCardNum", 0),
                                              KVJsonEngine::getIntValue_json(returned[i], "NewAmount", 0)});
            }
        }
        const rapidjson::Value& deleted = KVJsonEngine::getSubDictionary_json(info, "DeleteGoods");
        if (deleted.IsArray())
            for (rapidjson::SizeType i = 0; i < deleted.Size(); ++i)
                if (deleted[i].IsString()) pUserData->deleteRecTNUserExpCards(deleted[i].GetString());
        const rapidjson::Value& daily = KVJsonEngine::getSubDictionary_json(info, "TNDailyRewardRec");
        if (daily.IsArray()) {
            for (rapidjson::SizeType i = 0; i < daily.Size(); ++i) {
                SC_TNDailyRewardRec rec;
                rec.TNDailyRewardRecID = KVJsonEngine::getStringValue_json(daily[i], "TNDailyRewardRecID", "");
                rec.DailyActivityDefinitionID = KVJsonEngine::getIntValue_json(daily[i], "DailyActivityDefinitionID", 0);
                rec.ActivityType = KVJsonEngine::getIntValue_json(daily[i], "ActivityType", 0);
                rec.ActivityAmount = KVJsonEngine::getIntValue_json(daily[i], "ActivityAmount", 0);
                rec.ActivityTime = KVJsonEngine::getStringValue_json(daily[i], "ActivityTime", "");
                rec.PickupTime = KVJsonEngine::getStringValue_json(daily[i], "PickupTime", "");
                write.m_bWritten = (pUserData->updateRecTNDailyRewardRec(&rec) == 1 || rec.TNDailyRewardRecID.empty()) && write.m_bWritten;
                CUIWindowManager::shared()->postEvent(E_UIWND_EverydayActivity, 0);
            }
        }
        storeAchievementArray(info, write.m_bWritten);
        const rapidjson::Value& team = KVJsonEngine::getSubDictionary_json(info, "CardTeam");
        if (team.IsObject()) {
            std::string strTeam = KVJsonEngine::getStringValue_json(team, "TNCardTeamID", "");
            // A team this player does not hold has no power to keep.
            if (!strTeam.empty() && pUserData->getSCUserCardTeam(strTeam.c_str()))
                write.m_bWritten = pUserData->updateTeamPower(strTeam.c_str(), KVJsonEngine::getIntValue_json(team, "TeamPower", 0)) == 1 &&
                                   write.m_bWritten;
        }
    }
    bool bSaved = write.finish("parseHeroUpJsonData");
    if (!strCurKey.empty()) takeHero(strCurKey);
    return bRead && bSaved;
}

bool CGUIHeroUpgradeData::parseSkillUpJsonData(const char* szReply)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    const rapidjson::Value* pInfo = nullptr;
    if (!readHeroEnvelope(szReply, pEngine, pInfo, m_strErrorMsg)) return false;
    const rapidjson::Value& info = *pInfo;
    if (!info.IsObject()) return true;
    storeHeroCurrencies(KVJsonEngine::getSubDictionary_json(info, "TNUser"));

    CUserData* pUserData = CUserData::shared();
    CHeroReplyWrite write;
    std::string strCurKey;
    bool bRead = true;
    const rapidjson::Value& goods = KVJsonEngine::getSubDictionary_json(info, "Goods");
    const rapidjson::Value& heroes = goods.IsObject() ? KVJsonEngine::getSubDictionary_json(goods, "TNUserHeroCards")
                                                      : KVJsonEngine::getNullValue();
    if (heroes.IsArray())
        for (rapidjson::SizeType i = 0; i < heroes.Size() && bRead; ++i)
            if (heroes[i].IsObject()) bRead = storeHeroCard(pEngine, heroes[i], write.m_bWritten, strCurKey);
    const rapidjson::Value& skills = goods.IsObject() ? KVJsonEngine::getSubDictionary_json(goods, "TNUserSkillCards")
                                                      : KVJsonEngine::getNullValue();
    if (bRead && skills.IsArray()) {
        for (rapidjson::SizeType i = 0; i < skills.Size() && bRead; ++i) {
            if (!skills[i].IsObject()) continue;
            SC_TNUserSkillCards card;
            bRead = CUserDataTbl::parseJsonValue(pEngine, skills[i], &card);
            if (bRead) write.m_bWritten = pUserData->updateRecTNUserSkillCards(&card) == 1 && write.m_bWritten;
        }
    }
    if (bRead) {
        const rapidjson::Value& deleted = KVJsonEngine::getSubDictionary_json(info, "DeleteGoods");
        if (deleted.IsString() && deleted.GetStringLength() > 0) pUserData->deleteRecTNUserSkillCards(deleted.GetString());
        storeAchievementArray(info, write.m_bWritten);
    }
    bool bSaved = write.finish("parseSkillUpJsonData");
    if (!strCurKey.empty()) takeHero(strCurKey);
    return bRead && bSaved;
}

bool CGUIHeroUpgradeData::parseEvoJsonData(const char* szReply)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    const rapidjson::Value* pInfo = nullptr;
    if (!readHeroEnvelope(szReply, pEngine, pInfo, m_strErrorMsg)) return false;
    const rapidjson::Value& info = *pInfo;
    if (!info.IsObject()) return true;
    storeHeroCurrencies(KVJsonEngine::getSubDictionary_json(info, "TNUser"));

    CUserData* pUserData = CUserData::shared();
    CHeroReplyWrite write;
    std::string strCurKey;
    bool bRead = true;
    const rapidjson::Value& goods = KVJsonEngine::getSubDictionary_json(info, "Goods");
    if (goods.IsObject()) {
        const rapidjson::Value& hero = KVJsonEngine::getSubDictionary_json(goods, "TNUserHeroCards");
        if (hero.IsObject()) bRead = storeHeroCard(pEngine, hero, write.m_bWritten, strCurKey);
        const rapidjson::Value& storage = KVJsonEngine::getSubDictionary_json(goods, "TNStorage");
        if (bRead && storage.IsArray()) {
            for (rapidjson::SizeType i = 0; i < storage.Size() && bRead; ++i) {
                if (!storage[i].IsObject()) continue;
                SC_TNStorage record;
                bRead = CUserDataTbl::parseJsonValue(pEngine, storage[i], &record);
                if (bRead) write.m_bWritten = pUserData->updateRecTNStorage(&record) == 1 && write.m_bWritten;
            }
        }
    }
    if (bRead) {
        const rapidjson::Value& deleted = KVJsonEngine::getSubDictionary_json(info, "DeleteGoods");
        if (deleted.IsString() && deleted.GetStringLength() > 0) pUserData->deleteRecTNStorage(deleted.GetString());
        const rapidjson::Value& rec = KVJsonEngine::getSubDictionary_json(info, "TNAchievementRec");
        if (rec.IsObject()) storeHeroAchievement(rec, write.m_bWritten);
    }
    bool bSaved = write.finish("parseEvoJsonData");
    if (!strCurKey.empty()) takeHero(strCurKey);
    return bRead && bSaved;
}
