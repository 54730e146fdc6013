/*
 * Sends the launch report to the game server in the background and passes the stages' mission
 * events on to the analytics service. The two halves share no state, and neither gives its caller
 * a failure to handle.
 */
#include "PlatformHelper/PlatformHelper.h"

#include <memory>
#include <string>
#include <rapidjson/document.h>
#include "Config/TarnelsConfig.h"
#include "Network/HttpEngine.h"
#include "Network/NetDefine.h"
#include "Network/NetLocalPool.h"
#include "Network/NetMethod.h"
#include "analytics/Analytics.h"
#include "base/CCConsole.h"
#include "modules/device/KVDevice.h"
#include "modules/json/KVJsonEngine.h"

using KelvoHelper::KVJsonEngine;

void CPlatformHelper::sendGameStartTime()
{
    // Declared outside the block below, so the finished text is still there for the request once
    // the pool has gone.
    std::string strBody;
    {
        CNetLocalPool pool;
        std::string strDeviceId = KelvoHelper::CKVDevice::getDeviceID();
        KVJsonEngine* pEngine = KVJsonEngine::create();
        std::unique_ptr<rapidjson::Value> pParam = KVJsonEngine::createEmptyObject();
        pEngine->addMember("DeviceID", strDeviceId.c_str(), *pParam);
        // No account yet: the server takes the launch report from anybody.
        SC_HttpPostDataStructure data(strDeviceId, "updateEnterLoginTime", pEngine->getJsonNodeString(*pParam), "", "",
                                      "doService", CTarnelsConfig::getVersionNumber());
        strBody = CNetMethod::getHttpPostData(data);
    }
    // No target and no callback are given, so the only failure noticed is a request that could not
    // be started. It is logged and not repeated, and the launch goes on.
    if (!CHttpEngine::onBackgroundRequest(E_Url_GameServer, strBody, nullptr, nullptr)) {
        cocos2d::CCLog("CPlatformHelper::sendGameStartTime() FAILED !!!");
    }
}

bool CPlatformHelper::onBegin(const char* szMission)
{
    Analytics::Mission::onBegin(szMission);
    return true;
}

bool CPlatformHelper::onCompleted(const char* szMission)
{
    Analytics::Mission::onCompleted(szMission);
    return true;
}

bool CPlatformHelper::onFailed(const char* szMission, const char* szCause)
{
    Analytics::Mission::onFailed(szMission, szCause);
    return true;
}
