#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIWindow/UIWindow.h"
#include "UIWindow/UIWindowManager.h"
#include "window_test_env.h"

using wndtest::isShown;
using wndtest::textOf;

namespace {

// Opens the window with no arguments and no data behind it: it shows szText as its empty word and
// none of the widgets named in hidden.
void expectEmptyWord(E_UIWindowId eId, const char* szText, const std::vector<const char*>& hidden = {})
{
    wndtest::WindowEnv env;
    env.manager()->pushUIWnd(eId);
    env.step(2);
    CUIWindow* pWindow = env.manager()->FetchUIWnd(eId, false);
    ASSERT_NE(nullptr, pWindow) << eId;
    EXPECT_TRUE(isShown(pWindow, "Text_Word_Empty")) << eId;
    EXPECT_EQ(szText, textOf(pWindow, "Text_Word_Empty")) << eId;
    for (const char* szName : hidden) EXPECT_FALSE(isShown(pWindow, szName)) << eId << " " << szName;
}

}  // namespace

// A list window opened with nothing to list, or without the reply that would fill it, tells the
// player so in the window's language instead of showing a bare panel.
TEST(EmptyListWindows, SayThatNothingIsThereYet)
{
    struct Case
    {
        E_UIWindowId eId;
        const char* szText;
    } cases[] = {
        {E_UIWND_StorageChooseHero, "还没有可选的英雄"},
        {E_UIWND_FriendsAdd, "暂时没有好友申请"},
        {E_UIWND_Mail, "还没有邮件"},
        {E_UIWND_HeroResolve, "没有可以分解的英雄"},
        {E_UIWND_Chat, "还没有消息"},
    };
    for (const Case& c : cases) expectEmptyWord(c.eId, c.szText);
}

// A window that shows one thing (a player, an offer, a team, a result) opened without it says so,
// and hides the captions and figures that would otherwise stand over nothing.
TEST(EmptyDetailWindows, SayWhatIsMissingInsteadOfBareCaptions)
{
    struct Case
    {
        E_UIWindowId eId;
        const char* szText;
        std::vector<const char*> hidden;
    } cases[] = {
        {E_UIWND_FriendRequest, "没有找到这位玩家", {"Text_IDLabel", "Text_SocialLabel"}},
        {E_UIWND_FriendHandle, "这位好友已不在好友列表中", {"Text_IDLabel", "Text_SocialLabel"}},
        {E_UIWND_chat_Privately_Friend, "这条消息已不在了", {"Text_IDLabel", "Text_SocialLabel"}},
        {E_UIWND_chat_Privately_Unfriend, "这条消息已不在了", {"Text_IDLabel", "Text_SocialLabel"}},
        {E_UIWND_StoreBuy, "这件商品已不在商店里了", {"Text_Amount_Label", "Text_Currency_Amount", "Textrue_Currency_Icon"}},
        {E_UIWND_HeroResolveSuc, "这次分解没有获得物品", {}},
    };
    for (const Case& c : cases) expectEmptyWord(c.eId, c.szText, c.hidden);
}
