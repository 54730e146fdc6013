/*
 * Checks the scrolling constants, web view, text view, network status and device id of the helper
 * library, driving them through their public calls and reading the result back. Much of what they
 * touch outlives a test: the shared views, the content scale factor, the network override, the
 * remembered device id and the process environment. So the tests purge the views, put the scale
 * back to 1 and the override back to -1, and change the environment through a scoped guard. The
 * device id tests call purgeCache() to make the next getDeviceID() behave as in a fresh start.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base_inc/KVConfig.h"
#include "base_inc/KVMethod.h"
#include "director/CCDirector.h"
#include "modules/device/KVDevice.h"
#include "modules/network/KVNetwork.h"
#include "modules/webview/BRUITextView.h"
#include "modules/webview/BRWebView.h"
#include "modules/webview/KVWebView.h"
#include "testkit/CCTempDir.h"
#include "testkit/CCTestHarness.h"

using namespace KelvoHelper;
using cocos2d::testkit::Harness;
using cocos2d::testkit::TempDir;

namespace {

// Sets an environment variable for one scope and restores what was there.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : m_name(name), m_had(getenv(name) != NULL)
    {
        // The old text is copied before the change, because setenv and unsetenv may invalidate the
        // pointer that getenv returned.
        if (m_had) m_old = getenv(name);
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // Nested guards on one variable unwind from the inside out: with an outer NULL and an inner
    // "1", leaving the inner scope unsets the variable again.
    ~ScopedEnv()
    {
        if (m_had) setenv(m_name.c_str(), m_old.c_str(), 1);
        else unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    // Tells a variable that was unset from one that was set but empty, since m_old is empty in
    // both cases.
    bool m_had;
    std::string m_old;
};

// Each test starts with no remembered id and restores the system's machine id on the way out.
class DeviceTest : public ::testing::Test
{
protected:
    void SetUp() override { CKVDevice::setMachineIdFile(NULL); }
    void TearDown() override { CKVDevice::setMachineIdFile(NULL); }

    // Built before SetUp() and destroyed after TearDown(), so the override stays unset for the
    // whole test, whatever the shell exports.
    ScopedEnv m_noOverride{"TARNELS_DEVICE_ID", NULL};
};

bool isUpperHex32(const std::string& text)
{
    if (text.size() != 32) return false;
    // isdigit is defined only for unsigned char values and EOF, hence the cast for chars that may
    // be negative.
    for (char c : text)
        if (!isdigit((unsigned char)c) && !(c >= 'A' && c <= 'F')) return false;
    return true;
}

// Binary mode keeps the size exact for the 37-byte check below. A file that cannot be opened reads
// as empty.
std::string readFile(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(KVConfigTest, ListScrollingConstants)
{
    EXPECT_FLOAT_EQ(35.0f, CKVConfig::getListMoveMaxSpeed());
    EXPECT_FLOAT_EQ(5.0f, CKVConfig::getListMoveDecelerate());
}

TEST(KVWebViewTest, PixelsBecomeWholePoints)
{
    // The first four numbers and the scale go in, the last four are expected back. At scale 3 a
    // height of 200 is 66.67 points and becomes 66, and a centre y of 50 becomes 16.
    struct Case {
        int w, h, x, y;
        float scale;
        int pw, ph, px, py;
    } cases[] = {
        {640, 960, 320, 480, 2.0f, 320, 480, 160, 240},
        {640, 960, 320, 480, 0.0f, 640, 960, 320, 480},  // a scale of 0 counts as 1
        {641, 961, 321, 481, 2.0f, 320, 480, 160, 240},  // truncated
        {300, 200, 100, 50, 3.0f, 100, 66, 33, 16},
    };
    for (const Case& c : cases) {
        SC_WebViewFrame f = webViewFrameFromPixels(c.w, c.h, c.x, c.y, c.scale);
        EXPECT_EQ(c.pw, f.width) << c.w << " at scale " << c.scale;
        EXPECT_EQ(c.ph, f.height) << c.h << " at scale " << c.scale;
        EXPECT_EQ(c.px, f.x) << c.x << " at scale " << c.scale;
        EXPECT_EQ(c.py, f.y) << c.y << " at scale " << c.scale;
    }
}

TEST(KVWebViewTest, ShowAtScaleTwoThenHideAndShowAnotherPage)
{
    Harness h;
    // Starts from a view with no loads behind it, which the load count of 2 further down depends
    // on.
    BRWebView::purgeSharedInstance();
    EXPECT_FLOAT_EQ(1.0f, CKVWebView::screenScale());  // the desktop's own scale
    cocos2d::CCDirector::sharedDirector()->setContentScaleFactor(2.0f);

    BRWebView* view = BRWebView::sharedInstance();
    EXPECT_FALSE(view->isShown());
    CKVWebView::showWebView(640, 960, 320, 480, "http://notice.example/a.html");
    EXPECT_TRUE(view->isShown());
    EXPECT_EQ(320, view->width());
    EXPECT_EQ(480, view->height());
    EXPECT_EQ(160, view->centerX());
    EXPECT_EQ(240, view->centerY());
    EXPECT_EQ("http://notice.example/a.html", view->url());
    EXPECT_TRUE(h.logContains("http://notice.example/a.html"));

    CKVWebView::hideWebView();
    EXPECT_FALSE(view->isShown());
    EXPECT_EQ("", view->url());

    // The scale is still 2, so 200 pixels give the width of 100 checked below.
    CKVWebView::showWebView(200, 100, 100, 50, "http://notice.example/b.html");
    EXPECT_TRUE(view->isShown());
    EXPECT_EQ("http://notice.example/b.html", view->url());
    EXPECT_EQ(100, view->width());

    // A null URL changes nothing.
    CKVWebView::showWebView(10, 10, 5, 5, NULL);
    // Had the NULL call gone through, the width would be 5 and the load count 3.
    EXPECT_EQ(100, view->width());
    EXPECT_EQ(2, view->loadCount());

    // The director is shared, so a scale left at 2 would change the layout in later tests and
    // break this one's first expectation on a repeated run.
    cocos2d::CCDirector::sharedDirector()->setContentScaleFactor(1.0f);
    BRWebView::purgeSharedInstance();
}

TEST(BRUITextViewTest, ShowHideAndText)
{
    BRUITextView::purgeSharedInstance();
    BRUITextView* view = BRUITextView::sharedInstance();
    EXPECT_EQ(0, view->limitCount());
    EXPECT_EQ(NULL, view->GetTextViewText());

    // Text set before the view is shown does not survive showTextWidth(), so callers have to set
    // theirs afterwards.
    view->SetTextContent("left over");
    view->showTextWidth(300, 120, 150, 60, 40);
    EXPECT_TRUE(view->isShown());
    EXPECT_TRUE(view->isKeyboardOpen());
    EXPECT_EQ(300, view->width());
    EXPECT_EQ(60, view->centerY());
    EXPECT_EQ(40, view->limitCount());
    EXPECT_EQ(NULL, view->GetTextViewText());  // shown empty

    // GBK in, UTF-8 out: "\xc4\xe3\xba\xc3" is "ni hao".
    view->SetTextContent("\xc4\xe3\xba\xc3");
    ASSERT_NE(nullptr, view->GetTextViewText());
    // Each character takes two bytes in GBK and three in UTF-8: c4 e3 becomes e4 bd a0, and ba c3
    // becomes e5 a5 bd.
    EXPECT_STREQ("\xe4\xbd\xa0\xe5\xa5\xbd", view->GetTextViewText());

    view->hide();
    EXPECT_FALSE(view->isShown());
    EXPECT_FALSE(view->isKeyboardOpen());
    view->SetTextContent(NULL);
    EXPECT_EQ(NULL, view->GetTextViewText());
    BRUITextView::purgeSharedInstance();
}

TEST(KVNetworkTest, WifiByDefaultAndFollowsOverrides)
{
    ScopedEnv clear("TARNELS_NET_STATUS", NULL);
    EXPECT_EQ(2, CKVNetwork::getNetStatus());
    {
        ScopedEnv env("TARNELS_NET_STATUS", "1");
        EXPECT_EQ(1, CKVNetwork::getNetStatus());
        // A test's own status wins over the environment.
        CKVNetwork::setNetStatusOverride(0);
        EXPECT_EQ(0, CKVNetwork::getNetStatus());
        // -1 is not a status but lifts the override, so the environment's 1 shows through again.
        CKVNetwork::setNetStatusOverride(-1);
        EXPECT_EQ(1, CKVNetwork::getNetStatus());
    }
    {
        ScopedEnv env("TARNELS_NET_STATUS", "0");
        EXPECT_EQ(0, CKVNetwork::getNetStatus());
    }
    {
        Harness h;
        ScopedEnv env("TARNELS_NET_STATUS", "wifi");
        EXPECT_EQ(0, CKVNetwork::getNetStatus());  // an unknown answer counts as no network
        EXPECT_TRUE(h.logContains("CKVNetwork::getNetStatus"));
    }
    CKVNetwork::setNetStatusOverride(1);
    EXPECT_EQ(1, CKVNetwork::getNetStatus());
    CKVNetwork::setNetStatusOverride(-1);
    EXPECT_EQ(2, CKVNetwork::getNetStatus());
}

TEST_F(DeviceTest, MachineIdDigestIsStableAcrossStarts)
{
    TempDir dir;
    ASSERT_TRUE(dir.write("machine-id", "0123456789abcdef0123456789abcdef\n"));
    CKVDevice::setMachineIdFile(dir.file("machine-id").c_str());

    std::string first = CKVDevice::getDeviceID();
    EXPECT_TRUE(isUpperHex32(first)) << first;
    EXPECT_EQ(first, CKVDevice::getDeviceID());
    CKVDevice::purgeCache();
    EXPECT_EQ(first, CKVDevice::getDeviceID());
    // The raw machine id is never handed out.
    std::string bare = CKVMethod::getBufferMD5((const unsigned char*)"0123456789abcdef0123456789abcdef", 32);
    // A plain MD5 of the 32 characters must not be the id either.
    EXPECT_NE(bare, first);

    ASSERT_TRUE(dir.write("machine-id", "fedcba9876543210fedcba9876543210\n"));
    CKVDevice::purgeCache();
    EXPECT_NE(first, CKVDevice::getDeviceID());
}

TEST_F(DeviceTest, WithoutMachineIdAUuidIsKeptInTheWritableFolder)
{
    TempDir dir;
    dir.useAsWritablePath();
    CKVDevice::setMachineIdFile("");

    std::string first = CKVDevice::getDeviceID();
    EXPECT_TRUE(isUpperHex32(first)) << first;
    std::string kept = readFile(dir.file(CKVDevice::uuidFileName()));
    // A UUID in its dashed form has 36 characters, so the file holds one byte more. It is not the
    // 32-digit id itself.
    EXPECT_EQ(37u, kept.size()) << kept;

    CKVDevice::purgeCache();
    EXPECT_EQ(first, CKVDevice::getDeviceID());
    EXPECT_EQ(kept, readFile(dir.file(CKVDevice::uuidFileName())));

    // A damaged file is replaced by a new UUID, which then holds.
    Harness h;
    ASSERT_TRUE(dir.write(CKVDevice::uuidFileName(), "not a uuid"));
    CKVDevice::purgeCache();
    std::string renewed = CKVDevice::getDeviceID();
    EXPECT_TRUE(isUpperHex32(renewed));
    EXPECT_NE(first, renewed);
    EXPECT_TRUE(h.logContains("damaged"));
    // Purging again shows that the renewed UUID was written to the file, not just remembered.
    CKVDevice::purgeCache();
    EXPECT_EQ(renewed, CKVDevice::getDeviceID());
}

TEST_F(DeviceTest, EnvironmentOverridesTheId)
{
    TempDir dir;
    ASSERT_TRUE(dir.write("machine-id", "0123456789abcdef0123456789abcdef\n"));
    CKVDevice::setMachineIdFile(dir.file("machine-id").c_str());
    std::string own = CKVDevice::getDeviceID();
    {
        // The id is already known here and nothing is purged, so the variable must be looked at on
        // each call. Its value is handed out as it stands and must not stick once the scope ends.
        ScopedEnv env("TARNELS_DEVICE_ID", "DEV1");
        EXPECT_EQ("DEV1", CKVDevice::getDeviceID());
    }
    EXPECT_EQ(own, CKVDevice::getDeviceID());
}

TEST_F(DeviceTest, SystemIdIsNonEmptyAndStable)
{
    TempDir dir;
    dir.useAsWritablePath();  // for machines without a machine id
    std::string first = CKVDevice::getDeviceID();
    EXPECT_TRUE(isUpperHex32(first)) << first;
    CKVDevice::purgeCache();
    EXPECT_EQ(first, CKVDevice::getDeviceID());
}

}  // namespace
