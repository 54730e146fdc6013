#ifndef __KELVO_UI_NODE_SKELETON_H__
#define __KELVO_UI_NODE_SKELETON_H__

#include <string>
#include "modules/UIWidget/UINode.h"

namespace KelvoUI {

class CSkeletonSprite;

// The "UISkeleton" widget: one skeleton sprite showing the ".sdp" file its layout record names.
// Freeing its resources drops the skeleton and keeps the name; recreating loads it again
// without restarting it, so a window calls playAction again after the page comes back.
class CUINode_Skeleton : public CUINode
{
public:
    CUINode_Skeleton();
    virtual ~CUINode_Skeleton();

    E_UINodeType getUINodeType() override { return E_UINodeType_Skeleton; }
    void createNode() override;
    void initNode() override;
    void freeRes() override;
    void recreateRes() override;

    // Loads a skeleton file into the sprite; null does nothing.
    void setSkeletonWithFile(const char* fileName);
    // Plays every part (PlayAction(true, finishClean, -1) on the sprite).
    void playAction(bool finishClean);
    void setActionLoop(bool loop);
    // The sprite, for windows that drive it directly; null before createNode.
    CSkeletonSprite* getSkeletonSprite() const { return m_pSkeletonSprite; }
    const std::string& getSkeletonFile() const { return m_strFileName; }

private:
    CSkeletonSprite* m_pSkeletonSprite;
    std::string m_strFileName;
};

}  // namespace KelvoUI

#endif
