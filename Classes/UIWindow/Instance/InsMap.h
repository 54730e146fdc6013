#ifndef __INS_MAP_H__
#define __INS_MAP_H__

#include <map>

namespace cocos2d {
class CCNode;
}
namespace KelvoUI {
class CUIInterface;
}
class CInsScene;
class CInsAward;

// One chapter of the world map: its layout in the window's container, with a building per
// scene and a star box per scene that has star-box awards. The window owns the chapters.
class CInsMap
{
public:
    // Creates, loads and draws the chapter in the container; null, with a log line, for bad
    // arguments, a chapter without scenes or with a repeated scene id, or a missing layout.
    static CInsMap* create_ins_map(cocos2d::CCNode* pContainer, int nInstanceType, int nTNWorldMapID);
    // Removes the layout from the container and frees the scenes and boxes.
    ~CInsMap();
    CInsMap(const CInsMap&) = delete;
    CInsMap& operator=(const CInsMap&) = delete;

    // The full redraw: once after creation, again only when forced.
    void RefreshElems(bool bForce);
    // Next-goal pass: every box, in ascending scene id, shows its star count only while no
    // earlier box of the pass fell short; bFound tells later chapters that one did.
    void SetStarsNumOfNextGoal(bool& bFound);

    int getInstanceType() const { return m_nInstanceType; }
    int getTNWorldMapID() const { return m_nTNWorldMapID; }
    bool isRefreshed() const { return m_bRefreshed; }
    KelvoUI::CUIInterface* getUI() const { return m_pUI; }
    // The layout's x in the container and its content width.
    float getPositionX() const;
    float getWidth() const;
    void setPositionX(float x);
    void moveByX(float dx);
    const std::map<int, CInsScene*>& getInsScenes() const { return m_mapInsScene; }
    const std::map<int, CInsAward*>& getInsAwards() const { return m_mapInsAward; }
    // The chapter layout's scene container; null without a layout.
    cocos2d::CCNode* getSceneContainer() const;

private:
    CInsMap() = default;
    bool LoadBasicInsScene();
    bool LoadBasicInsAward();
    void SetMapImage();
    void DrawElems(bool bFirst);
    void ClearInsScene();
    void ClearInsAward();

    KelvoUI::CUIInterface* m_pUI = nullptr;  // retained while the chapter lives
    int m_nInstanceType = -1;
    int m_nTNWorldMapID = -1;
    bool m_bRefreshed = false;
    std::map<int, CInsScene*> m_mapInsScene;
    std::map<int, CInsAward*> m_mapInsAward;
};

#endif
