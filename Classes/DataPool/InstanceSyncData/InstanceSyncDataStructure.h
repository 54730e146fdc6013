#ifndef __INSTANCE_SYNC_DATA_STRUCTURE_H__
#define __INSTANCE_SYNC_DATA_STRUCTURE_H__

#include <string>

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

#endif
