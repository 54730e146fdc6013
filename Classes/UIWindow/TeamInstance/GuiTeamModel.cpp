/*
 * Keeps the card-team windows' working view over the user store: entries sorted by team number, a
 * pointer to the current entry, and copies of its slots and equipment id. Entries hold plain
 * pointers to records owned by the store or by m_vecAddTNCardTeam. The first shared() builds the
 * view, a window then selects a team by number, and a confirmed reply passes through
 * applyConfirmedTeam, which treats used marks, stored team and current record as one unit. The
 * slot copies are refreshed by selecting a team, not by applying one.
 */
#include "UIWindow/TeamInstance/GuiTeamModel.h"

#include <algorithm>
#include <map>
#include <memory>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "DataPool/UserData/UserDataReplyWrite.h"
#include "Liveness/PurgeRegistry.h"
#include "UIWindow/TeamInstance/GuiTeamJsonData.h"
#include "base/CCConsole.h"

bool TNCardTeamItem::matches(const TNCardTeamItem& search) const
{
    // Without the -1 test, a search by key alone would match every entry that has no number.
    if (search.nTeamNum != -1 && search.nTeamNum == nTeamNum) return true;
    // Teams made on the client have an empty key. Without the empty test, a search for number 7
    // would already stop at a client-made team numbered 6, since both keys are "".
    return !search.strTNCardTeamID.empty() && search.strTNCardTeamID == strTNCardTeamID;
}

CGuiTeamMemberModel::CGuiTeamMemberModel() { resetCardTeamData(); }

CGuiTeamMemberModel::~CGuiTeamMemberModel() {}

void CGuiTeamMemberModel::resetCardTeamData()
{
    for (int i = 0; i < eTeamInstance_Member_Count; ++i) {
        m_arrPositionStatus[i] = false;
        m_arrMember[i] = SC_TNCardTeamMember();
        // Marks the slot as unfilled; filled slots hold 1 to 5.
        m_arrMember[i].Position = -1;
    }
}

void CGuiTeamMemberModel::processCardTeam(const SC_TNCardTeam* pTeam)
{
    if (!pTeam) return;
    resetCardTeamData();
    for (const SC_TNCardTeamMember& member : pTeam->vecCardTeamMember) {
        // Position 5 goes to slot 4, while Position 0 gives -1 and is skipped. Only the position
        // and the card id are copied; the member's other fields keep their defaults.
        int nSlot = member.Position - 1;
        if (!checkValidTeamInstance_Member(nSlot)) continue;
        m_arrPositionStatus[nSlot] = true;
        m_arrMember[nSlot].Position = member.Position;
        m_arrMember[nSlot].TNUserHeroCardsID = member.TNUserHeroCardsID;
    }
}

CGuiTeamEquipmentModel::~CGuiTeamEquipmentModel() {}

CGuiTeamModel* CGuiTeamModel::s_pShared = nullptr;

CGuiTeamModel* CGuiTeamModel::shared()
{
    if (!s_pShared) {
        s_pShared = new CGuiTeamModel();
        ns_PurgeRegistry::registerPurge("CGuiTeamModel", &CGuiTeamModel::purgeShared);
        // Runs with s_pShared already set, so a nested shared() call would get this object instead
        // of building a second one.
        s_pShared->initAllUserCardTeam();
    }
    return s_pShared;
}

void CGuiTeamModel::purgeShared()
{
    if (!s_pShared) return;
    // Once the last reference is gone, entries and client-made records handed out earlier are
    // dead, and callers have to fetch them again.
    CGuiTeamModel* pOld = s_pShared;
    s_pShared = nullptr;
    pOld->release();
}

CGuiTeamModel::CGuiTeamModel() {}

CGuiTeamModel::~CGuiTeamModel()
{
    // Only the client-made teams are freed; the other records belong to the user store.
    destroyMembersForAddTNCardTeamArray();
    m_vecAddTNCardTeam.clear();
}

void CGuiTeamModel::initAllUserCardTeam()
{
    m_pMapUserCardTeam = nullptr;
    // The entries and the current pointer are dropped before the added teams are freed, so nothing
    // in the view is left pointing at a deleted record.
    m_listCardTeam.clear();
    m_vecCardTeamNum.clear();
    m_eCurTeamFlags = eTeamInstance_TeamFlags_None;
    m_pCurCardTeamItem = nullptr;
    destroyMembersForAddTNCardTeamArray();
    m_vecAddTNCardTeam.clear();
    m_pMapUserCardTeam = &CUserData::shared()->m_mapUserCardTeam;
    processTNCardTeamArray();
    // Taken from the sorted list, so the numbers ascend. A stored key without a record contributes
    // -1.
    for (const TNCardTeamItem& item : m_listCardTeam) m_vecCardTeamNum.push_back(item.nTeamNum);
}

void CGuiTeamModel::processTNCardTeamArray()
{
    if (!m_pMapUserCardTeam) return;
    for (auto& entry : *m_pMapUserCardTeam) {
        // A key without a record still gets an entry, numbered -1, which sorts before the positive
        // numbers and cannot be found by number.
        SC_TNCardTeam* pTeam = entry.second;
        if (pTeam)
            m_listCardTeam.emplace_back(pTeam->TNCardTeamID, pTeam->TeamNum, pTeam);
        else
            m_listCardTeam.emplace_back(std::string(), -1, nullptr);
    }
    // std::list::sort is stable: equal numbers keep the map's key order.
    if (m_listCardTeam.size() >= 2) m_listCardTeam.sort();
}

SC_TNCardTeam* CGuiTeamModel::getCurCardTeam()
{
    return m_pCurCardTeamItem ? m_pCurCardTeamItem->pSCTNCardTeam : nullptr;
}

TNCardTeamItem* CGuiTeamModel::findCardTeamItemForTeamNum(int nTeamNum)
{
    if (nTeamNum == -1) return nullptr;
    // The empty key leaves the number as the only thing that can match.
    TNCardTeamItem search(std::string(), nTeamNum, nullptr);
    for (TNCardTeamItem& item : m_listCardTeam) {
        if (item.matches(search)) return &item;
    }
    return nullptr;
}

void CGuiTeamModel::setCurCardTeamForTeamNum(int nTeamNum)
{
    setCurTNCardTeamItem(findCardTeamItemForTeamNum(nTeamNum));
}

void CGuiTeamModel::setCurTNCardTeamItem(TNCardTeamItem* pItem)
{
    if (!pItem || pItem->nTeamNum == -1) {
        m_pCurCardTeamItem = nullptr;
        m_curMembers.resetCardTeamData();
        m_curEquipment.m_strTeamEquipmentID.clear();
        return;
    }
    // The address of a std::list element survives sorting and appending, so it holds until
    // initAllUserCardTeam clears the list.
    m_pCurCardTeamItem = pItem;
    m_curMembers.processCardTeam(pItem->pSCTNCardTeam);
    if (pItem->pSCTNCardTeam) m_curEquipment.m_strTeamEquipmentID = pItem->pSCTNCardTeam->TeamEquipmentID;
}

bool CGuiTeamModel::getCurMemberPostionStatus(ETeamInstance_Member eMember)
{
    if (!checkValidTeamInstance_Member(eMember)) return false;
    return m_curMembers.m_arrPositionStatus[eMember];
}

SC_TNCardTeamMember* CGuiTeamModel::getCurCardTeamMember(ETeamInstance_Member eMember)
{
    if (!checkValidTeamInstance_Member(eMember)) return nullptr;
    return &m_curMembers.m_arrMember[eMember];
}

int CGuiTeamModel::createNewTeam()
{
    // Gaps are not filled: 1, 2 and 5 give 6. Starting from 0 makes the first team number 1 and
    // ignores any -1.
    int nLargest = 0;
    for (int nTeamNum : m_vecCardTeamNum) nLargest = std::max(nLargest, nTeamNum);
    int nNew = nLargest + 1;
    SC_TNCardTeam* pTeam = new SC_TNCardTeam();
    pTeam->TeamNum = nNew;
    // This vector owns the record; the list entry only points at it. The entry's key stays empty
    // because the server has not given one yet.
    m_vecAddTNCardTeam.push_back(pTeam);
    m_vecCardTeamNum.push_back(nNew);
    // The new number is the largest, so appending keeps the list sorted without another sort.
    m_listCardTeam.emplace_back(std::string(), nNew, pTeam);
    return nNew;
}

void CGuiTeamModel::seCurCardTeamMemberUnused()
{
    SC_TNCardTeam* pTeam = getCurCardTeam();
    if (!pTeam) return;
    // A copy: each mark stores the card through the store, which may not touch the team, but
    // the walk must not depend on that.
    std::vector<SC_TNCardTeamMember> members = pTeam->vecCardTeamMember;
    for (const SC_TNCardTeamMember& member : members)
        CUserData::shared()->setSCTNUserHeroCardsUsed(member.TNUserHeroCardsID.c_str(), false);
}

int CGuiTeamModel::doUpdateSC_TNCardTeam(const st_TeamInstance_HeroTeam* pTeam, CUserDataReplyWrite* pWrite)
{
    return applyConfirmedTeam(pTeam, false, pWrite);
}

int CGuiTeamModel::doAddNewSC_TNCardTeam(const st_TeamInstance_HeroTeam* pTeam, CUserDataReplyWrite* pWrite)
{
    return applyConfirmedTeam(pTeam, true, pWrite);
}

int CGuiTeamModel::applyConfirmedTeam(const st_TeamInstance_HeroTeam* pTeam, bool bSave, CUserDataReplyWrite* pWrite)
{
    SC_TNCardTeam* pRecord = getCurCardTeam();
    // The current team may have changed since the request was sent; comparing the numbers keeps a
    // reply from overwriting a different team.
    if (!pTeam || !pRecord || !m_pCurCardTeamItem || pRecord->TeamNum != pTeam->TeamNum) return 0;
    CUserData* pStore = CUserData::shared();
    // The confirmed team on a copy: the current record takes it with the rest of the unit.
    SC_TNCardTeam updated = *pRecord;
    updated.TNCardTeamID = pTeam->TNCardTeamID;
    updated.TeamNum = pTeam->TeamNum;
    updated.Usage = pTeam->Usage;
    updated.TeamSkillID = pTeam->TeamSkillID;
    updated.TeamPower = pTeam->TeamPower;
    updated.TeamEquipmentID = pTeam->TeamEquipmentID;
    // The members come from the last parsed card-team reply, not from pTeam, so that reply must
    // still be held when this runs.
    updated.vecCardTeamMember = CGuiTeamJsonData::shared()->getST_UserCardTeam()->SelfTeam.vecCardTeamMember;

    // The store keeps no team without a key: such a reply is refused before anything changes.
    if (bSave && updated.TNCardTeamID.empty()) {
        if (pWrite) pWrite->refuse("the confirmed team has no key");
        cocos2d::CCLog("CGuiTeamModel::applyConfirmedTeam: team %d has no key, nothing of it changed", pTeam->TeamNum);
        return 0;
    }
    // The old members' marks, the new ones' and the team: all of them or none, in the caller's
    // unit when it has one.
    std::unique_ptr<CUserDataReplyWrite> pOwn;
    if (!pWrite) {
        pOwn.reset(new CUserDataReplyWrite({KelvoDB::TblUserData_TNUserHeroCards, KelvoDB::TblUserData_TNCardTeam,
                                            KelvoDB::TblUserData_TNCardTeamMember},
                                           "CGuiTeamModel::applyConfirmedTeam"));
        pWrite = pOwn.get();
    }
    // A card the store does not hold has no mark to keep.
    auto mark = [pStore, pWrite](const std::string& strCard, bool bUsed) {
        if (strCard.empty() || !pStore->getSCTNUserHeroCards(strCard.c_str())) return;
        pWrite->change(pStore->m_mapTNUserHeroCards, strCard,
                       [&] { return pStore->setSCTNUserHeroCardsUsed(strCard.c_str(), bUsed); });
    };
    // Clearing comes before setting, so a card in both teams ends up used. With old members A, B
    // and new ones B, C, A is cleared, B is cleared and set again, and C is set. The old members
    // are read from pRecord, which is why it is overwritten only further down.
    for (const SC_TNCardTeamMember& member : pRecord->vecCardTeamMember) mark(member.TNUserHeroCardsID, false);
    for (const st_TeamInstance_HeroTeamMember& member : pTeam->Members) mark(member.TNUserHeroCardsID, true);
    if (bSave)
        pWrite->change(pStore->m_mapUserCardTeam, updated.TNCardTeamID, [&] { return pStore->updateRecUserCardTeam(&updated); });
    // The model's own record and entry follow the store, and come back with it.
    pWrite->rememberValue(*pRecord);
    // Both values have to be remembered before the lines below replace them, or a failed unit
    // would have nothing to put back.
    pWrite->rememberValue(m_pCurCardTeamItem->pSCTNCardTeam);
    *pRecord = updated;
    if (bSave) {
        // The entry moves to the store's record. If the old one was made on the client,
        // m_vecAddTNCardTeam still owns it and frees it later.
        if (SC_TNCardTeam* pStored = pStore->getSCUserCardTeam(updated.TNCardTeamID.c_str()))
            m_pCurCardTeamItem->pSCTNCardTeam = pStored;
    }
    // An own unit is completed here. A caller's unit is only asked whether it can still write, so
    // 1 is not final then: the caller's finish() decides.
    const bool bStored = pOwn ? pOwn->finish() : pWrite->canWrite();
    if (!bStored) cocos2d::CCLog("CGuiTeamModel::applyConfirmedTeam: team %d was not stored, nothing of it changed", pTeam->TeamNum);
    return bStored ? 1 : 0;
}

void CGuiTeamModel::destroyMembersForAddTNCardTeamArray()
{
    for (SC_TNCardTeam*& pTeam : m_vecAddTNCardTeam) {
        delete pTeam;
        // Nulled so that a second call before the vector is emptied deletes nothing twice.
        pTeam = nullptr;
    }
}

void CGuiTeamModel::getCurrentTeamHeroID(std::vector<int>& vecHeroNum)
{
    SC_TNCardTeam* pTeam = getCurCardTeam();
    if (!pTeam) return;
    CUserData* pStore = CUserData::shared();
    CDefinitionData* pDefinitions = CDefinitionData::shared();
    for (const SC_TNCardTeamMember& member : pTeam->vecCardTeamMember) {
        const SC_TNUserHeroCards* pCard = pStore->getSCTNUserHeroCards(member.TNUserHeroCardsID.c_str());
        if (!pCard) continue;
        const SC_HeroDefinition* pHero = pDefinitions->getSCHeroDefinitionByID(pCard->HeroDefinitionID);
        if (!pHero) continue;
        // Duplicates are judged by hero number, not by card, and numbers already in the caller's
        // vector count too: a vector holding 3 and members with 3, 8, 8 give 3, 8.
        if (std::find(vecHeroNum.begin(), vecHeroNum.end(), pHero->HeroNum) == vecHeroNum.end())
            vecHeroNum.push_back(pHero->HeroNum);
    }
}
