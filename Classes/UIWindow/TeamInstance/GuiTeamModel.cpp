#include "UIWindow/TeamInstance/GuiTeamModel.h"

#include <algorithm>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "Liveness/PurgeRegistry.h"
#include "UIWindow/TeamInstance/GuiTeamJsonData.h"

bool TNCardTeamItem::matches(const TNCardTeamItem& search) const
{
    if (search.nTeamNum != -1 && search.nTeamNum == nTeamNum) return true;
    return !search.strTNCardTeamID.empty() && search.strTNCardTeamID == strTNCardTeamID;
}

CGuiTeamMemberModel::CGuiTeamMemberModel() { resetCardTeamData(); }

CGuiTeamMemberModel::~CGuiTeamMemberModel() {}

void CGuiTeamMemberModel::resetCardTeamData()
{
    for (int i = 0; i < eTeamInstance_Member_Count; ++i) {
        m_arrPositionStatus[i] = false;
        m_arrMember[i] = SC_TNCardTeamMember();
        m_arrMember[i].Position = -1;
    }
}

void CGuiTeamMemberModel::processCardTeam(const SC_TNCardTeam* pTeam)
{
    if (!pTeam) return;
    resetCardTeamData();
    for (const SC_TNCardTeamMember& member : pTeam->vecCardTeamMember) {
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
        s_pShared->initAllUserCardTeam();
    }
    return s_pShared;
}

void CGuiTeamModel::purgeShared()
{
    if (!s_pShared) return;
    CGuiTeamModel* pOld = s_pShared;
    s_pShared = nullptr;
    pOld->release();
}

CGuiTeamModel::CGuiTeamModel() {}

CGuiTeamModel::~CGuiTeamModel()
{
    destroyMembersForAddTNCardTeamArray();
    m_vecAddTNCardTeam.clear();
}

void CGuiTeamModel::initAllUserCardTeam()
{
    m_pMapUserCardTeam = nullptr;
    m_listCardTeam.clear();
    m_vecCardTeamNum.clear();
    m_eCurTeamFlags = eTeamInstance_TeamFlags_None;
    m_pCurCardTeamItem = nullptr;
    destroyMembersForAddTNCardTeamArray();
    m_vecAddTNCardTeam.clear();
    m_pMapUserCardTeam = &CUserData::shared()->m_mapUserCardTeam;
    processTNCardTeamArray();
    for (const TNCardTeamItem& item : m_listCardTeam) m_vecCardTeamNum.push_back(item.nTeamNum);
}

void CGuiTeamModel::processTNCardTeamArray()
{
    if (!m_pMapUserCardTeam) return;
    for (auto& entry : *m_pMapUserCardTeam) {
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
    int nLargest = 0;
    for (int nTeamNum : m_vecCardTeamNum) nLargest = std::max(nLargest, nTeamNum);
    int nNew = nLargest + 1;
    SC_TNCardTeam* pTeam = new SC_TNCardTeam();
    pTeam->TeamNum = nNew;
    m_vecAddTNCardTeam.push_back(pTeam);
    m_vecCardTeamNum.push_back(nNew);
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

int CGuiTeamModel::doUpdateSC_TNCardTeam(const st_TeamInstance_HeroTeam* pTeam)
{
    SC_TNCardTeam* pRecord = getCurCardTeam();
    if (!pTeam || !pRecord || pRecord->TeamNum != pTeam->TeamNum) return 0;
    CUserData* pStore = CUserData::shared();
    pRecord->TNCardTeamID = pTeam->TNCardTeamID;
    pRecord->TeamNum = pTeam->TeamNum;
    pRecord->Usage = pTeam->Usage;
    pRecord->TeamSkillID = pTeam->TeamSkillID;
    pRecord->TeamPower = pTeam->TeamPower;
    pRecord->TeamEquipmentID = pTeam->TeamEquipmentID;
    for (const SC_TNCardTeamMember& member : pRecord->vecCardTeamMember) {
        int nSlot = member.Position - 1;
        if (!checkValidTeamInstance_Member(nSlot)) continue;
        if (member.TNUserHeroCardsID == pTeam->Members[nSlot].SavedTNUserHeroCardsID)
            pStore->setSCTNUserHeroCardsUsed(member.TNUserHeroCardsID.c_str(), false);
    }
    pRecord->vecCardTeamMember = CGuiTeamJsonData::shared()->getST_UserCardTeam()->SelfTeam.vecCardTeamMember;
    for (const st_TeamInstance_HeroTeamMember& member : pTeam->Members) {
        if (!member.TNUserHeroCardsID.empty()) pStore->setSCTNUserHeroCardsUsed(member.TNUserHeroCardsID.c_str(), true);
    }
    return 1;
}

int CGuiTeamModel::doAddNewSC_TNCardTeam(const st_TeamInstance_HeroTeam* pTeam)
{
    if (!doUpdateSC_TNCardTeam(pTeam)) return 0;
    SC_TNCardTeam* pRecord = getCurCardTeam();
    if (!pRecord) return 0;
    CUserData* pStore = CUserData::shared();
    if (pStore->updateRecUserCardTeam(pRecord) != 1) return 0;
    if (SC_TNCardTeam* pStored = pStore->getSCUserCardTeam(pRecord->TNCardTeamID.c_str()))
        m_pCurCardTeamItem->pSCTNCardTeam = pStored;
    return 1;
}

void CGuiTeamModel::destroyMembersForAddTNCardTeamArray()
{
    for (SC_TNCardTeam*& pTeam : m_vecAddTNCardTeam) {
        delete pTeam;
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
        if (std::find(vecHeroNum.begin(), vecHeroNum.end(), pHero->HeroNum) == vecHeroNum.end())
            vecHeroNum.push_back(pHero->HeroNum);
    }
}
