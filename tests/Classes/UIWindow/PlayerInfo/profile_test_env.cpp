/*
 * Builds the state a profile test starts from and offers the probes the tests share. Construction
 * loads the client's definition tables and the server's matching price through the driver d, and
 * destruction lets network work end before the shared player data is dropped. The helpers read
 * back what a page did: the parameters it sent, the prompts it raised, its audio pauses and
 * resumes, and the name it saved. Those that can miss their target report a test failure or return
 * a marker text instead of crashing.
 */
#include "profile_test_env.h"

#include <fstream>
#include <sstream>

#include "CDRecordingAudioBackend.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "SimpleAudioEngine.h"
#include "UIWindow/PlayerInfo/GuiPlayerAllData.h"
#include "menu_nodes/CCMenuItem.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_List.h"
#include "modules/UIWidget/UINode_SpriteButton.h"
#include "network/HttpClient.h"

namespace profiletest {

ProfileTest::ProfileTest()
{
    CGuiPlayerAllData::purgeShared();
    d.player();
    d.definitions("TNPriceDefinition",
                  R"([{"UIType":6,"CurrencyType":2,"UnitPrice":60,"PurchaseTimes":0,"Effect":1,"Description":"Rename for 60?"}])");
    // The server reads the price wrapped in an object under the table's name, while the client
    // takes a bare array. Both hold 60 and have to change together.
    d.serverFixture("definitions/TNPriceDefinition",
                    R"({"TNPriceDefinition":[{"UIType":6,"CurrencyType":2,"UnitPrice":60,"PurchaseTimes":0}]})");
    d.definitions("LevelDefinition", R"([{"Level":11,"MaxLevel":28},{"Level":12,"MaxLevel":30}])");
    d.definitions("HeroDefinition", R"([
      {"HeroDefinitionID":2001,"MinStars":2,"LotteryWeight":50,"SmallIcon":"hero_s_9.png"},
      {"HeroDefinitionID":1301,"MinStars":1,"LotteryWeight":20,"SmallIcon":"hero_s_4.png"},
      {"HeroDefinitionID":1001,"MinStars":1,"LotteryWeight":100,"SmallIcon":"hero_s_1.png"},
      {"HeroDefinitionID":1201,"MinStars":1,"LotteryWeight":0,"SmallIcon":"hero_s_3.png"},
      {"HeroDefinitionID":1101,"MinStars":1,"LotteryWeight":100,"SmallIcon":"hero_s_2.png"}])");
    // Empties the audio record, so a test's first audioCalls() returns only what the test caused.
    audioCalls();
}

ProfileTest::~ProfileTest()
{
    // The worker gets time to finish and two steps run before the purge. The member d is still
    // alive here, since members are destroyed after this body.
    cocos2d::extension::CCHttpClient::getInstance()->waitForWorker(15000);
    d.step(2);
    CGuiPlayerAllData::purgeShared();
}

void ProfileTest::useVariant(const std::string& strVariant, const std::string& strMethod)
{
    std::ifstream in(std::string(TARNELS_SERVER_DATA) + "variants/" + strVariant + "/" + strMethod + ".json");
    std::stringstream text;
    text << in.rdbuf();
    // A missing file reads as empty text and ends here. The assertion leaves only this helper, so
    // the calling test runs on.
    ASSERT_FALSE(text.str().empty()) << strVariant << "/" << strMethod;
    d.serverFixture(strMethod, text.str());
}

std::string ProfileTest::lastParam(const std::string& strMethod)
{
    std::vector<gameserver::LogEntry> log = d.requests();
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (it->method == strMethod) return it->paramText;
    // The marker tells a method that was never sent from one sent with empty parameters.
    return "<none>";
}

std::vector<std::string> ProfileTest::promptTexts()
{
    std::vector<std::string> texts;
    for (const windowkit::Prompt& prompt : d.prompts()) texts.push_back(prompt.text);
    return texts;
}

std::vector<std::string> ProfileTest::audioCalls()
{
    auto* pAudio = dynamic_cast<CocosDenshion::CDRecordingAudioBackend*>(
        CocosDenshion::SimpleAudioEngine::sharedEngine()->getBackend());
    std::vector<std::string> calls;
    if (!pAudio) {
        ADD_FAILURE() << "no recording audio";
        return calls;
    }
    // A find at position 0 is a prefix test: "pauseMusic" is kept, while events with other
    // beginnings are discarded by the clear below.
    for (const std::string& event : pAudio->events())
        if (event.rfind("pause", 0) == 0 || event.rfind("resume", 0) == 0) calls.push_back(event);
    pAudio->clearEvents();
    return calls;
}

KelvoUI::CUIInterface* ProfileTest::item(CUIWindow* pWindow, const char* szList, int nIndex)
{
    auto* pList = pWindow ? pWindow->getUINodeAs<KelvoUI::CUINode_List>(szList) : nullptr;
    KelvoUI::CUIInterface* pItem = pList ? pList->getItemByIndex(nIndex) : nullptr;
    // The failure does not stop the test, so callers must expect a null item.
    if (!pItem) ADD_FAILURE() << szList << " has no item " << nIndex;
    return pItem;
}

void ProfileTest::pressItemButton(CUIWindow* pWindow, const char* szList, int nIndex, const char* szButton)
{
    KelvoUI::CUIInterface* pItem = item(pWindow, szList, nIndex);
    auto* pButton = pItem ? dynamic_cast<KelvoUI::CUINode_SpriteButton*>(pItem->getUINodeByName(szButton)) : nullptr;
    if (!pButton || !pButton->getMenuItem()) {
        ADD_FAILURE() << szButton << " is no sprite button";
        return;
    }
    cocos2d::CCMenuItem* pMenuItem = pButton->getMenuItem();
    // Held across the tap, because activate() may close the window that owns the item.
    pMenuItem->retain();
    pMenuItem->selected();
    pMenuItem->unselected();
    pMenuItem->activate();
    pMenuItem->release();
}

std::string ProfileTest::savedName()
{
    // Dropping the record in memory forces a read from the file, so a name that was never saved
    // cannot pass.
    CUserInfo::shared()->m_pUserInfo.reset();
    if (!CUserInfo::shared()->loadData_UserInfo() || !CUserInfo::shared()->m_pUserInfo) return "<no record>";
    return CUserInfo::shared()->m_pUserInfo->m_strUserName;
}

}  // namespace profiletest
