#ifndef __TARNELS_PLATFORM_HELPER_H__
#define __TARNELS_PLATFORM_HELPER_H__

// Reporting: the game-start report to the game server, once per launch, and the stages' mission
// events to the analytics service. Each event answers true whatever the service answers.
class CPlatformHelper
{
public:
    // Posts "updateEnterLoginTime" with the device id, before any account is set: an empty user id
    // and a sign made with the empty key. Nobody reads its reply.
    static void sendGameStartTime();

    static bool onBegin(const char* szMission);
    static bool onCompleted(const char* szMission);
    static bool onFailed(const char* szMission, const char* szCause);

private:
    CPlatformHelper() = delete;
};

#endif
