/*
 * Drives menu items by hand through selected, unselected and activate and checks which callbacks
 * run, on which target and in what order. In the table test a setup function wires a fresh item to
 * two recorders, and their joined logs are compared with the expected text. The second test uses a
 * sprite item whose callback removes it from its menu, so it checks the order of work inside
 * selected() and the item's lifetime.
 */
#include <gtest/gtest.h>

#include <string>

#include "cocos2d.h"

USING_NS_CC;

namespace {

// Writes every callback it receives into its log.
class CallbackRecorder : public CCObject
{
public:
    explicit CallbackRecorder(const std::string& name) : m_name(name) {}
    void plain() { note("plain"); }
    // The argument must point to a zero-terminated string, because it is read back as text.
    void pointer(void* p) { note(std::string("ptr:") + static_cast<const char*>(p)); }
    void integer(int n) { note("int:" + std::to_string(n)); }
    void listener(CCObject*) { note("listener"); }
    std::string log;

private:
    void note(const std::string& what)
    {
        // The blank goes only between entries, so two calls on a give "a.int:1 a.int:2" with none
        // at either end.
        if (!log.empty()) log += ' ';
        log += m_name + "." + what;
    }
    std::string m_name;
};

std::string both(const CallbackRecorder& a, const CallbackRecorder& b) { return a.log + "|" + b.log; }

// Each event runs the first form set for it (plain, then pointer, then integer) on the one
// target last given; the engine's listener replaces only the activate callback.
TEST(CCMenuItemTargetsTest, CallbacksAndTheirPrecedence)
{
    // Static, so the setup lambdas can use it without a capture; a lambda with a capture would not
    // convert to the function pointer in Case.
    static char kArg[] = "x";
    struct Case
    {
        const char* name;
        void (*setup)(CCMenuItem*, CallbackRecorder*, CallbackRecorder*);
        const char* expected;  // after selected, unselected, activate: "<a log>|<b log>"
    } cases[] = {
        {"plain stays first after a pointer callback",
         [](CCMenuItem* item, CallbackRecorder* a, CallbackRecorder*) {
             item->setTarget_onActivate(a, callfunc_selector(CallbackRecorder::plain));
             item->setTarget_onActivate(a, callfuncP_selector(CallbackRecorder::pointer), kArg);
         },
         "a.plain|"},
        {"pointer before integer",
         [](CCMenuItem* item, CallbackRecorder* a, CallbackRecorder*) {
             // Set in the reverse order of rank. Here the later callback wins, while in the case
             // above the earlier one does, so neither "first set" nor "last set" could explain
             // both results.
             item->setTarget_onActivate(a, callfuncI_selector(CallbackRecorder::integer), 42);
             item->setTarget_onActivate(a, callfuncP_selector(CallbackRecorder::pointer), kArg);
         },
         "a.ptr:x|"},
        {"integer alone, with its argument",
         [](CCMenuItem* item, CallbackRecorder* a, CallbackRecorder*) {
             item->setTarget_onUnselected(a, callfuncI_selector(CallbackRecorder::integer), 42);
         },
         "a.int:42|"},
        {"a new target given with selected takes all three events",
         [](CCMenuItem* item, CallbackRecorder* a, CallbackRecorder* b) {
             item->setTarget_onActivate(a, callfunc_selector(CallbackRecorder::plain));
             item->setTarget_onUnselected(a, callfuncI_selector(CallbackRecorder::integer), 2);
             // Only the target changes for the two earlier events: they keep their callbacks and
             // the argument 2, but now run on b, which leaves a's log empty.
             item->setTarget_onSelected(b, callfuncI_selector(CallbackRecorder::integer), 1);
         },
         "|b.int:1 b.int:2 b.plain"},
        {"the engine's listener replaces only activate",
         [](CCMenuItem* item, CallbackRecorder* a, CallbackRecorder*) {
             item->setTarget_onSelected(a, callfuncI_selector(CallbackRecorder::integer), 1);
             item->setTarget_onUnselected(a, callfuncI_selector(CallbackRecorder::integer), 2);
             item->setTarget_onActivate(a, callfunc_selector(CallbackRecorder::plain));
             item->setTarget(a, menu_selector(CallbackRecorder::listener));
         },
         "a.int:1 a.int:2 a.listener|"},
        {"a disabled item calls nothing",
         [](CCMenuItem* item, CallbackRecorder* a, CallbackRecorder*) {
             item->setTarget_onSelected(a, callfunc_selector(CallbackRecorder::plain));
             item->setTarget_onActivate(a, callfunc_selector(CallbackRecorder::plain));
             item->setEnabled(false);
         },
         "|"},
        {"no target, no call",
         [](CCMenuItem* item, CallbackRecorder* a, CallbackRecorder*) {
             item->setTarget_onActivate(a, callfunc_selector(CallbackRecorder::plain));
             // The NULL target given with selected also silences activate, which was set on a just
             // before.
             item->setTarget_onSelected(NULL, callfunc_selector(CallbackRecorder::plain));
         },
         "|"},
    };
    for (const Case& c : cases) {
        // New recorders for each case, so no log carries over into the next comparison.
        CallbackRecorder a("a"), b("b");
        CCMenuItem* item = CCMenuItem::create();
        c.setup(item, &a, &b);
        item->selected();
        // The second half lets the disabled case through, where the selected state is not checked.
        EXPECT_TRUE(item->isSelected() || !item->isEnabled()) << c.name;
        item->unselected();
        EXPECT_FALSE(item->isSelected()) << c.name;
        item->activate();
        EXPECT_EQ(c.expected, both(a, b)) << c.name;
    }
}

// An image item runs the extra callback before it switches its images, and survives a
// callback that takes it out of its menu.
TEST(CCMenuItemTargetsTest, ImageItemCallsBeforeSwitchingAndOutlivesItsRemoval)
{
    struct Remover : CCObject
    {
        CCMenuItemSprite* item = nullptr;
        bool normalVisibleAtCall = false;
        void onSelected()
        {
            // Read before the removal, which may drop the last reference to the item.
            normalVisibleAtCall = item->getNormalImage()->isVisible();
            item->removeFromParent();
        }
    } remover;
    CCMenu* menu = CCMenu::create();
    // Keeps the menu alive until the release at the end of the test, whatever happens to its
    // autoreleased reference.
    menu->retain();
    // The menu holds the only reference.
    CCMenuItemSprite* item = new CCMenuItemSprite();
    item->initWithNormalSprite(CCSprite::create(), CCSprite::create(), NULL, NULL, NULL);
    menu->addChild(item);
    item->release();
    remover.item = item;
    item->setTarget_onSelected(&remover, callfunc_selector(Remover::onSelected));
    item->selected();  // ASan reports it if the item is gone before the image switch
    // The flag starts false, so this also fails if the callback never ran. The item itself is not
    // touched again after selected().
    EXPECT_TRUE(remover.normalVisibleAtCall);
    menu->release();
}

}  // namespace
