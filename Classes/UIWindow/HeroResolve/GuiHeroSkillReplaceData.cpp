/*
 * Turns a skill-card stack and a target skill into the post body for "skillReplacement", and later
 * turns the server's reply into changed player records plus a few result fields. The two halves
 * share one instance: the request clears the error text, and the reply may fill it or set the
 * outcome, the success flag and the gained skill. All stored values pass through one write object,
 * and the new result is published only after its finish() succeeds. A caller has to look at the
 * return value first, then at m_bOutcomeKnown, and only then at m_bSuccess and the gained skill.
 */
#include "UIWindow/HeroResolve/GuiHeroSkillReplaceData.h"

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

CGuiHeroSkillReplaceData* CGuiHeroSkillReplaceData::s_pShared = nullptr;

CGuiHeroSkillReplaceData* CGuiHeroSkillReplaceData::shared()
{
    // Registration sits in the same branch as creation, so it runs once for each object made, and
    // again for one made after a purge.
    if (!s_pShared) {
        s_pShared = new CGuiHeroSkillReplaceData();
        ns_PurgeRegistry::registerPurge("CGuiHeroSkillReplaceData", &CGuiHeroSkillReplaceData::purgeShared);
    }
    return s_pShared;
}

void CGuiHeroSkillReplaceData::purgeShared()
{
    // A purge before the first use, or a second one, does nothing. Clearing the pointer lets the
    // next shared() start again with default fields.
    if (!s_pShared) return;
    s_pShared->release();
    s_pShared = nullptr;
}

CGuiHeroSkillReplaceData::~CGuiHeroSkillReplaceData() = default;

std::string CGuiHeroSkillReplaceData::getHeroSkillReplacePostData(const std::string& strTNUserSkillCardsID,
                                                                  int nSkillDefinitionID)
{
    m_strErrorMsg.clear();
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    // An empty string means that no body could be built, so the caller has to test for it before
    // sending.
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    pEngine->addMember("TNUserID", CUserInfo::shared()->m_strTNUserID.c_str(), *param);
    pEngine->addMember("TNUserSkillCardsID", strTNUserSkillCardsID.c_str(), *param);
    pEngine->addMember("SkillDefinitionID", nSkillDefinitionID, *param);
    SC_HttpPostDataStructure data("skillReplacement", pEngine->getJsonNodeString(*param), "doService");
    return CNetMethod::getHttpPostData(data);
}

int CGuiHeroSkillReplaceData::parseHeroResolveJsonData(const char* szReply)
{
    CNetLocalPool pool;
    CUIReply reply(szReply);
    // The error text and the result of an earlier reply stay as they are on this path; the text is
    // empty if a request was built just before.
    if (!reply.hasCode()) return 0;
    if (reply.getCode() == 0) {
        cocos2d::CCLog("Error UIWindow!!!");
        return 0;
    }
    if (reply.getCode() != 1) {
        // The type is checked before the message is taken. Without a string m_strErrorMsg keeps
        // what it had, which is empty after a fresh request.
        if (CNetMethod::getJsonValue_errMsg(reply.getEngine()).IsString()) m_strErrorMsg = reply.getErrMsg();
        cocos2d::CCLog("Error UIWindow!!!(%s)", m_strErrorMsg.c_str());
        return 0;
    }
    const rapidjson::Value& info = reply.getInfo();
    // An earlier success must not open the success window for a reply that reports none.
    m_bSuccess = false;
    // Replaced without saying whether the new skill took: neither outcome is shown, and the
    // catch-up brings the cards the server holds.
    m_bOutcomeKnown = info.IsObject();
    // m_nGainSkillDefinitionID may still hold the skill of an earlier reply here, so it means
    // nothing while m_bOutcomeKnown is false.
    if (!m_bOutcomeKnown) return 1;

    CUserData* pUserData = CUserData::shared();
    CUserDataReplyWrite write({KelvoDB::TblUserData_TNUserSkillCards, KelvoDB::TblUserData_TNUserOperationRec},
                              "CGuiHeroSkillReplaceData::parseHeroResolveJsonData");
    const char* szDeleted = KVJsonEngine::getCharValue_json(info, "DeleteGoods", "");
    // An ID that is empty or no longer held locally is skipped, so deleting a stack that is
    // already gone never reaches the write.
    if (szDeleted[0] && pUserData->getSCTNUserSkillCards(szDeleted)) {
        write.change(pUserData->m_mapTNUserSkillCards, szDeleted, [&] { return pUserData->deleteRecTNUserSkillCards(szDeleted); });
    }
    const rapidjson::Value& stacks = KVJsonEngine::getSubDictionary_json(info, "TNUserSkillCards");
    // IsArray() comes first because rapidjson allows Size() only on arrays; a missing section
    // simply gives no turns of the loop.
    for (rapidjson::SizeType i = 0; stacks.IsArray() && i < stacks.Size(); ++i) {
        if (!stacks[i].IsObject()) continue;
        SC_TNUserSkillCards stack;
        stack.TNUserSkillCardsID = KVJsonEngine::getCharValue_json(stacks[i], "TNUserSkillCardsID", "");
        stack.SkillDefinitionID = KVJsonEngine::getIntValue_json(stacks[i], "SkillDefinitionID", 0);
        stack.Amount = KVJsonEngine::getIntValue_json(stacks[i], "Amount", 0);
        // The lambda refers to the local stack, so it is valid only within this turn of the loop.
        write.change(pUserData->m_mapTNUserSkillCards, stack.TNUserSkillCardsID, [&] { return pUserData->updateRecTNUserSkillCards(&stack); });
    }
    const rapidjson::Value& op = KVJsonEngine::getSubDictionary_json(info, "TNUserOperationRec");
    if (op.IsObject()) {
        SC_TNUserOperationRec rec;
        rec.TNUserOperationRecID = KVJsonEngine::getCharValue_json(op, "TNUserOperationRecID", "");
        rec.OperationType = KVJsonEngine::getIntValue_json(op, "OperationType", 0);
        rec.OperationTime = KVJsonEngine::getCharValue_json(op, "OperationTime", "");
        rec.Amount = KVJsonEngine::getIntValue_json(op, "Amount", 0);
        write.change(pUserData->m_mapTNUserOperationRec, rec.TNUserOperationRecID, [&] { return pUserData->updateRecTNUserOperationRec(&rec); });
    }
    // A currency the reply leaves out keeps the player's value; -1 (or "-1") means "unchanged" as well.
    auto unchanged = [&info](const char* szName) {
        long long llValue = 0;
        return KVJsonEngine::getWholeNumber(KVJsonEngine::getSubDictionary_json(info, szName), &llValue) && llValue == -1;
    };
    // With -1 the setter is skipped; with 250 playerInt gets the value. 0 is not the mark, so a
    // balance spent to nothing is passed on too.
    if (!unchanged("AntsCurrency")) write.playerInt(info, "AntsCurrency", &CUserInfo::setAntsCurrency);
    if (!unchanged("GameCurrency")) write.playerInt(info, "GameCurrency", &CUserInfo::setGameCurrency);
    // The server had already accepted the request by now, so this 0 means that the records were
    // not kept, not that the replacement was refused.
    if (!write.finish()) {
        m_strErrorMsg = ns_ReplyFailure::text();
        return 0;
    }

    const rapidjson::Value& flag = KVJsonEngine::getSubDictionary_json(info, "Flag");
    // Accepted and succeeded are different things: code 1 with Flag false stores the records and
    // returns 1, yet leaves m_bSuccess false. A missing Flag counts as false, and IsBool() has to
    // come before GetBool(), which rapidjson allows only on booleans.
    m_bSuccess = flag.IsBool() && flag.GetBool();
    m_nGainSkillDefinitionID = KVJsonEngine::getIntValue_json(info, "GainSkillDefinitionID", 0);
    return 1;
}
