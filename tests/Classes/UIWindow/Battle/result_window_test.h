#ifndef RESULT_WINDOW_TEST_H
#define RESULT_WINDOW_TEST_H

// The battle result windows as the battle states use them: pushed without parameters, fetched,
// given one entry call; over the window-test kit with the real battle-record pool in the user's
// temporary folder, the real user-data SQLite file and the stand-in server on loopback.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataPool/InstanceSyncData/InstanceSyncData.h"
#include "WindowDriver.h"

namespace resultwindow {

// Scene 901: stage 1 a fight ("90101", 2 stamina to enter, 6 in all), stage 2 a zombie
// defence that costs nothing ("90102"), stage 3 a zombie defence paid in full on entry
// ("90103", 3 and 3).
extern const int kScene;

class ResultWindowTest : public ::testing::Test
{
protected:
    explicit ResultWindowTest(cocos2d::testkit::Harness::Drawing drawing = cocos2d::testkit::Harness::kRecorded);
    ~ResultWindowTest() override;

    windowkit::WindowDriver& d() { return *m_pDriver; }
    static CInstanceSyncData* pool() { return CInstanceSyncData::shared(); }

    // The pending record a stage team window writes before the battle (Winer 2), here with the
    // awards already in it.
    void enterStage(const char* szStageID, const std::vector<SC_InstanceSync_AwardData>& vecAwards = {});
    // The same for an activity difficulty (ActDiffDefinitionID; 11 is the gold vault's first).
    void enterActivity(const std::vector<SC_InstanceSync_AwardData>& vecAwards = {}, int nActDiffDefinitionID = 11);
    // The newest record of the family read back through the pool's reader; false when none reads.
    bool latestInstanceRecord(SC_InstanceSync_FightRecord& record);
    bool latestActRecord(SC_ActInsSync_FightRecord& record);
    // The instance and hub windows the result windows refresh, held so their events arrive;
    // events() lists every event any of them got since the last clearEvents() as "id:event", in
    // arrival order, whether the window is real or a stand-in.
    void watchWindows(const std::vector<E_UIWindowId>& ids);
    std::vector<std::string> events() const;
    void clearEvents();
    // Sync requests in the stand-in server's log.
    int syncRequests();
    // A fixture of the stand-in server's data folder used for this test's session.
    void useServerVariant(const std::string& strVariant, const std::string& strMethod);

    static SC_InstanceSync_AwardData award(int nGoodsType, int nGoodsID, int nAmount, int nAwardID = -1);
    // Definitions the award cards read: hero 1 at one star, goods 12, experience card 3, skill 16
    // ("Mend") and symbol 18, each with an icon of the sample images.
    void awardDefinitions();
    // The local progress row of a stage as the SQLite file holds it: "TotalTimes/StarsObtained".
    static std::string stageProgress(const char* szStageID);

private:
    std::unique_ptr<windowkit::WindowDriver> m_pDriver;
    std::vector<E_UIWindowId> m_watched;
    std::size_t m_nEventsSeen = 0;
};

}  // namespace resultwindow

#endif
