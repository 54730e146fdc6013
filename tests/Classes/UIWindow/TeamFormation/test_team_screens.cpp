// Windows 58 and 62 drawn in pixel mode over the stand-in server's sample player.

#include "team_formation_env.h"

#include <fstream>
#include <iterator>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "UIWindow/TeamInstance/GuiTeamModel.h"

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The sample player's "UserData" object of users.json.
std::string sampleUserData()
{
    // An empty or broken text does not parse to an array, so the result is "{}" and the caller
    // stores nothing.
    rapidjson::Document users;
    users.Parse(readText(std::string(TARNELS_SERVER_DATA) + "users.json").c_str());
    if (!users.IsArray()) return "{}";
    // Rows without a "UserData" member are passed over; the first row that has one is written back
    // to text and returned.
    for (const rapidjson::Value& row : users.GetArray()) {
        if (!row.IsObject() || !row.HasMember("UserData")) continue;
        rapidjson::StringBuffer text;
        rapidjson::Writer<rapidjson::StringBuffer> writer(text);
        row["UserData"].Accept(writer);
        return text.GetString();
    }
    return "{}";
}

}  // namespace

TEST(TeamScreens, TheCardTeamAndFormationWindowsOfTheSamplePlayer)
{
    windowkit::WindowDriver d(cocos2d::testkit::Harness::kPixels);
    d.player();
    CDefinitionData* pDefinitions = CDefinitionData::shared();
    const std::string data = TARNELS_SERVER_DATA;
// The schema lists one entry for each definition table, and this macro turns each into a load. An
// entry named HeroDefinition calls parseJson_HeroDefinition with the text of
// definitions/HeroDefinition.json; a failure prints the table's name.
#define DEFDATA_TABLE(Num, Name, Record, KeyKind) \
    EXPECT_TRUE(pDefinitions->parseJson_##Name(readText(data + "definitions/" #Name ".json").c_str())) << #Name;
#include "DataPool/DefinitionData/DefinitionDataSchema.def"
#undef DEFDATA_TABLE
    // The sample goods table has no row for the sample equipment: one so its panel is drawn.
    d.definitions("GoodsDefinition", R"([{"GoodsID":5001,"GoodsType":15,"GoodsName":"Ember Blade"}])");
    d.userRecords(sampleUserData());
    // The team model is dropped after the records are stored, so that it is built from the sample
    // player's teams.
    CGuiTeamModel::purgeShared();
    const struct
    {
        E_UIWindowId id;
        const char* file;
    } shots[] = {{E_UIWND_TeamInstance, "/team_instance.png"}, {E_UIWND_HeroSelection, "/hero_selection.png"}};
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.file);
        // The formation window is reached by a tap on slot 1 of the team window, so the order of
        // the shots matters: the first must still be open for the second.
        if (shot.id == E_UIWND_HeroSelection)
            d.fire(d.held(E_UIWND_TeamInstance), "UISpriteButton_BookMarkDetail_Item1");
        else
            ASSERT_TRUE(d.push(shot.id));
        d.step(3);
        ASSERT_TRUE(d.isOpen(shot.id));
        ASSERT_TRUE(d.keepScreenshot(shot.file));
        EXPECT_TRUE(d.looksDrawn());
    }
    CGuiTeamModel::purgeShared();
}
