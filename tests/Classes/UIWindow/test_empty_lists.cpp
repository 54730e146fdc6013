#include <gtest/gtest.h>

#include <string>

#include "UIWindow/UIWindow.h"
#include "UIWindow/UIWindowManager.h"
#include "window_test_env.h"

using wndtest::isShown;
using wndtest::textOf;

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
        {E_UIWND_ReliefTroopsFriendHero, "这位好友还没有可借用的英雄"},
        {E_UIWND_FriendsAdd, "暂时没有好友申请"},
        {E_UIWND_Mail, "还没有邮件"},
        {E_UIWND_HeroResolve, "没有可以分解的英雄"},
        {E_UIWND_Chat, "还没有消息"},
    };
    for (const Case& c : cases) {
        wndtest::WindowEnv env;
        env.manager()->pushUIWnd(c.eId);
        env.step(2);
        CUIWindow* pWindow = env.manager()->FetchUIWnd(c.eId, false);
        ASSERT_NE(nullptr, pWindow) << c.eId;
        EXPECT_TRUE(isShown(pWindow, "Text_Word_Empty")) << c.eId;
        EXPECT_EQ(c.szText, textOf(pWindow, "Text_Word_Empty")) << c.eId;
    }
}
