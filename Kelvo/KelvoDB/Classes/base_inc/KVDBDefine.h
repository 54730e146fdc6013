/*
 * Numbers the local stores and their tables, and pairs each store with its folder and file. A
 * caller passes a store type and a table number; CKVDBConfig checks both against its own counts
 * and looks up the name, which CKVFileAccess then uses as a file name in the store's folder. In
 * each table enumeration the values run from 0 without gaps, because a number is accepted only
 * when it is below the store's count.
 */
#ifndef __KV_DB_DEFINE_H__
#define __KV_DB_DEFINE_H__

namespace KelvoDB {

// The twelve local stores. Settings, ServersData and LocalAccount live directly below the
// storage root; every other type lives in the logged-in player's folder. All enumerations here
// are fixed to int, so any number a caller passes is a value the checks can refuse.
enum E_LocalDBType : int
{
    // The values index kTableCount in KVDBConfig.cpp, so their order and the order of that table
    // have to stay the same.
    LDBT_CacheData = 0,
    LDBT_Settings = 1,
    LDBT_UserInfo = 2,
    LDBT_DefinitionData = 3,
    LDBT_InstanceData = 4,
    LDBT_InstanceSyncData = 5,
    LDBT_ServersData = 6,
    LDBT_LocalAccount = 7,
    LDBT_MailData = 8,
    LDBT_MailSyncData = 9,
    LDBT_ShopData = 10,
    LDBT_UserData = 11,
};

// One table enumeration per store type; enumerators are the table names less "TBL_".

enum E_TblCacheData : int
{
    // For a store with one table, 0 is the only number verifyEnum accepts.
    TblCacheData_CacheData = 0,
};

enum E_TblSettings : int
{
    TblSettings_Settings = 0,
};

enum E_TblUserInfo : int
{
    TblUserInfo_UserInfo = 0,
};

enum E_TblDefinitionData : int
{
    // The first value is fixed and the rest count up from it, so an entry added in the middle
    // renumbers all that follow.
    TblDefinitionData_TNWorldMap = 0,
    TblDefinitionData_TNInstanceScene,
    TblDefinitionData_SkillDefinition,
    TblDefinitionData_SkillEffectDefinition,
    TblDefinitionData_HeroDefinition,
    TblDefinitionData_ExpCardDefinition,
    TblDefinitionData_GoodsDefinition,
    TblDefinitionData_EquipPropDefinition,
    TblDefinitionData_EquipUpgradeDefinition,
    TblDefinitionData_SymbolDefinition,
    TblDefinitionData_SourceDefinition,
    TblDefinitionData_TeamCombDefinition,
    TblDefinitionData_TNPriceDefinition,
    TblDefinitionData_MonsterDefinition,
    TblDefinitionData_CombAwardDefinition,
    TblDefinitionData_BeadAwardDefinition,
    TblDefinitionData_BombAwardDefinition,
    TblDefinitionData_BeadDefinition,
    TblDefinitionData_LevelDefinition,
    TblDefinitionData_LoginBonusDefinition,
    TblDefinitionData_ObstacleDefinition,
    TblDefinitionData_ResearchDefinition,
    TblDefinitionData_VIPBenefitDefinition,
    TblDefinitionData_VIPDefinition,
    TblDefinitionData_DepositDefinition,
    TblDefinitionData_UpgradationDefinition,
    TblDefinitionData_TNInstanceStarAward,
    TblDefinitionData_BulletDefinition,
    TblDefinitionData_DailyActivityDefinition,
    TblDefinitionData_AchievementDefinition,
    TblDefinitionData_AchievRewardDefinition,
    TblDefinitionData_StaminaPickupDefinition,
    TblDefinitionData_HolidayActDefinition,
    TblDefinitionData_ActInstanceDefinition,
    TblDefinitionData_ActDiffDefinition,
    TblDefinitionData_UserGuideDefinition,
    TblDefinitionData_UserGuideStepDefinition,
    TblDefinitionData_GUTips,
    TblDefinitionData_GiftDefinition,
    TblDefinitionData_GiftAwardDefinition,
    TblDefinitionData_SubGoodsDefinition,
    // A table added after this one needs 43 in kTableCount and a name in the map given to
    // initUserRelated; without the name the whole user part is refused.
    TblDefinitionData_TNInstanceStarBoxAward,  // 41
};

enum E_TblInstanceData : int
{
    TblInstanceData_InstanceData = 0,
    TblInstanceData_ActInsData = 1,
};

enum E_TblInstanceSyncData : int
{
    TblInstanceSyncData_InstanceSyncData = 0,
};

enum E_TblServersData : int
{
    TblServersData_ServersList = 0,
};

enum E_TblLocalAccount : int
{
    TblLocalAccount_Account = 0,
};

enum E_TblMailData : int
{
    TblMailData_TNEmailReward = 0,
    TblMailData_TNUserEmail = 1,
};

enum E_TblMailSyncData : int
{
    TblMailSyncData_MailSyncRecord = 0,
};

enum E_TblShopData : int
{
    TblShopData_TNShoppingStore = 0,
};

enum E_TblUserData : int
{
    // All 25 tables need a name, the TMP ones too, before checkUserRelated accepts the user part.
    TblUserData_TNUserHeroCards = 0,
    TblUserData_TNUserEquipment,
    TblUserData_TNCardTeamMember,
    TblUserData_TNCardTeam,
    TblUserData_TNUserExpCards,
    TblUserData_TNUserSkillCards,
    TblUserData_TNInstanceRecord,
    TblUserData_TMP_TNInstanceRecord,
    TblUserData_TNActInstanceRecord,
    TblUserData_TMP_TNActInstanceRecord,
    TblUserData_TNStarAwardPickup,
    TblUserData_TNFriendCard,
    TblUserData_TNUserLoginBonus,
    TblUserData_TNUserOperationRec,
    TblUserData_TNDailyRewardRec,
    TblUserData_TNAchievementRec,
    TblUserData_TNWorshipRec,
    TblUserData_TNStorage,
    TblUserData_TNFriends,
    TblUserData_TNUserSymbol,
    TblUserData_Monthcard_log,
    TblUserData_TNNewUserTasksRec,
    TblUserData_TN7DayGiftPickupRec,
    TblUserData_UserPickupGiftRec,
    TblUserData_TNStarBoxAwardPickup,  // 24
};

// Folder and store file name of one type. Both texts are borrowed: the caller keeps them alive.
struct SC_DirDBFile
{
    // checkBasic refuses a null or empty text in either field. This one should name a single
    // level, as createFolder does not make levels in between.
    const char* szDir;
    // getDBFile appends it to a path that already ends in a separator.
    const char* szDBFile;
};

}  // namespace KelvoDB

#endif
