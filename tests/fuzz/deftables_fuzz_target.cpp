// libFuzzer target for the definition tables as a start-up reads them: a stored table's text (the
// first byte chooses one of the 42 tables) or the update reply that replaces named tables and
// stores the version (the first byte past them). Whatever was read, every lookup the windows and
// battles make walks the tables afterwards; nothing reads outside the input.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "DataPool/CacheData/CacheData.h"
#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/DefinitionData/DefinitionDataStructure.h"
#include "base/CCConsole.h"
#include "fuzz_reach.h"
#include "fuzz_support.h"

namespace {

// Results are dropped: the test is that no lookup crashes or reads out of bounds, whatever the
// tables now hold.
void walkLookups(const CDefinitionData* p)
{
    // The same keys go to each lookup in the loop whether or not a row has them, so the paths for
    // missing rows run as well as those for found ones. -1 and 0 try keys below the usual positive
    // range.
    for (int k : {-1, 0, 1, 2, 3, 4, 6, 101, 1001}) {
        p->getSCTNWorldMap(k);
        p->getSCSkillDefinitionByID(k);
        p->getSCHeroDefinitionByID(k);
        p->getSCExpCardDefinitionByID(k);
        p->getSCGoodsDefinitionByID(k);
        p->getSCSymbolDefinition(k);
        p->getSCMonsterDefinitionByID(k);
        p->getSCBeadAwardDefinitionByBeadNum(k);
        p->getSCBombAwardDefinitionByBeadNum(k);
        p->getSCLevelDefinitionByLevel(k);
        p->getSCObstacleDefinitionByID(k);
        p->getSCVIPDefinitionByLevel(k);
        p->getSCBulletDefinition(k);
        p->getSCSkillEffectDefinitionByID(k);
        p->getSCLoginBonusDefinitionByLoginMonth(k);
        p->getSCVIPBenefitDefinition(k);
        p->getSCUpgradationDefinitionByType(k);
        p->getSCTNInstanceScene(1, k, 101);
        p->getVecTNInstanceScene(1, k);
        p->getSCCardSourceDefinition(2, k);
        p->getSCTNPriceDefinitionByType(k, 1);
        p->getSCVIPBenefitAmount(k, 11);
        p->getSCTNInstanceScene(k);
        int nType = 0, nMap = 0;
        p->getInstanceTypeAndWorldMapID(k, &nType, &nMap);
        p->getSCHeroDefinitionRecord(k, 1);
        p->getSCGoodsDefinitionByEffect(k);
        p->getSCEquipPropDefinition(k);
        p->getSCEquipUpgradeDefinition(k);
        p->getSCUpgradationDefinitionRecord(1, k);
        p->getSCAchievRewardDefinition(k, 1);
        p->getSCActInstanceDefinitionByType(k);
        p->getSCActDiffDefinition(k);
        p->getSCGiftDefinitionByGiftType(k);
        p->getSCSubGoodsDefinition(k);
        p->getVecSkillDefinitionByCategory(k);
        p->getVecSCGoodsDefinitionByType(k);
        p->getSCTeamCombDefinitionByHeroDefinitionID(k);
        p->getSCTeamCombDefinition(k, 1);
        p->getSCDepositDefinitionByChannel(k);
        p->getSCDailyActivityDefinition(k);
        p->getVecGiftAwardDefinition(k);
        p->getVecTNInstanceStarBoxAward(k);
        // The containers are created anew for each key, so a lookup never sees entries left by the
        // one before. Nothing here deletes the pointers they receive.
        std::vector<SC_TNInstanceStarAward*> starAwards;
        p->getVecTNInstanceStarAward(1, k, starAwards);
        p->getPrevTNWorldMapID(k);
        p->getNextTNWorldMapID(k);
        std::vector<SC_TNInstanceScene const*> scenes;
        p->getVecTNInstanceScene(1, k, scenes);
        // The walk to the following scenes needs a scene to start from, so it is skipped for keys
        // that find none.
        if (const SC_TNInstanceScene* pScene = p->getSCTNInstanceScene(k)) {
            std::vector<int> next;
            p->getNextSeveralInstanceSceneID(pScene, 5, next);
        }
        p->getSCActInstanceDefinitionByDiffID(k);
        std::vector<SC_ActDiffDefinition*> diffs;
        p->getVecActDiffDefinition(k, diffs);
        std::vector<SC_UserGuideDefinition*> guides;
        // The mask keeps the first argument between 1 and 8 even for a negative key: -1 gives 8, 0
        // gives 1 and 101 gives 6.
        p->getVecUserGuideDefinition(1 + (k & 7), k, guides);
        std::map<int, SC_UserGuideStepDefinition*> steps;
        p->getMapUserGuideStepDefinition(k, steps);
        p->getRandomMessageInGUTips(k);
        p->getMessagesInGUTips(k);
        p->peekRandomMessageInGUTips(k);
    }
    p->getSCTeamCombDefinitionAll();
    p->getSCCombAwardDefinitionAll();
    p->getSCResearchDefinitionAll();
    p->getVecLimitGiftDefinition();
    p->getMaxTNWorldMapID();
    std::vector<SC_HolidayActDefinition*> holidays;
    p->getVecHolidayActDefinition(holidays);
}

}  // namespace

// Many inputs run in one process, so each run ends by dropping the singletons it filled and
// renewing the user folder; otherwise a failure could depend on earlier inputs and not repeat from
// its own bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    // The choice below reads data[0], so an empty input has to leave first.
    if (size == 0) return 0;
    if (!fuzzsupport::userStorage()) abort();
    fuzzreach::reached();
    // The extra value past the last table selects the update reply. With 42 tables the divisor is
    // 43: a first byte of 41 or 84 picks the last table, 42 or 85 the update, and 43 table 0
    // again.
    const int nChoice = data[0] % (ns_DefinitionData::c_nDefinitionTableCount + 1);
    std::string text = fuzzsupport::text(data + 1, size - 1);
    CDefinitionData* pStore = CDefinitionData::shared();
    if (nChoice < ns_DefinitionData::c_nDefinitionTableCount) {
        // The result is ignored because refusing the text is a valid outcome; the lookups run over
        // whatever was kept.
        pStore->parseJson_DefinitionDataByType(static_cast<KelvoDB::E_TblDefinitionData>(nChoice), text.c_str());
    } else {
        int nBefore = 0;
        // Read before the parse, which may store a new version. Whether a version existed is kept
        // apart from its number, so a stored 0 is not confused with none.
        const bool bHadVersion = CCacheData::shared()->getCached(eCacheKey_DefinitionData_Version, &nBefore);
        // The parser takes a writable pointer, hence &text[0] and not c_str(). For an empty text
        // this points at the terminating zero.
        if (!pStore->parseJsonData_UpdateInfo(&text[0])) {
            // A failed update keeps the version it found, so the next start asks again.
            int nAfter = 0;
            const bool bHasVersion = CCacheData::shared()->getCached(eCacheKey_DefinitionData_Version, &nAfter);
            if (bHasVersion != bHadVersion || nAfter != nBefore) abort();
        }
    }
    // Runs after a refused text or update too, since a half-read table must be as walkable as a
    // full one.
    walkLookups(pStore);
    // pStore dangles from here on, so the purge has to follow the last lookup.
    CDefinitionData::purgeShared();
    CCacheData::purgeShared();
    fuzzsupport::freshUserFolder();
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
