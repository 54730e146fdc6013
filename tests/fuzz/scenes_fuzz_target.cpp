// libFuzzer target for the instance pool's readers of outside input: the scene definitions
// reply (one scene, or a batch), a stored scene file, the activity instances' reply and their
// stored file. The first byte chooses which; the rest is the text. A kept scene names one
// scene id in all its stages, each stage number once; then the lookups and the drop rolls a
// battle makes run over whatever was kept, and nothing reads outside the input.

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/InstanceData/InstanceData.h"
#include "base/CCConsole.h"
#include "base_inc/KVDBDefine.h"
#include "fuzz_reach.h"
#include "fuzz_support.h"
#include "local/KVFileAccess.h"

namespace {

// The scene the single reply, the batch and the stored file are looked up by; the seeds use it.
const int kScene = 101;

void checkScene(CInstanceData* pPool, int nScene)
{
    const SC_InstanceItem* pItem = pPool->getSCInstanceItem(nScene);
    if (!pItem) return;
    if (pPool->getTNInstanceSceneID(pItem) != nScene) abort();
    std::set<int> numbers;
    for (const CInstanceStage* pStage : pItem->vecCInstanceStage) {
        if (!pStage || !pStage->pSCTNInstance) abort();
        const int nNum = pStage->pSCTNInstance->InstanceNum;
        if (!numbers.insert(nNum).second) abort();
        int nGold = 0;
        std::vector<SC_InstanceSync_AwardData> awards;
        if (!pPool->getVecInstanceSyncAwardData(pStage, nGold, awards)) abort();
        std::vector<SC_TNInstanceAward*> shown;
        pPool->getVecSCTNInstanceAward(nScene, nNum, shown);
        pPool->getCAttackBossStage(nScene, nNum);
        pPool->getCAttackZQStage(nScene, nNum);
        if (const CAttackBossStage* pBoss = dynamic_cast<const CAttackBossStage*>(pStage)) {
            for (const SC_TNBossTeamMember* pMember : pBoss->vecSCTNBossTeamMember) {
                SC_TNBossTeamMemberProperty property;
                pPool->getSCTNBossTeamMemberProperty(pMember, &property);
            }
        }
    }
}

// The activities' lookups and rolls for every difficulty and week a seed may name.
void checkActivities(CInstanceData* pPool)
{
    for (int nDiff : {11, 12, 21, 31, 0, -1}) {
        for (int nWeek = 0; nWeek <= 6; ++nWeek) {
            pPool->getSCActAttackBossDefinition(nDiff, nWeek);
            pPool->getSCActGlodenCoinDefinition(nDiff, nWeek);
            pPool->getSCActAttackMonsterDefinition(nDiff, nWeek);
            int nGold = 0;
            std::vector<SC_InstanceSync_AwardData> awards;
            pPool->getVecActBossSyncAwardData(nDiff, nWeek, nGold, awards);
        }
        std::vector<SC_ActMonstersAwardDefinition*> monsters;
        pPool->getVecActMonstersAwardDefinition(nDiff, monsters);
        SC_InstanceSync_AwardData award;
        pPool->getSCActMonstersSyncAwardData(nDiff, award);
    }
}

bool storeText(int nTable, const std::string& strName, std::string text)
{
    if (text.empty()) return false;
    using KelvoDB::CKVFileAccess;
    if (strName.empty()) return CKVFileAccess::writeFile(KelvoDB::LDBT_InstanceData, nTable, &text[0], (long)text.size());
    return CKVFileAccess::writeFile(KelvoDB::LDBT_InstanceData, strName.c_str(), &text[0], (long)text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    if (size == 0) return 0;
    if (!fuzzsupport::userStorage()) abort();
    fuzzreach::reached();
    const int nMode = data[0] % 5;
    std::string text = fuzzsupport::text(data + 1, size - 1);
    CInstanceData* pPool = CInstanceData::shared();
    switch (nMode) {
    case 0:
        pPool->parseJsonData(&text[0]);
        break;
    case 1:
        pPool->parseMultiJsonData(&text[0]);
        break;
    case 2: {
        const std::string strName =
            KelvoDB::CKVDBConfig::getTblName(KelvoDB::LDBT_InstanceData, KelvoDB::TblInstanceData_InstanceData) +
            std::to_string(kScene);
        if (storeText(0, strName, text)) pPool->loadLocalInstanceData(kScene);
        break;
    }
    case 3:
        pPool->parseActInsJsonData(&text[0]);
        break;
    default:
        if (storeText(KelvoDB::TblInstanceData_ActInsData, std::string(), text)) pPool->loadLocalActInsData();
        break;
    }
    // A reply keeps scenes under the ids their stages name: the seeds' ids and their neighbours.
    for (int nScene : {kScene, 102, 103, 201, 0, -1}) checkScene(pPool, nScene);
    checkActivities(pPool);
    CInstanceData::purgeShared();
    CDefinitionData::purgeShared();
    fuzzsupport::freshUserFolder();
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
