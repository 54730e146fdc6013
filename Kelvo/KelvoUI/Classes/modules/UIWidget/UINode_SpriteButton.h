#ifndef __KELVO_UI_NODE_SPRITEBUTTON_H__
#define __KELVO_UI_NODE_SPRITEBUTTON_H__

#include <string>
#include "modules/UIWidget/UINode.h"

namespace cocos2d {
class CCMenu;
class CCMenuItemSprite;
class CCSprite;
}

namespace KelvoUI {

// The button events a window can hook, in the menu item's order of extra callbacks.
enum E_SpriteButtonEvent : int
{
    E_SpriteButtonEvent_Activate = 0,    // a completed tap
    E_SpriteButtonEvent_Selected = 1,    // the finger goes down on it or comes back over it
    E_SpriteButtonEvent_Unselected = 2,  // the finger lifts or slides off
};

// Widget kind 1: a push button with normal, pressed and disabled images, made of an engine
// menu holding one image item. A tap gives selected, unselected, activate; the item calls the
// window's member functions hooked with setEvent. Taps reach it only while its page's level
// is at least the dispatcher's.
class CUINode_SpriteButton : public CUINode
{
public:
    CUINode_SpriteButton();
    virtual ~CUINode_SpriteButton();

    E_UINodeType getUINodeType() override { return E_UINodeType_SpriteButton; }
    void createNode() override;
    void initNode() override;
    void freeRes() override;
    void recreateRes() override;
    void updateUISize() override;
    void updateUIExclusiveLevel() override;
    bool registerTouch() override;
    bool unregisterTouch() override;
    bool isEnable() override;
    void setEnable(bool bEnable) override;
    bool isRespond() override;
    void onSelected() override;
    void onUnselected() override;
    void onActivate() override;
    void setOpacity(GLubyte opacity) override;

    // Nothing happens for a null target, an event above 2 or a button without its item.
    void setEvent(cocos2d::CCObject* pTarget, E_SpriteButtonEvent eEvent, cocos2d::SEL_CallFunc pfn);
    void setEvent(cocos2d::CCObject* pTarget, E_SpriteButtonEvent eEvent, cocos2d::SEL_CallFuncP pfn, void* pArg);
    void setEvent(cocos2d::CCObject* pTarget, E_SpriteButtonEvent eEvent, cocos2d::SEL_CallFuncI pfn, int nArg);

    // A file equal to the remembered bare name changes nothing, so a name with a folder always
    // reloads; a file without a frame gives an empty image.
    void setNormalImage(const char* szFile);
    void setSelectImage(const char* szFile);
    void setDisableImage(const char* szFile);

    // The item, for windows that give it a tag or an engine listener.
    cocos2d::CCMenuItemSprite* getMenuItem() const { return m_pMenuItem; }
    cocos2d::CCMenu* getMenu() const;
    const std::string& getNormalImageName() const { return m_strNormalImage; }
    // The pressed and disabled images of a layout are built when first shown or asked about.
    const std::string& getSelectImageName();
    const std::string& getDisableImageName();

private:
    enum E_Image
    {
        E_Image_Normal,
        E_Image_Select,
        E_Image_Disable,
    };
    class CMenuItem;
    void setImage(E_Image eImage, const char* szFile);
    std::string& imageName(E_Image eImage);
    // Remembers the file to build when the item first shows the image.
    void deferImage(E_Image eImage, const std::string& strFile);
    void buildDeferredImage(E_Image eImage);
    // The item's setter of the same form for the event.
    template <class Fn, class... Arg>
    void hookEvent(cocos2d::CCObject* pTarget, E_SpriteButtonEvent eEvent, Fn pfn, Arg... arg);

    cocos2d::CCMenuItemSprite* m_pMenuItem;
    std::string m_strNormalImage;
    std::string m_strSelectImage;
    std::string m_strDisableImage;
    bool m_bDeferred[3];
    std::string m_strDeferred[3];
    // Freed and not loaded from the layout since: a pooled page reset before it enters has
    // loaded its buttons already.
    bool m_bResFreed;
};

}  // namespace KelvoUI

#endif
