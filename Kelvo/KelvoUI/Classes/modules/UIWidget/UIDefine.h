#ifndef __KELVO_UI_DEFINE_H__
#define __KELVO_UI_DEFINE_H__

// The words of the ".uii" layout files: widget kinds, attribute names and the names of the
// enumerated attribute values, each with its table and lookups. Names match exactly, case
// included. Every enumeration has a fixed int base so that a record can hold -1 for a name
// that is no word of its table.

namespace KelvoUI {

enum E_UINodeType : int
{
    E_UINodeType_Texture = 0,
    E_UINodeType_SpriteButton,
    E_UINodeType_Text,
    E_UINodeType_List,
    E_UINodeType_Skeleton,
    E_UINodeType_Effect,
    E_UINodeType_Custom,
    E_UINodeType_ActionBtn,
    E_UINodeType_NotePad,
    E_UINodeType_FloatPad,
    E_UINodeType_SliderBar,
    E_UINodeType_Count
};

enum E_UINodeAttrType : int
{
    E_UINodeAttr_AnchorType = 0,
    E_UINodeAttr_DockType,
    E_UINodeAttr_Visible,
    E_UINodeAttr_Enable,
    E_UINodeAttr_AbsolutePos,
    E_UINodeAttr_AbsoluteSize,
    E_UINodeAttr_RelativePos,
    E_UINodeAttr_RelativeSize,
    E_UINodeAttr_Image,
    E_UINodeAttr_FlipX,
    E_UINodeAttr_FlipY,
    E_UINodeAttr_NormalImage,
    E_UINodeAttr_SelelctImage,
    E_UINodeAttr_DisableImage,
    E_UINodeAttr_Text,
    E_UINodeAttr_Font,
    E_UINodeAttr_FontSize,
    E_UINodeAttr_ReadOnly,
    E_UINodeAttr_TextDockType,
    E_UINodeAttr_TextColor,
    E_UINodeAttr_TextRim,
    E_UINodeAttr_TextShadow,
    E_UINodeAttr_ItemDist,
    E_UINodeAttr_MatrixItemDist,
    E_UINodeAttr_ItemDockType,
    E_UINodeAttr_UIListType,
    E_UINodeAttr_UIFile,
    E_UINodeAttr_SideBarFile,
    E_UINodeAttr_SideBarBaseFile,
    E_UINodeAttr_SideBarWidth,
    E_UINodeAttr_SkeletonFile,
    E_UINodeAttr_EffectFile,
    E_UINodeAttr_NoteOffset,
    E_UINodeAttr_PushUp,
    E_UINodeAttr_PushAlignment,
    E_UINodeAttr_TextAlignment,
    E_UINodeAttr_FloatSpeed,
    E_UINodeAttr_CapImage,
    E_UINodeAttr_BtnImage,
    E_UINodeAttr_BtnWidth,
    E_UINodeAttr_BtnHeight,
    E_UINodeAttr_Progress,
    E_UINodeAttr_Count
};

enum E_UIAnchorType : int
{
    E_UIAnchor_LeftBottom = 0,
    E_UIAnchor_Center
};

enum E_UIDockType : int
{
    E_UIDock_LeftTop = 0,
    E_UIDock_LeftBottom,
    E_UIDock_RightTop,
    E_UIDock_RightBottom
};

enum E_UITextDockType : int
{
    E_UITextDock_Center = 0,
    E_UITextDock_LeftTop,
    E_UITextDock_LeftBottom,
    E_UITextDock_RightTop,
    E_UITextDock_RightBottom,
    E_UITextDock_Left,
    E_UITextDock_Right,
    E_UITextDock_Top,
    E_UITextDock_Bottom
};

enum E_UIPushAlignment : int
{
    E_UIPushAlign_Up = 0,
    E_UIPushAlign_Center,
    E_UIPushAlign_Down
};

enum E_UITextAlignment : int
{
    E_UITextAlign_Left = 0,
    E_UITextAlign_Center,
    E_UITextAlign_Right
};

enum E_UIItemDockType : int
{
    E_UIItemDock_Center = 0,
    E_UIItemDock_Left,
    E_UIItemDock_Right
};

enum E_UIListType : int
{
    E_UIListType_InColumns = 0,
    E_UIListType_InRows,
    E_UIListType_InMatrix
};

// One row of a vocabulary table.
struct SC_UITypeName
{
    int nType;
    const char* szName;
};

extern const SC_UITypeName ArrSC_UINodeType[E_UINodeType_Count];
extern const SC_UITypeName ArrSC_UINodeAttrType[E_UINodeAttr_Count];
extern const SC_UITypeName ArrSC_UIAnchorType[2];
extern const SC_UITypeName ArrSC_UIDockType[4];
extern const SC_UITypeName ArrSC_UITextDockType[9];
extern const SC_UITypeName ArrSC_UIPushAlignment[3];
extern const SC_UITypeName ArrSC_UITextAlignment[3];
extern const SC_UITypeName ArrSC_UIItemDockType[3];
extern const SC_UITypeName ArrSC_UIListType[3];

// Name to value: -1 for a null or empty text or a text that is no name of the table.
// Value to name: null outside the table; otherwise a text that lives as long as the process.
int getUINodeType_byTypeName(const char* szName);

int getUINodeAttrType_byTypeName(const char* szName);
const char* getUINodeAttrTypeName_byType(int eType);

int getUIAnchorType_byTypeName(const char* szName);
const char* getUIAnchorTypeName_byType(int eType);
int getUIDockType_byTypeName(const char* szName);
const char* getUIDockTypeName_byType(int eType);
int getUITextDockType_byTypeName(const char* szName);
const char* getUITextDockTypeName_byType(int eType);
int getUIPushAlignmentType_byTypeName(const char* szName);
const char* getUIPushAlignmentTypeName_byType(int eType);
int getUITextAlignmentType_byTypeName(const char* szName);
const char* getUITextAlignmentTypeName_byType(int eType);
int getUIItemDockType_byTypeName(const char* szName);
const char* getUIItemDockTypeName_byType(int eType);
int getUIListType_byTypeName(const char* szName);
const char* getUIListTypeName_byType(int eType);

}  // namespace KelvoUI

#endif
