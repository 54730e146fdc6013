/*
 * Turns reply texts from the server into rows for the picker windows or into records of the user
 * data. Every function that takes a reply checks it against the name of its request before it
 * changes the caller's list or the store. The two read functions take the same kind of reply and
 * pick different lists out of it. The functions that change the store pass each change through a
 * CUserDataReplyWrite, and its finish() decides the result: a failure becomes a message for the
 * player or, for deletions, -1.
 */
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

// Calls visit for each object in the array under szKey, in array order. An owner that is not an
// object, or a value that is not an array, gives no calls, and elements that are not objects are
// skipped, so visitors can read members without checking the type.
template <typename F>
void eachObject(const rapidjson::Value& owner, const char* szKey, F&& visit)
{
    if (!owner.IsObject()) return;
    const rapidjson::Value& list = KVJsonEngine::getSubDictionary_json(owner, szKey);
    for (rapidjson::SizeType i = 0; list.IsArray() && i < list.Size(); ++i)
        if (list[i].IsObject()) visit(list[i]);
}

// Zero is the fallback, so a field absent from the reply cannot be told from one sent as 0.
int intOf(const rapidjson::Value& v, const char* szKey)
{
    return KVJsonEngine::getIntValue_json(v, szKey, 0);
}

std::string textOf(const rapidjson::Value& v, const char* szKey)
{
    return KVJsonEngine::getStringValue_json(v, szKey, "");
}

// The card's numbers shared by offered heroes and team members.
void readHeroNumbers(const rapidjson::Value& v, ReliefTroopHeroData& row)
{
    // The id goes into CardID, the one a request names; the row's own TNUserHeroCardsID is not
    // filled. Position and HeroPower are left to the caller too.
    row.CardID = textOf(v, "TNUserHeroCardsID");
    row.HeroDefinitionID = intOf(v, "HeroDefinitionID");
    row.HP = intOf(v, "HP");
    row.AttackPower = intOf(v, "AttackPower");
    row.RestoreHP = intOf(v, "RestoreHP");
    row.DefensePower = intOf(v, "DefensePower");
    row.Stars = intOf(v, "Stars");
    row.CardLevel = intOf(v, "CardLevel");
    row.SkillDefinitionID = intOf(v, "SkillDefinitionID");
    row.SkillLevel = intOf(v, "SkillLevel");
}

// Copies errMsg from the root of the reply. When there is no parsed root object or no string under
// that key, strMessage keeps its previous value, so callers can preset it.
void takeMessage(const CUIReply& reply, std::string& strMessage)
{
    const KVJsonEngine* pEngine = reply.getEngine();
    if (!pEngine) return;
    const rapidjson::Value& root = pEngine->getRootJson();
    if (!root.IsObject()) return;
    auto it = root.FindMember("errMsg");
    if (it != root.MemberEnd() && it->value.IsString()) strMessage = it->value.GetString();
}

// An accepted reply the device could not keep: the server lent the friend's cards all the same.
bool reliefKeptOrTold(CUserDataReplyWrite& write, std::string& strMessage)
{
    // Belongs after the last change, as its result covers the whole set. On failure the storage
    // text replaces any message taken from the server.
    if (write.finish()) return true;
    strMessage = ns_ReplyFailure::text();
    return false;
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
    // Comes before the clear, so a refused reply, or one without info, leaves the caller's
    // previous rows in place.
    if (!reply.check("getFriendHeroCardAndTeamInfo") || !reply.getInfo().IsObject()) return false;
    rows.clear();
    eachObject(reply.getInfo(), "TNUserHeroCards", [&](const rapidjson::Value& card) {
        ReliefTroopHeroData row;
        readHeroNumbers(card, row);
        // The description is looked up locally by skill id; without a definition it stays empty
        // and the row is still added.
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
    // Cleared as soon as the reply is accepted, so a reply without info returns false with an
    // empty list, while a refused one keeps the old teams.
    teams.clear();
    if (!reply.getInfo().IsObject()) return false;
    eachObject(reply.getInfo(), "UserCardTeam", [&](const rapidjson::Value& t) {
        ReliefTroopData team;
        team.TNCardTeamID = textOf(t, "TNCardTeamID");
        team.TeamPower = intOf(t, "TeamPower");
        team.TeamNum = intOf(t, "TeamNum");
        team.Usage = intOf(t, "Usage");
        team.TeamSkillID = intOf(t, "TeamSkillID");
        team.TeamEquipmentID = textOf(t, "TeamEquipmentID");
        team.EquLevel = intOf(t, "EquLevel");
        team.EquipName = textOf(t, "EquipName");
        team.TotalCredit = intOf(t, "TotalCredit");
        // The equipment bonuses are fractional and are read as floats, unlike the hero numbers,
        // which are ints.
        team.HP = KVJsonEngine::getFloatValue_json(t, "HP", 0.0f);
        team.Attack = KVJsonEngine::getFloatValue_json(t, "Attack", 0.0f);
        team.Defense = KVJsonEngine::getFloatValue_json(t, "Defense", 0.0f);
        team.Restore = KVJsonEngine::getFloatValue_json(t, "Restore", 0.0f);
        team.Skill = KVJsonEngine::getFloatValue_json(t, "Skill", 0.0f);
        team.EquipSkillID = intOf(t, "EquipSkillID");
        team.EquipGoodsID = intOf(t, "EquipGoodsID");
        eachObject(t, "CardTeamMember", [&](const rapidjson::Value& m) {
            const int nPosition = intOf(m, "Position");
            // Guards the array index below: only 1 to 5 are accepted, and position 3 is stored in
            // slots[2].
            if (nPosition < 1 || nPosition > ReliefTroopData::kSlots) return;
            ReliefTroopHeroData& slot = team.slots[nPosition - 1];
            // Reset first, so when two members name the same position the later one replaces the
            // earlier completely.
            slot = ReliefTroopHeroData();
            readHeroNumbers(m, slot);
            slot.Position = nPosition;
            slot.HeroPower = intOf(m, "HeroPower");
            // Marks the slot as occupied; a position that no member names keeps the flag off.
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
    // Taken before the check, because the server's text is wanted most when the request is refused
    // and the function returns early.
    takeMessage(reply, strMessage);
    if (!reply.check("addTNFriendCard")) return false;
    // Lent without saying which cards: no borrow the picker can show.
    if (!reply.getInfo().IsObject()) {
        strMessage = ns_ReplyFailure::withoutInfo("ns_ReliefTroopReply::storeBorrowedHeroes");
        return false;
    }
    CUserData* pUserData = CUserData::shared();
    CUserDataReplyWrite write({KelvoDB::TblUserData_TNFriendCard}, "ns_ReliefTroopReply::storeBorrowedHeroes");
    eachObject(reply.getInfo(), "TNFriendCard", [&](const rapidjson::Value& c) {
        SC_TNFriendCard card;
        card.TNFriendCardID = textOf(c, "TNFriendCardID");
        card.TNUserHeroCardsID = textOf(c, "TNUserHeroCardsID");
        card.FriendID = textOf(c, "FriendID");
        card.FriendName = textOf(c, "FriendName");
        card.Usage = intOf(c, "Usage");
        card.Level = intOf(c, "Level");
        card.HeroDefinitionID = intOf(c, "HeroDefinitionID");
        card.HP = intOf(c, "HP");
        card.AttackPower = intOf(c, "AttackPower");
        card.RestoreHP = intOf(c, "RestoreHP");
        card.DefensePower = intOf(c, "DefensePower");
        card.HeroPower = intOf(c, "HeroPower");
        card.Stars = intOf(c, "Stars");
        card.CardLevel = intOf(c, "CardLevel");
        card.SkillDefinitionID = intOf(c, "SkillDefinitionID");
        card.SkillLevel = intOf(c, "SkillLevel");
        // The friend card id is the key in the map, not the id of the friend's own hero card,
        // which the record carries separately.
        write.change(pUserData->m_mapTNFriendCard, card.TNFriendCardID, [&] { return pUserData->updateRecTNFriendCard(&card); });
    });
    return reliefKeptOrTold(write, strMessage);
}

// Stores up to three kinds of records from one reply: the team, its hero cards and its equipment.
// They share one write, so a single finish() answers for them together.
bool ns_ReliefTroopReply::storeBorrowedTeam(const char* szReply, std::string& strMessage)
{
    CNetLocalPool pool;
    CUIReply reply(szReply);
    takeMessage(reply, strMessage);
    if (!reply.check("addOrAlterFriendCardTeam")) return false;
    const rapidjson::Value& info = reply.getInfo();
    // Lent without saying what: nothing to keep, the catch-up brings the team.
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
        // A team that cannot be parsed is left out, but the cards and the equipment below are
        // still processed.
        if (CUserDataTbl::parseJsonValue(pEngine, teams[0], &team)) {
            write.change(pUserData->m_mapFriendCardTeam, team.TNCardTeamID, [&] { return pUserData->updateRecFriendCardTeam(&team); });
        }
    }
    eachObject(info, "TNFriendHeroCards", [&](const rapidjson::Value& c) {
        SC_TNUserHeroCards card;
        // Leaves only this card out; the visit goes on with the next one.
        if (!CUserDataTbl::parseJsonValue(pEngine, c, &card)) return;
        write.change(pUserData->m_mapTNFriendHeroCards, card.TNUserHeroCardsID, [&] { return pUserData->updateRecTNFriendHeroCards(&card); });
    });
    const rapidjson::Value& equipment = KVJsonEngine::getSubDictionary_json(info, "TNFriendEquipment");
    // Equipment arrives as a single object and not as an array, so eachObject does not fit here.
    if (equipment.IsObject()) {
        SC_TNUserEquipment record;
        if (CUserDataTbl::parseJsonValue(pEngine, equipment, &record)) {
            write.change(pUserData->m_mapTNFriendEquipment, record.TNUserEquipmentID, [&] { return pUserData->updateRecTNFriendEquipment(&record); });
        }
    }
    return reliefKeptOrTold(write, strMessage);
}

// Returns how many of the ids were found and removed, or -1 when the write fails. For three
// different ids of which one is not stored, the result is 2.
int ns_ReliefTroopReply::deleteFriendCards(const std::vector<std::string>& vecIds)
{
    int nDeleted = 0;
    CUserData* pUserData = CUserData::shared();
    CUserDataReplyWrite write({KelvoDB::TblUserData_TNFriendCard}, "ns_ReliefTroopReply::deleteFriendCards");
    for (const std::string& strId : vecIds) {
        // Unknown ids are no error; they are skipped and not counted.
        if (!pUserData->getSCTNFriendCard(strId.c_str())) continue;
        write.change(pUserData->m_mapTNFriendCard, strId, [&] { return pUserData->deleteRecTNFriendCard(strId.c_str()); });
        ++nDeleted;
    }
    // The count is given only after finish() succeeds, which keeps 0, nothing to remove, apart
    // from -1, not written.
    return write.finish() ? nDeleted : -1;
}
