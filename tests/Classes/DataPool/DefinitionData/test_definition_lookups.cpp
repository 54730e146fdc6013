// The 57 lookups of the definition store on a small fixture with repeated keys, then the
// derived answers case by case: world maps and scenes, the clocked holidays, activity
// difficulties, guide triggers and steps, and tips.

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "Game/TNMathMethod.h"
#include "UIWindow/Guide/GuideStepWindow.h"
#include "base/CCTime.h"
#include "definitiondata_test_records.h"

using namespace defdatatest;

namespace {

// 2014-06-01 12:00:00 in the fixed zone (UTC+8).
const long kJune1Noon = 1401595200;

// A record as "first field:second field", or "null".
template <typename R>
std::string desc(const R* pRecord)
{
    // A null record has its own text, so a list holding a null prints "null" in that place and is
    // never mistaken for an empty list, which prints nothing.
    if (!pRecord) return "null";
    std::string text;
    // Counts the fields already visited. The visitor runs over all fields of the record, but only
    // the first two leave a trace in the text, so two records that differ from the third field on
    // print the same.
    int nField = 0;
    // Fields come in the order the visitor hands them over, so the text depends on that order and
    // not on the JSON. A field the fixture leaves out still takes its place, as in "6:0" for a
    // guide, where the second field was not given.
    visitDefinitionFields(*pRecord, [&](const char*, const auto& field, E_DefinitionFieldKind) {
        ++nField;
        if (nField == 1) text = fieldText(field);
        if (nField == 2) text += ":" + fieldText(field);
    });
    return text;
}

// Joins the records with commas by calling the single-record overload above for each one. R may
// itself be a const type, which lets one template serve both the lists of plain pointers and the
// lists of pointers to const that the scene lookups fill.
template <typename R>
std::string desc(const std::vector<R*>& records)
{
    std::string text;
    // The comma goes in front of a record once some text exists, so there is none at either end.
    // Records keep the order of the vector, which is how the expected strings check sorting as
    // well as content.
    for (const R* pRecord : records) text += (text.empty() ? "" : ",") + desc(pRecord);
    return text;
}

// Joins numbers the same way desc joins records: 201, 202 and 501 give "201,202,501", and an empty
// list gives an empty text.
std::string ids(const std::vector<int>& values)
{
    std::string text;
    for (int v : values) text += (text.empty() ? "" : ",") + std::to_string(v);
    return text;
}

// Only the members a lookup reads are given; the others read as 0 or "".
struct FixtureTable
{
    // Must equal the szTblName of an entry in the store's file table, since the fixture
    // constructor finds the table type by this text. A name that matches nothing fails the bFound
    // check there.
    const char* name;
    // A JSON array whose first and last characters are the square brackets. The constructor cuts
    // off exactly one character at each end, so blanks outside the brackets would damage the rows.
    const char* rows;
};
// In many tables the array order differs from the key order, so the expected strings show which
// one a lookup follows. Goods 5, 3 and 4 are listed that way, yet type 2 is answered as 3 then 5.
// The tests share these rows: adding a scene to map 1, for example, changes the answers of the
// list lookups and of the next-scene cases alike.
const FixtureTable kFixture[] = {
    {"TNWorldMap", R"([{"TNWorldMapID":3,"SceneIcon":"c"},{"TNWorldMapID":1,"SceneIcon":"a"},)"
                   R"({"TNWorldMapID":2,"SceneIcon":"b"},{"TNWorldMapID":5,"SceneIcon":"e"}])"},
    {"TNInstanceScene",
     R"([{"TNWorldMapID":1,"TNInstanceSceneID":103,"InstanceType":1},{"TNWorldMapID":1,"TNInstanceSceneID":101,"InstanceType":1},)"
     R"({"TNWorldMapID":1,"TNInstanceSceneID":102,"InstanceType":1},{"TNWorldMapID":1,"TNInstanceSceneID":150,"InstanceType":2},)"
     R"({"TNWorldMapID":2,"TNInstanceSceneID":202,"InstanceType":1},{"TNWorldMapID":2,"TNInstanceSceneID":201,"InstanceType":1},)"
     R"({"TNWorldMapID":3,"TNInstanceSceneID":301,"InstanceType":2},{"TNWorldMapID":5,"TNInstanceSceneID":502,"InstanceType":1},)"
     R"({"TNWorldMapID":5,"TNInstanceSceneID":501,"InstanceType":1},{"TNWorldMapID":5,"TNInstanceSceneID":503,"InstanceType":1},)"
     R"({"TNWorldMapID":4,"TNInstanceSceneID":401,"InstanceType":1},{"TNWorldMapID":6,"TNInstanceSceneID":601,"InstanceType":1},)"
     R"({"TNWorldMapID":6,"TNInstanceSceneID":601,"InstanceType":1}])"},
    {"SkillDefinition", R"([{"SkillDefinitionID":1,"SkillType":10,"SkillCategory":2},)"
                        R"({"SkillDefinitionID":1,"SkillType":11,"SkillCategory":2},{"SkillDefinitionID":2,"SkillType":12,"SkillCategory":3}])"},
    {"SkillEffectDefinition", R"([{"SkillDefinitionID":1,"SkillLevel":1},{"SkillDefinitionID":2,"SkillLevel":1},)"
                              R"({"SkillDefinitionID":1,"SkillLevel":2},{"SkillDefinitionID":1,"SkillLevel":3}])"},
    {"HeroDefinition", R"([{"HeroDefinitionID":10,"HeroNum":7,"MinStars":3},{"HeroDefinitionID":11,"HeroNum":7,"MinStars":4},)"
                       R"({"HeroDefinitionID":9,"HeroNum":8,"MinStars":4}])"},
    {"ExpCardDefinition", R"([{"ExpCardDefinitionID":1,"ExpCardName":"x"}])"},
    {"GoodsDefinition", R"([{"GoodsID":5,"GoodsType":2,"GoodsEffect":7},{"GoodsID":3,"GoodsType":2,"GoodsEffect":8},)"
                        R"({"GoodsID":4,"GoodsType":1,"GoodsEffect":7}])"},
    {"EquipPropDefinition", R"([{"EquipPropDefinitionID":2,"EquipColor":5},{"EquipPropDefinitionID":1,"EquipColor":5}])"},
    {"EquipUpgradeDefinition", R"([{"EquipUpgradeDefinitionID":1,"Level":3}])"},
    {"SymbolDefinition", R"([{"SymbolDefinitionID":4,"SymbolName":"s"}])"},
    {"SourceDefinition", R"([{"GoodsType":1,"GoodsID":10,"Source":1},{"GoodsType":1,"GoodsID":11},)"
                         R"({"GoodsType":2,"GoodsID":10},{"GoodsType":1,"GoodsID":10,"Source":3}])"},
    {"TeamCombDefinition",
     R"([{"TeamCombDefinitionID":1,"TeamCombName":"a","TeamMember1":100,"Member1Skill":5,"TeamMember2":200,"Member2Skill":6},)"
     R"({"TeamCombDefinitionID":2,"TeamCombName":"b","TeamMember5":100,"Member5Skill":6},)"
     R"({"TeamCombDefinitionID":3,"TeamCombName":"c","TeamMember3":300,"Member3Skill":5,"TeamMember4":100,"Member4Skill":7}])"},
    {"TNPriceDefinition", R"([{"UIType":1,"CurrencyType":1,"PurchaseTimes":1},{"UIType":1,"CurrencyType":2,"PurchaseTimes":2},)"
                          R"({"UIType":1,"CurrencyType":3,"PurchaseTimes":2}])"},
    {"MonsterDefinition", R"([{"MonsterDefinitionID":7,"MonsterStar":2}])"},
    {"CombAwardDefinition", R"([{"CombNum":3,"Award":1.5},{"CombNum":2,"Award":1.25}])"},
    {"BeadAwardDefinition", R"([{"BeadNum":3,"Award":30},{"BeadNum":3,"Award":31}])"},
    {"BombAwardDefinition", R"([{"BeadNum":5,"Award":50}])"},
    {"LevelDefinition", R"([{"Level":2,"MaxLevel":20}])"},
    {"LoginBonusDefinition", R"([{"LoginMonth":1,"LoginDay":1},{"LoginMonth":1,"LoginDay":2},{"LoginMonth":2,"LoginDay":1}])"},
    {"ObstacleDefinition", R"([{"ObstacleDefinitionID":4,"ObstacleType":2}])"},
    {"ResearchDefinition", R"([{"ResearchDefinitionID":2,"ResearchType":1},{"ResearchDefinitionID":1,"ResearchType":3}])"},
    {"VIPBenefitDefinition", R"([{"VIPLevel":1,"BenefitType":1,"BenefitAmount":10},{"VIPLevel":1,"BenefitType":2,"BenefitAmount":20},)"
                             R"({"VIPLevel":2,"BenefitType":1,"BenefitAmount":30}])"},
    {"VIPDefinition", R"([{"VIPLevel":1,"RMBAmount":100}])"},
    {"DepositDefinition", R"([{"DepositDefinitionID":"9","AntsCurrency":90,"Channel":105},)"
                          R"({"DepositDefinitionID":"10","AntsCurrency":100,"Channel":105},)"
                          R"({"DepositDefinitionID":"11","AntsCurrency":110,"Channel":7}])"},
    {"UpgradationDefinition", R"([{"UpgradationType":1,"StarNum":3},{"UpgradationType":1,"StarNum":4},{"UpgradationType":2,"StarNum":3}])"},
    {"TNInstanceStarAward", R"([{"TNWorldMapID":1,"InstanceType":1,"AwardStage":1},{"TNWorldMapID":1,"InstanceType":2},)"
                            R"({"TNWorldMapID":1,"InstanceType":1,"AwardStage":2}])"},
    {"BulletDefinition", R"([{"BulletDefinitionID":3,"BulletFlyingSound":"f"}])"},
    {"DailyActivityDefinition", R"([{"DailyActivityDefinitionID":1,"ActivityType":1,"UserLowerLevel":1,"UserUpperLevel":10},)"
                                R"({"DailyActivityDefinitionID":2,"ActivityType":2,"UserLowerLevel":10,"UserUpperLevel":20}])"},
    {"AchievRewardDefinition", R"([{"AchievRewardDefinitionID":1,"AchievementID":5,"Stage":1},)"
                               R"({"AchievRewardDefinitionID":2,"AchievementID":5,"Stage":2}])"},
    {"HolidayActDefinition",
     R"([{"HolidayActDefinitionID":1,"HolidayStartingDate":"2014-05-01 00:00:00","HolidayEndDate":"2014-06-01 12:00:00"},)"
     R"({"HolidayActDefinitionID":2,"HolidayStartingDate":"2014-06-01 12:00:00","HolidayEndDate":"2014-07-01 00:00:00"},)"
     R"({"HolidayActDefinitionID":3,"HolidayStartingDate":"2014-06-01 12:00","HolidayEndDate":"2014-07-01 00:00:00"},)"
     R"({"HolidayActDefinitionID":4,"HolidayStartingDate":"2014-05-01 00:00:00","HolidayEndDate":"2014-06-01 11:59:59"},)"
     R"({"HolidayActDefinitionID":5,"HolidayStartingDate":"2014-06-01 12:00:01","HolidayEndDate":"2014-06-02 00:00:00"},)"
     R"({"HolidayActDefinitionID":6,"HolidayStartingDate":"2014-06-01 00:00:00","HolidayEndDate":"2014-06-01"}])"},
    {"ActInstanceDefinition", R"([{"ActInstanceDefinitionID":1,"ActInstanceType":2},{"ActInstanceDefinitionID":2,"ActInstanceType":3},)"
                              R"({"ActInstanceDefinitionID":3,"ActInstanceType":3}])"},
    {"ActDiffDefinition",
     R"([{"ActDiffDefinitionID":10,"ActInstanceDefinitionID":2,"Difficulty":3},{"ActDiffDefinitionID":11,"ActInstanceDefinitionID":2,"Difficulty":1},)"
     R"({"ActDiffDefinitionID":12,"ActInstanceDefinitionID":2,"Difficulty":3},{"ActDiffDefinitionID":13,"ActInstanceDefinitionID":1,"Difficulty":2},)"
     R"({"ActDiffDefinitionID":14,"ActInstanceDefinitionID":9,"Difficulty":1}])"},
    {"UserGuideDefinition",
     R"([{"UserGuideDefinitionID":5,"TriggerType":2,"TriggerPoint":3},{"UserGuideDefinitionID":1,"TriggerType":2,"TriggerPoint":5},)"
     R"({"UserGuideDefinitionID":2,"TriggerType":2,"TriggerPoint":0},{"UserGuideDefinitionID":3,"TriggerType":2,"TriggerPoint":6},)"
     R"({"UserGuideDefinitionID":4,"TriggerType":2,"TriggerPoint":3},{"UserGuideDefinitionID":6,"TriggerType":3,"TriggerPoint":4},)"
     R"({"UserGuideDefinitionID":7,"TriggerType":4,"TriggerPoint":8},{"UserGuideDefinitionID":11,"TriggerType":4,"TriggerPoint":2},)"
     R"({"UserGuideDefinitionID":8,"TriggerType":5,"TriggerPoint":4},{"UserGuideDefinitionID":12,"TriggerType":5,"TriggerPoint":5},)"
     R"({"UserGuideDefinitionID":9,"TriggerType":6,"TriggerPoint":3},{"UserGuideDefinitionID":13,"TriggerType":6,"TriggerPoint":2},)"
     R"({"UserGuideDefinitionID":10,"TriggerType":1,"TriggerPoint":2},{"UserGuideDefinitionID":14,"TriggerType":3,"TriggerPoint":5}])"},
    {"UserGuideStepDefinition", R"([{"UserGuideStepDefinitionID":1,"OrderNumber":1,"Type":1},{"UserGuideStepDefinitionID":2,"OrderNumber":2,"Type":1},)"
                                R"({"UserGuideStepDefinitionID":3,"OrderNumber":1,"Type":2},{"UserGuideStepDefinitionID":3,"OrderNumber":9,"Type":2}])"},
    {"GUTips", R"([{"GUTipsID":1,"UserLevel":5,"Message":"five"},{"GUTipsID":2,"UserLevel":9,"Message":"nine"}])"},
    {"GiftDefinition", R"([{"GiftDefinitionID":1,"GiftType":2,"LimitationType":1},{"GiftDefinitionID":2,"GiftType":2,"LimitationType":0},)"
                       R"({"GiftDefinitionID":3,"GiftType":3,"LimitationType":1}])"},
    {"GiftAwardDefinition", R"([{"GiftAwardDefinitionID":1,"GiftDefinitionID":3},{"GiftAwardDefinitionID":2,"GiftDefinitionID":1},)"
                            R"({"GiftAwardDefinitionID":3,"GiftDefinitionID":3}])"},
    {"SubGoodsDefinition", R"([{"SubGoodsDefinitionID":2,"SubGoodsName":"g"}])"},
    {"TNInstanceStarBoxAward", R"([{"TNInstanceStarBoxAwardID":1,"TNInstanceSceneID":101},)"
                               R"({"TNInstanceStarBoxAwardID":2,"TNInstanceSceneID":102},{"TNInstanceStarBoxAwardID":3,"TNInstanceSceneID":101}])"},
};

// The fixture in a store, an empty store beside it, the fixed zone and the clock at noon.
class DefinitionLookups : public DefinitionDataTest
{
protected:
    // The empty store belongs to the fixture: it is created here and given up by the single
    // release() in the destructor. It is never filled, so it stands for a store whose tables hold
    // no rows.
    DefinitionLookups() : m_pEmpty(new CDefinitionData())
    {
        const char* zone = getenv("TZ");
        // Remembers whether TZ existed at all, because the saved text alone cannot tell an unset
        // variable from one set to nothing.
        m_bHadZone = zone != nullptr;
        // The text is copied before setenv runs, as the pointer from getenv may no longer be valid
        // once the environment changes.
        if (zone) m_strZone = zone;
        // In a TZ value the sign is the opposite of the usual notation: -8 means eight hours ahead
        // of UTC. The constant 1401595200 is 04:00:00 UTC on 2014-06-01, hence 12:00:00 here. The
        // last argument replaces a value that is already set.
        setenv("TZ", "CST-8", 1);
        // Makes the C library take up the new TZ now, before dates from the fixture are compared
        // with the clock.
        tzset();
        // Freezes the game clock at the second where holiday 1 ends and holiday 2 starts. Without
        // it the holiday answers would change with the day the tests are run.
        cocos2d::CCTime::useVirtualClock(kJune1Noon);
        for (const FixtureTable& table : kFixture) {
            // Without this flag a misspelt table name would load nothing in silence, and the
            // failure would only show later as wrong lookup answers.
            bool bFound = false;
            // The index t serves twice: as the place in the file table and, by the cast below, as
            // the table type passed to the parser. The two orders must therefore agree, and the
            // bound must follow the number of tables. The loop does not stop at a match.
            for (int t = 0; t < 42; ++t) {
                if (std::string(ns_DefinitionData::sDefinitionDataFileDB[t].szTblName) != table.name) continue;
                bFound = true;
                // Strips the outer brackets before tableJson wraps the rows: a text of n
                // characters gives the n - 2 characters from index 1. The string made by tableJson
                // is a temporary that lives until the whole statement ends, long enough for
                // c_str() to be read. EXPECT is used because ASSERT contains a return that a
                // constructor does not allow.
                EXPECT_TRUE(m_pStore->parseJson_DefinitionDataByType((KelvoDB::E_TblDefinitionData)t,
                                                                     tableJson(table.name, std::string(table.rows).substr(1, strlen(table.rows) - 2)).c_str()))
                    << table.name;
            }
            EXPECT_TRUE(bFound) << table.name;
        }
    }
    // Undoes the process-wide changes of the constructor. Clock and time zone are shared by all
    // tests in the program, so leaving them set would alter the results of tests that run after
    // this one.
    ~DefinitionLookups() override
    {
        m_pEmpty->release();
        cocos2d::CCTime::useSystemClock();
        // Puts back the old value if there was one, and otherwise removes the variable, so the
        // environment ends as it began in both cases.
        if (m_bHadZone) {
            setenv("TZ", m_strZone.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // The restored zone also needs tzset to take effect, just as the replaced one did.
        tzset();
    }

    // Hands the store out as const, so the lookups asked through it have to be const methods. The
    // same holds for the empty store below.
    const CDefinitionData& full() const { return *m_pStore; }
    const CDefinitionData& empty() const { return *m_pEmpty; }

    CDefinitionData* m_pEmpty;
    bool m_bHadZone = false;
    std::string m_strZone;
};

}  // namespace

// A table-driven test: each row pairs a question with the text expected for a hit and a second
// question with the text expected for a miss. Answers of different kinds (records, lists, numbers,
// flags) are all turned into strings so that one loop at the end can compare them.
TEST_F(DefinitionLookups, EveryLookupOnceHitOnceMiss)
{
    // The common type for the row lambdas. They take "auto& s", which becomes a reference to the
    // const store when called through this type.
    typedef std::function<std::string(const CDefinitionData&)> Ask;
    struct Row {
        const char* name;
        // The question for a hit. Where a lookup fills a list or map, the lambda builds it and
        // puts the returned flag, as 1 or 0, in front of the contents, so both are checked in one
        // text.
        Ask ask;
        const char* hit;   // asked of the fixture
        Ask askMiss;
        const char* miss;  // asked of the fixture, or of the empty store for whole-table answers
        // True for lookups that take no key, such as the "All" ones. On the fixture they have
        // something to return, so their miss can only be seen on the empty store.
        bool missOnEmpty;
    };
    // The expected texts also fix the order of ties and lists. Equipment of colour 5 is answered
    // with id 1 although id 2 is listed first, because the walk goes in key order. Deposit ids are
    // strings and compare as text, so "10" comes before "9". Lookups under a single key keep array
    // order instead: the scenes of map 1 and type 1 come back as 103, 101, 102.
    const std::vector<Row> rows = {
        // First record of a key.
        {"getSCTNWorldMap", [](auto& s) { return desc(s.getSCTNWorldMap(2)); }, "2:\"b\"",
         [](auto& s) { return desc(s.getSCTNWorldMap(4)); }, "null", false},
        {"getSCSkillDefinitionByID", [](auto& s) { return desc(s.getSCSkillDefinitionByID(1)); }, "1:10",
         [](auto& s) { return desc(s.getSCSkillDefinitionByID(3)); }, "null", false},
        {"getSCHeroDefinitionByID", [](auto& s) { return desc(s.getSCHeroDefinitionByID(11)); }, "11:7",
         [](auto& s) { return desc(s.getSCHeroDefinitionByID(12)); }, "null", false},
        {"getSCExpCardDefinitionByID", [](auto& s) { return desc(s.getSCExpCardDefinitionByID(1)); }, "1:\"x\"",
         [](auto& s) { return desc(s.getSCExpCardDefinitionByID(2)); }, "null", false},
        {"getSCGoodsDefinitionByID", [](auto& s) { return desc(s.getSCGoodsDefinitionByID(4)); }, "4:1",
         [](auto& s) { return desc(s.getSCGoodsDefinitionByID(6)); }, "null", false},
        {"getSCSymbolDefinition", [](auto& s) { return desc(s.getSCSymbolDefinition(4)); }, "4:\"s\"",
         [](auto& s) { return desc(s.getSCSymbolDefinition(5)); }, "null", false},
        {"getSCMonsterDefinitionByID", [](auto& s) { return desc(s.getSCMonsterDefinitionByID(7)); }, "7:2",
         [](auto& s) { return desc(s.getSCMonsterDefinitionByID(8)); }, "null", false},
        {"getSCBeadAwardDefinitionByBeadNum", [](auto& s) { return desc(s.getSCBeadAwardDefinitionByBeadNum(3)); }, "3:30",
         [](auto& s) { return desc(s.getSCBeadAwardDefinitionByBeadNum(4)); }, "null", false},
        {"getSCBombAwardDefinitionByBeadNum", [](auto& s) { return desc(s.getSCBombAwardDefinitionByBeadNum(5)); }, "5:50",
         [](auto& s) { return desc(s.getSCBombAwardDefinitionByBeadNum(6)); }, "null", false},
        {"getSCLevelDefinitionByLevel", [](auto& s) { return desc(s.getSCLevelDefinitionByLevel(2)); }, "2:20",
         [](auto& s) { return desc(s.getSCLevelDefinitionByLevel(3)); }, "null", false},
        {"getSCObstacleDefinitionByID", [](auto& s) { return desc(s.getSCObstacleDefinitionByID(4)); }, "4:2",
         [](auto& s) { return desc(s.getSCObstacleDefinitionByID(5)); }, "null", false},
        {"getSCVIPDefinitionByLevel", [](auto& s) { return desc(s.getSCVIPDefinitionByLevel(1)); }, "1:100",
         [](auto& s) { return desc(s.getSCVIPDefinitionByLevel(2)); }, "null", false},
        {"getSCBulletDefinition", [](auto& s) { return desc(s.getSCBulletDefinition(3)); }, "3:\"f\"",
         [](auto& s) { return desc(s.getSCBulletDefinition(4)); }, "null", false},
        // All records of a key, in array order.
        {"getSCSkillEffectDefinitionByID", [](auto& s) { return desc(s.getSCSkillEffectDefinitionByID(1)); }, "1:1,1:2,1:3",
         [](auto& s) { return desc(s.getSCSkillEffectDefinitionByID(4)); }, "", false},
        {"getSCLoginBonusDefinitionByLoginMonth", [](auto& s) { return desc(s.getSCLoginBonusDefinitionByLoginMonth(1)); },
         "1:1,1:2", [](auto& s) { return desc(s.getSCLoginBonusDefinitionByLoginMonth(3)); }, "", false},
        {"getSCVIPBenefitDefinition", [](auto& s) { return desc(s.getSCVIPBenefitDefinition(1)); }, "1:1,1:2",
         [](auto& s) { return desc(s.getSCVIPBenefitDefinition(3)); }, "", false},
        {"getSCUpgradationDefinitionByType", [](auto& s) { return desc(s.getSCUpgradationDefinitionByType(1)); }, "1:3,1:4",
         [](auto& s) { return desc(s.getSCUpgradationDefinitionByType(9)); }, "", false},
        // Records of a key that pass a filter.
        {"getSCTNInstanceScene(type, map, scene)", [](auto& s) { return desc(s.getSCTNInstanceScene(1, 1, 102)); }, "1:102",
         [](auto& s) { return desc(s.getSCTNInstanceScene(2, 1, 102)); }, "null", false},
        {"getVecTNInstanceScene(type, map)", [](auto& s) { return desc(s.getVecTNInstanceScene(1, 1)); }, "1:103,1:101,1:102",
         [](auto& s) { return desc(s.getVecTNInstanceScene(3, 1)); }, "", false},
        {"getSCCardSourceDefinition", [](auto& s) { return desc(s.getSCCardSourceDefinition(1, 10)); }, "1:10,1:10",
         [](auto& s) { return desc(s.getSCCardSourceDefinition(2, 11)); }, "", false},
        {"getSCTNPriceDefinitionByType", [](auto& s) { return desc(s.getSCTNPriceDefinitionByType(1, 2)); }, "1:2",
         [](auto& s) { return desc(s.getSCTNPriceDefinitionByType(2, 1)); }, "null", false},
        {"getSCVIPBenefitAmount", [](auto& s) { return std::to_string(s.getSCVIPBenefitAmount(1, 2)); }, "20",
         [](auto& s) { return std::to_string(s.getSCVIPBenefitAmount(2, 2)); }, "0", false},
        // Whole-table walks, first match.
        {"getSCTNInstanceScene(scene)", [](auto& s) { return desc(s.getSCTNInstanceScene(202)); }, "2:202",
         [](auto& s) { return desc(s.getSCTNInstanceScene(999)); }, "null", false},
        {"getInstanceTypeAndWorldMapID",
         [](auto& s) {
             // Both results start at -7, a value no row holds, so a result the lookup failed to
             // write would show. Scene 301 is a type 2 scene on map 3, giving "1 2 3".
             int type = -7, map = -7;
             bool found = s.getInstanceTypeAndWorldMapID(301, &type, &map);
             return std::to_string(found) + " " + std::to_string(type) + " " + std::to_string(map);
         },
         "1 2 3",
         [](auto& s) {
             // On a miss the two results keep their old values, so a caller must look at the
             // returned flag before using them.
             int type = -7, map = -7;
             bool found = s.getInstanceTypeAndWorldMapID(999, &type, &map);
             return std::to_string(found) + " " + std::to_string(type) + " " + std::to_string(map);
         },
         "0 -7 -7", false},
        {"getSCHeroDefinitionRecord", [](auto& s) { return desc(s.getSCHeroDefinitionRecord(7, 4)); }, "11:7",
         [](auto& s) { return desc(s.getSCHeroDefinitionRecord(8, 3)); }, "null", false},
        {"getSCGoodsDefinitionByEffect", [](auto& s) { return desc(s.getSCGoodsDefinitionByEffect(7)); }, "4:1",
         [](auto& s) { return desc(s.getSCGoodsDefinitionByEffect(9)); }, "null", false},
        {"getSCEquipPropDefinition", [](auto& s) { return desc(s.getSCEquipPropDefinition(5)); }, "1:5",
         [](auto& s) { return desc(s.getSCEquipPropDefinition(6)); }, "null", false},
        {"getSCEquipUpgradeDefinition", [](auto& s) { return desc(s.getSCEquipUpgradeDefinition(3)); }, "1:3",
         [](auto& s) { return desc(s.getSCEquipUpgradeDefinition(4)); }, "null", false},
        {"getSCUpgradationDefinitionRecord", [](auto& s) { return desc(s.getSCUpgradationDefinitionRecord(1, 4)); }, "1:4",
         [](auto& s) { return desc(s.getSCUpgradationDefinitionRecord(2, 4)); }, "null", false},
        {"getSCAchievRewardDefinition", [](auto& s) { return desc(s.getSCAchievRewardDefinition(5, 2)); }, "2:5",
         [](auto& s) { return desc(s.getSCAchievRewardDefinition(5, 3)); }, "null", false},
        {"getSCActInstanceDefinitionByType", [](auto& s) { return desc(s.getSCActInstanceDefinitionByType(3)); }, "2:3",
         [](auto& s) { return desc(s.getSCActInstanceDefinitionByType(9)); }, "null", false},
        {"getSCActDiffDefinition", [](auto& s) { return desc(s.getSCActDiffDefinition(12)); }, "12:2",
         [](auto& s) { return desc(s.getSCActDiffDefinition(20)); }, "null", false},
        {"getSCGiftDefinitionByGiftType", [](auto& s) { return desc(s.getSCGiftDefinitionByGiftType(2)); }, "1:2",
         [](auto& s) { return desc(s.getSCGiftDefinitionByGiftType(9)); }, "null", false},
        {"getSCSubGoodsDefinition", [](auto& s) { return desc(s.getSCSubGoodsDefinition(2)); }, "2:\"g\"",
         [](auto& s) { return desc(s.getSCSubGoodsDefinition(3)); }, "null", false},
        // Whole-table walks, every match, in key order.
        {"getSCTeamCombDefinitionAll", [](auto& s) { return desc(s.getSCTeamCombDefinitionAll()); }, "1:\"a\",2:\"b\",3:\"c\"",
         [](auto& s) { return desc(s.getSCTeamCombDefinitionAll()); }, "", true},
        {"getSCCombAwardDefinitionAll", [](auto& s) { return desc(s.getSCCombAwardDefinitionAll()); }, "2:1.25,3:1.5",
         [](auto& s) { return desc(s.getSCCombAwardDefinitionAll()); }, "", true},
        {"getSCResearchDefinitionAll", [](auto& s) { return desc(s.getSCResearchDefinitionAll()); }, "1:3,2:1",
         [](auto& s) { return desc(s.getSCResearchDefinitionAll()); }, "", true},
        {"getVecSkillDefinitionByCategory", [](auto& s) { return desc(s.getVecSkillDefinitionByCategory(2)); }, "1:10,1:11",
         [](auto& s) { return desc(s.getVecSkillDefinitionByCategory(9)); }, "", false},
        {"getVecSCGoodsDefinitionByType", [](auto& s) { return desc(s.getVecSCGoodsDefinitionByType(2)); }, "3:2,5:2",
         [](auto& s) { return desc(s.getVecSCGoodsDefinitionByType(9)); }, "", false},
        {"getSCTeamCombDefinitionByHeroDefinitionID",
         [](auto& s) { return desc(s.getSCTeamCombDefinitionByHeroDefinitionID(100)); }, "1:\"a\",2:\"b\",3:\"c\"",
         [](auto& s) { return desc(s.getSCTeamCombDefinitionByHeroDefinitionID(400)); }, "", false},
        // The pair must stand at one place: combination 1 has hero 100 and skill 6, at two places.
        {"getSCTeamCombDefinition",
         [](auto& s) {
             // Four questions are joined with bars. Combination 3 has skill 5 with hero 300 and
             // skill 7 with hero 100, so it answers (100, 7) but not (100, 5), which finds
             // combination 1 alone.
             return desc(s.getSCTeamCombDefinition(100, 6)) + "|" + desc(s.getSCTeamCombDefinition(200, 6)) + "|" +
                    desc(s.getSCTeamCombDefinition(100, 7)) + "|" + desc(s.getSCTeamCombDefinition(100, 5));
         },
         "2:\"b\"|1:\"a\"|3:\"c\"|1:\"a\"", [](auto& s) { return desc(s.getSCTeamCombDefinition(300, 6)); }, "", false},
        {"getSCDepositDefinitionByChannel", [](auto& s) { return desc(s.getSCDepositDefinitionByChannel(105)); },
         "\"10\":100,\"9\":90", [](auto& s) { return desc(s.getSCDepositDefinitionByChannel(1)); }, "", false},
        {"getSCDailyActivityDefinition", [](auto& s) { return desc(s.getSCDailyActivityDefinition(10)); }, "1:1,2:2",
         [](auto& s) { return desc(s.getSCDailyActivityDefinition(21)); }, "", false},
        {"getVecLimitGiftDefinition", [](auto& s) { return desc(s.getVecLimitGiftDefinition()); }, "1:2,3:3",
         [](auto& s) { return desc(s.getVecLimitGiftDefinition()); }, "", true},
        {"getVecGiftAwardDefinition", [](auto& s) { return desc(s.getVecGiftAwardDefinition(3)); }, "1:3,3:3",
         [](auto& s) { return desc(s.getVecGiftAwardDefinition(9)); }, "", false},
        {"getVecTNInstanceStarBoxAward", [](auto& s) { return desc(s.getVecTNInstanceStarBoxAward(101)); }, "1:101,3:101",
         [](auto& s) { return desc(s.getVecTNInstanceStarBoxAward(9)); }, "", false},
        // Appends to what the vector holds.
        {"getVecTNInstanceStarAward",
         [](auto& s) {
             // The list starts with one record already in it, so a call that cleared the list
             // would be noticed.
             std::vector<SC_TNInstanceStarAward*> vec = {s.m_mmTNInstanceStarAward.begin()->second};
             bool ok = s.getVecTNInstanceStarAward(1, 1, vec);
             // The text from desc shows only map and type, which are equal for the records found,
             // so the stages are printed as well. Places 1 and 2 hold the appended records, with
             // stages 1 and 2, which gives the "12" at the end.
             return std::to_string(ok) + " " + desc(vec) + " " + std::to_string(vec[1]->AwardStage) +
                    std::to_string(vec[2]->AwardStage);
         },
         "1 1:1,1:1,1:1 12",
         [](auto& s) {
             std::vector<SC_TNInstanceStarAward*> vec = {s.m_mmTNInstanceStarAward.begin()->second};
             // Finding nothing is still answered with true, and the record already in the list
             // stays, so the flag does not tell whether anything was added.
             bool ok = s.getVecTNInstanceStarAward(3, 1, vec);
             return std::to_string(ok) + " " + desc(vec);
         },
         "1 1:1", false},
        // Derived answers.
        {"getPrevTNWorldMapID", [](auto& s) { return std::to_string(s.getPrevTNWorldMapID(5)); }, "3",
         [](auto& s) { return std::to_string(s.getPrevTNWorldMapID(1)); }, "-1", false},
        {"getNextTNWorldMapID", [](auto& s) { return std::to_string(s.getNextTNWorldMapID(3)); }, "5",
         [](auto& s) { return std::to_string(s.getNextTNWorldMapID(5)); }, "-1", false},
        {"getVecTNInstanceScene(type, map, out)",
         [](auto& s) {
             // The null marks the old content of the list. If the call cleared the list, the erase
             // below would remove scene 101 instead and the text would no longer match.
             std::vector<SC_TNInstanceScene const*> vec = {nullptr};
             // This form sorts by scene id: 101, 102, 103, where the form without an output list
             // gives 103, 101, 102 for the same map and type.
             bool ok = s.getVecTNInstanceScene(1, 1, vec);
             vec.erase(vec.begin());
             return std::to_string(ok) + " " + desc(vec);
         },
         "1 1:101,1:102,1:103",
         [](auto& s) {
             std::vector<SC_TNInstanceScene const*> vec;
             // Map 6 lists scene 601 twice under type 1. That is answered with false and an empty
             // list, so the text is "0" and a blank.
             bool ok = s.getVecTNInstanceScene(1, 6, vec);
             return std::to_string(ok) + " " + desc(vec);
         },
         "0 ", false},
        {"getNextSeveralInstanceSceneID",
         [](auto& s) {
             std::vector<int> vec;
             // Scene 103 is the highest of its map, so the answer moves on: 201 and 202 from map
             // 2, nothing from map 3, whose scene is of type 2, then 501 from map 5. Map 4 has a
             // scene of type 1 but is not in the world map table, so 401 does not appear.
             bool ok = s.getNextSeveralInstanceSceneID(s.getSCTNInstanceScene(103), 3, vec);
             return std::to_string(ok) + " " + ids(vec);
         },
         "1 201,202,501",
         [](auto& s) {
             std::vector<int> vec;
             // A null scene is accepted and answered with false, so the result of a failed scene
             // lookup can be passed straight in.
             bool ok = s.getNextSeveralInstanceSceneID(nullptr, 3, vec);
             return std::to_string(ok) + " " + ids(vec);
         },
         "0 ", false},
        {"getVecHolidayActDefinition",
         [](auto& s) {
             std::vector<SC_HolidayActDefinition*> vec;
             // Of six holidays only two hold at noon. Holiday 4 ended a second before, holiday 5
             // starts a second later, and holidays 3 and 6 each have one date that is not written
             // in full.
             bool ok = s.getVecHolidayActDefinition(vec);
             std::string text = std::to_string(ok);
             for (auto* p : vec) text += " " + std::to_string(p->HolidayActDefinitionID);
             return text;
         },
         "1 1 2",
         [](auto& s) {
             std::vector<SC_HolidayActDefinition*> vec;
             // No holiday in effect is not a failure: the answer is true with an empty list.
             return std::to_string(s.getVecHolidayActDefinition(vec)) + " " + std::to_string(vec.size());
         },
         "1 0", true},
        {"getSCActInstanceDefinitionByDiffID", [](auto& s) { return desc(s.getSCActInstanceDefinitionByDiffID(13)); }, "1:2",
         [](auto& s) { return desc(s.getSCActInstanceDefinitionByDiffID(14)); }, "null", false},
        {"getVecActDiffDefinition",
         [](auto& s) {
             // Here the starting null is missing from the expected text, because this lookup
             // replaces the content of the list. The star award and scene lookups above append
             // instead, so callers cannot treat them alike.
             std::vector<SC_ActDiffDefinition*> vec = {nullptr};
             bool ok = s.getVecActDiffDefinition(2, vec);
             return std::to_string(ok) + " " + desc(vec);
         },
         "1 11:2,10:2",
         [](auto& s) {
             std::vector<SC_ActDiffDefinition*> vec = {nullptr};
             // An activity without difficulties also gives true, and the old null is gone, which
             // the size of 0 shows.
             bool ok = s.getVecActDiffDefinition(5, vec);
             return std::to_string(ok) + " " + std::to_string(vec.size());
         },
         "1 0", false},
        {"getVecUserGuideDefinition",
         [](auto& s) {
             std::vector<SC_UserGuideDefinition*> vec;
             // Type 3 wants the trigger point to equal the value: guide 6 has point 4, while guide
             // 14 with point 5 is left out.
             bool ok = s.getVecUserGuideDefinition(3, 4, vec);
             return std::to_string(ok) + " " + desc(vec);
         },
         "1 6:0",
         [](auto& s) {
             std::vector<SC_UserGuideDefinition*> vec;
             // A known type with no matching guide is answered true and empty. False is kept for a
             // type the lookup does not know, as the guide test below shows with types 0 and 7.
             bool ok = s.getVecUserGuideDefinition(3, 9, vec);
             return std::to_string(ok) + " " + desc(vec);
         },
         "1 ", false},
        {"getMapUserGuideStepDefinition",
         [](auto& s) {
             std::map<int, SC_UserGuideStepDefinition*> map;
             bool ok = s.getMapUserGuideStepDefinition(1, map);
             std::string text = std::to_string(ok);
             // Prints each entry as its key and the order number of its record. The map is sorted
             // by key, so the text does not depend on the order of insertion.
             for (auto& e : map) text += " " + std::to_string(e.first) + ":" + std::to_string(e.second->OrderNumber);
             return text;
         },
         "1 1:1 2:2",
         [](auto& s) {
             std::map<int, SC_UserGuideStepDefinition*> map;
             // No steps of that type gives true and an empty map, unlike the repeated step id
             // checked further down, which gives false.
             bool ok = s.getMapUserGuideStepDefinition(5, map);
             return std::to_string(ok) + " " + std::to_string(map.size());
         },
         "1 0", false},
        {"getRandomMessageInGUTips",
         [](auto& s) {
             const char* text = s.getRandomMessageInGUTips(5);
             // The answer may be null, and a std::string must not be built from a null pointer, so
             // null gets a text of its own. At level 5 only the first tip qualifies, which keeps
             // the random choice out of this row.
             return std::string(text ? text : "null");
         },
         "five",
         [](auto& s) {
             const char* text = s.getRandomMessageInGUTips(4);
             // Level 4 is below the lowest tip level, 5, so there is no tip to choose from.
             return std::string(text ? text : "null");
         },
         "null", false},
    };
    // Guards against a row being dropped by accident. A new lookup needs both a row and a new
    // number here.
    EXPECT_EQ(57u, rows.size());
    for (const Row& row : rows) {
        // The two comparisons below are the same source lines for all rows, so the trace is what
        // names the lookup in a failure message.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.hit, row.ask(full()));
        // Picks the store for the miss by the row's flag; the hit question goes to the fixture in
        // each case.
        EXPECT_EQ(row.miss, row.askMiss(row.missOnEmpty ? empty() : full()));
    }
}

TEST_F(DefinitionLookups, WorldMapsAndScenes)
{
    // Neighbours in ascending id; the ends and an id table 0 lacks give -1.
    const int prevNext[][3] = {{1, -1, 2}, {2, 1, 3}, {3, 2, 5}, {5, 3, -1}, {4, -1, -1}, {0, -1, -1}};
    // Each entry is an id, the id before it and the id after it. For {3, 2, 5} the next map is 5
    // and not 4, as the neighbours are taken from the ids present in the table. Id 4 itself has no
    // neighbours, though its number lies between 3 and 5.
    for (const auto& c : prevNext) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(c[1], full().getPrevTNWorldMapID(c[0]));
        EXPECT_EQ(c[2], full().getNextTNWorldMapID(c[0]));
    }

    // The scenes after a scene: the rest of its map, then the following maps that have scenes
    // of its type (map 3 has none of type 1); only ids above the scene's own.
    struct Case {
        int scene;
        // An upper limit and not a promise: scene 202 asks for five but gets 501, 502 and 503,
        // since no further map follows.
        int count;
        const char* ids;
    };
    // Scene 101 first uses up its own map with 102 and 103 and then takes 201. Scene 150 is of
    // type 2, so it skips map 2 and finds 301 on map 3. Scene 401 lies on a map that is not in the
    // world map table and therefore has nothing after it.
    const Case cases[] = {
        {103, 3, "201,202,501"}, {101, 3, "102,103,201"}, {103, 1, "201"},   {202, 5, "501,502,503"},
        {503, 3, ""},            {150, 2, "301"},         {401, 3, ""},      {103, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // The 7 stands for content the caller already had; the checks below expect it to stay in
        // front of the appended ids.
        std::vector<int> vec = {7};
        // True is expected in all of these cases, also where nothing follows or zero scenes are
        // asked for. A caller who needs a next scene has to look at the list.
        EXPECT_TRUE(full().getNextSeveralInstanceSceneID(full().getSCTNInstanceScene(c.scene), c.count, vec));
        // Ends the test if the list came back empty, because front() and erase() below must not be
        // called on an empty vector.
        ASSERT_FALSE(vec.empty());
        EXPECT_EQ(7, vec.front());
        vec.erase(vec.begin());
        EXPECT_EQ(c.ids, ids(vec));
    }

    // A repeated scene id spoils the whole map: nothing is appended.
    std::vector<SC_TNInstanceScene const*> scenes = {full().getSCTNInstanceScene(103)};
    // Scene 103 was put in the list before the call and must survive the failure untouched.
    EXPECT_FALSE(full().getVecTNInstanceScene(1, 6, scenes));
    EXPECT_EQ(1u, scenes.size());
    // Uses the same list after the failed call. Map 5 is listed as 502, 501, 503 and is appended
    // in ascending order behind the old record.
    EXPECT_TRUE(full().getVecTNInstanceScene(1, 5, scenes));
    EXPECT_EQ("1:103,5:501,5:502,5:503", desc(scenes));
}

TEST_F(DefinitionLookups, HolidaysAndActivityDifficultiesAtNoon)
{
    // Ends at this second and starts at it are in effect; a second either side and a date
    // without seconds are not.
    std::vector<SC_HolidayActDefinition*> holidays = {full().m_mmHolidayActDefinition.rbegin()->second};
    EXPECT_TRUE(full().getVecHolidayActDefinition(holidays));
    std::string found;
    for (auto* p : holidays) found += std::to_string(p->HolidayActDefinitionID);
    EXPECT_EQ("612", found);
    // One second later holiday 1 is over, holiday 2 goes on and holiday 5 has begun, which gives
    // "25". The lookup reads the clock at each call, and the fixture's destructor puts the system
    // clock back.
    cocos2d::CCTime::useVirtualClock(kJune1Noon + 1);
    // Needed because the lookup appends; without it the earlier records would show up in the
    // second result.
    holidays.clear();
    EXPECT_TRUE(full().getVecHolidayActDefinition(holidays));
    found.clear();
    for (auto* p : holidays) found += std::to_string(p->HolidayActDefinitionID);
    EXPECT_EQ("25", found);

    // Difficulties 1 and 3 of activity 2; of 10 and 12 (both 3) the first in key order stays.
    std::vector<SC_ActDiffDefinition*> diffs = {nullptr, nullptr};
    EXPECT_TRUE(full().getVecActDiffDefinition(2, diffs));
    // Sorted by difficulty, not by id: record 11 has difficulty 1 and record 10 has difficulty 3.
    EXPECT_EQ("11:2,10:2", desc(diffs));
    // Goes from a difficulty to its activity: difficulty record 13 names activity 1, which is of
    // type 2.
    EXPECT_EQ("1:2", desc(full().getSCActInstanceDefinitionByDiffID(13)));
    EXPECT_EQ("2:3", desc(full().getSCActInstanceDefinitionByDiffID(10)));
    // There is no difficulty record 99. The miss in the big table, id 14, fails at the second step
    // instead: that record exists but names activity 9, which does not.
    EXPECT_EQ("null", desc(full().getSCActInstanceDefinitionByDiffID(99)));
}

TEST_F(DefinitionLookups, GuideTriggersAndSteps)
{
    struct Case {
        int type;
        int value;
        // The flag tells whether the type is known, not whether a guide was found: type 6 with 99
        // is true and empty.
        bool ok;
        const char* guides;  // ids in result order
    };
    // Type 2 takes the points up to the value, so guide 3 with point 6 is left out at value 5.
    // With type 4 and value 3, point 8 is taken and point 2 is not. Type 1 finds guide 10 although
    // its point is 2 and the value is 0. For type 6 the point is a step, which is turned into a
    // window before it is compared with the value.
    const Case cases[] = {
        {2, 5, true, "2 4 5 1"},  // TriggerPoint 0, 3, 3, 5: equal points in id order
        {3, 4, true, "6"},
        {3, 5, true, "14"},
        {4, 3, true, "7"},
        {5, 4, true, "8"},
        {6, 26, true, "9"},  // step 3 points at window 26
        {6, 24, true, "13"},
        {6, 99, true, ""},
        {1, 0, true, "10"},
        {7, 5, false, ""},
        {0, 5, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.value);
        // The list starts with a foreign record to show that the call empties it, also when it
        // answers false: types 7 and 0 expect no guides at all.
        std::vector<SC_UserGuideDefinition*> guides = {full().m_mmUserGuideDefinition.begin()->second};
        EXPECT_EQ(c.ok, full().getVecUserGuideDefinition(c.type, c.value, guides));
        std::string text;
        for (auto* p : guides) text += (text.empty() ? "" : " ") + std::to_string(p->UserGuideDefinitionID);
        EXPECT_EQ(c.guides, text);
    }
    // With no guides at all the walk never starts: any type is answered true, and empty.
    std::vector<SC_UserGuideDefinition*> none = {full().m_mmUserGuideDefinition.begin()->second};
    // Type 7 is answered false on the fixture but true here, so an unknown type is only noticed
    // when the table has rows.
    EXPECT_TRUE(empty().getVecUserGuideDefinition(7, 5, none));
    EXPECT_TRUE(none.empty());

    // The entry under 99 is old content. It must be gone after the call, even though that call
    // fails.
    std::map<int, SC_UserGuideStepDefinition*> steps = {{99, nullptr}};
    // The two steps of type 2 share id 3. The call then gives false and leaves the map empty,
    // without keeping the first of the two.
    EXPECT_FALSE(full().getMapUserGuideStepDefinition(2, steps));
    EXPECT_TRUE(steps.empty());
    // The same map can be used again after the failure, and ends up with just the two steps of
    // type 1.
    EXPECT_TRUE(full().getMapUserGuideStepDefinition(1, steps));
    EXPECT_EQ(2u, steps.size());
}

TEST_F(DefinitionLookups, TheStepTableOfTheGuide)
{
    // Expected windows for steps 1 to 31. Steps 7 and 8 share window 35, so a window does not lead
    // back to a single step. Entries 2 and 3, windows 24 and 26, are the ones the type 6 guide
    // cases rely on.
    const int windows[31] = {17, 24, 26, 40, 41, 34, 35, 35, 36, 9,  90, 68, 13, 39, 38, 27,
                             102, 19, 20, 21, 22, 93, 45, 51, 85, 72, 95, 71, 94, 58, 62};
    // Steps count from 1 and the array from 0, hence step - 1. The step is added to the message
    // because all comparisons share this line.
    for (int step = 1; step <= 31; ++step) EXPECT_EQ(windows[step - 1], getUIIdRelatedWithStep(step)) << step;
    // Tries the nearest numbers outside the range on both sides, 0 and 32, and two further cases.
    // Each gives -1, so a caller can tell "no window" from a window id.
    for (int step : {0, -1, 32, 1000}) EXPECT_EQ(-1, getUIIdRelatedWithStep(step)) << step;
}

TEST_F(DefinitionLookups, TipsForTheLevel)
{
    EXPECT_EQ(nullptr, full().getRandomMessageInGUTips(4));
    // A high level does not help when there are no tips: the answer is null, and the caller has to
    // be ready for that.
    EXPECT_EQ(nullptr, empty().getRandomMessageInGUTips(100));
    // One tip qualifies at level 5..8: it is the answer whatever the draw.
    for (int level : {5, 8}) {
        const char* tip = full().getRandomMessageInGUTips(level);
        ASSERT_NE(nullptr, tip);
        EXPECT_STREQ("five", tip);
    }
    // Two qualify at 9: the shared draw picks the index.
    CTNMathMethod::feedRandomDraws({1, 0});
    EXPECT_STREQ("nine", full().getRandomMessageInGUTips(9));
    EXPECT_STREQ("five", full().getRandomMessageInGUTips(9));
    // The queue is shared by the whole program and has to be emptied for later tests. The checks
    // above are EXPECT and not ASSERT, so this line is reached even when they fail.
    CTNMathMethod::clearRandomDraws();
}
