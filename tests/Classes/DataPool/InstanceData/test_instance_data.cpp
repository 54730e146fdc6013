// The instance data records: their readers, defaults and who frees what.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <rapidjson/document.h>

#include "DataPool/InstanceData/InstanceDataTbl.h"
#include "base/CCAutoreleasePool.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

namespace {

// Overloads for the three field types let the generated dump call text() on any field without
// knowing its type.
std::string text(int v) { return std::to_string(v); }
// "%g" drops trailing zeros, so 2.0f prints as "2" and 2.25f as "2.25"; std::to_string would give
// "2.000000" and clutter the expected dumps.
std::string text(float v)
{
    char buffer[32];
    snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}
// The quotes keep text apart from numbers: an empty string shows as "" and the text 7 as "7",
// which a plain 7 would not match.
std::string text(const std::string& v) { return "\"" + v + "\""; }

// Per record: its reader, its field count, and every field as "name=value;" in declaration order.
template <typename R>
struct RecordOf;
// Opens a specialization and leaves the body of dump unfinished. The field lines of the schema
// file then add to s, and the end macro closes everything, so the three macros work only in the
// order record, fields, end.
#define INSDATA_RECORD(Record, Reader)                                                                  \
    template <>                                                                                         \
    struct RecordOf<Record>                                                                             \
    {                                                                                                   \
        static bool read(Record* r, KVJsonEngine* e, const rapidjson::Value& v)                         \
        {                                                                                               \
            return CInstanceDataTbl::Reader(r, e, v);                                                   \
        }                                                                                               \
        static std::string dump(const Record& r)                                                        \
        {                                                                                               \
            std::string s;
// The same token serves as the printed name and as the struct member, so a field must be named
// exactly like its JSON key. Kind is not needed here, because overloading picks the matching
// text().
#define INSDATA_FIELD(JsonKey, Kind) s += std::string(#JsonKey) + "=" + text(r.JsonKey) + ";";
// Returns the collected text, then closes dump and the struct; the lone semicolon ends the
// specialization.
#define INSDATA_RECORD_END() \
    return s;                \
    }                        \
    }                        \
    ;
#include "DataPool/InstanceData/InstanceDataSchema.def"

// Each case drains the autorelease pool that its engines went to.
class InstanceDataTest : public ::testing::Test
{
protected:
    // The drain happens after the test body, so engines and the values taken from them stay usable
    // throughout a test, and it also happens when an assertion ends the test early.
    ~InstanceDataTest() override { cocos2d::CCPoolManager::sharedPoolManager()->pop(); }

    // The first element of a parsed array text, or the root itself.
    static const rapidjson::Value& parsed(KVJsonEngine* engine)
    {
        // The result is a reference into the engine's document and must not be used after the
        // engine is gone. An empty array is returned as it is, because it has no element 0 to
        // take.
        const rapidjson::Value& root = engine->getRootJson();
        return root.IsArray() && root.Size() > 0 ? root[0] : root;
    }

    // Reads the object text into a fresh record; the record's dump, or "refused".
    template <typename R>
    static std::string readInto(const char* json)
    {
        // Text that does not parse gives a null engine and the answer "no json", which keeps a
        // broken test input apart from a record the reader refused.
        KVJsonEngine* engine = KVJsonEngine::create(json);
        if (!engine) return "no json";
        // A new record per call, so values from an earlier read cannot hide a member the reader
        // skips.
        R record;
        if (!RecordOf<R>::read(&record, engine, parsed(engine))) return "refused";
        return RecordOf<R>::dump(record);
    }
};

}  // namespace

// Every member as the server spells it, each with a value of its own: a reader that misses a
// member leaves a 0 or "" behind, which the expected dump does not have.
TEST_F(InstanceDataTest, EachReaderFillsEveryFieldFromItsMember)
{
    struct Case {
        const char* reader;
        // Each instantiation of readInto has this same signature whatever its record type, so one
        // table can drive all the readers.
        std::string (*read)(const char*);
        const char* json;
        const char* expected;
    };
    // The numbers differ within a record wherever a mix-up of neighbouring fields matters most,
    // such as the bead values 11 to 16. The boss case also gives HP as the text "1.5", which must
    // arrive as the number 1.5, and a negative Restore.
    const Case cases[] = {
        {"parseTNInstance", &readInto<SC_TNInstance>,
         R"({"TNInstanceID":"S1-3","TNInstanceSceneID":101,"InstanceNum":3,"Difficulty":2,"Type":1,)"
         R"("InitialStamina":5,"StaminaNeeded":6,"ExpEarn":70,"DailyNum":8,"PassFlag":1,"BestTeamID":11,)"
         R"("NPCIcon":"npc.png","Description":"d"})",
         "TNInstanceID=\"S1-3\";TNInstanceSceneID=101;InstanceNum=3;Difficulty=2;Type=1;InitialStamina=5;"
         "StaminaNeeded=6;ExpEarn=70;DailyNum=8;PassFlag=1;BestTeamID=11;NPCIcon=\"npc.png\";Description=\"d\";"},
        {"parseTNInstanceAward", &readInto<SC_TNInstanceAward>,
         R"({"TNInstanceAwardID":"A7","GoodsType":2,"GoodsID":30,"GoodsLevel":4,"GoodsStar":5,"Amount":6,)"
         R"("ProbilityStart":100,"ProbilityEnd":250})",
         "TNInstanceAwardID=\"A7\";GoodsType=2;GoodsID=30;GoodsLevel=4;GoodsStar=5;Amount=6;ProbilityStart=100;"
         "ProbilityEnd=250;"},
        {"parseSCTNAttackBoss", &readInto<SC_TNAttackBoss>,
         R"({"FireBeadProb":11,"WoodBeadProb":12,"WaterBeadProb":13,"LightBeadProb":14,"DarkBeadProb":15,)"
         R"("HeartBeadProb":16,"TeamSkillDefinitionID":700,"SkillLevel":3,"HP":"1.5","Attack":2,"Defense":2.25,)"
         R"("Restore":-1.5,"Skill":0.5,"Description":"boss"})",
         "FireBeadProb=11;WoodBeadProb=12;WaterBeadProb=13;LightBeadProb=14;DarkBeadProb=15;HeartBeadProb=16;"
         "TeamSkillDefinitionID=700;SkillLevel=3;HP=1.5;Attack=2;Defense=2.25;Restore=-1.5;Skill=0.5;"
         "Description=\"boss\";"},
        {"parseTNBossTeamMember", &readInto<SC_TNBossTeamMember>,
         R"({"HeroDefinitionID":1001,"HeroLevel":20,"Position":3,"SkillDefinitionID":55,"SkillLevel":2})",
         "HeroDefinitionID=1001;HeroLevel=20;Position=3;SkillDefinitionID=55;SkillLevel=2;"},
        {"parseTNSoldierAttackZQ", &readInto<SC_TNSoldierAttackZQ>,
         R"({"FireBeadProb":1,"WoodBeadProb":2,"WaterBeadProb":3,"LightBeadProb":4,"DarkBeadProb":5,)"
         R"("HeartBeadProb":6,"Interval":7,"MonsterWaveNum":8,"MonsterInitialAmount":9,"MonsterAddon":10,)"
         R"("Description":"waves"})",
         "FireBeadProb=1;WoodBeadProb=2;WaterBeadProb=3;LightBeadProb=4;DarkBeadProb=5;HeartBeadProb=6;"
         "Interval=7;MonsterWaveNum=8;MonsterInitialAmount=9;MonsterAddon=10;Description=\"waves\";"},
        {"parseTNMonsters", &readInto<SC_TNMonsters>,
         R"({"WaveOrder":1,"MonsterDefinitionID":302,"MonsterLevel":9,"NumOfBites":2,"MonsterAmount":4,)"
         R"("MonsterElapse":1500})",
         "WaveOrder=1;MonsterDefinitionID=302;MonsterLevel=9;NumOfBites=2;MonsterAmount=4;MonsterElapse=1500;"},
        {"parseTNGlodenCoin", &readInto<SC_TNGlodenCoin>,
         R"({"LimitType":1,"BombFlag":1,"LimitAmount":30,"FireBeadProb":21,"WoodBeadProb":22,"WaterBeadProb":23,)"
         R"("LightBeadProb":24,"DarkBeadProb":25,"HeartBeadProb":26,"CreditCoefficient":3,"GoalType":2,)"
         R"("BeadType":4,"GoalAmount":500,"GoalAward":60,"Description":"coins"})",
         "LimitType=1;BombFlag=1;LimitAmount=30;FireBeadProb=21;WoodBeadProb=22;WaterBeadProb=23;LightBeadProb=24;"
         "DarkBeadProb=25;HeartBeadProb=26;CreditCoefficient=3;GoalType=2;BeadType=4;GoalAmount=500;GoalAward=60;"
         "Description=\"coins\";"},
        {"parseSCActBossAwardDefinition", &readInto<SC_ActBossAwardDefinition>,
         R"({"ActBossAwardDefinitionID":9,"ActDiffDefinitionID":3,"GoodsType":1,"GoodsID":40,"GoodsStar":2,)"
         R"("GoodsLevel":5,"MinAmount":1,"MaxAmount":3,"ProbilityStart":1,"ProbilityEnd":500,"WhichWeek":2})",
         "ActBossAwardDefinitionID=9;ActDiffDefinitionID=3;GoodsType=1;GoodsID=40;GoodsStar=2;GoodsLevel=5;"
         "MinAmount=1;MaxAmount=3;ProbilityStart=1;ProbilityEnd=500;WhichWeek=2;"},
        {"parseSCActMonstersAwardDefinition", &readInto<SC_ActMonstersAwardDefinition>,
         R"({"ActMonstersAwardDefinitionID":8,"ActDiffDefinitionID":4,"GoodsType":2,"GoodsID":41,"GoodsStar":3,)"
         R"("GoodsLevel":6,"Amount":7,"Weight":20,"WeightStart":1,"WeightEnd":20})",
         "ActMonstersAwardDefinitionID=8;ActDiffDefinitionID=4;GoodsType=2;GoodsID=41;GoodsStar=3;GoodsLevel=6;"
         "Amount=7;Weight=20;WeightStart=1;WeightEnd=20;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        // Both sides are compared as text, so a mismatch prints the whole record and shows which
        // field is off.
        EXPECT_EQ(c.expected, c.read(c.json));
    }
}

TEST_F(InstanceDataTest, MissingAndIllTypedMembersReadAsZero)
{
    SC_TNInstance fresh;
    // An unread record has -1 here, while the read below gives 0 for the same missing member. A
    // reader thus overwrites the default even when the member is absent.
    EXPECT_EQ(-1, fresh.Difficulty);
    // The text "4" is converted to the number 4. The null, the array and the object do not fail
    // the read: they become 0 or "", like the members that are not there at all.
    EXPECT_EQ("TNInstanceID=\"\";TNInstanceSceneID=0;InstanceNum=4;Difficulty=0;Type=0;InitialStamina=0;"
              "StaminaNeeded=0;ExpEarn=0;DailyNum=0;PassFlag=0;BestTeamID=0;NPCIcon=\"\";Description=\"\";",
              readInto<SC_TNInstance>(R"({"InstanceNum":"4","Type":null,"ExpEarn":[1],"NPCIcon":{"a":1}})"));
    // Conversion works the other way too: the number 7 becomes the text "7" in a string field, and
    // the integer 2 is taken for the float HP.
    EXPECT_EQ("FireBeadProb=0;WoodBeadProb=0;WaterBeadProb=0;LightBeadProb=0;DarkBeadProb=0;HeartBeadProb=0;"
              "TeamSkillDefinitionID=0;SkillLevel=0;HP=2;Attack=0;Defense=0;Restore=0;Skill=0;Description=\"7\";",
              readInto<SC_TNAttackBoss>(R"({"HP":2,"Description":7})"));
}

TEST_F(InstanceDataTest, ReadersRefuseWhatIsNoObjectAndTouchNothing)
{
    // The dump of a default record, taken beforehand, lets one comparison show that no field was
    // touched.
    const std::string defaults = RecordOf<SC_TNAttackBoss>::dump(SC_TNAttackBoss());
    // The elements are an array around an object, a null, and a proper object. The first checks
    // that a reader does not unwrap an array to reach the object inside.
    KVJsonEngine* engine = KVJsonEngine::create(R"([[{"HP":1}], null, {"HP":1}])");
    ASSERT_TRUE(engine);
    const rapidjson::Value& root = engine->getRootJson();
    SC_TNAttackBoss record;
    EXPECT_FALSE(CInstanceDataTbl::parseSCTNAttackBoss(&record, engine, root[0]));
    EXPECT_FALSE(CInstanceDataTbl::parseSCTNAttackBoss(&record, engine, root[1]));
    // The value is good in this call and the next, so the refusal must come from the null engine
    // here and the null record there.
    EXPECT_FALSE(CInstanceDataTbl::parseSCTNAttackBoss(&record, nullptr, root[2]));
    EXPECT_FALSE(CInstanceDataTbl::parseSCTNAttackBoss(nullptr, engine, root[2]));
    // Checked after four refusals into or around the same record, so a partial write by any of
    // them would show.
    EXPECT_EQ(defaults, RecordOf<SC_TNAttackBoss>::dump(record));
    SC_TNInstance stage;
    EXPECT_FALSE(CInstanceDataTbl::parseTNInstance(&stage, engine, root));
    EXPECT_EQ(RecordOf<SC_TNInstance>::dump(SC_TNInstance()), RecordOf<SC_TNInstance>::dump(stage));
    // The same object that was passed with a null argument is now read, which shows that its
    // content was not the reason for the earlier refusals.
    EXPECT_TRUE(CInstanceDataTbl::parseSCTNAttackBoss(&record, engine, root[2]));
    EXPECT_EQ(1.0f, record.HP);
}

TEST_F(InstanceDataTest, MemberRecordHasItsDefaults)
{
    // The number fields start at -1, which tells a record nobody has filled from one with computed
    // values; the failed lookup in the scene tests relies on nHP staying so.
    SC_TNBossTeamMemberProperty property;
    EXPECT_EQ("", property.strHeroName);
    EXPECT_EQ(-1, property.nProperty);
    EXPECT_EQ(-1, property.nHP);
    EXPECT_EQ(-1, property.nAttack);
    EXPECT_EQ(-1, property.nRestore);
    EXPECT_EQ(-1, property.nDefense);
    CAttackBossStage boss;
    CAttackZQStage attack;
    EXPECT_EQ(-1, boss.nStageType);
    EXPECT_EQ(-1, attack.nStageType);
    // Pointers start out null, so a stage that was only partly filled can still be destroyed:
    // deleting a null pointer does nothing.
    EXPECT_EQ(nullptr, boss.pSCTNInstance);
    EXPECT_EQ(nullptr, attack.pSCTNSoldierAttackZQ);
}

// Under AddressSanitizer a second delete or a use after free stops the run, and LeakSanitizer
// reports any record left behind at exit.
TEST_F(InstanceDataTest, OwnersFreeEveryRecordOnce)
{
    {
        // Ownership runs downwards: the item frees its stages, and a stage frees its record, its
        // awards and its boss or attack parts. The block ends the life of the item while the test
        // is still running.
        SC_InstanceItem item;
        CAttackBossStage* boss = new CAttackBossStage();
        boss->nStageType = 1;
        boss->pSCTNInstance = new SC_TNInstance();
        boss->vecSCTNInstanceAward = {new SC_TNInstanceAward(), new SC_TNInstanceAward()};
        boss->pSCTNAttackBoss = new SC_TNAttackBoss();
        boss->vecSCTNBossTeamMember = {new SC_TNBossTeamMember(), new SC_TNBossTeamMember()};
        CAttackZQStage* attack = new CAttackZQStage();
        // Type 3 marks an attack stage and type 1 a boss stage, the same values the pool gives
        // them, so the stages look to the item like parsed ones.
        attack->nStageType = 3;
        attack->pSCTNInstance = new SC_TNInstance();
        attack->vecSCTNInstanceAward = {new SC_TNInstanceAward(), new SC_TNInstanceAward()};
        attack->pSCTNSoldierAttackZQ = new SC_TNSoldierAttackZQ();
        attack->vecSCTNMonsters = {new SC_TNMonsters(), new SC_TNMonsters(), new SC_TNMonsters()};
        // From here on the item owns both stages, and the local pointers must not be deleted.
        item.vecCInstanceStage = {boss, attack};
    }
    {
        SC_ActAttackBossData data;
        // Two weeks put two definitions into the map, so freeing just the first would leave the
        // other behind as a leak.
        for (int week : {1, 2}) {
            SC_ActAttackBossDefinition* definition = new SC_ActAttackBossDefinition();
            definition->WhichWeek = week;
            definition->pSCTNAttackBoss = new SC_TNAttackBoss();
            definition->vecSCTNBossTeamMember = {new SC_TNBossTeamMember(), new SC_TNBossTeamMember()};
            data.mapSCActAttackBossDefinition[week] = definition;
        }
        // These awards belong to the data record itself and not to a week's definition, so they
        // are freed along a separate path from the map.
        data.vecSCActBossAwardDefinition = {new SC_ActBossAwardDefinition(), new SC_ActBossAwardDefinition()};
    }
    {
        // The same ownership by map, with a single nested record per week and no lists.
        SC_ActAttackGlodenCoinData data;
        for (int week : {1, 2}) {
            SC_ActGlodenCoinDefinition* definition = new SC_ActGlodenCoinDefinition();
            definition->pSCTNGlodenCoin = new SC_TNGlodenCoin();
            data.mapSCActGlodenCoinDefinition[week] = definition;
        }
    }
    {
        SC_ActAttackMonsterData data;
        // The definition owns its attack record and the monsters, while the award list added below
        // hangs on the data record.
        SC_ActAttackMonsterDefinition* definition = new SC_ActAttackMonsterDefinition();
        definition->pSCTNSoldierAttackZQ = new SC_TNSoldierAttackZQ();
        definition->vecSCTNMonsters = {new SC_TNMonsters(), new SC_TNMonsters()};
        data.mapSCActAttackMonsterDefinition[1] = definition;
        data.vecSCActMonstersAwardDefinition = {new SC_ActMonstersAwardDefinition()};
    }
    // clear_map empties a map and frees what it held; the data record then frees nothing twice.
    SC_ActAttackBossData data;
    // The boss and team are left unset, so freeing this definition also covers one with nothing
    // inside.
    data.mapSCActAttackBossDefinition[3] = new SC_ActAttackBossDefinition();
    CInstanceDataTbl::clear_map(data.mapSCActAttackBossDefinition);
    // The entry must be gone and not just freed: data is destroyed at the end of the test and
    // would delete a pointer left in the map a second time.
    EXPECT_TRUE(data.mapSCActAttackBossDefinition.empty());
}
