// The three hero requests of CGUIHeroUpgradeData and the storing of their replies.
#include <memory>
#include <string>
#include <rapidjson/document.h>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataReplyWrite.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "UIWindow/Common/GuiRewardRecords.h"
#include "UIWindow/Hero/GUIHeroUpgradeData.h"
#include "UIWindow/UIReply.h"
#include "UIWindow/UIWindowDefine.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;
using namespace KelvoDB;

namespace {

// The parameters are turned into text before they are wrapped and signed, and the caller gets a
// string that no longer depends on the engine.
std::string signedBody(const char* szMethod, KVJsonEngine* pEngine, const rapidjson::Value& param)
{
    SC_HttpPostDataStructure data(szMethod, pEngine->getJsonNodeString(param), "doService");
    return CNetMethod::getHttpPostData(data);
}

// The envelope common to the three replies: the engine and "info" for code 1; otherwise false,
// with the errMsg of a refusal other than code 0 taken as the error text.
bool readEnvelope(const char* szReply, KVJsonEngine*& pEngine, const rapidjson::Value*& pInfo, std::string& strErrorMsg)
{
    // This exit and the ones for an unreadable reply leave the error text alone. The body builders
    // emptied it, so it stays empty unless a refusal fills it.
    if (!szReply || !szReply[0]) return false;
    pEngine = KVJsonEngine::create(szReply);
    if (!pEngine) return false;
    const rapidjson::Value& code = CNetMethod::getJsonValue_code(pEngine);
    if (!code.IsInt()) return false;
    // Code 0 is only logged; an errMsg that comes with it is not taken.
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
    // The caller gets the address of a value reached through the engine, not a copy, so it has to
    // be read while the caller's pool is still open.
    pInfo = &CNetMethod::getJsonValue_info(pEngine);
    return true;
}

// The reply's rows and player fields as one unit; the tables it may write are made first.
class CHeroReplyWrite : public CUserDataReplyWrite
{
public:
    // One list serves all three replies, and each uses a part of it: skill cards are written by
    // the skill reply, storage records by the evolution reply, and the daily rewards and team by
    // the level-up reply.
    explicit CHeroReplyWrite(const char* szWho)
        : CUserDataReplyWrite({TblUserData_TNUserHeroCards, TblUserData_TNUserExpCards, TblUserData_TNUserSkillCards,
                               TblUserData_TNStorage, TblUserData_TNDailyRewardRec, TblUserData_TNAchievementRec,
                               TblUserData_TNCardTeam, TblUserData_TNCardTeamMember},
                              szWho)
    {
    }
};

// The currencies the object carries; one missing keeps the player's value.
void storeCurrencies(CUserDataReplyWrite& write, const rapidjson::Value& holder)
{
    // The setters are handed to the write instead of being called here, so the currencies belong
    // to the same unit as the rows. The level-up reply carries them in "info" itself, the other
    // two in "TNUser".
    write.playerInt(holder, "AntsCurrency", &CUserInfo::setAntsCurrency);
    write.playerInt(holder, "GameCurrency", &CUserInfo::setGameCurrency);
}

void storeAchievementArray(CUserDataReplyWrite& write, const rapidjson::Value& info)
{
    // For replies that send the achievements as an array. The evolution reply sends a single
    // record and uses saveOne instead.
    ns_RewardRecords::saveArray<SC_TNAchievementRec>(write, info, "TNAchievementRec", ns_RewardRecords::readAchievementRec);
}

}  // namespace

// ---- bodies

std::string CGUIHeroUpgradeData::getHeroUpPostData()
{
    // A refusal without a message must not show an earlier request's.
    m_strErrorMsg.clear();
    // The level-up stops here without a hero, while heroOnlyBody still builds a request and leaves
    // the key out.
    if (m_strCurHeroKey.empty()) {
        cocos2d::CCLog("CGUIHeroUpgradeData::getHeroUpPostData: no current hero");
        return std::string();
    }
    // Opened before the engine is created and, by the reverse order of destruction, closed after
    // the values below are gone.
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    pEngine->addMember("TNUserID", CUserInfo::shared()->m_strTNUserID.c_str(), *param);
    pEngine->addMember("TNUserHeroCardsID", m_strCurHeroKey.c_str(), *param);
    std::unique_ptr<rapidjson::Value> cards = KVJsonEngine::createEmptyArray();
    for (const _SC_UpgradeExpCard& slot : m_stUpgradeData.Slots) {
        // Empty slots are left out, so with nothing placed the server gets an empty array.
        if (slot.Count <= 0) continue;
        std::unique_ptr<rapidjson::Value> card = KVJsonEngine::createEmptyObject();
        pEngine->addMember("TNUserExpCardsID", slot.TNUserExpCardsID.c_str(), *card);
        // Slots are not merged by stack. When the automatic fill gives one stack two slots, with
        // counts 2 and 1, the request holds two entries with the same id and the amounts 2 and 1.
        pEngine->addMember("Amount", slot.Count, *card);
        pEngine->pushBackInArray(*card, *cards);
    }
    // Added once the loop has filled it, so the parameters receive the complete list.
    pEngine->addMember("ExpCardsData", *cards, *param);
    return signedBody("upgradeHeroCard", pEngine, *param);
}

namespace {

// Shared by the skill and evolution requests, which differ only in the method name.
std::string heroOnlyBody(const char* szMethod, const std::string& strHeroKey)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    pEngine->addMember("TNUserID", CUserInfo::shared()->m_strTNUserID.c_str(), *param);
    if (!strHeroKey.empty()) pEngine->addMember("TNUserHeroCardsID", strHeroKey.c_str(), *param);
    return signedBody(szMethod, pEngine, *param);
}

}  // namespace

std::string CGUIHeroUpgradeData::getSkillUpPostData()
{
    // Cleared for the same reason as in getHeroUpPostData: the text has to belong to this request.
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

// Reads and stores one hero card and names it to be made current; a card that does not read
// refuses the reply.
void storeHeroCard(CUserDataReplyWrite& write, KVJsonEngine* pEngine, const rapidjson::Value& value, std::string& strCurKey)
{
    SC_TNUserHeroCards card;
    if (!CUserDataTbl::parseJsonValue(pEngine, value, &card)) {
        // Refusing marks the whole unit, not just this card: the caller goes on reading, and
        // finishReply then fails and takes back what was already stored.
        write.refuse("a hero card does not read");
        return;
    }
    ns_RewardRecords::saveRecord(write, card);
    // Only the key is noted here. The hero becomes current in finishReply, so a reply that is not
    // kept does not change the selection. When several cards arrive, the last one with a key wins.
    if (!card.TNUserHeroCardsID.empty()) strCurKey = card.TNUserHeroCardsID;
}

// Missing fields take defaults, so an element without an amount becomes a stack of 0, and the
// reader never turns one down.
bool readExpStack(const rapidjson::Value& element, SC_TNUserExpCards* p)
{
    p->TNUserExpCardsID = KVJsonEngine::getStringValue_json(element, "TNUserExpCardsID", "");
    p->ExpCardNum = KVJsonEngine::getIntValue_json(element, "ExpCardNum", 0);
    p->Amount = KVJsonEngine::getIntValue_json(element, "Amount", 0);
    return true;
}

}  // namespace

bool CGUIHeroUpgradeData::finishReply(CUserDataReplyWrite& write, const std::string& strCurKey)
{
    // Has to come after the last change has been handed to the write, because it decides whether
    // the unit is kept.
    if (!write.finish()) {
        // Memory and disk are as before the request: the windows show why nothing changed.
        m_strErrorMsg = ns_ReplyFailure::text();
        return false;
    }
    // Taking the same hero again is not idle: it reads the definition id anew from the stored
    // card, which the reply may have changed. Without a card in the reply, the current hero stays.
    if (!strCurKey.empty()) takeHero(strCurKey);
    return true;
}

bool CGUIHeroUpgradeData::parseHeroUpJsonData(const char* szReply)
{
    using namespace ns_RewardRecords;
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    const rapidjson::Value* pInfo = nullptr;
    // Leaves before a write exists, so a refused or unreadable reply touches neither the store nor
    // the player.
    if (!readEnvelope(szReply, pEngine, pInfo, m_strErrorMsg)) return false;
    const rapidjson::Value& info = *pInfo;
    // The server accepted but sent nothing to store, which counts as success.
    if (!info.IsObject()) return true;

    CUserData* pUserData = CUserData::shared();
    CHeroReplyWrite write("CGUIHeroUpgradeData::parseHeroUpJsonData");
    storeCurrencies(write, info);
    std::string strCurKey;
    const rapidjson::Value& hero = KVJsonEngine::getSubDictionary_json(info, "TNUserHeroCards");
    if (hero.IsObject()) storeHeroCard(write, pEngine, hero, strCurKey);
    saveArray<SC_TNUserExpCards>(write, info, "TNUserExpCards", readExpStack);
    const rapidjson::Value& returned = KVJsonEngine::getSubDictionary_json(info, "ReturnExpCards");
    if (returned.IsArray()) {
        // The list is a plain member and not a table row, so its old content has to be remembered
        // before the clearing for a failed unit to bring it back. A reply without this array
        // leaves the earlier list in place.
        write.rememberValue(m_vecReturnExpCard);
        m_vecReturnExpCard.clear();
        for (rapidjson::SizeType i = 0; i < returned.Size(); ++i) {
            // Each element is used twice: as the stack's row and as an entry for the window. An
            // element with ExpCardNum 3, Amount 12 and NewAmount 2 stores a stack of 12 and lists
            // {3, 2}.
            saveOne<SC_TNUserExpCards>(write, returned[i], readExpStack);
            m_vecReturnExpCard.push_back({KVJsonEngine::getIntValue_json(returned[i], "ExpCardNum", 0),
                                          KVJsonEngine::getIntValue_json(returned[i], "NewAmount", 0)});
        }
    }
    const rapidjson::Value& deleted = KVJsonEngine::getSubDictionary_json(info, "DeleteGoods");
    // Comes after the saves, so a stack that the reply both updates and deletes ends up deleted.
    // The array test stands in the loop condition because Size() may only be called on an array.
    for (rapidjson::SizeType i = 0; deleted.IsArray() && i < deleted.Size(); ++i)
        if (deleted[i].IsString())
            deleteHeld(write, pUserData->m_mapTNUserExpCards, deleted[i].GetString(), &CUserData::deleteRecTNUserExpCards);
    const rapidjson::Value& daily = KVJsonEngine::getSubDictionary_json(info, "TNDailyRewardRec");
    int nDaily = 0;
    for (rapidjson::SizeType i = 0; daily.IsArray() && i < daily.Size(); ++i) {
        SC_TNDailyRewardRec rec;
        readDailyRewardRec(daily[i], &rec);
        saveRecord(write, rec);
        // Counted so that the success step can post one event for each record.
        ++nDaily;
    }
    storeAchievementArray(write, info);
    const rapidjson::Value& team = KVJsonEngine::getSubDictionary_json(info, "CardTeam");
    if (team.IsObject()) {
        // Only the power is taken from the team object; the team's other fields stay as they are
        // in the store.
        const std::string strTeam = KVJsonEngine::getStringValue_json(team, "TNCardTeamID", "");
        const int nPower = KVJsonEngine::getIntValue_json(team, "TeamPower", 0);
        // A team this player does not hold has no power to keep.
        if (!strTeam.empty() && pUserData->getSCUserCardTeam(strTeam.c_str()))
            write.change(pUserData->m_mapUserCardTeam, strTeam,
                         [&] { return pUserData->updateTeamPower(strTeam.c_str(), nPower); });
    }
    // Runs only when the unit is kept, so the activity window is not told of records that were
    // taken back. Two daily records post two events. The count is captured by value and does not
    // depend on this method's locals.
    write.onSuccess([nDaily] {
        for (int i = 0; i < nDaily; ++i) CUIWindowManager::shared()->postEvent(E_UIWND_EverydayActivity, 0);
    });
    return finishReply(write, strCurKey);
}

bool CGUIHeroUpgradeData::parseSkillUpJsonData(const char* szReply)
{
    using namespace ns_RewardRecords;
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    const rapidjson::Value* pInfo = nullptr;
    if (!readEnvelope(szReply, pEngine, pInfo, m_strErrorMsg)) return false;
    const rapidjson::Value& info = *pInfo;
    if (!info.IsObject()) return true;

    CUserData* pUserData = CUserData::shared();
    CHeroReplyWrite write("CGUIHeroUpgradeData::parseSkillUpJsonData");
    storeCurrencies(write, KVJsonEngine::getSubDictionary_json(info, "TNUser"));
    std::string strCurKey;
    const rapidjson::Value& goods = KVJsonEngine::getSubDictionary_json(info, "Goods");
    const rapidjson::Value& heroes = KVJsonEngine::getSubDictionary_json(goods, "TNUserHeroCards");
    // An array here, where the other two replies send one object. With two cards that both have a
    // key, the second becomes current.
    for (rapidjson::SizeType i = 0; heroes.IsArray() && i < heroes.Size(); ++i)
        if (heroes[i].IsObject()) storeHeroCard(write, pEngine, heroes[i], strCurKey);
    const rapidjson::Value& skills = KVJsonEngine::getSubDictionary_json(goods, "TNUserSkillCards");
    for (rapidjson::SizeType i = 0; skills.IsArray() && i < skills.Size(); ++i) {
        // An element that is not an object is passed over, while an object that does not read
        // refuses the whole reply, including the currencies and heroes handed over above.
        if (!skills[i].IsObject()) continue;
        SC_TNUserSkillCards card;
        if (!CUserDataTbl::parseJsonValue(pEngine, skills[i], &card))
            write.refuse("a skill card does not read");
        else
            saveRecord(write, card);
    }
    const rapidjson::Value& deleted = KVJsonEngine::getSubDictionary_json(info, "DeleteGoods");
    // One key as a plain string, unlike the level-up's array. It is deleted after the saves, so
    // the deletion has the last word.
    if (deleted.IsString())
        deleteHeld(write, pUserData->m_mapTNUserSkillCards, deleted.GetString(), &CUserData::deleteRecTNUserSkillCards);
    storeAchievementArray(write, info);
    return finishReply(write, strCurKey);
}

bool CGUIHeroUpgradeData::parseEvoJsonData(const char* szReply)
{
    using namespace ns_RewardRecords;
    CNetLocalPool pool;
    KVJsonEngine* pEngine = nullptr;
    const rapidjson::Value* pInfo = nullptr;
    if (!readEnvelope(szReply, pEngine, pInfo, m_strErrorMsg)) return false;
    const rapidjson::Value& info = *pInfo;
    if (!info.IsObject()) return true;

    CUserData* pUserData = CUserData::shared();
    CHeroReplyWrite write("CGUIHeroUpgradeData::parseEvoJsonData");
    // Handed over first, yet still undone if a later record refuses the unit.
    storeCurrencies(write, KVJsonEngine::getSubDictionary_json(info, "TNUser"));
    std::string strCurKey;
    const rapidjson::Value& goods = KVJsonEngine::getSubDictionary_json(info, "Goods");
    const rapidjson::Value& hero = KVJsonEngine::getSubDictionary_json(goods, "TNUserHeroCards");
    if (hero.IsObject()) storeHeroCard(write, pEngine, hero, strCurKey);
    const rapidjson::Value& storage = KVJsonEngine::getSubDictionary_json(goods, "TNStorage");
    // The same rule as for skill cards: what is not an object is skipped, and one record that does
    // not read fails the whole evolution.
    for (rapidjson::SizeType i = 0; storage.IsArray() && i < storage.Size(); ++i) {
        if (!storage[i].IsObject()) continue;
        SC_TNStorage record;
        if (!CUserDataTbl::parseJsonValue(pEngine, storage[i], &record))
            write.refuse("a storage record does not read");
        else
            saveRecord(write, record);
    }
    const rapidjson::Value& deleted = KVJsonEngine::getSubDictionary_json(info, "DeleteGoods");
    // The key names an entry of the map from which isHeroCanEvo counts a hero's pieces, so the
    // next readiness check sees it gone.
    if (deleted.IsString())
        deleteHeld(write, pUserData->m_mapTNStorage, deleted.GetString(), &CUserData::deleteRecTNStorage);
    saveOne<SC_TNAchievementRec>(write, KVJsonEngine::getSubDictionary_json(info, "TNAchievementRec"),
                                 readAchievementRec);
    // Makes the evolved card current again, so the definition shown is the one its new record
    // names.
    return finishReply(write, strCurKey);
}
