#ifndef __INSTANCE_SYNC_DATA_STRUCTURE_H__
#define __INSTANCE_SYNC_DATA_STRUCTURE_H__

#include <string>
#include <vector>

// One award rolled before a battle. The battle keeps it and its record file carries it to the
// server. Every number is -1 and the text empty until a roll fills them.
struct SC_InstanceSync_AwardData
{
    int InstanceType = -1;          // 1 normal, 2 elite, 3 activity
    int StageKind = -1;             // 1 attack boss, 3 attack stage of the zombie-defence mode
    std::string TNInstanceAwardID;  // the instance award rolled (instance awards only)
    int AwardID = -1;               // the activity award rolled (activity awards only)
    int GoodsType = -1;
    int GoodsID = -1;
    int AwardAmount = -1;
    int RandomNum = -1;             // the draw that picked the award
};

// The content of an instance record file ("1_…", also "2_…" when found). Winer: 2 entered and
// not finished, 1 won, 0 lost. Flag and PhysicalPowerLeft are never set by this client.
struct SC_InstanceSync_FightRecord
{
    std::string TNInstanceID;
    int HeroFlag = -1;  // 0 none, 1 a friend's hero, 2 a friend's card team
    int Flag = -1;
    int Winer = -1;
    int PlayTime = -1;  // local clock in seconds when entered (or mopped up)
    int PhysicalPowerLeft = -1;
    int ObtainGolden = -1;
    int StarsObtained = -1;
    std::vector<SC_InstanceSync_AwardData> AwardData;
};

// The content of an activity record file ("3_…").
struct SC_ActInsSync_FightRecord
{
    int ActDiffDefinitionID = 0;
    int WhichWeek = -1;
    int HeroFlag = -1;
    int PlayTime = -1;
    int ObtainGolden = -1;
    int StarsObtained = -1;  // 0 once the battle ended
    int Winer = -1;
    std::vector<SC_InstanceSync_AwardData> AwardData;
};

// The moment of a sync attempt: it decides how many pending files start a sync and whether the
// player sees a waiting text and the sync result window.
enum E_SyncMoment : int
{
    eSyncMoment_None = -1,
    eSyncMoment_QuitBattle = 0,   // exactly 1 pending file, quiet
    eSyncMoment_AfterBattle = 1,  // exactly 1 pending file, quiet
    eSyncMoment_LeaveResult = 2,  // 2 or more, waiting text and result window
    eSyncMoment_RequireSync = 3,  // 1 or more, waiting text and result window
};

// The server's verdict on one record file: 1 accepted, anything else refused.
struct SC_InstanceSync_SyncStatus
{
    std::string FileID;
    int SyncResult = -1;
    // With a refusal of an id the server holds for another battle: the device's last id of the
    // family it accepted ("LastFileID"); empty otherwise.
    std::string LastFileID;
};

// The profile values of an instance reply. A member the reply does not carry as a value of its
// type is marked absent and left as it is by the apply step.
struct SC_InstanceSync_TNUser
{
    int AntsCurrency = -1;
    int GameCurrency = -1;
    int Level = -1;
    int CurrentLevelExp = -1;
    int UpgradeNeedExp = -1;
    int PhysicalPower = -1;
    int TotalPhysicalPower = -1;
    std::string PhyReRemainingTime;
    std::string FriendsTeamLastUsed;
    int FriendsHeroUsage = -1;
    std::string FriendsHeroLastUsed;
    std::string LastSyncTime;
    int GeneralTNWorldMapID = -1;
    int EssenceTNWorldMapID = -1;
    // Bit n set: the n-th member above (in this order) came in the reply.
    unsigned int PresentFields = 0;
};

// The profile values of an activity reply, with presence bits as above.
struct SC_ActInsSync_TNUser
{
    int GameCurrency = -1;
    std::string FriendsTeamLastUsed;
    int FriendsHeroUsage = -1;
    std::string FriendsHeroLastUsed;
    unsigned int PresentFields = 0;
};

// One goods line of a synced battle, for the sync result window.
struct SC_InstanceSync_AwardGoods
{
    int GoodsType = -1;
    int GoodsID = -1;
    int Amount = -1;
    int GoodsStar = -1;
    int GoodsLevel = -1;
};

struct SC_InstanceSync_SingleInfo
{
    int SyncResult = -1;
    int TNWorldMapID = -1;
    int TNInstanceSceneID = -1;
    std::string TNInstanceID;
    int PhysicalPower = -1;
    int Golden = -1;
    int Exp = -1;
    int Stars = -1;
    std::string PlayTime;  // a text here, as the server sends it
    std::vector<SC_InstanceSync_AwardGoods> AwardGoods;
};

struct SC_ActInsSync_SingleInfo
{
    int SyncResult = -1;
    int ActDiffDefinitionID = -1;
    int PhysicalPower = -1;
    int Golden = -1;
    int Exp = -1;
    int Stars = -1;
    std::string PlayTime;
    std::vector<SC_InstanceSync_AwardGoods> AwardGoods;
};

// The summary of one synced batch, shown by the sync result window.
struct SC_InstanceSync_ShowInfo
{
    int TotalExp = -1;
    int TotalGolden = -1;
    int PhysicalPower = -1;
    std::vector<SC_InstanceSync_SingleInfo> DataList;
};

struct SC_ActInsSync_ShowInfo
{
    int TotalExp = -1;
    int TotalGolden = -1;
    int PhysicalPower = -1;
    std::vector<SC_ActInsSync_SingleInfo> DataList;
};

#endif
