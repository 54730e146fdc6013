#ifndef __LOTTERY_DIAL_H__
#define __LOTTERY_DIAL_H__

#include <string>

#include "Liveness/Liveness.h"
#include "actions/CCActionInterval.h"
#include "base/CCGeometry.h"

namespace cocos2d {
class CCNode;
}
struct s_Lottery;
struct SC_TNUserExpCards;

// One of the dial's six sectors: its angles in degrees, the icon and the gift kind
// (E_Lottery_BelongingType) it stands for.
struct s_GifAngle
{
    float fStartAngle;
    float fEndAngle;
    std::string strIcon;
    int nBelongingType;
};
extern s_GifAngle gifAngleArray[6];

// One of the dial's ten gift slots. The window is the cumulative dial angle span over which the
// spin passes the gift's sector; it only serves to plan the total angle.
struct s_Gift_Info
{
    int nTarget;  // the sector widget showing the gift's kind: (sector + 1) mod 6
    std::string strName;
    std::string strIcon;
    bool bShown;  // flown out already, or no gift in the slot
    float fWindowStart;
    float fWindowEnd;
    int nGoodsType;
    int nID;
    int nLevel;
    int nStars;
};
extern s_Gift_Info g_Gift_Infos[10];

// Sector r gets kind r + 1 and that kind's icon.
void randomGiftTypeAndGiftName();
// Every slot empty and shown.
void resetGiftInfos();
// The sector strictly containing the angle (0 to 360); 5 also for an angle at 0; -1 on a boundary.
int getIndexFromGifAngleArray(float fAngle);

// The dial's spin: laying a draw onto the slots, planning the total angle, and the per-step
// pointer check that decides which slot flies out. The dial window derives from it and answers
// the hooks with its widgets.
class CLotteryDial
{
public:
    static const int kSlotCount = 10;

    CLotteryDial() = default;
    virtual ~CLotteryDial() { stopDial(); }
    CLotteryDial(const CLotteryDial&) = delete;
    CLotteryDial& operator=(const CLotteryDial&) = delete;

    // Resets the slots and lays the result's gifts (at most ten, through the lottery manager)
    // onto them. The reply stored the items and the bought exp card when it arrived
    // (CGUILotteryModel), so nothing is written here. Null lays nothing.
    void modifyGiftInfosForGoods(const s_Lottery* pLottery, const SC_TNUserExpCards* pBuyExpCards);
    // Plans the windows of slots nFrom to nTo and sets the total angle from them: the spin stops
    // with the pointer in the middle of the last gift's sector.
    void setTenGiftAnglesForMoreTime(int nFrom, int nTo);
    // The extra full turns: one more than the largest count of unshown slots sharing a target 1-5.
    int analysisMinLoopForMoreTime() const;
    // Starts the spin on the dial node (a KVRotateTo eased out exponentially).
    void doDrivingDial(cocos2d::CCNode* pDial);
    // One step of the spin at eased progress t (0 to 1).
    void makeSurePonterGift(float t);
    // Called by the spin's action when it reaches its end.
    void onSpinEnded();

    bool isSpinning() const { return m_bSpinning; }
    int getStepCounter() const { return m_nStepCounter; }
    float getTotalAngle() const { return m_fTotalAngle; }
    float getDuration() const { return m_fDuration; }
    float getCurrentAngle() const { return m_fCurrentAngle; }
    int getSlotCount() const { return m_nSlotCount; }
    int getLastTarget() const { return m_nLastTarget; }
    const cocos2d::CCPoint& getPointerPoint() const { return m_ptPointer; }
    void setPointerPoint(const cocos2d::CCPoint& pt) { m_ptPointer = pt; }
    const CLiveToken& getDialLiveToken() const { return m_dialToken; }

protected:
    // The pointer image shows the sector's icon.
    virtual void showPointerSector(int nSector) { (void)nSector; }
    // The pointer image shows this picture (the last gift's own, where the spin stops).
    virtual void showPointerIcon(const std::string& strIcon) { (void)strIcon; }
    // Slot k starts flying out.
    virtual void flyOutSlot(int nSlot) { (void)nSlot; }
    // The count-down seconds of the draw's record for this dial.
    virtual void onDrawSeconds(const s_Lottery& lottery) { (void)lottery; }
    // The dial state of the lottery entry data changes to "spinning".
    virtual void onSpinStarted() {}
    // The spin reached its end (flights already started go on).
    virtual void onSpinStopped() {}
    // Stops what the spin left running (the dial's action).
    void stopDial();

    bool m_bSpinning = false;
    int m_nStepCounter = 0;
    float m_fTotalAngle = 21600.0f;
    float m_fDuration = 3.0f;
    float m_fCurrentAngle = 0;
    int m_nSlotCount = 0;
    cocos2d::CCPoint m_ptPointer;
    int m_nLastTarget = 0;
    cocos2d::CCNode* m_pDial = nullptr;

private:
    void layGift(int nKind);
    void layGoods(const s_Lottery& lottery);
    void adjustCurAnglesForMoreTime(int nFrom, int nTo);

    CLiveToken m_dialToken;
};

// The dial's rotation action: on top of the engine's rotation it ends the owner's spin at the
// end and runs the owner's pointer check every step. It does nothing more once the owner is gone.
class KVRotateTo : public cocos2d::CCRotateTo
{
public:
    static KVRotateTo* create(float fDuration, float fAngle, CLotteryDial* pOwner);
    ~KVRotateTo() override = default;
    void update(float t) override;

private:
    CLotteryDial* m_pOwner = nullptr;
    CLiveRef m_ownerRef;
};

#endif
