// libFuzzer target for the guide's gift files, read by bare name through the file utilities as
// the guide reads them: the first byte chooses whether the bytes are the gifts' XML (read with
// libxml2, recovering from errors) or the canned lottery reply beside it. A lottery text read is
// then drawn as the guide's first draw draws it (nothing stored) and laid out as the dial lays
// it; nothing reads outside the input.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "DataPool/UserData/UserData.h"
#include "UIWindow/Guide/GuideData.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "UIWindow/Lottery/GUILotteryManager.h"
#include "UIWindow/Lottery/GUILotteryModel.h"
#include "UIWindow/Lottery/GuiLotteryEntryData.h"
#include "UIWindow/UIWindowManager.h"
#include "base/CCConsole.h"
#include "fuzz_reach.h"
#include "fuzz_support.h"
#include "platform/CCFileUtils.h"

namespace {

const char* const kAwardFile = "Guide_Award.xml";
const char* const kLotteryFile = "userGuideHero316_UserLottery_json.txt";
// What the other file holds while the input is one of them: the shipped forms.
const char* const kAward = "<guide><hero id1=\"1101\" id2=\"1201\"/><award gold1=\"100\" diamond=\"5\"/></guide>";
const char* const kLottery = R"({"code":1,"errMsg":"","info":{}})";

std::string& folder()
{
    static std::string s_folder;
    return s_folder;
}

void removeFolder() { fuzzsupport::removeRoot(folder()); }

bool writeGuideFile(const char* szName, const std::string& bytes)
{
    std::ofstream out(folder() + szName, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
    return static_cast<bool>(out);
}

// The files live in a search folder of the process's own; the names are looked up as given.
bool guideFolder()
{
    if (!folder().empty()) return true;
    const std::string path = fuzzsupport::scratchFolder("tarnels_fuzz_guideaward");
    if (path.empty()) return false;
    folder() = path + "/";
    atexit(removeFolder);
    if (!writeGuideFile(kAwardFile, kAward) || !writeGuideFile(kLotteryFile, kLottery)) return false;
    cocos2d::CCFileUtils::sharedFileUtils()->addSearchPath(folder().c_str());
    return true;
}

void drawAsTheGuide(const std::string& strReply)
{
    CGuiLotteryEntryData::shared()->setGuideLottery(strReply.c_str());
    std::string strError;
    CGUILotteryModel* pModel = CGUILotteryModel::sharedLotteryModel();
    if (pModel->praseJsonString(strReply.c_str(), strError) != 1) return;
    const s_Lottery* pDraw = pModel->getLottery();
    if (!pDraw) abort();
    CGUILotteryManager* pManager = CGUILotteryManager::shareLotteryManager();
    pManager->resetTNUserData();
    for (const auto& item : pDraw->vecTNUserHeroCard) pManager->saveLotteryTNUserDataForTNUserHeroCard(&item);
    for (const auto& item : pDraw->vecTNStorage) pManager->saveLotteryTNUserDataForTNStorage(&item);
    for (const auto& item : pDraw->vecTNUserExpCard) pManager->saveLotteryTNUserDataForTNUserExpCard(&item);
    for (const auto& item : pDraw->vecTNUserSkillCard) pManager->saveLotteryTNUserDataForTNUserSkillCard(&item);
    for (const auto& item : pDraw->vecTNUserEquipment) pManager->saveLotteryTNUserDataForTNUserEquipment(&item);
    for (const auto& item : pDraw->vecTNUserSymbol) pManager->saveLotteryTNUserDataForTNUserSymbol(&item);
    for (int i = 0; i < pManager->getLotteryTNUserDialData()->size(); ++i) {
        pManager->getTNUserGiftTypeWithIndex(i);
        pManager->getTNUserGiftIDWithIndex(i);
        pManager->getTNUserGiftDetailWithIndex(i);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCConsoleCapture::setQuiet(true);
    if (size == 0) return 0;
    if (!guideFolder() || !fuzzsupport::userStorage()) abort();
    fuzzreach::reached();
    const bool bLottery = (data[0] & 1) != 0;
    const std::string bytes = fuzzsupport::text(data + 1, size - 1);
    if (!writeGuideFile(bLottery ? kLotteryFile : kAwardFile, bytes)) abort();
    CGuideHelper* pGuide = CGuideHelper::shared();
    const int nRead = pGuide->parseGuideData_Award(kAwardFile);
    const SC_Guide_Award* pAward = pGuide->getGuideData_Award();
    if ((nRead != 0) != (pAward != nullptr && !pAward->LotteryReply.empty())) abort();
    if (nRead && bLottery) {
        if (pAward->LotteryReply != bytes) abort();
        drawAsTheGuide(pAward->LotteryReply);
    }
    if (!writeGuideFile(bLottery ? kLotteryFile : kAwardFile, bLottery ? kLottery : kAward)) abort();
    CGuideHelper::purgeShared();
    CGUILotteryManager::purgeLotteryManager();
    CGUILotteryModel::purgeSharedLotteryModel();
    CGuiLotteryEntryData::purgeShared();
    CUserData::purgeShared();
    CDefinitionData::purgeShared();
    CUIWindowManager::purgeShared();
    fuzzsupport::freshUserFolder();
    cocos2d::CCConsoleCapture::clear();
    return 0;
}
