// The player page (window 75): its labels, switches and buttons.

#include "profile_test_env.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Audio/AudioManager.h"
#include "DataPool/Settings/Settings.h"
#include "Notifications/NotificationsMgr.h"
#include "UIWindow/Common/GuiDialogConfirm.h"
#include "UIWindow/PlayerInfo/GuiPlayerAllData.h"
#include "UIWindow/PlayerInfo/GuiPlayerInfo.h"
#include "local/KVFileCommit.h"
#include "platform/CCFileUtils.h"
#include "sdk/DesktopChannelStore.h"
#include "window_test_env.h"

using namespace profiletest;

namespace {

// Adds clean settings, notifications and channel store to the profile fixture, because the
// switches and buttons of the page change all three. They are reset on both sides of a test, so
// nothing passes to or from a neighbouring one. The base constructor has already loaded the tables
// when this one runs, and the base destructor waits for the network after this one is done.
class PlayerInfoTest : public ProfileTest
{
protected:
    PlayerInfoTest()
    {
        CSettings::purgeShared();
        CNotificationsMgr::purgeShared();
        CDesktopChannelStore::reset();
    }
    ~PlayerInfoTest() override
    {
        CSettings::purgeShared();
        CNotificationsMgr::purgeShared();
        CDesktopChannelStore::reset();
    }

    CGuiPlayerInfo* open() { return d.push<CGuiPlayerInfo>(E_UIWND_PlayerInfo); }
    // The setting as the device store holds it; -1 when it holds none.
    static int stored(E_SettingsKey eKey)
    {
        // Purging first means the answer comes from the store and not from memory. It also has a
        // side effect: values held only in memory are lost, and the page's next press works from
        // the reloaded settings.
        CSettings::purgeShared();
        CSettings::shared()->loadSettings();
        int nValue = -1;
        return CSettings::shared()->getCached(eKey, &nValue) ? nValue : -1;
    }
};

}  // namespace

TEST_F(PlayerInfoTest, TheLabelsShowThePlayerRecord)
{
    CGuiPlayerInfo* p = open();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ("Lv.12", d.text(p, "Text_PlayerLevelNum"));
    EXPECT_EQ("340/1200", d.text(p, "Text_PlayerExpNum"));
    EXPECT_EQ("10001", d.text(p, "Text_UserIDNum"));
    EXPECT_EQ("Aldric", d.text(p, "Text_PlayerName"));
    // The limit comes from the level table's row for the player's own level: level 12 gives 30,
    // while the neighbouring row for level 11 would give 28.
    EXPECT_EQ("30", d.text(p, "Text_HeroLevelLimitNum"));
    EXPECT_EQ("playerhead_1.png", d.image(p, "Textrue_PlayerCard"));
    d.tap(p, "UIButton_Close");
    d.step(1);
    EXPECT_FALSE(d.isOpen(E_UIWND_PlayerInfo));

    // Without a record the labels keep the layout's texts and the switches still answer.
    d.noPlayer();
    p = open();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ("", d.text(p, "Text_PlayerLevelNum"));
    EXPECT_EQ("", d.text(p, "Text_PlayerName"));
    d.tap(p, "Button_Sound");
    EXPECT_EQ("Text_SoundClose.png", d.image(p, "Textrue_SoundFlag"));
}

// The sound switch from each stored setting: what opening shows and does, then one press.
TEST_F(PlayerInfoTest, TheSoundSwitchFollowsAndStoresTheSetting)
{
    // The lists are compared element by element, so music has to come before effects in both
    // directions.
    const std::vector<std::string> kOff = {"pauseMusic", "pauseAllEffects"};
    const std::vector<std::string> kOn = {"resumeMusic", "resumeAllEffects"};
    struct Case
    {
        int setting;  // -1: none stored
        const char* imageAtOpen;
        std::vector<std::string> audioAtOpen;
        int storedAfterPress;
        const char* imageAfterPress;
        std::vector<std::string> audioAfterPress;
    };
    // For the music key 1 is on and 2 is off. The first and third rows show the same image at
    // opening, but only a stored 1 resumes the audio; with nothing stored the opening makes no
    // audio call. The row with -1 has to stay first, because the purge in the loop clears memory
    // only and each press leaves a value in the store.
    const Case cases[] = {
        {-1, "Text_SoundOpen.png", {}, 2, "Text_SoundClose.png", kOff},
        {2, "Text_SoundClose.png", kOff, 1, "Text_SoundOpen.png", kOn},
        {1, "Text_SoundOpen.png", kOn, 2, "Text_SoundClose.png", kOff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        CSettings::purgeShared();
        if (c.setting > 0) CSettings::shared()->setCached(eSettingsKey_Music, c.setting);
        // Discards earlier calls, so the next check sees those of the opening alone.
        audioCalls();
        CGuiPlayerInfo* p = open();
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(c.imageAtOpen, d.image(p, "Textrue_SoundFlag"));
        EXPECT_EQ(c.audioAtOpen, audioCalls());
        // Opening the page with nothing stored writes the default 1; a setting already there is
        // left as it was.
        EXPECT_EQ(c.setting > 0 ? c.setting : 1, stored(eSettingsKey_Music));
        d.tap(p, "Button_Sound");
        EXPECT_EQ(c.storedAfterPress, stored(eSettingsKey_Music));
        EXPECT_EQ(c.imageAfterPress, d.image(p, "Textrue_SoundFlag"));
        EXPECT_EQ(c.audioAfterPress, audioCalls());
        EXPECT_EQ(c.storedAfterPress == 1, CAudioManager::shared()->isBackgroundMusicEnable());
        // The page must be gone before the next round, which has to see a fresh opening with its
        // own setting.
        d.manager()->popUIWnd(E_UIWND_PlayerInfo);
        d.step(1);
    }
}

// A switch whose setting cannot be saved still switches for this run: the speakers, the
// notifications and the flags follow it, memory holds the new setting and the store the old one,
// and each press shows once that it was not saved. With the disk back the next press saves.
TEST_F(PlayerInfoTest, ASwitchWhoseSettingCannotBeSavedHoldsForThisRunAndSaysSo)
{
    // Saved while writing still works, so the store has an old value that can be told from the new
    // one later.
    ASSERT_TRUE(CSettings::shared()->setCached(eSettingsKey_Music, 1));
    CGuiPlayerInfo* p = open();
    ASSERT_NE(nullptr, p);
    // Opening with a stored 1 resumes music and effects; those calls are dropped here so that only
    // the press is compared below.
    audioCalls();
    const bool bNotificationsOn = CNotificationsMgr::shared()->isLocalNotificationsEnable();
    // The failure stays in force over both presses and is lifted after the second, so neither
    // setting reaches the store.
    KelvoDB::CKVFileCommit::injectFailure(KelvoDB::CKVFileCommit::Stage_Write);
    d.tap(p, "Button_Sound");
    EXPECT_EQ(std::vector<std::string>{"SettingNotSaved"}, promptTexts());
    EXPECT_EQ((std::vector<std::string>{"pauseMusic", "pauseAllEffects"}), audioCalls());
    EXPECT_FALSE(CAudioManager::shared()->isBackgroundMusicEnable());
    EXPECT_FALSE(CAudioManager::shared()->isSoundEffectEnable());
    EXPECT_EQ("Text_SoundClose.png", d.image(p, "Textrue_SoundFlag"));
    // Without this wait the first prompt could still be listed, and the second press could not be
    // shown to raise its own.
    d.step(200);  // the prompt fades
    ASSERT_EQ(std::vector<std::string>{}, promptTexts());
    d.tap(p, "Button_Notice");
    KelvoDB::CKVFileCommit::injectFailure(KelvoDB::CKVFileCommit::Stage_None);
    EXPECT_EQ(std::vector<std::string>{"SettingNotSaved"}, promptTexts());
    EXPECT_EQ(!bNotificationsOn, CNotificationsMgr::shared()->isLocalNotificationsEnable());
    EXPECT_EQ(bNotificationsOn ? "Text_NotiClose.png" : "Text_NotiOpen.png", d.image(p, "Textrue_noticeFlag"));
    // Memory has to be checked before stored() is called, because that helper replaces the
    // settings object and the unsaved values with it.
    int nValue = 0;
    ASSERT_TRUE(CSettings::shared()->getCached(eSettingsKey_Music, &nValue));
    EXPECT_EQ(2, nValue);
    ASSERT_TRUE(CSettings::shared()->getCached(eSettingsKey_LocalNotifications, &nValue));
    // The notification key counts the other way round from a plain flag: 1 is off and 0 is on.
    // Notifications that were on before the press therefore leave 1 in memory.
    EXPECT_EQ(bNotificationsOn ? 1 : 0, nValue);
    // The store still has the 1 saved at the start, and nothing at all for notifications, whose
    // only write failed.
    EXPECT_EQ(1, stored(eSettingsKey_Music));
    EXPECT_EQ(-1, stored(eSettingsKey_LocalNotifications));

    // stored() read the store back into memory: the switch starts again from "on".
    d.step(200);
    d.tap(p, "Button_Sound");
    EXPECT_EQ(std::vector<std::string>{}, promptTexts());
    // From the reloaded 1 the press goes to 2. Had memory kept its unsaved 2, the same press would
    // have gone back to 1.
    EXPECT_EQ(2, stored(eSettingsKey_Music));
    EXPECT_EQ("Text_SoundClose.png", d.image(p, "Textrue_SoundFlag"));
}

TEST_F(PlayerInfoTest, TheNotificationSwitchTogglesAndStoresTheSetting)
{
    CGuiPlayerInfo* p = open();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ("Text_NotiOpen.png", d.image(p, "Textrue_noticeFlag"));
    d.tap(p, "Button_Notice");
    EXPECT_FALSE(CNotificationsMgr::shared()->isLocalNotificationsEnable());
    // Switching off stores 1 and switching on again stores 0, not an empty setting.
    EXPECT_EQ(1, stored(eSettingsKey_LocalNotifications));
    EXPECT_EQ("Text_NotiClose.png", d.image(p, "Textrue_noticeFlag"));
    d.tap(p, "Button_Notice");
    EXPECT_TRUE(CNotificationsMgr::shared()->isLocalNotificationsEnable());
    EXPECT_EQ(0, stored(eSettingsKey_LocalNotifications));
    EXPECT_EQ("Text_NotiOpen.png", d.image(p, "Textrue_noticeFlag"));
    EXPECT_EQ(2, d.effects("sfxBtnCommon01"));
}

// Makes copies of the page's two layouts in which both widgets have other names, points the window
// table at them, and checks that the page opens and its notification switch works.
TEST_F(PlayerInfoTest, ALayoutWithoutClearDataOrNoticeImageWorksWithoutThem)
{
    const std::string strDir = d.userFolder() + "layouts/";
    ASSERT_EQ(0, system(("mkdir -p '" + strDir + "'").c_str()));
    for (const char* szVariant : {"PlayerInfo.uii", "PlayerInfo_16_9.uii"}) {
        std::ifstream in(std::string(TARNELS_RESOURCE_DIR) + "ui/" + szVariant);
        std::stringstream text;
        text << in.rdbuf();
        std::string layout = text.str();
        // The first six characters, Name=", are cut off and put back with a prefix, so
        // Name="Button_ClearUserData" becomes Name="Gone_Button_ClearUserData". The widget stays
        // in the layout but can't be found under its old name. The assertion guards against a
        // layout that no longer has the name, where the test would prove nothing.
        for (const std::string name : {"Name=\"Button_ClearUserData\"", "Name=\"Textrue_noticeFlag\""}) {
            ASSERT_NE(std::string::npos, layout.find(name)) << name;
            layout.replace(layout.find(name), name.size(), "Name=\"Gone_" + name.substr(6));
        }
        // The stream closes at the end of each round, so both files are complete before the page
        // loads one.
        std::ofstream out(strDir + (std::string(szVariant).find("16_9") != std::string::npos ? "Lite_16_9" : "Lite") +
                          ".uii");
        out << layout;
    }
    std::vector<std::string> paths = cocos2d::CCFileUtils::sharedFileUtils()->getSearchPaths();
    cocos2d::CCFileUtils::sharedFileUtils()->addSearchPath(strDir.c_str());
    std::string rows = wndtest::uiRows();
    const std::string row = wndtest::uiRow(75, "PlayerInfo");
    // The row must occur in the table exactly as uiRow() builds it; if find() fails, replace()
    // throws. Both file columns are changed, so either screen shape gets a reduced layout.
    rows.replace(rows.find(row), row.size(), "75\tPlayerInfo\tLite.uii\tLite_16_9.uii\t\t0\t0\t0\n");
    d.env().loadUiTable(rows);
    CGuiPlayerInfo* p = open();
    // The search paths are restored before the assertion, so a page that fails to open does not
    // leave the extra folder to later tests.
    cocos2d::CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
    ASSERT_NE(nullptr, p);
    // These widgets are optional, so their absence must not be logged as a missing widget.
    EXPECT_EQ(0, d.logLines("no widget Button_ClearUserData"));
    EXPECT_EQ(0, d.logLines("no widget Textrue_noticeFlag"));
    wndtest::pressButton(p, "Button_Notice");
    EXPECT_FALSE(CNotificationsMgr::shared()->isLocalNotificationsEnable());
    EXPECT_EQ(1, stored(eSettingsKey_LocalNotifications));
    EXPECT_EQ("Aldric", d.text(p, "Text_PlayerName"));
}

TEST_F(PlayerInfoTest, ClearDataAsksThroughTheMessageBox)
{
    CGuiPlayerInfo* p = open();
    ASSERT_NE(nullptr, p);
    d.tap(p, "Button_ClearUserData");
    int nKind = 0;
    std::string strText;
    ASSERT_TRUE(d.messageBox(&nKind, &strText));
    // The kind tells this question from other uses of the same box. The test stops at the question
    // and gives no answer, so no data is cleared.
    EXPECT_EQ(CGuiDialogConfirm::DlgType_ClearLocalData, nKind);
    EXPECT_EQ("ClearUserLocalDataTip", strText);
}

TEST_F(PlayerInfoTest, LogoutAndUserCentreReachTheChannelStore)
{
    CGuiPlayerInfo* p = open();
    ASSERT_NE(nullptr, p);
    d.tap(p, "Button_Logout");
    EXPECT_EQ(1, CDesktopChannelStore::shared()->logouts());
    // Read between the two taps, to show that a logout does not open the user centre as well.
    EXPECT_EQ(0, CDesktopChannelStore::shared()->userSetViews());
    d.tap(p, "Button_UserCenter");
    EXPECT_EQ(1, CDesktopChannelStore::shared()->userSetViews());
    EXPECT_EQ(2, d.effects("sfxBtnCommon01"));
}

// Events 1 and 2 set the portrait and the name (no pulse); the setters pulse the name only.
TEST_F(PlayerInfoTest, EventsAndSettersUpdateThePortraitAndTheName)
{
    CGuiPlayerInfo* p = open();
    ASSERT_NE(nullptr, p);
    cc_params name = wndtest::params("Brisk Otter");
    d.manager()->postEvent(E_UIWND_PlayerInfo, 2, &name);
    const std::vector<float> still = windowkit::pulseSteps(d.scaleTrace(p, "Text_PlayerName", 30));
    EXPECT_EQ("Brisk Otter", d.text(p, "Text_PlayerName"));
    // Four ones mean the scale never left its normal size. A pulse gives 1.6, 1.0, 0.8 and 1.0, as
    // the setter does further down. The trace is taken straight after the event, before other
    // steps could hide a pulse.
    EXPECT_EQ((std::vector<float>{1, 1, 1, 1}), still);
    cc_params photo = wndtest::params("hero_s_2.png");
    d.manager()->postEvent(E_UIWND_PlayerInfo, 1, &photo);
    d.step(1);
    EXPECT_EQ("hero_s_2.png", d.image(p, "Textrue_PlayerCard"));

    // A malformed event is refused with a line and changes nothing.
    d.manager()->postEvent(E_UIWND_PlayerInfo, 2);
    cc_params two = wndtest::params({1, 2});
    d.manager()->postEvent(E_UIWND_PlayerInfo, 1, &two);
    d.step(1);
    // One line for the event without arguments and one for the event with two numbers, where a
    // single text is expected.
    EXPECT_EQ(2, d.logLines("arguments refused"));
    EXPECT_EQ("Brisk Otter", d.text(p, "Text_PlayerName"));
    EXPECT_EQ("hero_s_2.png", d.image(p, "Textrue_PlayerCard"));

    p->setPlayerName("Quiet Heron");
    EXPECT_EQ((std::vector<float>{1.6f, 1.0f, 0.8f, 1.0f}), windowkit::pulseSteps(d.scaleTrace(p, "Text_PlayerName", 30)));
    EXPECT_EQ("Quiet Heron", d.text(p, "Text_PlayerName"));
    p->setPlayerName("");
    p->setPlayerPhoto("");
    EXPECT_EQ("Quiet Heron", d.text(p, "Text_PlayerName"));
    EXPECT_EQ("hero_s_2.png", d.image(p, "Textrue_PlayerCard"));
}

// The rename button asks for a random name over loopback: 77 opens with it, or the refusal shows.
TEST_F(PlayerInfoTest, RenameAsksForARandomNameFirst)
{
    CGuiPlayerInfo* p = open();
    ASSERT_NE(nullptr, p);
    d.tap(p, "Button_ReplaceName");
    // The tap only sends the request; window 77 can open once the pump has brought the reply.
    ASSERT_TRUE(d.pump());
    EXPECT_EQ("{}", lastParam("getUserNameInfo"));
    ASSERT_TRUE(d.isOpen(E_UIWND_SystemPlayerName));
    EXPECT_EQ("沈青岚", d.text(d.held(E_UIWND_SystemPlayerName), "Text_PlayerName"));
    // Closed here so that the later checks for a closed window speak about the refusal and not
    // about this opening.
    d.manager()->popUIWnd(E_UIWND_SystemPlayerName);
    d.step(1);

    // From here on the server refuses this method, and the prompt has to show the server's own
    // message.
    useVariant("profile-refused", "getUserNameInfo");
    d.tap(p, "Button_ReplaceName");
    ASSERT_TRUE(d.pump());
    EXPECT_FALSE(d.isOpen(E_UIWND_SystemPlayerName));
    const std::vector<windowkit::Prompt> prompts = d.prompts();
    ASSERT_EQ(1u, prompts.size());
    EXPECT_EQ("暂时没有可用的名字，请稍后再试", prompts[0].text);
    EXPECT_TRUE(prompts[0].bNodeForm);

    // A refusal without a message shows nothing, not the last one.
    useVariant("profile-refused-bare", "getUserNameInfo");
    // Lets the previous refusal's prompt fade, so an empty list means that this reply showed
    // nothing.
    d.step(120);
    d.tap(p, "Button_ReplaceName");
    ASSERT_TRUE(d.pump());
    EXPECT_TRUE(promptTexts().empty());
    EXPECT_FALSE(d.isOpen(E_UIWND_SystemPlayerName));
}

// A reply for a page closed in the meantime is dropped.
TEST_F(PlayerInfoTest, AReplyForAClosedPageIsDropped)
{
    CGuiPlayerInfo* p = open();
    ASSERT_NE(nullptr, p);
    d.tap(p, "Button_ReplaceName");
    // The page closes after the request has gone out but before the pump handles the reply, which
    // is the order this test depends on.
    d.manager()->popUIWnd(E_UIWND_PlayerInfo);
    d.step(1);
    ASSERT_TRUE(d.pump());
    // Proves that the request was really made; otherwise the window would stay closed for the
    // wrong reason.
    EXPECT_EQ(std::vector<std::string>{"getUserNameInfo"}, d.methods());
    EXPECT_FALSE(d.isOpen(E_UIWND_SystemPlayerName));
}
