/*
 * Checks who receives typed text and when. The first two tests feed the shared dispatcher
 * directly, and a recording delegate notes the text, deletions and attach or detach notices it is
 * sent. The last two go through the view, whose keyboard state must be opened before the harness
 * or SDL's event queue delivers anything. The dispatcher outlives each test, so it matters that a
 * destroyed delegate is dropped from it.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <cstring>
#include <string>

#include "backend_sdl/CCSDLPlatform.h"
#include "platform/CCEGLView.h"
#include "testkit/CCTestHarness.h"
#include "text_input/CCIMEDelegate.h"
#include "text_input/CCIMEDispatcher.h"

USING_NS_CC;

namespace {

class ImeRecorder : public CCIMEDelegate
{
public:
    bool allowAttach = true;
    bool allowDetach = true;
    std::string text;
    int deletes = 0;
    int attaches = 0;
    int detaches = 0;

protected:
    // The flags are read at each request, so a test can change a delegate's answer between two
    // calls.
    bool canAttachWithIME() override { return allowAttach; }
    bool canDetachWithIME() override { return allowDetach; }
    void didAttachWithIME() override { ++attaches; }
    void didDetachWithIME() override { ++detaches; }
    // A negative length would turn into a huge size here and make append throw, so the dispatcher
    // has to stop it first.
    void insertText(const char* t, int len) override { text.append(t, len); }
    void deleteBackward() override { ++deletes; }
};

// Overrides nothing, so its answers are the base class's own.
class Refuser : public CCIMEDelegate
{
};

// Passes a length in bytes and stops at the first zero byte; tests of odd lengths call the
// dispatcher themselves.
void type(const char* s) { CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(s, (int)strlen(s)); }

}  // namespace

TEST(IMEDispatcher, OneDelegateAtATimeAndOnlyWithConsent)
{
    CCIMEDispatcher* d = CCIMEDispatcher::sharedDispatcher();
    Refuser refuser;
    EXPECT_FALSE(refuser.attachWithIME());  // the protocol's defaults refuse

    ImeRecorder a, b;
    type("lost");
    EXPECT_TRUE(a.text.empty());
    ASSERT_TRUE(a.attachWithIME());
    EXPECT_EQ(a.attaches, 1);
    type("x");
    d->dispatchDeleteBackward();
    EXPECT_EQ(a.text, "x");
    EXPECT_EQ(a.deletes, 1);

    // b cannot take over while a holds on, nor when b itself declines.
    a.allowDetach = false;
    EXPECT_FALSE(b.attachWithIME());
    EXPECT_FALSE(a.detachWithIME());
    a.allowDetach = true;
    b.allowAttach = false;
    EXPECT_FALSE(b.attachWithIME());
    // Neither failed takeover may detach the holder: b's refusal must count before a is told to
    // let go.
    EXPECT_EQ(a.detaches, 0);

    b.allowAttach = true;
    ASSERT_TRUE(b.attachWithIME());
    EXPECT_EQ(a.detaches, 1);
    EXPECT_FALSE(a.detachWithIME());  // not attached any more
    type("y");
    EXPECT_EQ(a.text, "x");
    EXPECT_EQ(b.text, "y");
    ASSERT_TRUE(b.detachWithIME());
    EXPECT_FALSE(d->hasAttachedDelegate());
    type("z");
    EXPECT_EQ(b.text, "y");
}

TEST(IMEDispatcher, ForgetsADelegateThatGoesAwayAndCleansInput)
{
    CCIMEDispatcher* d = CCIMEDispatcher::sharedDispatcher();
    {
        ImeRecorder gone;
        ASSERT_TRUE(gone.attachWithIME());
    }
    EXPECT_FALSE(d->hasAttachedDelegate());
    type("nobody listens");  // must not reach the destroyed delegate
    d->dispatchDeleteBackward();

    ImeRecorder r;
    ASSERT_TRUE(r.attachWithIME());
    d->dispatchInsertText("ab\0cd", 5);  // cut at the zero byte
    // The first two bytes of a three-byte character come out as one U+FFFD, the EF BF BD expected
    // below. The negative length and the null pointer then add nothing.
    d->dispatchInsertText("\xE4\xB8", 2);  // half a character
    d->dispatchInsertText("q", -1);
    d->dispatchInsertText(NULL, 3);
    EXPECT_EQ(r.text, "ab\xEF\xBF\xBD");
}

TEST(IMEKeyboard, TheViewOpensAndClosesThePlatformTextInput)
{
    testkit::Harness h;
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    ImeRecorder r;
    ASSERT_TRUE(r.attachWithIME());
    EXPECT_FALSE(h.typeText("a"));  // the keyboard is closed: nothing arrives
    EXPECT_TRUE(r.text.empty());

    view->setIMEKeyboardState(true);
    EXPECT_TRUE(h.typeText("a\xE9\xBB\x91"));
    EXPECT_TRUE(h.backspace());
    EXPECT_TRUE(h.returnKey());
    // Return arrives as a newline in the text, while backspace arrives as a deletion.
    EXPECT_EQ(r.text, "a\xE9\xBB\x91\n");
    EXPECT_EQ(r.deletes, 1);
    view->setIMEKeyboardState(false);
    EXPECT_FALSE(h.backspace());
    EXPECT_EQ(r.deletes, 1);
}

TEST(IMEKeyboard, SDLTextInputRunsOnlyWhileTheKeyboardIsOpen)
{
    CCSDLPlatform* platform = CCSDLPlatform::shared();
    ASSERT_TRUE(platform->init(CCSDLPlatform::kHeadlessWindow, 64, 48, "ime"));
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    EXPECT_FALSE(SDL_IsTextInputActive());

    ImeRecorder r;
    ASSERT_TRUE(r.attachWithIME());
    view->setIMEKeyboardState(true);
    EXPECT_TRUE(SDL_IsTextInputActive());

    // Real SDL events through the platform's pump reach the attached delegate.
    SDL_Event e;
    memset(&e, 0, sizeof(e));
    e.type = SDL_TEXTINPUT;
    strcpy(e.text.text, "h\xC3\xA9");
    // SDL copies the event into its queue, so the same variable can be refilled for the next one.
    SDL_PushEvent(&e);
    memset(&e, 0, sizeof(e));
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_BACKSPACE;
    SDL_PushEvent(&e);
    e.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&e);
    EXPECT_TRUE(CCSDLPlatform::pumpEvents());
    EXPECT_EQ(r.text, "h\xC3\xA9\n");
    EXPECT_EQ(r.deletes, 1);

    view->setIMEKeyboardState(false);
    EXPECT_FALSE(SDL_IsTextInputActive());
    // The event still holds the Return press, so a leak would show as a second newline.
    SDL_PushEvent(&e);  // keys while closed edit nothing
    CCSDLPlatform::pumpEvents();
    EXPECT_EQ(r.text, "h\xC3\xA9\n");

    CCSDLPlatform::purgeShared();
    CCEGLView::purgeSharedOpenGLView();
}
