/*
 * Sends made-up touches through the harness and checks which delegates the director's touch
 * dispatcher calls, and in what order. Delegates append each call to a string shared by the whole
 * test, so one comparison covers both the calls made and those left out. A table covers exclusive
 * levels and penetrate rectangles; separate tests cover changes and deletions during a dispatch,
 * layers entering and leaving a scene, and touch coordinates. A harness is built before the
 * dispatcher is used.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

// Writes "<name>.<phase>" for each call it gets; standard phases are capitalised with the
// number of touches in the set.
class TouchRecorder : public CCObject, public CCTouchDelegate
{
public:
    // The log is borrowed, so the string must outlive the last callback. The claims flag is fixed
    // here and is the answer to every ccTouchBegan.
    TouchRecorder(const std::string& name, bool claims, std::string* log) : m_name(name), m_claims(claims), m_log(log) {}

    bool ccTouchBegan(CCTouch*, CCEvent*) override
    {
        note("began");
        // The hook runs after the call is logged and before the answer is returned, so a test can
        // change the dispatcher in the middle of its walk.
        if (onBegan) onBegan(this);
        return m_claims;
    }
    void ccTouchMoved(CCTouch*, CCEvent*) override
    {
        note("moved");
        if (onMoved) onMoved(this);
    }
    void ccTouchEnded(CCTouch*, CCEvent*) override { note("ended"); }
    void ccTouchCancelled(CCTouch*, CCEvent*) override { note("cancelled"); }
    void ccTouchesBegan(CCSet* s, CCEvent*) override { note("Began" + std::to_string(s->count())); }
    void ccTouchesMoved(CCSet* s, CCEvent*) override { note("Moved" + std::to_string(s->count())); }
    void ccTouchesEnded(CCSet* s, CCEvent*) override { note("Ended" + std::to_string(s->count())); }
    void ccTouchesCancelled(CCSet* s, CCEvent*) override { note("Cancelled" + std::to_string(s->count())); }

    // Left empty, the hooks do nothing. They receive the recorder itself so that a lambda can
    // unregister it.
    std::function<void(TouchRecorder*)> onBegan;
    std::function<void(TouchRecorder*)> onMoved;

private:
    void note(const std::string& what)
    {
        // The space goes between entries only, so expected strings have none at either end.
        if (!m_log->empty()) *m_log += ' ';
        *m_log += m_name + "." + what;
    }
    std::string m_name;
    bool m_claims;
    std::string* m_log;
};

// Asks the director afresh each time, so no test keeps a dispatcher pointer from an earlier
// harness.
CCTouchDispatcher* dispatcher() { return CCDirector::sharedDirector()->getTouchDispatcher(); }

// One registration. The swallows flag is passed on for targeted delegates only, and claims matters
// only to them, as the standard callbacks return nothing.
struct DelegateSpec
{
    const char* name;
    bool targeted;
    // Lower values are asked first. Targeted delegates still come before standard ones whatever
    // the numbers: T3 at 2 precedes S2 at 0 in the table.
    int priority;
    bool swallows;
    bool claims;
    // Compared with the dispatcher's level when a touch begins: a delegate at or above it is
    // offered the touch, one below it is not.
    int level;
    // The area in which a touch that a swallowing delegate has claimed still goes on to the
    // delegates after it.
    CCRect penetrate;
    // Decides whether those later delegates also get moves while the touch stays inside, or are
    // cancelled at the first move.
    bool moveInPenetrate;
};

// For an L step x and y are ignored and value is the new level.
struct Step
{
    char kind;  // b m e c: touch phases; L: set the dispatcher's level
    float x;
    float y;
    int value;  // the touch id, or the level
};

struct DispatchCase
{
    const char* title;
    std::vector<DelegateSpec> delegates;  // registered in this order
    std::vector<Step> steps;
    const char* expected;
};

const CCRect kZero = CCRectZero;
// Spans 100 to 150 on both axes with the edges included, so 150 is inside and 150.01 is outside.
const CCRect kBox(100, 100, 50, 50);

}  // namespace

// The level is checked when a touch begins, so a delegate that has claimed a touch keeps it when
// the level rises later. Swallowing takes effect only once the delegate has claimed the touch and
// the touch lies outside its rectangle. A standard delegate that missed the began phase still gets
// the later ones.
TEST(CCTouchDispatcherTest, ExclusiveLevelsAndPenetrateRectangles)
{
    // Take the far corner case. B is registered first, but A has priority -1 and is asked first. A
    // claims the touch at (150, 150), which is inside kBox, so B is offered it and claims it too.
    // The move to (120, 120) is still inside, but A's move flag is off, so A moves and B is
    // cancelled. After that A alone gets the second move and the end.
    const std::vector<DispatchCase> cases = {
        {"level 0: every delegate at its default level is offered the touch",
         {{"A", true, 0, false, true, 0, kZero, false}, {"S", false, 0, false, false, 0, kZero, false}},
         {{'b', 10, 10, 0}, {'m', 12, 12, 0}, {'e', 12, 12, 0}},
         "A.began S.Began1 A.moved S.Moved1 A.ended S.Ended1"},
        {"dispatcher at 3: level 2 is not asked, 3 and 4 are; a standard at 2 misses only Began",
         {{"T2", true, 1, false, true, 2, kZero, false},
          {"T3", true, 2, false, true, 3, kZero, false},
          {"T4", true, 3, false, true, 4, kZero, false},
          {"S2", false, 0, false, false, 2, kZero, false}},
         {{'L', 0, 0, 3}, {'b', 10, 10, 0}, {'m', 11, 11, 0}, {'e', 11, 11, 0}},
         "T3.began T4.began T3.moved T4.moved S2.Moved1 T3.ended T4.ended S2.Ended1"},
        {"a touch claimed at level 3 keeps its phases after the level rises; a new one is not offered",
         {{"T3", true, 0, false, true, 3, kZero, false}},
         {{'L', 0, 0, 3}, {'b', 10, 10, 0}, {'L', 0, 0, 4}, {'m', 11, 11, 0}, {'b', 50, 50, 1}, {'e', 11, 11, 0},
          {'e', 50, 50, 1}},
         "T3.began T3.moved T3.ended"},
        {"a claimed touch is swallowed by the zero rectangle; the standard still gets the later phases",
         {{"B", true, 0, false, true, 0, kZero, false},
          {"A", true, -1, true, true, 0, kZero, false},
          {"S", false, 0, false, false, 0, kZero, false}},
         {{'b', 10, 10, 0}, {'m', 11, 11, 0}, {'e', 11, 11, 0}},
         "A.began A.moved S.Moved1 A.ended S.Ended1"},
        {"a touch exactly at (0, 0) lies in the zero rectangle and goes on; the first move cancels B",
         {{"B", true, 0, false, true, 0, kZero, false}, {"A", true, -1, true, true, 0, kZero, false}},
         {{'b', 0, 0, 0}, {'m', 0, 0, 0}, {'m', 1, 1, 0}, {'e', 1, 1, 0}},
         "A.began B.began A.moved B.cancelled A.moved A.ended"},
        {"a touch on the rectangle's far corner is inside; without the move flag B is cancelled",
         {{"B", true, 0, false, true, 0, kZero, false}, {"A", true, -1, true, true, 0, kBox, false}},
         {{'b', 150, 150, 0}, {'m', 120, 120, 0}, {'m', 121, 121, 0}, {'e', 121, 121, 0}},
         "A.began B.began A.moved B.cancelled A.moved A.ended"},
        {"just outside the rectangle the touch is swallowed",
         {{"B", true, 0, false, true, 0, kZero, false}, {"A", true, -1, true, true, 0, kBox, false}},
         {{'b', 150.01f, 150, 0}, {'e', 150.01f, 150, 0}},
         "A.began A.ended"},
        {"with the move flag B moves while the touch stays inside and is cancelled when it leaves",
         {{"B", true, 0, false, true, 0, kZero, false}, {"A", true, -1, true, true, 0, kBox, true}},
         {{'b', 110, 110, 0}, {'m', 120, 120, 0}, {'m', 200, 200, 0}, {'m', 120, 120, 0}, {'e', 120, 120, 0}},
         "A.began B.began A.moved B.moved A.moved B.cancelled A.moved A.ended"},
        {"a swallowing delegate that does not claim never stops the walk",
         {{"B", true, 0, false, true, 0, kZero, false}, {"A", true, -1, true, false, 0, kZero, false}},
         {{'b', 10, 10, 0}, {'e', 10, 10, 0}},
         "A.began B.began B.ended"},
        {"a swallowing delegate below the level is not asked and stops nothing",
         {{"B", true, 0, false, true, 2, kZero, false}, {"A", true, -1, true, true, 1, kZero, false}},
         {{'L', 0, 0, 2}, {'b', 10, 10, 0}, {'e', 10, 10, 0}},
         "B.began B.ended"},
        {"standard handlers get every phase in priority order, cancel included",
         {{"S1", false, 0, false, false, 0, kZero, false}, {"S0", false, -1, false, false, 0, kZero, false}},
         {{'b', 10, 10, 0}, {'m', 11, 11, 0}, {'c', 11, 11, 0}},
         "S0.Began1 S1.Began1 S0.Moved1 S1.Moved1 S0.Cancelled1 S1.Cancelled1"},
        {"a negative dispatcher level offers touches to negative delegates",
         {{"N", true, 0, false, true, -5, kZero, false}},
         {{'L', 0, 0, -5}, {'b', 10, 10, 0}, {'e', 10, 10, 0}},
         "N.began N.ended"},
    };

    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.title);
        // One harness per case, so that its purge drops this case's delegates before the next case
        // starts.
        testkit::Harness h;
        std::string log;
        std::vector<TouchRecorder*> recorders;
        for (const DelegateSpec& d : c.delegates) {
            TouchRecorder* r = new TouchRecorder(d.name, d.claims, &log);
            // The level and rectangle are plain public fields of the delegate, filled in before it
            // is registered and before any touch arrives.
            r->m_nExclusiveLevel = d.level;
            r->m_penetrateRect = d.penetrate;
            r->m_bMoveInPenetrateRect = d.moveInPenetrate;
            if (d.targeted)
                dispatcher()->addTargetedDelegate(r, d.priority, d.swallows);
            else
                dispatcher()->addStandardDelegate(r, d.priority);
            recorders.push_back(r);
        }
        for (const Step& s : c.steps) {
            switch (s.kind) {
            // Written straight into the field between two touches, so it applies from the next
            // began phase on.
            case 'L': dispatcher()->m_nExclusiveLevel = s.value; break;
            case 'b': h.touchBegan(s.x, s.y, s.value); break;
            case 'm': h.touchMoved(s.x, s.y, s.value); break;
            case 'e': h.touchEnded(s.x, s.y, s.value); break;
            case 'c': h.touchCancelled(s.x, s.y, s.value); break;
            }
        }
        EXPECT_EQ(log, c.expected);
        // The getters must agree with the public fields, because the steps above write the fields
        // directly.
        EXPECT_EQ(dispatcher()->getExclusiveLevel(), dispatcher()->m_nExclusiveLevel);
        for (TouchRecorder* r : recorders) {
            EXPECT_EQ(r->getExclusiveLevel(), r->m_nExclusiveLevel);
            EXPECT_TRUE(r->getPenetrateRect().equals(r->m_penetrateRect));
            EXPECT_EQ(r->canTouchMoveInPenetrateRect(), r->m_bMoveInPenetrateRect);
            r->release();  // the dispatcher keeps its own reference until the harness purges it
        }
    }
}

TEST(CCTouchDispatcherTest, OrderSwallowingAndChangesDuringADispatch)
{
    testkit::Harness h;
    std::string log;
    // The reference from new is kept until the end of the test, so b and e stay valid pointers
    // after the dispatcher has removed them.
    TouchRecorder* a = new TouchRecorder("A", false, &log);
    TouchRecorder* b = new TouchRecorder("B", false, &log);
    TouchRecorder* c = new TouchRecorder("C", false, &log);
    TouchRecorder* e = new TouchRecorder("E", true, &log);
    TouchRecorder* s = new TouchRecorder("S", false, &log);
    dispatcher()->addTargetedDelegate(a, 0, false);
    // B is set to swallow but never claims, so the walk goes on past it to A.
    dispatcher()->addTargetedDelegate(b, 0, true);
    // Registered third, yet called first because of its priority. A and B share priority 0, and
    // there the later registration goes first, which gives the order C, B, A.
    dispatcher()->addTargetedDelegate(c, -5, false);
    dispatcher()->addStandardDelegate(s, 0);
    // A second registration counts as nothing: A keeps priority 0 and its place.
    dispatcher()->addStandardDelegate(a, -100);
    dispatcher()->addTargetedDelegate(a, -100, true);

    // During its began, B removes itself and registers E ahead of everyone: neither change
    // touches this dispatch.
    b->onBegan = [&](TouchRecorder* self) {
        dispatcher()->removeDelegate(self);
        dispatcher()->addTargetedDelegate(e, -10, true);
    };
    h.touchBegan(10, 10);
    // A is still called after B has removed itself, and E is absent although it now has the lowest
    // priority number. Both changes wait until this walk is over.
    EXPECT_EQ(log, "C.began B.began A.began S.Began1");
    EXPECT_EQ(dispatcher()->findHandler(b), nullptr);
    ASSERT_NE(dispatcher()->findHandler(e), nullptr);
    // None of the delegates claimed this touch, so its end concerns just the standard S; the log
    // is cleared before the next check.
    h.touchEnded(10, 10);

    // Next touch: E comes first, claims and swallows (the zero rectangle does not hold (10, 10)).
    log.clear();
    b->onBegan = nullptr;
    h.touchBegan(10, 10);
    EXPECT_EQ(log, "E.began");

    // E leaves during its own move while it holds the touch: the end goes nowhere, no cancel.
    log.clear();
    e->onMoved = [&](TouchRecorder* self) { dispatcher()->removeDelegate(self); };
    h.touchMoved(12, 12);
    h.touchEnded(12, 12);
    // S gets the move and the end although E swallowed the began phase. Swallowing keeps a touch
    // from S only when it begins.
    EXPECT_EQ(log, "E.moved S.Moved1 S.Ended1");
    EXPECT_EQ(dispatcher()->findHandler(e), nullptr);

    // Priority changes during a dispatch also wait for its end.
    log.clear();
    // The priority goes from -5 to 10. C has already been called in this walk, so the new place
    // shows only with the next touch, where A at 0 comes before C at 10.
    c->onBegan = [&](TouchRecorder*) { dispatcher()->setPriority(10, c); };
    h.touchBegan(10, 10);
    h.touchEnded(10, 10);
    EXPECT_EQ(log, "C.began A.began S.Began1 S.Ended1");
    log.clear();
    c->onBegan = nullptr;
    h.touchBegan(10, 10);
    EXPECT_EQ(log, "A.began C.began S.Began1");

    for (TouchRecorder* r : {a, b, c, e, s}) r->release();
}

TEST(CCTouchDispatcherTest, ADestroyedDelegateDropsItsTouchesWithoutCallbacks)
{
    testkit::Harness h;
    std::string log;
    // A delegate that is not an engine object is not retained: it can die while registered.
    struct Plain : public CCTouchDelegate
    {
        std::string* log;
        std::string name = "P";
        // Uses the same format as TouchRecorder, so entries of both kinds can share one log and
        // one expected string.
        void note(const char* what) { *log += (log->empty() ? "" : " ") + name + "." + what; }
        bool ccTouchBegan(CCTouch*, CCEvent*) override
        {
            note("began");
            return true;
        }
        void ccTouchMoved(CCTouch*, CCEvent*) override { note("moved"); }
        void ccTouchCancelled(CCTouch*, CCEvent*) override { note("cancelled"); }
        void ccTouchEnded(CCTouch*, CCEvent*) override { note("ended"); }
    };
    // Owned by the test, which can then destroy the delegate at a moment of its choice while the
    // dispatcher still has it registered.
    std::unique_ptr<Plain> plain(new Plain());
    plain->log = &log;
    TouchRecorder* after = new TouchRecorder("R", true, &log);
    dispatcher()->addTargetedDelegate(after, 0, false);
    // Priority -1 puts P before R. Neither swallows, so both claim the touch and both hold it when
    // P is destroyed.
    dispatcher()->addTargetedDelegate(plain.get(), -1, false);
    h.touchBegan(10, 10);
    // From here on the dispatcher may not call through the old pointer. R must still get its move
    // and its end, and the log must show no cancel for P.
    plain.reset();
    h.touchMoved(11, 11);
    h.touchEnded(11, 11);
    EXPECT_EQ(log, "P.began R.began R.moved R.ended");

    // One that destroys itself inside its own callback, in the middle of a dispatch.
    log.clear();
    struct SelfDestroying : public Plain
    {
        void ccTouchMoved(CCTouch*, CCEvent*) override
        {
            note("moved");
            // Has to be the last statement, since no member may be used after it. It also means
            // the object must come from new.
            delete this;
        }
    };
    // There is no release or delete for this one in the test, as its first move frees it.
    SelfDestroying* doomed = new SelfDestroying();
    doomed->log = &log;
    doomed->name = "D";
    dispatcher()->addTargetedDelegate(doomed, -1, false);
    h.touchBegan(20, 20);
    // D is destroyed during this move, and R behind it must still be reached in the same walk. The
    // second move then goes to R alone.
    h.touchMoved(21, 21);
    h.touchMoved(22, 22);
    h.touchEnded(22, 22);
    EXPECT_EQ(log, "D.began R.began D.moved R.moved R.moved R.ended");
    after->release();
}

namespace {

class TouchLayer : public CCLayer
{
public:
    // The layer is autoreleased, so a parent or an explicit retain has to keep it alive. The log
    // is borrowed and must outlive the layer's last callback.
    static TouchLayer* create(std::string* log)
    {
        TouchLayer* l = new TouchLayer();
        l->init();
        l->m_log = log;
        l->autorelease();
        return l;
    }
    bool ccTouchBegan(CCTouch* t, CCEvent*) override
    {
        // Logs the position relative to the layer, cut to whole numbers, while ccTouchesBegan
        // below logs the location unconverted. Entries here end in a space, so the expected
        // strings do as well.
        CCPoint p = convertTouchToNodeSpace(t);
        *m_log += "began@" + std::to_string((int)p.x) + "," + std::to_string((int)p.y) + " ";
        return true;
    }
    void ccTouchEnded(CCTouch*, CCEvent*) override { *m_log += "ended "; }
    void ccTouchesBegan(CCSet* s, CCEvent*) override
    {
        // Walks the set in its own order, which is what lets the test see how two fingers of one
        // event are arranged.
        for (CCSetIterator it = s->begin(); it != s->end(); ++it) {
            CCTouch* t = (CCTouch*)*it;
            *m_log += "Began#" + std::to_string(t->getID()) + "@" + std::to_string((int)t->getLocation().x) + " ";
        }
    }
    void ccTouchesEnded(CCSet* s, CCEvent*) override { *m_log += "Ended" + std::to_string(s->count()) + " "; }
    std::string* m_log = nullptr;
};

}  // namespace

TEST(CCTouchDispatcherTest, LayersRegisterOnEnterAndLeaveOnExit)
{
    testkit::Harness h;
    std::string log;
    CCScene* scene = CCScene::create();
    TouchLayer* standard = TouchLayer::create(&log);
    // Enabled before the layer is in a running scene, so registration has to wait until the scene
    // is entered.
    standard->setTouchEnabled(true);
    scene->addChild(standard);
    CCDirector::sharedDirector()->runWithScene(scene);
    EXPECT_EQ(dispatcher()->findHandler(standard), nullptr);  // not running yet
    // The first step makes the scene the running one, and entering it registers the layer.
    h.step(1);
    ASSERT_NE(dispatcher()->findHandler(standard), nullptr);
    EXPECT_EQ(dispatcher()->findHandler(standard)->getPriority(), 0);

    // Two fingers in one event reach the set in the order the event lists them.
    h.touches(testkit::Harness::kTouchBegan, {{7, 300, 10}, {3, 100, 10}});
    // The fingers are listed the other way round here, but both still arrive in one set, hence a
    // single Ended2.
    h.touches(testkit::Harness::kTouchEnded, {{3, 100, 10}, {7, 300, 10}});
    // Touch ids count from 0 in the order the fingers went down, so the event's ids 7 and 3 appear
    // as 0 and 1.
    EXPECT_EQ(log, "Began#0@300 Began#1@100 Ended2 ");

    // One-by-one mode re-registers as a swallowing targeted delegate at the touch priority.
    log.clear();
    standard->setTouchMode(kCCTouchesOneByOne);
    standard->setTouchPriority(-7);
    // Looked up after both setters, as each may register the layer anew. The cast gives null if
    // the handler is still a standard one.
    CCTargetedTouchHandler* handler = dynamic_cast<CCTargetedTouchHandler*>(dispatcher()->findHandler(standard));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getPriority(), -7);
    EXPECT_TRUE(handler->isSwallowsTouches());
    standard->setPosition(40, 20);
    // With the layer at (40, 20), the tap at (50, 25) becomes (10, 5) in its own space.
    h.tap(50, 25);
    EXPECT_EQ(log, "began@10,5 ended ");

    // Leaving the scene unregisters; the dispatcher let go of its reference.
    log.clear();
    // Without this reference the layer could be destroyed on removal, and the checks after it
    // would read freed memory. The count is taken afterwards, so it includes this reference.
    standard->retain();
    unsigned int refs = standard->retainCount();
    standard->removeFromParent();
    EXPECT_EQ(dispatcher()->findHandler(standard), nullptr);
    EXPECT_EQ(standard->retainCount(), refs - 2);  // the parent's and the dispatcher's
    // With no handler left, a whole tap must add nothing to the log.
    h.tap(50, 25);
    EXPECT_EQ(log, "");
    standard->release();
}

TEST(CCTouchDispatcherTest, TouchLocationsFollowTheDesignResolution)
{
    testkit::Harness h(1, 1136, 640);
    // The 1136 x 640 frame is exactly twice the design size on both axes, so the picture fills it
    // without borders.
    CCEGLView::sharedOpenGLView()->setDesignResolutionSize(568, 320, kResolutionShowAll);
    std::vector<CCPoint> seen;
    std::vector<CCPoint> inView;
    std::vector<CCPoint> deltas;
    // A move pushes its location and then the start location into seen, so seen[1] is where the
    // touch went and seen[2] is where it began.
    struct Watcher : public CCObject, public CCTouchDelegate
    {
        std::vector<CCPoint>* seen;
        std::vector<CCPoint>* inView;
        std::vector<CCPoint>* deltas;
        bool ccTouchBegan(CCTouch* t, CCEvent*) override
        {
            seen->push_back(t->getLocation());
            inView->push_back(t->getLocationInView());
            return true;
        }
        void ccTouchMoved(CCTouch* t, CCEvent*) override
        {
            seen->push_back(t->getLocation());
            deltas->push_back(t->getDelta());
            seen->push_back(t->getStartLocation());
        }
    };
    Watcher* w = new Watcher();
    w->seen = &seen;
    w->inView = &inView;
    w->deltas = &deltas;
    dispatcher()->addTargetedDelegate(w, 0, false);
    h.touchBegan(100, 50);
    h.touchMoved(110, 45);
    h.touchEnded(110, 45);
    // One entry from the began phase and two from the move; the end adds none, as Watcher does not
    // override it. The ASSERT guards the indexing below.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].equals(ccp(100, 50)));
    // The view's y runs down from the top, so 320 - 50 = 270, while getLocation() counts up from
    // the bottom.
    EXPECT_TRUE(inView[0].equals(ccp(100, 270)));  // y down in the 568 x 320 design
    EXPECT_TRUE(seen[1].equals(ccp(110, 45)));
    // The change since the previous position: 110 - 100 = 10 and 45 - 50 = -5, negative because
    // the touch moved down.
    EXPECT_TRUE(deltas[0].equals(ccp(10, -5)));
    EXPECT_TRUE(seen[2].equals(ccp(100, 50)));
    w->release();
}
