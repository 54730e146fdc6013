/*
 * Checks CCPearlMoveTo, a move that runs past its end point and comes back, against a path
 * computed separately in expectedAt. One test feeds it time fractions directly; another lets the
 * action manager step it and compares each frame. The rest cover copying and a move of zero
 * length.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Game/PearlMoveTo.h"
#include "cocos2d.h"
#include "window_test_env.h"

USING_NS_CC;

namespace {

struct MoveCase
{
    const char* szName;
    CCPoint start;
    CCPoint end;
};

// Horizontal, diagonal (a 3-4-5 line) and a drop straight down.
const MoveCase kMoves[] = {
    {"horizontal", CCPoint(10, 20), CCPoint(110, 20)},
    {"diagonal", CCPoint(0, 0), CCPoint(30, 40)},
    {"drop", CCPoint(50, 300), CCPoint(50, 100)},
};

// The path written out independently: 15 points past the end at t = 0.8, back on it at 1.
CCPoint expectedAt(const MoveCase& m, float t)
{
    // Needs a start and an end that differ, as the length is a divisor. For the diagonal the
    // length is 50 and the unit direction (0.6, 0.8).
    float dx = m.end.x - m.start.x, dy = m.end.y - m.start.y;
    float len = std::sqrt(dx * dx + dy * dy);
    float ux = dx / len, uy = dy / len;
    if (t < 0.8f) {
        // The first 80% of the time covers the whole distance plus 15 points. On the diagonal, t =
        // 0.4 gives k = 0.5 and the point (19.5, 26).
        float k = t / 0.8f;
        return CCPoint(m.start.x + k * (dx + 15 * ux), m.start.y + k * (dy + 15 * uy));
    }
    // Falls from 1 at t = 0.8 to 0 at t = 1. At t = 0.9 half of the overshoot is left, 7.5 points,
    // so the diagonal stands at (34.5, 46).
    float back = 1 - (t - 0.8f) / 0.2f;
    return CCPoint(m.end.x + back * 15 * ux, m.end.y + back * 15 * uy);
}

}  // namespace

TEST(PearlMoveTo, OvershootsFifteenPointsAlongTheLineAndSettlesOnTheEnd)
{
    wndtest::WindowEnv env;
    for (const MoveCase& m : kMoves) {
        SCOPED_TRACE(m.szName);
        CCNode* pNode = CCNode::create();
        pNode->setPosition(m.start);
        CCPearlMoveTo* pMove = CCPearlMoveTo::create(0.3f, m.end);
        // Started by hand after the node is placed, because the move takes its start from the
        // node's position. update then receives fractions of the duration, not seconds.
        pMove->startWithTarget(pNode);
        struct
        {
            float t;
            CCPoint at;
        } rows[] = {
            {0.0f, m.start},
            {0.8f, expectedAt(m, 0.8f)},
            {1.0f, m.end},
        };
        for (const auto& row : rows) {
            pMove->update(row.t);
            EXPECT_NEAR(pNode->getPosition().x, row.at.x, 1e-3) << "t=" << row.t;
            EXPECT_NEAR(pNode->getPosition().y, row.at.y, 1e-3) << "t=" << row.t;
        }
        // At 0.8 the node is exactly 15 points past the end, on the far side of the start.
        pMove->update(0.8f);
        CCPoint past = pNode->getPosition() - m.end;
        EXPECT_NEAR(std::sqrt(past.x * past.x + past.y * past.y), 15.0f, 1e-3);
        CCPoint travel = m.end - m.start;
        // A positive dot product with the direction of travel means the node is beyond the end
        // rather than short of it.
        EXPECT_GT(past.x * travel.x + past.y * travel.y, 0.0f);
        if (m.end.x == m.start.x && m.end.y < m.start.y) {
            EXPECT_LT(pNode->getPosition().y, m.end.y);
        }
        // t = 1 is exactly the end point, not the sum of start and delta.
        pMove->update(1.0f);
        EXPECT_EQ(pNode->getPosition().x, m.end.x);
        EXPECT_EQ(pNode->getPosition().y, m.end.y);
    }
}

TEST(PearlMoveTo, TheActionManagerRunsItFrameByFrameToTheEnd)
{
    wndtest::WindowEnv env;
    for (float duration : {0.3f, 0.15f}) {
        for (const MoveCase& m : kMoves) {
            SCOPED_TRACE(std::string(m.szName) + " over " + std::to_string(duration));
            CCNode* pNode = CCNode::create();
            env.scene()->addChild(pNode);
            pNode->setPosition(m.start);
            CCAction* pAction = pNode->runAction(CCPearlMoveTo::create(duration, m.end));
            // The manager lets go of a finished action, and the loop still asks it isDone
            // afterwards, so the test holds its own reference until the release below.
            pAction->retain();
            float elapsed = 0;
            float overshoot = 0;
            int frames = 0;
            // The frame limit keeps an action that never finishes from hanging the test.
            while (!pAction->isDone() && frames < 100) {
                env.step();
                ++frames;
                // The finishing frame skips the path comparison; its position is checked exactly
                // after the loop.
                if (pAction->isDone()) break;
                elapsed = dynamic_cast<CCActionInterval*>(pAction)->getElapsed();
                CCPoint want = expectedAt(m, std::min(1.0f, elapsed / duration));
                EXPECT_NEAR(pNode->getPosition().x, want.x, 1e-2) << "frame " << frames;
                EXPECT_NEAR(pNode->getPosition().y, want.y, 1e-2) << "frame " << frames;
                CCPoint past = pNode->getPosition() - m.end;
                CCPoint travel = m.end - m.start;
                float along = (past.x * travel.x + past.y * travel.y) /
                              std::sqrt(travel.x * travel.x + travel.y * travel.y);
                overshoot = std::max(overshoot, along);
            }
            // The first frame steps it at elapsed 0.
            EXPECT_EQ(frames, (int)std::lround(duration * 60) + 1);
            EXPECT_EQ(pNode->getPosition().x, m.end.x);
            EXPECT_EQ(pNode->getPosition().y, m.end.y);
            // It went past the end on the way, never by more than the 15 points.
            EXPECT_GT(overshoot, 5.0f);
            EXPECT_LE(overshoot, 15.0f + 1e-3);
            pAction->release();
            pNode->removeFromParent();
        }
    }
}

TEST(PearlMoveTo, CopiesKeepDurationAndEndPoint)
{
    wndtest::WindowEnv env;
    CCPearlMoveTo* pMove = CCPearlMoveTo::create(0.15f, CCPoint(7, 9));
    CCPearlMoveTo* pCopy = dynamic_cast<CCPearlMoveTo*>(pMove->copy());
    ASSERT_NE(pCopy, nullptr);
    EXPECT_FLOAT_EQ(pCopy->getDuration(), 0.15f);
    EXPECT_EQ(pCopy->getEndPoint().x, 7);
    EXPECT_EQ(pCopy->getEndPoint().y, 9);
    // copy hands its result to the caller, who must release it.
    pCopy->release();
    // Into an object the zone gives.
    CCPearlMoveTo* pInto = new CCPearlMoveTo();
    CCZone zone(pInto);
    // With an object in the zone, the copy fills that object and returns it, so the one release
    // below balances the new.
    EXPECT_EQ(pMove->copyWithZone(&zone), pInto);
    EXPECT_FLOAT_EQ(pInto->getDuration(), 0.15f);
    EXPECT_EQ(pInto->getEndPoint().y, 9);
    pInto->release();
}

TEST(PearlMoveTo, AMoveOntoItsOwnStartStaysOnTheEnd)
{
    wndtest::WindowEnv env;
    CCNode* pNode = CCNode::create();
    pNode->setPosition(CCPoint(40, 40));
    CCPearlMoveTo* pMove = CCPearlMoveTo::create(0.3f, CCPoint(40, 40));
    pMove->startWithTarget(pNode);
    // With no distance there is no direction, and dividing by the length would give NaN, which
    // fails these equality checks. The times cover both phases and the turn between them.
    for (float t : {0.0f, 0.4f, 0.8f, 0.9f, 1.0f}) {
        pMove->update(t);
        EXPECT_EQ(pNode->getPosition().x, 40) << t;
        EXPECT_EQ(pNode->getPosition().y, 40) << t;
    }
}
