/*
 * Holds the word tables of the layout format and converts between words and enumeration values.
 * Each table pairs a value with its name, and two shared templates do the searching for nearly all
 * the lookups. Attribute names are the exception: they are looked up through a hash map filled
 * from their table on first use. Value-to-name lookups index the table directly, so rows must stay
 * in the order of their enumeration.
 */
#include "modules/UIWidget/UIDefine.h"

#include <cstring>
#include <string>
#include <unordered_map>

namespace KelvoUI {

// The length comes from the enumeration's count. A new kind needs its row here, since a missing
// one would be zero-filled and leave a null name for strcmp to read.
const SC_UITypeName ArrSC_UINodeType[E_UINodeType_Count] = {
    {E_UINodeType_Texture, "UITexture"},     {E_UINodeType_SpriteButton, "UISpriteButton"},
    {E_UINodeType_Text, "UIText"},           {E_UINodeType_List, "UIList"},
    {E_UINodeType_Skeleton, "UISkeleton"},   {E_UINodeType_Effect, "UIEffect"},
    {E_UINodeType_Custom, "UICustom"},       {E_UINodeType_ActionBtn, "UIActionBtn"},
    {E_UINodeType_NotePad, "UINotePad"},     {E_UINodeType_FloatPad, "UIFloatPad"},
    {E_UINodeType_SliderBar, "UISliderBar"},
};

// Row order must follow the enumeration, because the value is used as an index for the name. A
// missing row would also put a null name into the map built below.
const SC_UITypeName ArrSC_UINodeAttrType[E_UINodeAttr_Count] = {
    {E_UINodeAttr_AnchorType, "AnchorType"},
    {E_UINodeAttr_DockType, "DockType"},
    {E_UINodeAttr_Visible, "Visible"},
    {E_UINodeAttr_Enable, "Enable"},
    {E_UINodeAttr_AbsolutePos, "AbsolutePos"},
    {E_UINodeAttr_AbsoluteSize, "AbsoluteSize"},
    {E_UINodeAttr_RelativePos, "RelativePos"},
    {E_UINodeAttr_RelativeSize, "RelativeSize"},
    {E_UINodeAttr_Image, "Image"},
    {E_UINodeAttr_FlipX, "FlipX"},
    {E_UINodeAttr_FlipY, "FlipY"},
    {E_UINodeAttr_NormalImage, "NormalImage"},
    // The layout files spell it this way.
    {E_UINodeAttr_SelelctImage, "SelelctImage"},
    {E_UINodeAttr_DisableImage, "DisableImage"},
    {E_UINodeAttr_Text, "Text"},
    {E_UINodeAttr_Font, "Font"},
    {E_UINodeAttr_FontSize, "FontSize"},
    {E_UINodeAttr_ReadOnly, "ReadOnly"},
    {E_UINodeAttr_TextDockType, "TextDockType"},
    {E_UINodeAttr_TextColor, "TextColor"},
    {E_UINodeAttr_TextRim, "TextRim"},
    {E_UINodeAttr_TextShadow, "TextShadow"},
    {E_UINodeAttr_ItemDist, "ItemDist"},
    {E_UINodeAttr_MatrixItemDist, "MatrixItemDist"},
    {E_UINodeAttr_ItemDockType, "ItemDockType"},
    {E_UINodeAttr_UIListType, "UIListType"},
    {E_UINodeAttr_UIFile, "UIFile"},
    {E_UINodeAttr_SideBarFile, "SideBarFile"},
    {E_UINodeAttr_SideBarBaseFile, "SideBarBaseFile"},
    {E_UINodeAttr_SideBarWidth, "SideBarWidth"},
    {E_UINodeAttr_SkeletonFile, "SkeletonFile"},
    {E_UINodeAttr_EffectFile, "EffectFile"},
    {E_UINodeAttr_NoteOffset, "NoteOffset"},
    {E_UINodeAttr_PushUp, "PushUp"},
    {E_UINodeAttr_PushAlignment, "PushAlignment"},
    {E_UINodeAttr_TextAlignment, "TextAlignment"},
    {E_UINodeAttr_FloatSpeed, "FloatSpeed"},
    {E_UINodeAttr_CapImage, "CapImage"},
    {E_UINodeAttr_BtnImage, "BtnImage"},
    {E_UINodeAttr_BtnWidth, "BtnWidth"},
    {E_UINodeAttr_BtnHeight, "BtnHeight"},
    {E_UINodeAttr_Progress, "Progress"},
};

// The length is written out here and again in the header, so a new value means changing both along
// with the enumeration. The same goes for the tables below.
const SC_UITypeName ArrSC_UIAnchorType[2] = {{E_UIAnchor_LeftBottom, "LeftBottom"}, {E_UIAnchor_Center, "Center"}};

const SC_UITypeName ArrSC_UIDockType[4] = {
    {E_UIDock_LeftTop, "LeftTop"},
    {E_UIDock_LeftBottom, "LeftBottom"},
    {E_UIDock_RightTop, "RightTop"},
    {E_UIDock_RightBottom, "RightBottom"},
};

// "Center" is 0 here but 1 in the anchor table. The same word can have different values in
// different tables, so a value only has meaning together with its own table.
const SC_UITypeName ArrSC_UITextDockType[9] = {
    {E_UITextDock_Center, "Center"},     {E_UITextDock_LeftTop, "LeftTop"},
    {E_UITextDock_LeftBottom, "LeftBottom"}, {E_UITextDock_RightTop, "RightTop"},
    {E_UITextDock_RightBottom, "RightBottom"}, {E_UITextDock_Left, "Left"},
    {E_UITextDock_Right, "Right"},       {E_UITextDock_Top, "Top"},
    {E_UITextDock_Bottom, "Bottom"},
};

// "Center" is the middle value, 1, here and in the text alignment table.
const SC_UITypeName ArrSC_UIPushAlignment[3] = {
    {E_UIPushAlign_Up, "Up"}, {E_UIPushAlign_Center, "Center"}, {E_UIPushAlign_Down, "Down"}};

const SC_UITypeName ArrSC_UITextAlignment[3] = {
    {E_UITextAlign_Left, "Left"}, {E_UITextAlign_Center, "Center"}, {E_UITextAlign_Right, "Right"}};

// "Center" comes first, so it is 0, unlike in the two alignment tables above.
const SC_UITypeName ArrSC_UIItemDockType[3] = {
    {E_UIItemDock_Center, "Center"}, {E_UIItemDock_Left, "Left"}, {E_UIItemDock_Right, "Right"}};

const SC_UITypeName ArrSC_UIListType[3] = {
    {E_UIListType_InColumns, "InColumns"}, {E_UIListType_InRows, "InRows"}, {E_UIListType_InMatrix, "InMatrix"}};

namespace {

// The row count is deduced from the array type, so the loop always fits the table it is given. The
// whole text has to match: "UIText" gives 2 and "UITexture" gives 0, while "uitext" gives -1.
template <unsigned N>
int typeByName(const SC_UITypeName (&table)[N], const char* szName)
{
    if (!szName || !*szName) return -1;
    for (unsigned i = 0; i < N; ++i) {
        if (strcmp(table[i].szName, szName) == 0) return table[i].nType;
    }
    return -1;
}

// The rows are in value order, so the value is the index once it is in range.
template <unsigned N>
const char* nameByType(const SC_UITypeName (&table)[N], int eType)
{
    // The cast turns a negative value into a very large one, so a single comparison rejects both
    // ends. For -1, which records may hold for an unknown word, the answer is null instead of a
    // read before the table.
    return (unsigned)eType < N ? table[eType].szName : nullptr;
}

}  // namespace

// The -1 for an unknown word is passed on by the serializer, which then skips the node and its
// contents.
int getUINodeType_byTypeName(const char* szName) { return typeByName(ArrSC_UINodeType, szName); }

// Every "Property" of every layout asks this, so it goes through a map built once.
int getUINodeAttrType_byTypeName(const char* szName)
{
    // Null has to be turned away before the lookup, because the map's key is a std::string and
    // cannot be built from a null pointer.
    if (!szName || !*szName) return -1;
    // A function-local static is initialised on the first call that reaches it, and the language
    // makes that initialisation safe between threads. Afterwards the map is only read.
    static const std::unordered_map<std::string, int> s_mapByName = [] {
        std::unordered_map<std::string, int> map;
        // emplace keeps the first entry for a repeated name, the same answer a scan from the top
        // of the table would give.
        for (const SC_UITypeName& row : ArrSC_UINodeAttrType) map.emplace(row.szName, row.nType);
        return map;
    }();
    auto it = s_mapByName.find(szName);
    return it == s_mapByName.end() ? -1 : it->second;
}

// Indexes the table, not the map: 8 gives "Image", and E_UINodeAttr_Count or above gives null.
const char* getUINodeAttrTypeName_byType(int eType) { return nameByType(ArrSC_UINodeAttrType, eType); }

// From here on each pair of functions binds the two templates to one table. For a word in the
// table the pair is a round trip: "Center" gives 1 here, and 1 gives "Center" back.
int getUIAnchorType_byTypeName(const char* szName) { return typeByName(ArrSC_UIAnchorType, szName); }
const char* getUIAnchorTypeName_byType(int eType) { return nameByType(ArrSC_UIAnchorType, eType); }
int getUIDockType_byTypeName(const char* szName) { return typeByName(ArrSC_UIDockType, szName); }
const char* getUIDockTypeName_byType(int eType) { return nameByType(ArrSC_UIDockType, eType); }
int getUITextDockType_byTypeName(const char* szName) { return typeByName(ArrSC_UITextDockType, szName); }
const char* getUITextDockTypeName_byType(int eType) { return nameByType(ArrSC_UITextDockType, eType); }
int getUIPushAlignmentType_byTypeName(const char* szName) { return typeByName(ArrSC_UIPushAlignment, szName); }
const char* getUIPushAlignmentTypeName_byType(int eType) { return nameByType(ArrSC_UIPushAlignment, eType); }
int getUITextAlignmentType_byTypeName(const char* szName) { return typeByName(ArrSC_UITextAlignment, szName); }
const char* getUITextAlignmentTypeName_byType(int eType) { return nameByType(ArrSC_UITextAlignment, eType); }
int getUIItemDockType_byTypeName(const char* szName) { return typeByName(ArrSC_UIItemDockType, szName); }
const char* getUIItemDockTypeName_byType(int eType) { return nameByType(ArrSC_UIItemDockType, eType); }
int getUIListType_byTypeName(const char* szName) { return typeByName(ArrSC_UIListType, szName); }
const char* getUIListTypeName_byType(int eType) { return nameByType(ArrSC_UIListType, eType); }

}  // namespace KelvoUI
