/*
 * Checks how a CLiveTarget follows its object in two cases. If the object enrolled a token, the
 * target takes no retain and reads as null once that token is invalidated or the object destroyed;
 * otherwise it holds a retain until it is reset or goes out of scope. The last test covers the
 * token alone, whose copy can be invalidated without touching references to the original.
 */
#include <gtest/gtest.h>

#include "Liveness/Liveness.h"
#include "base/CCObject.h"

using cocos2d::CCObject;

namespace {
// An object that takes part, as windows and data pools do.
struct Enrolled : CCObject
{
    Enrolled() { ns_Liveness::enrol(this, token); }
    ~Enrolled() override { ns_Liveness::withdraw(this); }
    CLiveToken token;
};
}  // namespace

TEST(Liveness, EnrolledTargetReadsAsGoneOnceDestroyedOrInvalidated)
{
    for (bool bInvalidateOnly : {false, true}) {
        Enrolled* pObject = new Enrolled();
        CLiveTarget target(pObject);
        CLiveTarget copy = target;
        EXPECT_EQ(1u, pObject->retainCount()) << "an enrolled target is held weakly";
        EXPECT_EQ(pObject, target.get());
        if (bInvalidateOnly) {
            pObject->token.invalidate();
            EXPECT_EQ(nullptr, target.get());
            pObject->release();
        } else {
            pObject->release();
            EXPECT_EQ(nullptr, target.get());
        }
        EXPECT_EQ(nullptr, copy.get());
        // isSet stays true after the object is gone, so it cannot stand in for a null check on
        // get().
        EXPECT_TRUE(target.isSet());
    }
}

TEST(Liveness, OtherTargetsAreRetainedUntilLetGo)
{
    CCObject* pObject = new CCObject();
    {
        CLiveTarget target(pObject);
        CLiveTarget copy(target);
        CLiveTarget assigned;
        assigned = copy;
        // One count from new, and one each from target, copy and assigned.
        EXPECT_EQ(4u, pObject->retainCount());
        EXPECT_EQ(pObject, assigned.get());
        copy.reset();
        EXPECT_FALSE(copy.isSet());
        EXPECT_EQ(nullptr, copy.get());
    }
    EXPECT_EQ(1u, pObject->retainCount());
    pObject->release();
    EXPECT_EQ(nullptr, CLiveTarget(nullptr).get());
}

TEST(Liveness, ACopiedTokenIsAnotherObjectsToken)
{
    CLiveToken original;
    CLiveToken copy(original);
    CLiveRef ref(original);
    copy.invalidate();
    EXPECT_TRUE(ref.isAlive());
    original.invalidate();
    EXPECT_FALSE(ref.isAlive());
    EXPECT_FALSE(CLiveRef().isAlive());
}
