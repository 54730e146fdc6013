#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Game/GameEvent.h"

namespace {

// What a builder leaves alone keeps this value.
const int S = -77;
const float kUntouched = -7.5f;

stGameEvent sentinelRecord()
{
    stGameEvent e;
    e.nType = S;
    e.fDelay = kUntouched;
    e.nParam1 = e.nParam2 = e.nParam3 = e.nParam4 = e.nParam5 = e.nParam6 = e.nParam7 = e.nParam8 = S;
    e.fParam = kUntouched;
    return e;
}

std::array<int, 8> params(const stGameEvent& e)
{
    return {e.nParam1, e.nParam2, e.nParam3, e.nParam4, e.nParam5, e.nParam6, e.nParam7, e.nParam8};
}

struct BuilderRow
{
    const char* name;
    std::function<void(stGameEvent*)> build;  // every builder is called with delay 0.25
    int type;
    std::array<int, 8> expected;  // S where the builder must not write
    float fParam;                 // kUntouched where the builder must not write
};

// Arguments are distinct numbers, so a slot filled from the wrong parameter shows.
const std::vector<BuilderRow>& builderTable()
{
    static const std::vector<BuilderRow> rows = {
        {"LaunchMissileToRole", [](stGameEvent* e) { makeEvent_LaunchMissileToRole(e, 0.25f, 1.5f, 11, 12, 13, 14, 15); },
         4, {12, 13, 14, 15, 11, S, S, S}, 1.5f},
        {"LaunchMissileToZombie", [](stGameEvent* e) { makeEvent_LaunchMissileToZombie(e, 0.25f, 1.5f, 11, 12, 13); },
         5, {11, 12, 13, S, S, S, S, S}, 1.5f},
        {"LaunchPenetrate", [](stGameEvent* e) { makeEvent_LaunchPenetrate(e, 0.25f, 11, 12); },
         6, {11, 12, S, S, S, S, S, S}, kUntouched},
        {"AddRealHPToRole", [](stGameEvent* e) { makeEvent_AddRealHPToRole(e, 0.25f, 11, 12, 13, 14, 15, 16); },
         7, {11, 12, 13, 14, 15, 16, S, S}, kUntouched},
        {"AddRealHPToZombie", [](stGameEvent* e) { makeEvent_AddRealHPToZombie(e, 0.25f, 11, 12); },
         8, {11, 12, S, S, S, S, S, S}, kUntouched},
        {"RolePlayEffect", [](stGameEvent* e) { makeEvent_RolePlayEffect(e, 0.25f, 11, 12, 13); },
         9, {11, 12, 13, S, S, S, S, S}, kUntouched},
        {"RoleKill", [](stGameEvent* e) { makeEvent_RoleKill(e, 0.25f, 11, 12); },
         10, {11, 12, S, S, S, S, S, S}, kUntouched},
        {"RoleUnderAttack", [](stGameEvent* e) { makeEvent_RoleUnderAttack(e, 0.25f, 11, 12, 13, 14, 15, 16, 17); },
         11, {11, 12, 13, 14, 15, 16, 17, S}, kUntouched},
        {"RoleImprison", [](stGameEvent* e) { makeEvent_RoleImprison(e, 0.25f, 11, 12, 13); },
         12, {11, 12, 13, S, S, S, S, S}, kUntouched},
        {"RoleFrozen", [](stGameEvent* e) { makeEvent_RoleFrozen(e, 0.25f, 11, 12, 13); },
         13, {11, 12, 13, S, S, S, S, S}, kUntouched},
        {"ZombieImprison", [](stGameEvent* e) { makeEvent_ZombieImprison(e, 0.25f, 11); },
         14, {11, S, S, S, S, S, S, S}, kUntouched},
        {"ZombieUnderAttack", [](stGameEvent* e) { makeEvent_ZombieUnderAttack(e, 0.25f, 11, 12, 13, 14); },
         15, {11, 12, 13, 14, S, S, S, S}, kUntouched},
        {"ZombieFrozen", [](stGameEvent* e) { makeEvent_ZombieFrozen(e, 0.25f, 11); },
         16, {11, S, S, S, S, S, S, S}, kUntouched},
        {"ZombieTeamDelay", [](stGameEvent* e) { makeEvent_ZombieTeamDelay(e, 0.25f, 11); },
         17, {11, S, S, S, S, S, S, S}, kUntouched},
        {"ZombieBewitching", [](stGameEvent* e) { makeEvent_ZombieBewitching(e, 0.25f, 11); },
         18, {11, S, S, S, S, S, S, S}, kUntouched},
        {"ZombiePlayEffect", [](stGameEvent* e) { makeEvent_ZombiePlayEffect(e, 0.25f, 11, 12); },
         19, {11, 12, S, S, S, S, S, S}, kUntouched},
        {"MeleeAttack", [](stGameEvent* e) { makeEvent_MeleeAttack(e, 0.25f, 11, 12, 1.5f); },
         20, {11, 12, S, S, S, S, S, S}, 1.5f},
        {"MeleeJumpBack", [](stGameEvent* e) { makeEvent_MeleeJumpBack(e, 0.25f, 11, 1.5f); },
         21, {11, S, S, S, S, S, S, S}, 1.5f},
        {"MeleeIdleAfterJumpBack", [](stGameEvent* e) { makeEvent_MeleeIdleAfterJumpBack(e, 0.25f, 11); },
         22, {11, S, S, S, S, S, S, S}, kUntouched},
    };
    return rows;
}

}  // namespace

// Every builder writes its type, the delay and exactly its own argument slots, in the order of
// the type table; a null record is left alone without failing.
TEST(BattleEvents, EachBuilderWritesItsTypeDelayAndOnlyItsSlots)
{
    ASSERT_EQ(19u, builderTable().size());
    int nType = 4;
    for (const BuilderRow& row : builderTable()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(nType++, row.type) << "the table runs over the types 4 to 22 in order";
        stGameEvent e = sentinelRecord();
        row.build(&e);
        EXPECT_EQ(row.type, e.nType);
        EXPECT_FLOAT_EQ(0.25f, e.fDelay);
        EXPECT_EQ(row.expected, params(e));
        EXPECT_FLOAT_EQ(row.fParam, e.fParam);
        row.build(nullptr);
    }
}

// The roles clear one record and reuse it for several events: what the second builder does not
// write stays from the first, and the second event's own slots are all its own.
TEST(BattleEvents, AReusedRecordKeepsWhatTheNextBuilderDoesNotWrite)
{
    stGameEvent e;
    makeEvent_RoleUnderAttack(&e, 0.5f, 1, 2, -170, 0, 3, 0x200, 2);
    makeEvent_RoleKill(&e, 1.25f, 0, 4);
    EXPECT_EQ(GET_RoleKill, e.nType);
    EXPECT_FLOAT_EQ(1.25f, e.fDelay);
    EXPECT_EQ((std::array<int, 8>{0, 4, -170, 0, 3, 0x200, 2, 0}), params(e));

    makeEvent_LaunchMissileToRole(&e, 0.3f, 0.25f, 2, 0, 1, 1, 3);
    makeEvent_MeleeJumpBack(&e, 0.0f, 4, 0.4f);
    EXPECT_EQ(GET_MeleeJumpBack, e.nType);
    EXPECT_EQ((std::array<int, 8>{4, 1, 1, 3, 2, 0x200, 2, 0}), params(e));
    EXPECT_FLOAT_EQ(0.4f, e.fParam);
}

// A fresh record is all zeros, so a builder's untouched slots start defined.
TEST(BattleEvents, AFreshRecordIsZero)
{
    stGameEvent e;
    EXPECT_EQ(0, e.nType);
    EXPECT_EQ(0.0f, e.fDelay);
    EXPECT_EQ((std::array<int, 8>{}), params(e));
    EXPECT_EQ(0.0f, e.fParam);
}
