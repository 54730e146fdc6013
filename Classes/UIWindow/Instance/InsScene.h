#ifndef __INS_SCENE_H__
#define __INS_SCENE_H__

#include "base/CCGeometry.h"

namespace cocos2d {
class CCNode;
}
namespace KelvoUI {
class CUIInterface;
}
struct SC_TNInstanceScene;

// One scene of a chapter on the world map: its building (image, label and stars by the
// scene's status) and, on the frontier scene, the player's avatar marker. The chapter owns it;
// the definition belongs to the definition store.
class CInsScene
{
public:
    explicit CInsScene(const SC_TNInstanceScene* pDefinition);
    ~CInsScene();
    CInsScene(const CInsScene&) = delete;
    CInsScene& operator=(const CInsScene&) = delete;

    // 0 locked, 1 open (the frontier), 2 passed.
    int GetStatus() const;
    // Draws the building into the chapter's scene container; grey with first set.
    void SetBuild(cocos2d::CCNode* pContainer, bool bFirst);
    // Shows the avatar marker on the frontier scene and removes it from any other.
    void SetGuide(cocos2d::CCNode* pContainer);

    const SC_TNInstanceScene* getDefinition() const { return m_pSCTNInstanceScene; }
    KelvoUI::CUIInterface* getUIBuild() const { return m_pUIBuild; }
    KelvoUI::CUIInterface* getUIGuide() const { return m_pUIGuide; }
    // The building's place in the scene container and its size, as last drawn.
    const cocos2d::CCRect& getRect() const { return m_rect; }

private:
    // Whether the scene's stage data is in memory or in its local file.
    bool hasInstanceData() const;
    int starsOfFirstStage() const;
    void removeGuide();

    const SC_TNInstanceScene* m_pSCTNInstanceScene;
    KelvoUI::CUIInterface* m_pUIBuild = nullptr;  // owned
    KelvoUI::CUIInterface* m_pUIGuide = nullptr;  // owned
    cocos2d::CCRect m_rect;
};

#endif
