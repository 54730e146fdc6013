// The drop rolls made before a battle, and the holiday multiplier of their amounts.

#include "DataPool/InstanceData/InstanceData.h"

#include <climits>
#include <cstdint>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Game/TNMathMethod.h"
#include "base/CCConsole.h"

using cocos2d::CCLog;

namespace {

// Rolls the drops of a battle in advance and doubles their amounts while a matching holiday is in
// effect. Each of the three roll methods picks awards by comparing a random number with the
// award's range, then passes the amount through getMultipleOfDrop and multiplied. Stage and boss
// rolls draw once per award and can give several, with gold returned apart from the list; the
// monster roll draws once and gives at most one. The activity rolls read the maps filled by the
// activity parser, so those must be loaded first.
const int c_nGoodsTypeGold = 6;
const int c_nInstanceTypeActivity = 3;

// The holiday activity types that double drops of one goods type in one instance type.
struct SC_DropHoliday
{
    int nGoodsType;
    int nActivityType[2];  // for instance types 1 and 2; 0 for none
};

// Goods type 4, for example, is doubled by activity type 3 in instance type 1 and by 11 in
// instance type 2. Goods types without a row have only the general holiday of their instance type.
const SC_DropHoliday c_arrDropHoliday[] = {
    {2, {0, 10}}, {3, {8, 13}}, {4, {3, 11}}, {6, {7, 12}}, {12, {6, 0}}, {14, {5, 0}}, {16, {4, 0}}, {18, {2, 0}},
};

// Amounts come from the server: a doubled amount that leaves the int range is held at its edge
// rather than wrapping into a negative award.
int multiplied(int nAmount, int nMultiple)
{
    // The cast comes before the product, since two ints would overflow first. An amount of
    // 1500000000 doubled is 3000000000, which fits here and is then held at INT_MAX.
    const int64_t nProduct = (int64_t)nAmount * nMultiple;
    if (nProduct > INT_MAX) return INT_MAX;
    if (nProduct < INT_MIN) return INT_MIN;
    return (int)nProduct;
}

}  // namespace

// Collects the activity types that could double this drop, then asks once whether one is in
// effect. Instance type 1 with goods type 6 gives 1 and 7, type 2 gives 9 and 12, and type 3 gives
// 16 whatever the goods. The result stays 2 even when two of them are in effect together.
int CInstanceData::getMultipleOfDrop(int nInstanceType, int nGoodsType) const
{
    std::vector<int> vecActivityType;
    switch (nInstanceType) {
    case 1: vecActivityType.push_back(1); break;
    case 2: vecActivityType.push_back(9); break;
    case 3: vecActivityType.push_back(16); break;
    default: break;
    }
    if (nInstanceType == 1 || nInstanceType == 2) {
        for (const SC_DropHoliday& row : c_arrDropHoliday) {
            if (row.nGoodsType != nGoodsType) continue;
            // The subtraction turns instance types 1 and 2 into indexes 0 and 1; the check around
            // the loop keeps other types from reading outside the array.
            const int nActivityType = row.nActivityType[nInstanceType - 1];
            if (nActivityType != 0) vecActivityType.push_back(nActivityType);
        }
    }
    return isHolidayActInEffect(vecActivityType) ? 2 : 1;
}

// False only for a null stage; a battle without drops gives true. vecAward is appended to, and
// nGold is left alone when no gold award is hit, so the caller must set it beforehand.
bool CInstanceData::getVecInstanceSyncAwardData(const CInstanceStage* pStage, int& nGold,
                                                std::vector<SC_InstanceSync_AwardData>& vecAward) const
{
    if (!pStage) {
        CCLog("CInstanceData::getVecInstanceSyncAwardData: no stage");
        return false;
    }
    // A scene the definition tables do not know has type 0, which no holiday doubles.
    int nInstanceType = 0;
    // A stage without its record keeps type 0 too, so its amounts are not doubled.
    if (pStage->pSCTNInstance) {
        CDefinitionData::shared()->getInstanceTypeAndWorldMapID(pStage->pSCTNInstance->TNInstanceSceneID,
                                                               &nInstanceType, nullptr);
    }
    for (const SC_TNInstanceAward* pAward : pStage->vecSCTNInstanceAward) {
        if (!pAward) continue;
        // Each award has its own draw, so one hit does not exclude another. Both ends count: a
        // range of 101 to 300 accepts 300 and rejects 301.
        const int nRandom = CTNMathMethod::randomInt(1, 1000);
        if (nRandom < pAward->ProbilityStart || nRandom > pAward->ProbilityEnd) continue;
        if (pAward->GoodsType == c_nGoodsTypeGold) {
            nGold = multiplied(pAward->Amount, getMultipleOfDrop(nInstanceType, c_nGoodsTypeGold));
            continue;
        }
        SC_InstanceSync_AwardData stAward;
        stAward.InstanceType = nInstanceType;
        stAward.StageKind = pStage->nStageType;
        stAward.TNInstanceAwardID = pAward->TNInstanceAwardID;
        // Stage awards are identified by TNInstanceAwardID, so AwardID is set to -1; the activity
        // rolls fill AwardID instead.
        stAward.AwardID = -1;
        stAward.GoodsType = pAward->GoodsType;
        stAward.GoodsID = pAward->GoodsID;
        stAward.AwardAmount = multiplied(pAward->Amount, getMultipleOfDrop(nInstanceType, pAward->GoodsType));
        stAward.RandomNum = nRandom;
        vecAward.push_back(stAward);
    }
    return true;
}

bool CInstanceData::getVecActBossSyncAwardData(int nActDiffDefinitionID, int nWhichWeek, int& nGold,
                                               std::vector<SC_InstanceSync_AwardData>& vecAward) const
{
    std::vector<SC_ActBossAwardDefinition*> vecDefinition;
    // The result can be ignored because this lookup returns true in every case and leaves out null
    // records, which is why the loop has no null check. An unknown difficulty gives no awards.
    getVecActBossAwardDefinition(nActDiffDefinitionID, nWhichWeek, vecDefinition);
    for (const SC_ActBossAwardDefinition* pAward : vecDefinition) {
        const int nRandom = CTNMathMethod::randomInt(1, 1000);
        // The end is excluded here, unlike the stage roll.
        if (nRandom < pAward->ProbilityStart || nRandom >= pAward->ProbilityEnd) continue;
        // The amount is drawn only after a hit and before doubling: a draw of 4 from 3 to 5
        // becomes 8 during the holiday.
        const int nAmount = CTNMathMethod::randomInt(pAward->MinAmount, pAward->MaxAmount);
        if (pAward->GoodsType == c_nGoodsTypeGold) {
            nGold = multiplied(nAmount, getMultipleOfDrop(c_nInstanceTypeActivity, c_nGoodsTypeGold));
            continue;
        }
        SC_InstanceSync_AwardData stAward;
        stAward.InstanceType = c_nInstanceTypeActivity;
        stAward.StageKind = 1;
        stAward.AwardID = pAward->ActBossAwardDefinitionID;
        stAward.GoodsType = pAward->GoodsType;
        stAward.GoodsID = pAward->GoodsID;
        stAward.AwardAmount = multiplied(nAmount, getMultipleOfDrop(c_nInstanceTypeActivity, pAward->GoodsType));
        stAward.RandomNum = nRandom;
        vecAward.push_back(stAward);
    }
    return true;
}

// False for an unknown difficulty or when no range holds the draw, and stAward is then unchanged.
bool CInstanceData::getSCActMonstersSyncAwardData(int nActDiffDefinitionID, SC_InstanceSync_AwardData& stAward) const
{
    auto it = m_mapSCActAttackMonsterData.find(nActDiffDefinitionID);
    if (it == m_mapSCActAttackMonsterData.end()) return false;
    // One draw serves the whole list and the first matching range wins. With ranges 1 to 41 and 41
    // to 101, a draw of 41 takes the second, because the end is excluded.
    const int nRandom = CTNMathMethod::randomInt(1, 100);
    for (const SC_ActMonstersAwardDefinition* pAward : it->second->vecSCActMonstersAwardDefinition) {
        if (!pAward || nRandom < pAward->WeightStart || nRandom >= pAward->WeightEnd) continue;
        stAward.InstanceType = c_nInstanceTypeActivity;
        stAward.StageKind = 3;
        // The caller's record may have been used before, so a stage award id left in it is
        // removed.
        stAward.TNInstanceAwardID.clear();
        stAward.AwardID = pAward->ActMonstersAwardDefinitionID;
        stAward.GoodsType = pAward->GoodsType;
        stAward.GoodsID = pAward->GoodsID;
        stAward.AwardAmount = multiplied(pAward->Amount, getMultipleOfDrop(c_nInstanceTypeActivity, pAward->GoodsType));
        stAward.RandomNum = nRandom;
        return true;
    }
    return false;
}
