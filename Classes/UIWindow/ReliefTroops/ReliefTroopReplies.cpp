#include "UIWindow/ReliefTroops/ReliefTroopReplies.h"

#include <rapidjson/document.h>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataReplyWrite.h"
#include "DataPool/UserData/UserDataTbl.h"
#include "Network/NetLocalPool.h"
#include "UIWindow/UIReply.h"
#include "base/CCConsole.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

namespace {

template <typename F>
void eachReliefObject(const rapidjson::Value& owner, const char* szKey, F&& visit)
{
    if (!owner.IsObject()) return;
    const rapidjson::Value& list = KVJsonEngine::getSubDictionary_json(owner, szKey);
    for (rapidjson::SizeType i = 0; list.IsArray() && i < list.Size(); ++i)
        if (list[i].IsObject()) visit(list[i]);
}

int reliefIntOf(const rapidjson::Value& v, const char* szKey)
{
    return KVJsonEngine::getIntValue_json(v, szKey, 0);
}

std::string reliefTextOf(const rapidjson::Value& v, const char* szKey)
{
    return KVJsonEngine::getStringValue_json(v, szKey, "");
}

// The card's numbers shared by offered heroes and team members.
void readHeroNumbers(const rapidjson::Value& v, ReliefTroopHeroData& row)
{
    row.CardID = reliefTextOf(v, "TNUserHeroCardsID");
    row.HeroDefinitionID = reliefIntOf(v, "HeroDefinitionID");
    row.HP = reliefIntOf(v, "HP");
    row.AttackPower = reliefIntOf(v, "AttackPower");
    row.RestoreHP = reliefIntOf(v, "RestoreHP");
    row.DefensePower = reliefIntOf(v, "DefensePower");
    row.Stars = reliefIntOf(v, "Stars");
    row.CardLevel = reliefIntOf(v, "CardLevel");
    row.SkillDefinitionID = reliefIntOf(v, "SkillDefinitionID");
    row.SkillLevel = reliefIntOf(v, "SkillLevel");
}

void takeMessage(const CUIReply& reply, std::string& strMessage)
{
    const KVJsonEngine* pEngine = reply.getEngine();
    if (!pEngine) return;
    const rapidjson::Value& root = pEngine->getRootJson();
    if (!root.IsObject()) return;
    auto it = root.FindMember("errMsg");
    if (it != root.MemberEnd() && it->value.IsString()) strMessage = it->value.GetString();
}

}  // namespace

bool ns_ReliefTroopReply::isSuccess(const char* szReply)
{
    CNetLocalPool pool;
    return CUIReply(szReply).check("deleteTNFriendCard");
}

bool ns_ReliefTroopReply::readFriendHeroes(const char* szReply, std::vector<ReliefTroopHeroData>& rows)
{
    CNetLocalPool pool;
    CUIReply reply(szReply);
    if (!reply.check("getFriendHeroCardAndTeamInfo") || !reply.getInfo().IsObject()) return false;
    rows.clear();
    eachReliefObject(reply.getInfo(), "TNUserHeroCards", [&](const rapidjson::Value& card) {
        ReliefTroopHeroData row;
        readHeroNumbers(card, row);
        if (const SC_SkillDefinition* pSkill = CDefinitionData::shared()->getSCSkillDefinitionByID(row.SkillDefinitionID))
            row.SkillDescription = pSkill->SkillDescription;
        rows.push_back(row);
    });
    return true;
}

bool ns_ReliefTroopReply::readFriendTeams(const char* szReply, std::vector<ReliefTroopData>& teams)
{
    CNetLocalPool pool;
    CUIReply reply(szReply);
    if (!reply.check("getFriendHeroCardAndTeamInfo")) return false;
    teams.clear();
    if (!reply.getInfo().IsObject()) return false;
    eachReliefObject(reply.getInfo(), "UserCardTeam", [&](const rapidjson::Value& t) {
        ReliefTroopData team;
        team.TNCardTeamID = reliefTextOf(t, "TNCardTeamID");
        team.TeamPower = reliefIntOf(t, "TeamPower");
        team.TeamNum = reliefIntOf(t, "TeamNum");
        team.Usage = reliefIntOf(t, "Usage");
        team.TeamSkillID = reliefIntOf(t, "TeamSkillID");
        team.TeamEquipmentID = reliefTextOf(t, "TeamEquipmentID");
        team.EquLevel = reliefIntOf(t, "EquLevel");
        team.EquipName = reliefTextOf(t, "EquipName");
        team.TotalCredit = reliefIntOf(t, "TotalCredit");
        team.HP = KVJsonEngine::getFloatValue_json(t, "HP", 0.0f);
        team.Attack = KVJsonEngine::getFloatValue_json(t, "Attack", 0.0f);
        team.Defense = KVJsonEngine::getFloatValue_json(t, "Defense", 0.0f);
        team.Restore = KVJsonEngine::getFloatValue_json(t, "Restore", 0.0f);
        team.Skill = KVJsonEngine::getFloatValue_json(t, "Skill", 0.0f);
        team.EquipSkillID = reliefIntOf(t, "EquipSkillID");
        team.EquipGoodsID = reliefIntOf(t, "EquipGoodsID");
        eachReliefObject(t, "CardTeamMember", [&](const rapidjson::Value& m) {
            const int nPosition = reliefIntOf(m, "Position");
            if (nPosition < 1 || nPosition > ReliefTroopData::kSlots) return;
            ReliefTroopHeroData& slot = team.slots[nPosition - 1];
            slot = ReliefTroopHeroData();
            readHeroNumbers(m, slot);
            slot.Position = nPosition;
            slot.HeroPower = reliefIntOf(m, "HeroPower");
            slot.setValid(true);
        });
        teams.push_back(team);
    });
    return true;
}

bool ns_ReliefTroopReply::storeBorrowedHeroes(const char* szReply, std::string& strMessage)
{
    CNetLocalPool pool;
    CUIReply reply(szReply);
    takeMessage(reply, strMessage);
    if (!reply.check("addTNFriendCard") || !reply.getInfo().IsObject()) return false;
    CUserData* pUserData = CUserData::shared();
    CUserDataReplyWrite write({KelvoDB::TblUserData_TNFriendCard}, "ns_ReliefTroopReply::storeBorrowedHeroes");
    eachReliefObject(reply.getInfo(), "TNFriendCard", [&](const rapidjson::Value& c) {
        SC_TNFriendCard card;
        card.TNFriendCardID = reliefTextOf(c, "TNFriendCardID");
        card.TNUserHeroCardsID = reliefTextOf(c, "TNUserHeroCardsID");
        card.FriendID = reliefTextOf(c, "FriendID");
        card.FriendName = reliefTextOf(c, "FriendName");
        card.Usage = reliefIntOf(c, "Usage");
        card.Level = reliefIntOf(c, "Level");
        card.HeroDefinitionID = reliefIntOf(c, "HeroDefinitionID");
        card.HP = reliefIntOf(c, "HP");
        card.AttackPower = reliefIntOf(c, "AttackPower");
        card.RestoreHP = reliefIntOf(c, "RestoreHP");
        card.DefensePower = reliefIntOf(c, "DefensePower");
        card.HeroPower = reliefIntOf(c, "HeroPower");
        card.Stars = reliefIntOf(c, "Stars");
        card.CardLevel = reliefIntOf(c, "CardLevel");
        card.SkillDefinitionID = reliefIntOf(c, "SkillDefinitionID");
        card.SkillLevel = reliefIntOf(c, "SkillLevel");
        write.remember(pUserData->m_mapTNFriendCard, card.TNFriendCardID);
        write.note(pUserData->updateRecTNFriendCard(&card) == 1 || card.TNFriendCardID.empty());
    });
    return write.finish();
}

bool ns_ReliefTroopReply::storeBorrowedTeam(const char* szReply, std::string& strMessage)
{
    CNetLocalPool pool;
    CUIReply reply(szReply);
    takeMessage(reply, strMessage);
    if (!reply.check("addOrAlterFriendCardTeam")) return false;
    const rapidjson::Value& info = reply.getInfo();
    if (!info.IsObject()) return true;
    using namespace KelvoDB;
    KVJsonEngine* pEngine = reply.getEngine();
    CUserData* pUserData = CUserData::shared();
    CUserDataReplyWrite write({TblUserData_TNCardTeam, TblUserData_TNCardTeamMember, TblUserData_TNUserHeroCards,
                               TblUserData_TNUserEquipment},
                              "ns_ReliefTroopReply::storeBorrowedTeam");
    // The server lends one team at a time: a second team in the list is not the player's.
    const rapidjson::Value& teams = KVJsonEngine::getSubDictionary_json(info, "FriendCardTeam");
    if (teams.IsArray() && teams.Size() > 0 && teams[0].IsObject()) {
        SC_TNCardTeam team;
        if (CUserDataTbl::parseJsonValue(pEngine, teams[0], &team)) {
            write.remember(pUserData->m_mapFriendCardTeam, team.TNCardTeamID);
            write.note(pUserData->updateRecFriendCardTeam(&team) == 1 || team.TNCardTeamID.empty());
        }
    }
    eachReliefObject(info, "TNFriendHeroCards", [&](const rapidjson::Value& c) {
        SC_TNUserHeroCards card;
        if (!CUserDataTbl::parseJsonValue(pEngine, c, &card)) return;
        write.remember(pUserData->m_mapTNFriendHeroCards, card.TNUserHeroCardsID);
        write.note(pUserData->updateRecTNFriendHeroCards(&card) == 1 || card.TNUserHeroCardsID.empty());
    });
    const rapidjson::Value& equipment = KVJsonEngine::getSubDictionary_json(info, "TNFriendEquipment");
    if (equipment.IsObject()) {
        SC_TNUserEquipment record;
        if (CUserDataTbl::parseJsonValue(pEngine, equipment, &record)) {
            write.remember(pUserData->m_mapTNFriendEquipment, record.TNUserEquipmentID);
            write.note(pUserData->updateRecTNFriendEquipment(&record) == 1 || record.TNUserEquipmentID.empty());
        }
    }
    return write.finish();
}

int ns_ReliefTroopReply::deleteFriendCards(const std::vector<std::string>& vecIds)
{
    int nDeleted = 0;
    CUserData* pUserData = CUserData::shared();
    CUserDataReplyWrite write({KelvoDB::TblUserData_TNFriendCard}, "ns_ReliefTroopReply::deleteFriendCards");
    for (const std::string& strId : vecIds) {
        if (!pUserData->getSCTNFriendCard(strId.c_str())) continue;
        write.remember(pUserData->m_mapTNFriendCard, strId);
        write.note(pUserData->deleteRecTNFriendCard(strId.c_str()) == 1);
        ++nDeleted;
    }
    return write.finish() ? nDeleted : -1;
}
