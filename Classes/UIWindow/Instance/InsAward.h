#ifndef __INS_AWARD_H__
#define __INS_AWARD_H__

#include <vector>

#include "base/CCGeometry.h"

namespace cocos2d {
class CCNode;
}
namespace KelvoUI {
class CUIInterface;
}
struct SC_TNInstanceScene;
struct SC_TNInstanceStarBoxAward;

// The star box of one scene: locked, open (claimable) or empty (taken), placed by the scene's
// first award, which also names the stars it needs. The chapter owns it; the definitions belong
// to the definition store.
class CInsAward
{
public:
    CInsAward(const SC_TNInstanceScene* pScene, const std::vector<SC_TNInstanceStarBoxAward*>& vecAward);
    ~CInsAward();
    CInsAward(const CInsAward&) = delete;
    CInsAward& operator=(const CInsAward&) = delete;

    // Draws the box into the chapter's scene container; locked with first set.
    void SetBoxImage(cocos2d::CCNode* pContainer, bool bFirst);
    // Shows the stars obtained and needed when asked and the box is not claimable.
    void SetStarsNum(cocos2d::CCNode* pContainer, bool bShow);

    // The scene is passed on the server and the player's stars reach the first award.
    bool IsClaimable() const;
    bool IsPickedUp() const;

    const SC_TNInstanceScene* getScene() const { return m_pSCTNInstanceScene; }
    const std::vector<SC_TNInstanceStarBoxAward*>& getAwards() const { return m_vecSCTNInsAward; }
    KelvoUI::CUIInterface* getUIAward() const { return m_pUIAward; }
    const cocos2d::CCRect& getRect() const { return m_rect; }

private:
    const SC_TNInstanceScene* m_pSCTNInstanceScene;
    std::vector<SC_TNInstanceStarBoxAward*> m_vecSCTNInsAward;
    KelvoUI::CUIInterface* m_pUIAward = nullptr;  // owned
    cocos2d::CCRect m_rect;
};

#endif
