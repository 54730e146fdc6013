/*
 * Asks for the star award of one map, instance type and stage, and stores what the reply hands
 * out. Records and currencies go through one write object, so a single finish() settles the whole
 * reply. A false result can mean refused or given but not stored; wasNotKept() tells the two apart
 * and holds its answer until the next parse.
 */
#include "UIWindow/Instance/GUIInstanceRewardData.h"

#include <memory>
#include <rapidjson/document.h>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataReplyWrite.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "UIWindow/UIReply.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

CGUIInstanceRewardData* CGUIInstanceRewardData::s_pShared = nullptr;

CGUIInstanceRewardData* CGUIInstanceRewardData::shared()
{
    // The test guards the registration as well as the creation, so an existing object is not
    // registered a second time.
    if (!s_pShared) {
        s_pShared = new CGUIInstanceRewardData();
        ns_PurgeRegistry::registerPurge("CGUIInstanceRewardData", &CGUIInstanceRewardData::purgeShared);
    }
    return s_pShared;
}

void CGUIInstanceRewardData::purgeShared()
{
    // Release gives back the reference that came with new. Resetting the pointer keeps shared()
    // from handing out the old object and makes a repeated purge harmless.
    if (!s_pShared) return;
    s_pShared->release();
    s_pShared = nullptr;
}

CGUIInstanceRewardData::~CGUIInstanceRewardData() = default;

std::string CGUIInstanceRewardData::getInstanceRewardPostData(int nTNWorldMapID, int nInstanceType, int nAwardStage)
{
    CNetLocalPool pool;
    KVJsonEngine* pEngine = KVJsonEngine::create();
    // Without an engine the body is empty, which the caller has to tell apart from a body worth
    // sending.
    if (!pEngine) return std::string();
    std::unique_ptr<rapidjson::Value> param = KVJsonEngine::createEmptyObject();
    // The player's ID is read at the moment of the call, so a body built earlier does not follow a
    // later change of player.
    pEngine->addMember("TNUserID", CUserInfo::shared()->m_strTNUserID.c_str(), *param);
    pEngine->addMember("TNWorldMapID", nTNWorldMapID, *param);
    pEngine->addMember("InstanceType", nInstanceType, *param);
    pEngine->addMember("AwardStage", nAwardStage, *param);
    SC_HttpPostDataStructure data("userGainInstanceStarAward", pEngine->getJsonNodeString(*param), "doService");
    return CNetMethod::getHttpPostData(data);
}

namespace {

// Calls store(element) for each object element of the section when it is an array.
template <typename F>
void eachObject(const rapidjson::Value& info, const char* szSection, F&& store)
{
    const rapidjson::Value& list = KVJsonEngine::getSubDictionary_json(info, szSection);
    // Size() is valid only on arrays in rapidjson, hence the IsArray() test before it on each
    // turn. Elements of another type are passed over: for an object, a number and an object, store
    // runs for elements 0 and 2.
    for (rapidjson::SizeType i = 0; list.IsArray() && i < list.Size(); ++i)
        if (list[i].IsObject()) store(list[i]);
}

}  // namespace

bool CGUIInstanceRewardData::parseServerReturnInstanceRewardData(const char* szReply)
{
    // Cleared before any exit, so that a refused reply after an unstored one does not still report
    // a reward that was given but not kept.
    m_bNotKept = false;
    CNetLocalPool pool;
    CUIReply reply(szReply);
    if (!reply.hasCode()) return false;
    // Every code other than 1 ends here alike. The message is only logged, since the class has no
    // field to hand it to a window.
    if (reply.getCode() != 1) {
        cocos2d::CCLog("Error UIWindow!!!(%s)", reply.getErrMsg());
        return false;
    }
    const rapidjson::Value& info = reply.getInfo();
    // Given without saying what: nothing to keep, the catch-up brings the reward and its mark.
    if (!info.IsObject()) return true;

    using namespace KelvoDB;
    // Both info and this engine come from reply, so reply has to stay alive until the last section
    // has been read.
    KVJsonEngine* pEngine = reply.getEngine();
    CUserData* pUserData = CUserData::shared();
    // The list has one table for each of the seven eachObject sections below; keep the two in step
    // when a section is added or removed.
    CUserDataReplyWrite write({TblUserData_TNStorage, TblUserData_TNUserHeroCards, TblUserData_TNUserExpCards,
                               TblUserData_TNUserSkillCards, TblUserData_TNUserEquipment, TblUserData_TNUserSymbol,
                               TblUserData_TNStarAwardPickup},
                              "CGUIInstanceRewardData::parseServerReturnInstanceRewardData");
    // Goods are read field by field with defaults, so an element that lacks its Amount is still
    // passed on, with 0.
    eachObject(info, "TNStorage", [&](const rapidjson::Value& element) {
        SC_TNStorage goods;
        goods.TNStorageID = KVJsonEngine::getCharValue_json(element, "TNStorageID", "");
        goods.GoodsType = KVJsonEngine::getIntValue_json(element, "GoodsType", 0);
        goods.GoodsID = KVJsonEngine::getIntValue_json(element, "GoodsID", 0);
        goods.Amount = KVJsonEngine::getIntValue_json(element, "Amount", 0);
        // The lambda holds goods by reference, and goods ends with this element, so the lambda
        // must not be kept for later.
        write.change(pUserData->m_mapTNStorage, goods.TNStorageID, [&] { return pUserData->updateRecTNStorage(&goods); });
    });
    eachObject(info, "TNUserHeroCards", [&](const rapidjson::Value& element) {
        SC_TNUserHeroCards card;
        // This return leaves the lambda, not the method: one unreadable element is skipped and the
        // loop goes on with the next.
        if (!CUserDataTbl::parseJsonValue(pEngine, element, &card)) return;
        write.change(pUserData->m_mapTNUserHeroCards, card.TNUserHeroCardsID, [&] { return pUserData->updateRecTNUserHeroCards(&card); });
    });
    eachObject(info, "TNUserExpCards", [&](const rapidjson::Value& element) {
        SC_TNUserExpCards stack;
        if (!CUserDataTbl::parseJsonValue(pEngine, element, &stack)) return;
        write.change(pUserData->m_mapTNUserExpCards, stack.TNUserExpCardsID, [&] { return pUserData->updateRecTNUserExpCards(&stack); });
    });
    // Handled like the storage goods, by single fields with defaults, so no element is dropped for
    // a missing field.
    eachObject(info, "TNUserSkillCards", [&](const rapidjson::Value& element) {
        SC_TNUserSkillCards stack;
        stack.TNUserSkillCardsID = KVJsonEngine::getCharValue_json(element, "TNUserSkillCardsID", "");
        stack.SkillDefinitionID = KVJsonEngine::getIntValue_json(element, "SkillDefinitionID", 0);
        stack.Amount = KVJsonEngine::getIntValue_json(element, "Amount", 0);
        write.change(pUserData->m_mapTNUserSkillCards, stack.TNUserSkillCardsID, [&] { return pUserData->updateRecTNUserSkillCards(&stack); });
    });
    eachObject(info, "TNUserEquipment", [&](const rapidjson::Value& element) {
        SC_TNUserEquipment equipment;
        if (!CUserDataTbl::parseJsonValue(pEngine, element, &equipment)) return;
        write.change(pUserData->m_mapTNUserEquipment, equipment.TNUserEquipmentID, [&] { return pUserData->updateRecTNUserEquipment(&equipment); });
    });
    eachObject(info, "TNUserSymbol", [&](const rapidjson::Value& element) {
        SC_TNUserSymbol symbol;
        if (!CUserDataTbl::parseJsonValue(pEngine, element, &symbol)) return;
        write.change(pUserData->m_mapTNUserSymbol, symbol.TNUserSymbolID, [&] { return pUserData->updateRecTNUserSymbol(&symbol); });
    });
    // The pickup record goes into the same write as the goods, so the reward and the mark that it
    // was taken are settled together.
    eachObject(info, "TNStarAwardPickup", [&](const rapidjson::Value& element) {
        SC_TNStarAwardPickup pickup;
        if (!CUserDataTbl::parseJsonValue(pEngine, element, &pickup)) return;
        write.change(pUserData->m_mapTNStarAwardPickup, pickup.TNStarAwardPickupID, [&] { return pUserData->updateRecTNStarAwardPickup(&pickup); });
    });
    // A currency the reply leaves out keeps the player's value.
    const rapidjson::Value& user = KVJsonEngine::getSubDictionary_json(info, "TNUser");
    // The balances sit inside the TNUser section, not directly in info, and are settled by the
    // same finish() as the records.
    write.playerInt(user, "AntsCurrency", &CUserInfo::setAntsCurrency);
    write.playerInt(user, "GameCurrency", &CUserInfo::setGameCurrency);
    // The flag and the return value are opposites on this path. If finish() gives false, the
    // method returns false and wasNotKept() gives true, which tells the caller that the server has
    // handed out the reward although nothing was kept here.
    m_bNotKept = !write.finish();
    return !m_bNotKept;
}
