#ifndef __GUI_INSTANCE_HELPER_H__
#define __GUI_INSTANCE_HELPER_H__

#include <string>

// What the dungeon windows and their neighbours share: the chapter to open per instance type,
// the card team used per stage type, the stage about to be fought, and the preload of the scene
// data that follows a won stage.
class CGuiInstanceHelper
{
public:
    // Types 1 and 2: the cached chapter, else the player record's current one, cached until the
    // cache is discarded at logout (-1 without a record, and nothing cached). Types 3 and 4: the
    // cached chapter or -1. Any other type: -1.
    static int getCachedTNWorldMapID(int nInstanceType);
    // Stage type 1 keeps the id under cache key 6, type 3 under key 7 (both saved in the cache
    // store); any other type, a null or an empty id keeps nothing.
    static void setCachedTNCardTeamID(int nStageType, const char* szTNCardTeamID);
    // Replaces the kept stage; a null instance id changes nothing.
    static void keepCurrentInstanceInfo(int nInstanceType, int nTNWorldMapID, int nTNInstanceSceneID,
                                        const char* szTNInstanceID);
    // After a won stage: asks the server, without the waiting window, for the scene data of up
    // to ten following scenes that have no local file yet, when the network is up, the kept
    // scene is passed and defined, and some such scene exists.
    static void requestInstanceDataOfPreload();

    static int m_nInstanceType;
    static int m_nTNWorldMapID;
    static int m_nTNInstanceSceneID;
    static std::string m_strTNInstanceID;

private:
    CGuiInstanceHelper() = delete;
};

#endif
