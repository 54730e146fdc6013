#ifndef __DEFINITION_DATA_H__
#define __DEFINITION_DATA_H__

#include <map>
#include <memory>
#include <string>
#include <vector>
#include <rapidjson/fwd.h>

#include "Liveness/Liveness.h"
#include "base/CCObject.h"
#include "base_inc/KVDBDefine.h"
#include "DataPool/DefinitionData/DefinitionDataStructure.h"

// The definition data store: the 42 design tables the server publishes, each a multimap from
// the record's first field to the record. The store owns every record. Records under equal keys
// keep the order of their table's JSON array.
//
// The login loader drives it: loadLocalJsonData, then the update request when that succeeded or
// the full download when it did not, then the matching reply handler for a reply of code 1.
// Each table also lives in a local data file "TBL_<Name>" of the user's definition folder,
// holding the table's compact text. Nothing is rolled back: a failed reply leaves the tables
// before the failure replaced, which the next login repairs, since the version is stored only
// once every table of a reply is in place.
class CDefinitionData : public cocos2d::CCObject
{
public:
    static CDefinitionData* shared();
    // Deletes every record; nothing happens without a store.
    static void purgeShared();
    static CDefinitionData* s_CDefinitionData;

    CDefinitionData();
    ~CDefinitionData() override;
    CDefinitionData(const CDefinitionData&) = delete;
    CDefinitionData& operator=(const CDefinitionData&) = delete;

    // Deletes every record of every table and empties all 42 multimaps.
    void clear_all_multimaps();

    // Deletes every record of one table and empties its multimap.
    template <class M>
    void clear_multimap(M& mm)
    {
        for (auto& entry : mm) {
            delete entry.second;
            entry.second = nullptr;
        }
        mm.clear();
    }

    // The signed body of "getDefinitionTableUpdateInfo" with {"Version": cache key 14, or 0}.
    std::string getPostData_UpdateInfo();
    // The update reply (a char* text): the stale flags empty the instance-data folder, every
    // table named in "DefinitionData" is replaced and saved, then the version is stored. False
    // for a failed envelope or a table that is no array or cannot be read or written.
    bool parseJsonData_UpdateInfo(void* pReply);
    // The signed body of "getDefinitionDataInfo", whose parameter is empty.
    std::string getPostData();
    // The full download (a char* text): all 42 tables replaced and saved in table order; false
    // at the first one missing, no array, unreadable or unwritten. The version is not touched.
    bool parseJsonData(void* pReply);
    // The full download in halves, so that reading the reply and writing the files can run
    // off the main thread while the store only takes the tables in:
    //  - prepareDownload (main thread) settles where the files go and under which key;
    //  - readDownload (any thread; touches nothing shared, logs nothing) does to the parsed
    //    reply what parseJsonData does, into tables of the download's own and the files;
    //  - applyDownload (main thread) puts the tables read into the store, logs what the reading
    //    had to say, and answers what parseJsonData would have; the store ends as it would.
    class CDownload;
    static std::shared_ptr<CDownload> prepareDownload();
    static void readDownload(CDownload& download, rapidjson::Document& reply);
    bool applyDownload(CDownload& download);
    // The reply's "code" and "errMsg" as the read found them; false unless code is an integer
    // and errMsg a text.
    static bool getDownloadResult(const CDownload& download, int& nCode, std::string& strErrMsg);
    // Every table from its local file, in table order; false at the first file that is missing,
    // does not decode or does not read (later tables keep what they held).
    bool loadLocalJsonData();
    // The reader of one table; false, touching nothing, above table 41 or for a null or empty text.
    bool parseJson_DefinitionDataByType(KelvoDB::E_TblDefinitionData eTbl, const char* szJson);

    // One reader per table, taking the table's whole text {"<Name>":[{...},...]}. A null or empty
    // text answers false and keeps the table; otherwise the table is emptied first, then filled
    // from the array. False, with the table left empty, when the text is not JSON or the member is
    // missing or no array; true for an empty array. Elements never fail: a member that is missing
    // or of another type reads 0, 0.0 or "", and an element that is not an object reads as one
    // with no members.
#define DEFDATA_TABLE(Num, Name, Record, KeyKind) bool parseJson_##Name(const char* szJson);
#include "DataPool/DefinitionData/DefinitionDataSchema.def"

    // Lookups. Each is a const walk over the tables and keeps nothing between calls; pointers
    // point into the store and stay valid until their table is read again. Key walks visit
    // ascending keys (text order for deposits), equal keys in arrival order.

    // The first record that arrived under the key; null for none.
    SC_TNWorldMap* getSCTNWorldMap(int nTNWorldMapID) const;
    SC_SkillDefinition* getSCSkillDefinitionByID(int nSkillDefinitionID) const;
    SC_HeroDefinition* getSCHeroDefinitionByID(int nHeroDefinitionID) const;
    SC_ExpCardDefinition* getSCExpCardDefinitionByID(int nExpCardDefinitionID) const;
    SC_GoodsDefinition* getSCGoodsDefinitionByID(int nGoodsID) const;
    SC_SymbolDefinition* getSCSymbolDefinition(int nSymbolDefinitionID) const;
    SC_MonsterDefinition* getSCMonsterDefinitionByID(int nMonsterDefinitionID) const;
    SC_BeadAwardDefinition* getSCBeadAwardDefinitionByBeadNum(int nBeadNum) const;
    SC_BombAwardDefinition* getSCBombAwardDefinitionByBeadNum(int nBeadNum) const;
    SC_LevelDefinition* getSCLevelDefinitionByLevel(int nLevel) const;
    SC_ObstacleDefinition* getSCObstacleDefinitionByID(int nObstacleDefinitionID) const;
    SC_VIPDefinition* getSCVIPDefinitionByLevel(int nVIPLevel) const;
    SC_BulletDefinition* getSCBulletDefinition(int nBulletDefinitionID) const;

    // Every record of the key, in arrival order.
    std::vector<SC_SkillEffectDefinition*> getSCSkillEffectDefinitionByID(int nSkillDefinitionID) const;
    std::vector<SC_LoginBonusDefinition*> getSCLoginBonusDefinitionByLoginMonth(int nLoginMonth) const;
    std::vector<SC_VIPBenefitDefinition*> getSCVIPBenefitDefinition(int nVIPLevel) const;
    std::vector<SC_UpgradationDefinition*> getSCUpgradationDefinitionByType(int nUpgradationType) const;

    // Records of the key that pass a filter.
    SC_TNInstanceScene* getSCTNInstanceScene(int nInstanceType, int nTNWorldMapID, int nTNInstanceSceneID) const;
    std::vector<SC_TNInstanceScene*> getVecTNInstanceScene(int nInstanceType, int nTNWorldMapID) const;
    std::vector<SC_SourceDefinition*> getSCCardSourceDefinition(int nGoodsType, int nGoodsID) const;
    SC_TNPriceDefinition* getSCTNPriceDefinitionByType(int nUIType, int nPurchaseTimes) const;
    // The BenefitAmount of the level's first benefit of that type; 0 for none.
    int getSCVIPBenefitAmount(int nVIPLevel, int nBenefitType) const;

    // Whole-table walks, first match.
    SC_TNInstanceScene* getSCTNInstanceScene(int nTNInstanceSceneID) const;
    // Writes the scene's InstanceType and TNWorldMapID; false, writing nothing, for no scene.
    bool getInstanceTypeAndWorldMapID(int nTNInstanceSceneID, int* pInstanceType, int* pTNWorldMapID) const;
    SC_HeroDefinition* getSCHeroDefinitionRecord(int nHeroNum, int nMinStars) const;
    SC_GoodsDefinition* getSCGoodsDefinitionByEffect(int nGoodsEffect) const;
    SC_EquipPropDefinition* getSCEquipPropDefinition(int nEquipColor) const;
    SC_EquipUpgradeDefinition* getSCEquipUpgradeDefinition(int nLevel) const;
    SC_UpgradationDefinition* getSCUpgradationDefinitionRecord(int nUpgradationType, int nStarNum) const;
    SC_AchievRewardDefinition* getSCAchievRewardDefinition(int nAchievementID, int nStage) const;
    SC_ActInstanceDefinition* getSCActInstanceDefinitionByType(int nActInstanceType) const;
    SC_ActDiffDefinition* getSCActDiffDefinition(int nActDiffDefinitionID) const;
    SC_GiftDefinition* getSCGiftDefinitionByGiftType(int nGiftType) const;
    SC_SubGoodsDefinition* getSCSubGoodsDefinition(int nSubGoodsDefinitionID) const;

    // Whole-table walks, every match.
    std::vector<SC_TeamCombDefinition*> getSCTeamCombDefinitionAll() const;
    std::vector<SC_CombAwardDefinition*> getSCCombAwardDefinitionAll() const;
    std::vector<SC_ResearchDefinition*> getSCResearchDefinitionAll() const;
    std::vector<SC_SkillDefinition*> getVecSkillDefinitionByCategory(int nSkillCategory) const;
    std::vector<SC_GoodsDefinition*> getVecSCGoodsDefinitionByType(int nGoodsType) const;
    // The combinations the hero is a member of, at any of the five places.
    std::vector<SC_TeamCombDefinition*> getSCTeamCombDefinitionByHeroDefinitionID(int nHeroDefinitionID) const;
    // The combinations with the hero and that member skill at one and the same place.
    std::vector<SC_TeamCombDefinition*> getSCTeamCombDefinition(int nHeroDefinitionID, int nMemberSkill) const;
    std::vector<SC_DepositDefinition*> getSCDepositDefinitionByChannel(int nChannel) const;
    // The activities whose level range holds the player's level.
    std::vector<SC_DailyActivityDefinition*> getSCDailyActivityDefinition(int nUserLevel) const;
    std::vector<SC_GiftDefinition*> getVecLimitGiftDefinition() const;
    std::vector<SC_GiftAwardDefinition*> getVecGiftAwardDefinition(int nGiftDefinitionID) const;
    std::vector<SC_TNInstanceStarBoxAward*> getVecTNInstanceStarBoxAward(int nTNInstanceSceneID) const;
    // Appends to the caller's vector; always true.
    bool getVecTNInstanceStarAward(int nInstanceType, int nTNWorldMapID, std::vector<SC_TNInstanceStarAward*>& vec) const;

    // Derived answers.
    // The world map before or after the id's first record in table 0; -1 at either end and
    // for an id table 0 does not hold.
    int getPrevTNWorldMapID(int nTNWorldMapID) const;
    int getNextTNWorldMapID(int nTNWorldMapID) const;
    // The greatest world-map id of the world maps and the instance scenes; 0 when there are none.
    int getMaxTNWorldMapID() const;
    // Appends the world map's scenes of the type in ascending scene id; false, appending
    // nothing, when a scene id repeats.
    bool getVecTNInstanceScene(int nInstanceType, int nTNWorldMapID, std::vector<SC_TNInstanceScene const*>& vec) const;
    // Appends up to nCount ids of the scenes of the same type after the scene: the rest of its
    // world map, then the following maps (a map without such scenes is passed over). A world
    // map missing from table 0 ends the search. False only for a null scene.
    bool getNextSeveralInstanceSceneID(SC_TNInstanceScene const* pScene, int nCount, std::vector<int>& vec) const;
    // Appends the holiday activities in effect now (local time; both ends count, dates must
    // have all 19 characters); always true.
    bool getVecHolidayActDefinition(std::vector<SC_HolidayActDefinition*>& vec) const;
    // The activity instance of a difficulty: table 34's record, then table 33's by its
    // ActInstanceDefinitionID; null when no pair matches.
    SC_ActInstanceDefinition* getSCActInstanceDefinitionByDiffID(int nActDiffDefinitionID) const;
    // Clears the vector, then fills it with the activity's difficulties in ascending Difficulty
    // (the first record in key order of each); always true.
    bool getVecActDiffDefinition(int nActInstanceDefinitionID, std::vector<SC_ActDiffDefinition*>& vec) const;
    // Clears the vector, then fills it with the guides the trigger starts, in ascending
    // TriggerPoint (equal points in key order). False for a trigger type outside 1 to 6 while
    // table 35 holds records.
    bool getVecUserGuideDefinition(int nTriggerType, int nTriggerValue, std::vector<SC_UserGuideDefinition*>& vec) const;
    // Clears the map, then fills it with the steps of the guide type by id; false, with the map
    // cleared, when an id repeats.
    bool getMapUserGuideStepDefinition(int nType, std::map<int, SC_UserGuideStepDefinition*>& map) const;
    // The message of a random tip for the level (one of those with UserLevel <= level); null
    // for none. The text belongs to the record.
    const char* getRandomMessageInGUTips(int nUserLevel) const;
    // The messages it draws from, in table order.
    std::vector<const char*> getMessagesInGUTips(int nUserLevel) const;
    // The message the next getRandomMessageInGUTips call gives when no other draw comes first
    // (CTNMathMethod::peekRandomInt), drawing nothing; null when that cannot be told.
    const char* peekRandomMessageInGUTips(int nUserLevel) const;

    // The tables, in table order; m_mmDepositDefinition alone is keyed by text. Windows walk some
    // of them directly; pointers into them stay valid until the table is read again or the store
    // goes.
#define DEFDATA_KEYTYPE_Int int
#define DEFDATA_KEYTYPE_Text std::string
#define DEFDATA_TABLE(Num, Name, Record, KeyKind) std::multimap<DEFDATA_KEYTYPE_##KeyKind, Record*> m_mm##Name;
#include "DataPool/DefinitionData/DefinitionDataSchema.def"
#undef DEFDATA_KEYTYPE_Int
#undef DEFDATA_KEYTYPE_Text

private:
    // Replies sent for the tables are not delivered once the store is purged.
    CLiveToken m_liveToken;

    // Replaces one table from its record array (moved out of the reply) and writes its file.
    bool applyTable(KelvoDB::E_TblDefinitionData eTbl, rapidjson::Value& rows);

    // The reading rule every reader follows.
    template <typename K, typename R>
    bool parseJson_Table(const char* szJson, KelvoDB::E_TblDefinitionData eTbl, std::multimap<K, R*>& mm);
};

#endif
