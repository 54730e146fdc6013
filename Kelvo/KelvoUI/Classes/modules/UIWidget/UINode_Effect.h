#ifndef __KELVO_UI_NODE_EFFECT_H__
#define __KELVO_UI_NODE_EFFECT_H__

#include <string>
#include "modules/UIWidget/UINode.h"

namespace cocos2d {
class CCParticleSystem;
}

namespace KelvoUI {

// The "UIEffect" widget: one particle effect from the file its layout record names, loaded
// stopped. Windows play it with the engine's resetSystem and stop it with stopSystem.
class CUINode_Effect : public CUINode
{
public:
    CUINode_Effect();
    virtual ~CUINode_Effect();

    E_UINodeType getUINodeType() override { return E_UINodeType_Effect; }
    // The system is made when a file is set.
    void createNode() override {}
    void initNode() override;
    // Drops the system and keeps the file name.
    void freeRes() override;
    // Builds a new, stopped system from the kept name.
    void recreateRes() override;

    // The current name changes nothing (even after freeRes); a new name replaces the system with
    // a stopped one, or leaves none when the file cannot be loaded.
    void setEffectByFile(const char* file);
    cocos2d::CCParticleSystem* getEffect() const { return m_pEffect; }
    const std::string& getEffectFile() const { return m_strEffectFile; }

private:
    // Removes the system from the widget and hands the widget's reference to the pool.
    void dropEffect();

    cocos2d::CCParticleSystem* m_pEffect;
    std::string m_strEffectFile;
};

}  // namespace KelvoUI

#endif
