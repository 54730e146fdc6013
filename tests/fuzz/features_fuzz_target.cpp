// libFuzzer target for the feature readers of server replies, over the sample player: the
// lottery entry's free draws and prices, the card team's reply (read, then stored as the team
// selection stores it), the team slot purchase, the relief replies (a friend's heroes, a friend's
// teams, borrowed heroes, a borrowed team) and the seven-day gift pickup. The first byte chooses
// which; any text is taken or refused, and nothing reads outside the input.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "DataPool/UserData/UserData.h"
#include "DataPool/UserInfo/UserInfo.h"
#include "Liveness/PurgeRegistry.h"
#include "Network/HttpEngine.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/ReliefTroops/ReliefTroopReplies.h"
#include "UIWindow/ServerOpenGift/GUIServerOpenGiftData.h"
#include "UIWindow/TarnelsDelegate.h"
#include "UIWindow/TeamInstance/GuiTeamJsonData.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "fuzz_reach.h"
#include "fuzz_support.h"

namespace {

void lotteryEntry(std::string& text)
{
    CGuiLotteryEntryData* pEntry = CGuiLotteryEntryData::shared();
    int32_t gold[CGuiLotteryEntryData::eLotteryBlock_Count];
    for (int i = 0; i < CGuiLotteryEntryData::eLotteryBlock_Count; ++i) gold[i] = pEntry->getGold()[i];
    if (pEntry->parseJsonData(&text[0]) != 1) {
        // A refused reply keeps the blocks.
        for (int i = 0; i < CGuiLotteryEntryData::eLotteryBlock_Count; ++i)
            if (gold[i] != pEntry->getGold()[i]) abort();
    }
}

void reliefReplies(int nMode, std::string& text)
{
    std::string strMessage;
    switch (nMode) {
    case 0: {
        std::vector<ReliefTroopHeroData> rows(1);
        if (!ns_ReliefTroopReply::readFriendHeroes(text.c_str(), rows) && rows.size() != 1) abort();
        break;
    }
    case 1: {
        std::vector<ReliefTroopData> teams;
        ns_ReliefTroopReply::readFriendTeams(text.c_str(), teams);
        break;
    }
    case 2:
        ns_ReliefTroopReply::storeBorrowedHeroes(text.c_str(), strMessage);
        break;
    default:
        ns_ReliefTroopReply::storeBorrowedTeam(text.c_str(), strMessage);
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    if (size == 0) return 0;
    if (!fuzzsupport::userStorage() || !fuzzsupport::samplePlayer()) abort();
    fuzzreach::reached();
    const int nMode = data[0] % 8;
    std::string text = fuzzsupport::text(data + 1, size - 1);
    switch (nMode) {
    case 0:
        lotteryEntry(text);
        break;
    case 1:
        CGuiTeamJsonData::shared()->handleResponseDataForUpdateTeam(&text[0]);
        break;
    case 2:
        CGuiBuyTeamJsonData::shared()->parseJsonDataBuyTeam(text.c_str());
        break;
    case 7: {
        CGUIServerOpenGiftData* pGift = CGUIServerOpenGiftData::shared();
        pGift->parseJsonData(&text[0]);
        pGift->setDaysOfSevenHaveGeted();
        CGUIServerOpenGiftData::SevenGiftsOfTodayIsGeted();
        CGUIServerOpenGiftData::SevenDayNumAccordingRigesterDayForGift();
        break;
    }
    default:
        reliefReplies(nMode - 3, text);
        break;
    }
    // Every feature singleton the replies touched, the card-team models among them.
    size_t nNames = 0;
    const char* const* pNames = CHttpInterfaceManager::teardownNames(&nNames);
    ns_PurgeRegistry::runTeardown(pNames, nNames);
    CGuiBuyTeamJsonData::purgeShared();
    CGuiTeamJsonData::purgeShared();
    CTarnelsDelegate::purgeShared();
    CUIWindowManager::purgeShared();
    fuzzsupport::freshUserFolder();
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
