/*
 * Supplies database tests with the name maps that CKVDBConfig needs at start-up, and with helpers
 * to look at the files on disk. shellMaps fills a ShellMaps from the tables below, and the two
 * init wrappers pass its parts on: the types and three table maps to initBasic, the other table
 * maps to initUserRelated. The maps hold plain pointers to string literals, so copies of them stay
 * valid. The remaining functions read a file, test for a path and list a folder tree as text.
 */
#include "kvdb_shell_maps.h"

#include <dirent.h>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>

using namespace KelvoDB;

namespace kvdbtest {

namespace {

// The position is the key: fill turns index i into enum value i, so "TBL_TNWorldMap" gets 0 and
// "TBL_SkillDefinition" gets 2. A name inserted in the middle shifts all that follow, so the order
// has to match the enum.
const char* const kDefinitionNames[] = {
    "TBL_TNWorldMap", "TBL_TNInstanceScene", "TBL_SkillDefinition", "TBL_SkillEffectDefinition",
    "TBL_HeroDefinition", "TBL_ExpCardDefinition", "TBL_GoodsDefinition", "TBL_EquipPropDefinition",
    "TBL_EquipUpgradeDefinition", "TBL_SymbolDefinition", "TBL_SourceDefinition", "TBL_TeamCombDefinition",
    "TBL_TNPriceDefinition", "TBL_MonsterDefinition", "TBL_CombAwardDefinition", "TBL_BeadAwardDefinition",
    "TBL_BombAwardDefinition", "TBL_BeadDefinition", "TBL_LevelDefinition", "TBL_LoginBonusDefinition",
    "TBL_ObstacleDefinition", "TBL_ResearchDefinition", "TBL_VIPBenefitDefinition", "TBL_VIPDefinition",
    "TBL_DepositDefinition", "TBL_UpgradationDefinition", "TBL_TNInstanceStarAward", "TBL_BulletDefinition",
    "TBL_DailyActivityDefinition", "TBL_AchievementDefinition", "TBL_AchievRewardDefinition",
    "TBL_StaminaPickupDefinition", "TBL_HolidayActDefinition", "TBL_ActInstanceDefinition",
    "TBL_ActDiffDefinition", "TBL_UserGuideDefinition", "TBL_UserGuideStepDefinition", "TBL_GUTips",
    "TBL_GiftDefinition", "TBL_GiftAwardDefinition", "TBL_SubGoodsDefinition", "TBL_TNInstanceStarBoxAward",
};

// Keyed by position in the same way: "TBL_TNCardTeam" stands fourth and gets the value 3.
const char* const kUserDataNames[] = {
    "TBL_TNUserHeroCards", "TBL_TNUserEquipment", "TBL_TNCardTeamMember", "TBL_TNCardTeam",
    "TBL_TNUserExpCards", "TBL_TNUserSkillCards", "TBL_TNInstanceRecord", "TBL_TMP_TNInstanceRecord",
    "TBL_TNActInstanceRecord", "TBL_TMP_TNActInstanceRecord", "TBL_TNStarAwardPickup", "TBL_TNFriendCard",
    "TBL_TNUserLoginBonus", "TBL_TNUserOperationRec", "TBL_TNDailyRewardRec", "TBL_TNAchievementRec",
    "TBL_TNWorshipRec", "TBL_TNStorage", "TBL_TNFriends", "TBL_TNUserSymbol", "TBL_Monthcard_log",
    "TBL_TNNewUserTasksRec", "TBL_TN7DayGiftPickupRec", "TBL_UserPickupGiftRec", "TBL_TNStarBoxAwardPickup",
};

// Folder and database name for each E_LocalDBType, again in enum order. The loop in shellMaps
// counts to 12, so a new row needs a new limit there.
const SC_DirDBFile kTypes[] = {
    {"DIR_CacheData", "DB_CacheData"},
    {"DIR_Settings", "DB_Settings"},
    {"DIR_UserInfo", "DB_UserInfo"},
    {"DIR_DefinitionData", "DB_DefinitionData"},
    {"DIR_InstanceData", "DB_InstanceData"},
    {"DIR_InstanceSyncData", "DB_InstanceSyncData"},
    {"DIR_ServersData", "DB_ServersData"},
    {"DIR_LocalAccount", "DB_LocalAccount"},
    {"DIR_MailData", "DB_MailData"},
    {"DIR_MailSyncData", "DB_MailSyncData"},
    {"DIR_ShopData", "DB_ShopData"},
    {"DIR_UserData", "DB_UserData"},
};

// The array length is deduced from the argument, so a longer name table needs no change here.
template <typename E, size_t N>
void fill(std::map<E, const char*>& map, const char* const (&names)[N])
{
    for (size_t i = 0; i < N; ++i) map[(E)i] = names[i];
}

// Collects paths relative to base, walking down recursively. The two strings are joined without a
// separator, so base has to end with a slash. Folders are entered with a trailing slash, which
// keeps an empty folder visible and distinct from a file.
void listInto(const std::string& base, const std::string& relative, std::set<std::string>& out)
{
    DIR* dir = opendir((base + relative).c_str());
    // A folder that is missing or can't be opened adds nothing and raises no error.
    if (!dir) return;
    while (struct dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // Following these two entries would make the recursion run in circles.
        if (name == "." || name == "..") continue;
        struct stat st;
        std::string path = relative + name;
        // lstat doesn't follow links, so a link to a folder is listed like a file and never
        // entered. An entry whose lstat fails is listed the same way.
        if (lstat((base + path).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            out.insert(path + "/");
            listInto(base, path + "/", out);
        } else {
            out.insert(path);
        }
    }
    closedir(dir);
}

}  // namespace

ShellMaps shellMaps()
{
    ShellMaps maps;
    for (int i = 0; i < 12; ++i) maps.types[(E_LocalDBType)i] = kTypes[i];
    // These small maps name their enum values directly, so they don't depend on any order.
    maps.cacheData[TblCacheData_CacheData] = "TBL_CacheData";
    maps.settings[TblSettings_Settings] = "TBL_Settings";
    maps.userInfo[TblUserInfo_UserInfo] = "TBL_UserInfo";
    fill(maps.definitionData, kDefinitionNames);
    maps.instanceData[TblInstanceData_InstanceData] = "TBL_InstanceData";
    maps.instanceData[TblInstanceData_ActInsData] = "TBL_ActInsData";
    maps.instanceSyncData[TblInstanceSyncData_InstanceSyncData] = "TBL_InstanceSyncData";
    maps.serversData[TblServersData_ServersList] = "TBL_ServersList";
    maps.localAccount[TblLocalAccount_Account] = "TBL_Account";
    maps.mailData[TblMailData_TNEmailReward] = "TBL_TNEmailReward";
    maps.mailData[TblMailData_TNUserEmail] = "TBL_TNUserEmail";
    maps.mailSyncData[TblMailSyncData_MailSyncRecord] = "TBL_MailSyncRecord";
    maps.shopData[TblShopData_TNShoppingStore] = "TBL_TNShoppingStore";
    fill(maps.userData, kUserDataNames);
    return maps;
}

bool initBasicAsShell(const ShellMaps& maps)
{
    return CKVDBConfig::initBasic("TarnelsRoot", maps.types, maps.settings, maps.serversData, maps.localAccount);
}

// Passes on the nine maps that initBasicAsShell leaves out, so the two calls together use each map
// that shellMaps fills.
bool initUserAsShell(const char* szUserID, const char* szKey, const ShellMaps& maps)
{
    return CKVDBConfig::initUserRelated(szUserID, szKey, maps.cacheData, maps.userInfo, maps.definitionData,
                                        maps.instanceData, maps.instanceSyncData, maps.mailData, maps.mailSyncData,
                                        maps.shopData, maps.userData);
}

// A file that can't be opened gives an empty string, just like an empty file; exists tells the two
// apart. Binary mode keeps the bytes unchanged.
std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool exists(const std::string& path)
{
    struct stat st;
    // Looks at the entry itself, so a link whose target is gone still counts as existing.
    return lstat(path.c_str(), &st) == 0;
}

// One line for each entry, sorted by the set and not in the order readdir returns, so two listings
// can be compared as strings. A folder a with a file b gives "a/" and then "a/b". The folder
// argument must end with a slash.
std::string listTree(const std::string& folder)
{
    std::set<std::string> entries;
    listInto(folder, "", entries);
    std::string text;
    for (const std::string& entry : entries) text += entry + "\n";
    return text;
}

}  // namespace kvdbtest
