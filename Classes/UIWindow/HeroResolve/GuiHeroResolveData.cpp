/*
 * Builds the request that resolves one hero card and applies the server's reply to the user data.
 * A successful reply fills three lists with what was gained and, in the same pass, writes the
 * matching stacks to the store through a single write object, which then also covers removal of
 * the resolved card. The finish of that write decides the result: 1 means accepted, 0 means
 * refused or not kept. The card key in m_strTNUserHeroCardsID has to be in place before the reply
 * is parsed, as it is what permits the removal.
 */
#include "UIWindow/HeroResolve/GuiHeroResolveData.h"

#include <memory>
#include <rapidjson/document.h>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataReplyWrite.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "UIWindow/UIReply.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

CGuiHeroResolveData* CGuiHeroResolveData::s_pShared = nullptr;

// Created on first use and registered for purging at that moment. After a purge the pointer is
// null, so the next call builds a new instance with empty lists and registers again.
CGuiHeroResolveData* CGuiHeroResolveData::shared()
{
    if (!s_pShared) {
        s_pShared = new CGuiHeroResolveData();
        ns_PurgeRegistry::registerPurge("CGuiHeroResolveData", &CGuiHeroResolveData::purgeShared);
    }
    return s_pShared;
}

void CGuiHeroResolveData::purgeShared()
{
    if (!s_pShared) return;
    s_pShared->release();
    s_pShared = nullptr;
}

CGuiHeroResolveData::~CGuiHeroResolveData() = default;

// Empties the gain lists only; m_strDeleteHero and m_strErrorMsg keep their values.
void CGuiHeroResolveData::clearVector()
{
    m_vecExpNewCard.clear();
    m_vecHeroChip.clear();
    m_vecNewSkillCards.clear();
}

// Returns an empty string when no JSON engine can be created. The key passed in goes into the
// request but is not stored in m_strTNUserHeroCardsID here.
std::string CGuiHeroResolveData::getHeroResolvePostData(const std::string& strTNUserHeroCardsID)
{
    // Drops the message of an earlier refusal, so it cannot be taken for the outcome of this
    // request.
    m_strErrorMsg.clear();
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    pEngine->addMember("TNUserID", CUserInfo::shared()->m_strTNUserID.c_str(), *param);
    pEngine->addMember("TNUserHeroCardsID", strTNUserHeroCardsID.c_str(), *param);
    SC_HttpPostDataStructure data("decomposeHero", pEngine->getJsonNodeString(*param), "doService");
    return CNetMethod::getHttpPostData(data);
}

namespace {

// A text member; a number or any other kind reads as empty, like an absent one.
std::string resolveTextOf(const rapidjson::Value& element, const char* szName)
{
    return KVJsonEngine::getCharValue_json(element, szName, "");
}

}  // namespace

int CGuiHeroResolveData::parseHeroResolveJsonData(const char* szReply)
{
    CNetLocalPool pool;
    CUIReply reply(szReply);
    if (!reply.hasCode()) return 0;
    if (reply.getCode() == 0) {
        cocos2d::CCLog("Error UIWindow!!!");
        return 0;
    }
    // Any code other than 0 and 1 is a refusal that may carry a message; it is copied only if it
    // is text, otherwise the earlier value stays.
    if (reply.getCode() != 1) {
        if (CNetMethod::getJsonValue_errMsg(reply.getEngine()).IsString()) m_strErrorMsg = reply.getErrMsg();
        cocos2d::CCLog("Error UIWindow!!!(%s)", m_strErrorMsg.c_str());
        return 0;
    }
    // Reached only with code 1, so a refused reply leaves the lists as they were.
    clearVector();
    const rapidjson::Value& info = reply.getInfo();
    // Resolved without saying what it gave: the lists stay empty, the catch-up brings the records.
    if (!info.IsObject()) return 1;

    CUserData* pUserData = CUserData::shared();
    // One write spans all four tables, matching the four maps changed below, so their changes are
    // settled together by finish().
    CUserDataReplyWrite write({KelvoDB::TblUserData_TNUserExpCards, KelvoDB::TblUserData_TNStorage,
                               KelvoDB::TblUserData_TNUserSkillCards, KelvoDB::TblUserData_TNUserHeroCards},
                              "CGuiHeroResolveData::parseHeroResolveJsonData");
    const rapidjson::Value& exps = KVJsonEngine::getSubDictionary_json(info, "TNUserExpCards");
    // IsArray() is tested before Size(), which rapidjson allows on arrays only; a member of
    // another kind gives zero passes.
    for (rapidjson::SizeType i = 0; exps.IsArray() && i < exps.Size(); ++i) {
        if (!exps[i].IsObject()) continue;
        SC_TNUserExpCards stack;
        stack.TNUserExpCardsID = resolveTextOf(exps[i], "TNUserExpCardsID");
        stack.ExpCardNum = KVJsonEngine::getIntValue_json(exps[i], "ExpCardNum", 0);
        stack.Amount = KVJsonEngine::getIntValue_json(exps[i], "Amount", 0);
        // The list takes NewAmount while the store record takes Amount. With Amount 12 and
        // NewAmount 3, the store is given 12 and the list entry holds 3.
        m_vecExpNewCard.push_back({stack.TNUserExpCardsID, stack.ExpCardNum, KVJsonEngine::getIntValue_json(exps[i], "NewAmount", 0)});
        // The lambda captures the local stack by reference, so it is valid only within this pass
        // of the loop.
        write.change(pUserData->m_mapTNUserExpCards, stack.TNUserExpCardsID, [&] { return pUserData->updateRecTNUserExpCards(&stack); });
    }
    const rapidjson::Value& storage = KVJsonEngine::getSubDictionary_json(info, "TNStorage");
    for (rapidjson::SizeType i = 0; storage.IsArray() && i < storage.Size(); ++i) {
        if (!storage[i].IsObject()) continue;
        SC_TNStorage goods;
        goods.TNStorageID = resolveTextOf(storage[i], "TNStorageID");
        goods.GoodsType = KVJsonEngine::getIntValue_json(storage[i], "GoodsType", 0);
        goods.GoodsID = KVJsonEngine::getIntValue_json(storage[i], "GoodsID", 0);
        goods.Amount = KVJsonEngine::getIntValue_json(storage[i], "Amount", 0);
        m_vecHeroChip.push_back(
            {goods.TNStorageID, goods.GoodsType, goods.GoodsID, KVJsonEngine::getIntValue_json(storage[i], "NewAmount", 0)});
        write.change(pUserData->m_mapTNStorage, goods.TNStorageID, [&] { return pUserData->updateRecTNStorage(&goods); });
    }
    const rapidjson::Value& skills = KVJsonEngine::getSubDictionary_json(info, "TNUserSkillCards");
    for (rapidjson::SizeType i = 0; skills.IsArray() && i < skills.Size(); ++i) {
        if (!skills[i].IsObject()) continue;
        SC_TNUserSkillCards stack;
        stack.TNUserSkillCardsID = resolveTextOf(skills[i], "TNUserSkillCardsID");
        stack.SkillDefinitionID = KVJsonEngine::getIntValue_json(skills[i], "SkillDefinitionID", 0);
        stack.Amount = KVJsonEngine::getIntValue_json(skills[i], "Amount", 0);
        m_vecNewSkillCards.push_back(
            {stack.TNUserSkillCardsID, stack.SkillDefinitionID, KVJsonEngine::getIntValue_json(skills[i], "NewAmount", 0)});
        write.change(pUserData->m_mapTNUserSkillCards, stack.TNUserSkillCardsID, [&] { return pUserData->updateRecTNUserSkillCards(&stack); });
    }
    // An absent or non-text value reads as empty and removes nothing. If the resolved key is "h7",
    // a reply of "h7" removes that card, while "h8" leaves the store's cards alone.
    m_strDeleteHero = resolveTextOf(info, "DeleteHero");
    // Only the card this resolve named goes; a reply naming any other card deletes nothing.
    if (!m_strDeleteHero.empty() && m_strDeleteHero == m_strTNUserHeroCardsID &&
        pUserData->getSCTNUserHeroCards(m_strDeleteHero.c_str())) {
        write.change(pUserData->m_mapTNUserHeroCards, m_strDeleteHero, [&] { return pUserData->deleteRecTNUserHeroCards(m_strDeleteHero.c_str()); });
    }
    // Has to follow the last change, since its result covers the stacks and the removed card
    // alike.
    if (write.finish()) return 1;
    // Nothing of the reply was kept: the lists must not show gains the store lacks.
    clearVector();
    // The server accepted the resolve, yet the caller gets the same 0 as for a refusal;
    // m_strErrorMsg is not set on this path.
    return 0;
}
