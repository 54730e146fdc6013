#ifndef __KELVO_UI_NODE_DATA_H__
#define __KELVO_UI_NODE_DATA_H__

#include <string>
#include <vector>
#include "base/CCGeometry.h"
#include "base/CCObject.h"
#include "base/ccTypes.h"
#include "modules/UIWidget/UIDefine.h"

namespace KelvoUI {

// One "Property" as handed to a record. A null name or value leaves both texts empty.
class CUINodeAttrInput
{
public:
    CUINodeAttrInput(const char* szName, const char* szValue);

    std::string m_strName;
    std::string m_strValue;
};

// A record's attributes written back in the value forms the records read.
class CUINodeAttrOutput
{
public:
    struct SC_UINodeAttr
    {
        SC_UINodeAttr(const char* szName, const char* szValue);

        std::string m_strName;
        std::string m_strValue;
    };

    // Each appends one attribute under its name; nothing for a value outside the attribute
    // table or, for the two text forms, a null text.
    void pushValue_asBool(int eAttr, bool bValue);
    void pushValue_asFloat(int eAttr, float fValue);
    // The text converted from the multibyte character set to UTF-8.
    void pushValue_asStringUtf8(int eAttr, const char* szValue);
    void pushValue_asString(int eAttr, const char* szValue);

    std::vector<SC_UINodeAttr> m_vecAttr;
};

class CUINodeAttrBinder;

// The record of one layout node: the fields every widget kind shares. Records are made only
// by the layout cache's factory, which gives each its tag.
class CUINodeBaseData : public cocos2d::CCObject
{
public:
    CUINodeBaseData();
    virtual ~CUINodeBaseData();

    virtual E_UINodeType getUINodeType() = 0;
    // Appends the common attributes, then the kind's.
    virtual void outputData(CUINodeAttrOutput& output);
    // Takes one attribute: a common one, or one of the kind's; false leaves the record as it was.
    virtual bool inputData(CUINodeAttrInput& input);

    int m_nTag;
    std::vector<int> m_vecChildTag;
    std::string m_strName;
    int m_eAnchorType;
    int m_eDockType;
    bool m_bVisible;
    bool m_bEnable;
    cocos2d::CCRect m_rectAbsolute;
    cocos2d::CCRect m_rectRelative;

protected:
    // The kind's own fields in their output order; the base has none.
    virtual void bindAttributes(CUINodeAttrBinder& binder);

private:
    void bindCommon(CUINodeAttrBinder& binder);
};

class CUINodeData_Texture : public CUINodeBaseData
{
public:
    CUINodeData_Texture();
    E_UINodeType getUINodeType() override { return E_UINodeType_Texture; }

    std::string m_strImage;
    bool m_bFlipX;
    bool m_bFlipY;

protected:
    void bindAttributes(CUINodeAttrBinder& binder) override;
};

class CUINodeData_SpriteButton : public CUINodeBaseData
{
public:
    E_UINodeType getUINodeType() override { return E_UINodeType_SpriteButton; }

    std::string m_strNormalImage;
    std::string m_strSelectImage;
    std::string m_strDisableImage;

protected:
    void bindAttributes(CUINodeAttrBinder& binder) override;
};

class CUINodeData_Text : public CUINodeBaseData
{
public:
    CUINodeData_Text();
    E_UINodeType getUINodeType() override { return E_UINodeType_Text; }

    std::string m_strText;  // UTF-8, unlike every other layout text
    std::string m_strFont;
    float m_fFontSize;
    bool m_bReadOnly;
    int m_eTextDockType;
    cocos2d::ccColor3B m_colorText;
    cocos2d::ccColor3B m_colorRim;
    float m_fRimWidth;
    cocos2d::ccColor3B m_colorShadow;
    float m_fShadowWidth;
    float m_fShadowAngle;

protected:
    void bindAttributes(CUINodeAttrBinder& binder) override;
};

class CUINodeData_List : public CUINodeBaseData
{
public:
    CUINodeData_List();
    E_UINodeType getUINodeType() override { return E_UINodeType_List; }

    float m_fItemDist;
    float m_fMatrixItemDist;
    int m_eItemDockType;
    int m_eListType;
    std::string m_strUIFile;
    std::string m_strSideBarFile;
    std::string m_strSideBarBaseFile;
    float m_fSideBarWidth;

protected:
    void bindAttributes(CUINodeAttrBinder& binder) override;
};

class CUINodeData_Skeleton : public CUINodeBaseData
{
public:
    E_UINodeType getUINodeType() override { return E_UINodeType_Skeleton; }

    std::string m_strSkeletonFile;

protected:
    void bindAttributes(CUINodeAttrBinder& binder) override;
};

class CUINodeData_Effect : public CUINodeBaseData
{
public:
    E_UINodeType getUINodeType() override { return E_UINodeType_Effect; }

    std::string m_strEffectFile;

protected:
    void bindAttributes(CUINodeAttrBinder& binder) override;
};

// The common fields only.
class CUINodeData_Custom : public CUINodeBaseData
{
public:
    E_UINodeType getUINodeType() override { return E_UINodeType_Custom; }
};

class CUINodeData_ActionBtn : public CUINodeBaseData
{
public:
    E_UINodeType getUINodeType() override { return E_UINodeType_ActionBtn; }

    std::string m_strImage;

protected:
    void bindAttributes(CUINodeAttrBinder& binder) override;
};

class CUINodeData_NotePad : public CUINodeBaseData
{
public:
    CUINodeData_NotePad();
    E_UINodeType getUINodeType() override { return E_UINodeType_NotePad; }

    std::string m_strFont;
    float m_fFontSize;
    cocos2d::ccColor3B m_colorText;
    cocos2d::ccColor3B m_colorRim;
    float m_fRimWidth;
    cocos2d::ccColor3B m_colorShadow;
    float m_fShadowWidth;
    float m_fShadowAngle;
    std::string m_strSideBarFile;
    std::string m_strSideBarBaseFile;
    float m_fSideBarWidth;
    int m_eItemDockType;
    float m_fNoteOffset;
    int m_ePushAlignment;
    int m_eTextAlignment;

protected:
    void bindAttributes(CUINodeAttrBinder& binder) override;
};

class CUINodeData_FloatPad : public CUINodeBaseData
{
public:
    CUINodeData_FloatPad();
    E_UINodeType getUINodeType() override { return E_UINodeType_FloatPad; }

    std::string m_strFont;
    float m_fFontSize;
    float m_fNoteOffset;
    float m_fFloatSpeed;
    float m_fDefaultLineWidth;  // set by no attribute

protected:
    void bindAttributes(CUINodeAttrBinder& binder) override;
};

class CUINodeData_SliderBar : public CUINodeBaseData
{
public:
    CUINodeData_SliderBar();
    E_UINodeType getUINodeType() override { return E_UINodeType_SliderBar; }

    std::string m_strCapImage;
    std::string m_strBtnImage;
    float m_fBtnWidth;
    float m_fBtnHeight;
    float m_fProgress;

protected:
    void bindAttributes(CUINodeAttrBinder& binder) override;
};

}  // namespace KelvoUI

#endif
