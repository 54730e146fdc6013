/*
 * Converts layout records between typed fields and name/value texts, in both directions from one
 * list of fields. A record kind lists its fields in bindAttributes, and a CUINodeAttrBinder passed
 * down that list either fills the field whose attribute matches the input or appends the fields to
 * the output. inputData turns the attribute name into its number and offers it to the common
 * fields, then to the kind's own; outputData runs the same two lists. A field's place in its list
 * is therefore its place in the output.
 */
#include "modules/UIWidget/UINodeData.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include "base/CCConsole.h"
#include "base_inc/KVMethod.h"

USING_NS_CC;
using KelvoHelper::CKVMethod;

namespace KelvoUI {

namespace {

const char* const kDefaultFont = "Arial Rounded MT Bold";

// Layout texts are UTF-8 and the records keep the multibyte set; ASCII is the same in both,
// which spares the converter for almost every value.
std::string toMbcs(const std::string& utf8)
{
    // The loop variable is unsigned because a signed char holds bytes from 0x80 up as negative
    // numbers, which would never pass the test below.
    for (unsigned char c : utf8) {
        if (c >= 0x80) {
            std::string out;
            CKVMethod::utf8_to_mbcs(utf8, out);
            return out;
        }
    }
    return utf8;
}

// Keeps the low eight bits, so an out-of-range component wraps instead of being clamped: 300 gives
// 44 and -1 gives 255.
GLubyte lowByte(int value) { return (GLubyte)(value & 0xFF); }

// A decimal number at the start of the text after white space, else 0. Hexadecimal, "inf" and
// "nan" are no decimal numbers, and a number beyond the float range reads as 0, so no layout
// can hand a widget an infinite or undefined size.
float readDecimal(const char* text)
{
    while (isspace((unsigned char)*text)) ++text;
    // p moves to the end of the accepted number, and only the text up to p reaches strtod. For
    // "0x10" it stops after the first 0, so the result is 0 and not 16.
    const char* p = text;
    if (*p == '+' || *p == '-') ++p;
    const char* digits = p;
    while (isdigit((unsigned char)*p)) ++p;
    if (*p == '.') {
        ++p;
        while (isdigit((unsigned char)*p)) ++p;
    }
    // No digit was found: the first test catches "", "-" and "abc", the second a lone ".". Both
    // ".5" and "5." get past it.
    if (p == digits || (p == digits + 1 && *digits == '.')) return 0;
    if (*p == 'e' || *p == 'E') {
        const char* exponent = p + 1;
        if (*exponent == '+' || *exponent == '-') ++exponent;
        // An exponent counts only with a digit behind it: "1e3" gives 1000, while "5e" and "5e+"
        // are cut back to 5.
        if (isdigit((unsigned char)*exponent)) {
            p = exponent;
            while (isdigit((unsigned char)*p)) ++p;
        }
    }
    double value = strtod(std::string(text, p).c_str(), nullptr);
    // strtod gives infinity on overflow, and "1e39" fits a double but not a float; both fail this
    // test. It is made on the double because converting an out-of-range double to float is
    // undefined.
    return std::fabs(value) <= FLT_MAX ? (float)value : 0.0f;
}

// Scanned sizes, positions and widths take "nan", "inf" and overflowing numbers as the
// scanner does; a widget laid out with them never ends its text or its motion.
void keepFinite(int eAttr, float& value)
{
    if (std::isfinite(value)) return;
    CCLog("CUINodeAttrBinder::keepFinite: %s is not a finite number, taken as 0", getUINodeAttrTypeName_byType(eAttr));
    value = 0.0f;
}

}  // namespace

// Walks a record's fields in output order in one of two modes: taking the text of one
// attribute into its field (input), or writing every field in its value form (output).
class CUINodeAttrBinder
{
public:
    typedef int (*NameToType)(const char*);
    typedef const char* (*TypeToName)(int);

    // Input mode. Only the address of strValue is kept, so the string must outlive the binder.
    CUINodeAttrBinder(int eAttr, const std::string& strValue)
        : m_pOutput(nullptr), m_eAttr(eAttr), m_pValue(&strValue), m_bTaken(false)
    {
    }
    explicit CUINodeAttrBinder(CUINodeAttrOutput& output)
        : m_pOutput(&output), m_eAttr(-1), m_pValue(nullptr), m_bTaken(false)
    {
    }

    // Tells that a field claimed the attribute, not that its text could be parsed: "w:abc" for a
    // size still counts as taken.
    bool taken() const { return m_bTaken; }

    void name(int eAttr, int& field, NameToType toType, TypeToName toName)
    {
        if (m_pOutput) {
            m_pOutput->pushValue_asString(eAttr, toName(field));
        } else if (take(eAttr)) {
            field = toType(toMbcs(*m_pValue).c_str());
        }
    }

    void flag(int eAttr, bool& field)
    {
        if (m_pOutput) {
            m_pOutput->pushValue_asBool(eAttr, field);
        } else if (take(eAttr)) {
            // Only the exact text "True" sets the flag; "true", "1" and an empty value clear it.
            field = *m_pValue == "True";
        }
    }

    void point(int eAttr, CCPoint& field)
    {
        if (m_pOutput) {
            m_pOutput->pushValue_asString(eAttr, CKVMethod::kvsprintf("x:%f y:%f", field.x, field.y).c_str());
        } else if (take(eAttr)) {
            // The scan writes straight into the field, so a coordinate it does not reach keeps its
            // value: "x:5" sets x to 5 and leaves y alone. The blank in the format matches any run
            // of white space, even none.
            sscanf(toMbcs(*m_pValue).c_str(), "x:%f y:%f", &field.x, &field.y);
            keepFinite(eAttr, field.x);
            keepFinite(eAttr, field.y);
        }
    }

    void size(int eAttr, CCSize& field)
    {
        if (m_pOutput) {
            m_pOutput->pushValue_asString(eAttr,
                                          CKVMethod::kvsprintf("w:%f h:%f", field.width, field.height).c_str());
        } else if (take(eAttr)) {
            sscanf(toMbcs(*m_pValue).c_str(), "w:%f h:%f", &field.width, &field.height);
            keepFinite(eAttr, field.width);
            keepFinite(eAttr, field.height);
        }
    }

    void number(int eAttr, float& field)
    {
        if (m_pOutput) {
            m_pOutput->pushValue_asFloat(eAttr, field);
        } else if (take(eAttr)) {
            // Unlike the scanned forms, a text without a number overwrites the field with 0
            // instead of leaving its default: "abc" for a SideBarWidth of 10 gives 0.
            field = readDecimal(m_pValue->c_str());
        }
    }

    // bUtf8: the text stays UTF-8 (only a text node's "Text").
    void text(int eAttr, std::string& field, bool bUtf8 = false)
    {
        if (m_pOutput) {
            if (bUtf8)
                m_pOutput->pushValue_asString(eAttr, field.c_str());
            else
                m_pOutput->pushValue_asStringUtf8(eAttr, field.c_str());
        } else if (take(eAttr)) {
            // Reading mirrors writing: a bUtf8 field passes unconverted both ways, while the
            // others go to the multibyte set on input and back to UTF-8 on output.
            field = bUtf8 ? *m_pValue : toMbcs(*m_pValue);
        }
    }

    void colour(int eAttr, ccColor3B& field) { colour(eAttr, field, nullptr, nullptr); }

    // A rim or shadow is written only when its width exceeds 1, as the layout editor did.
    void rim(int eAttr, ccColor3B& field, float& width)
    {
        // Widths of 0 and 1 write nothing, not even the colour, while 1.5 is written. The negated
        // comparison also skips a NaN width. Input has no such filter: a width of 0.5 is read and
        // kept.
        if (m_pOutput && !(width - 1.0f > 0.00001f)) return;
        colour(eAttr, field, &width, nullptr);
    }

    void shadow(int eAttr, ccColor3B& field, float& width, float& angle)
    {
        if (m_pOutput && !(width - 1.0f > 0.00001f)) return;
        colour(eAttr, field, &width, &angle);
    }

private:
    // The first field with the wanted attribute claims it and no later one can, so one input
    // reaches one bind line at most.
    bool take(int eAttr)
    {
        if (m_bTaken || eAttr != m_eAttr) return false;
        m_bTaken = true;
        return true;
    }

    // Each component read replaces its field; scanning stops at the first mismatch.
    void colour(int eAttr, ccColor3B& field, float* pWidth, float* pAngle)
    {
        if (m_pOutput) {
            std::string text = CKVMethod::kvsprintf("r=%d, g=%d, b=%d", field.r, field.g, field.b);
            if (pWidth) text += CKVMethod::kvsprintf(", width=%f", *pWidth);
            if (pAngle) text += CKVMethod::kvsprintf(", angle=%f", *pAngle);
            m_pOutput->pushValue_asString(eAttr, text.c_str());
            return;
        }
        if (!take(eAttr)) return;
        // The scan needs ints where the colour holds bytes. Starting from the current colour keeps
        // the components the text does not give: "r=10, g=20" on white gives 10, 20, 255.
        int r = field.r, g = field.g, b = field.b;
        std::string text = toMbcs(*m_pValue);
        if (pAngle)
            sscanf(text.c_str(), "r=%d, g=%d, b=%d, width=%f, angle=%f", &r, &g, &b, pWidth, pAngle);
        else if (pWidth)
            sscanf(text.c_str(), "r=%d, g=%d, b=%d, width=%f", &r, &g, &b, pWidth);
        else
            sscanf(text.c_str(), "r=%d, g=%d, b=%d", &r, &g, &b);
        field = ccc3(lowByte(r), lowByte(g), lowByte(b));
        if (pWidth) keepFinite(eAttr, *pWidth);
        if (pAngle) keepFinite(eAttr, *pAngle);
    }

    CUINodeAttrOutput* m_pOutput;
    int m_eAttr;
    const std::string* m_pValue;
    bool m_bTaken;
};

CUINodeAttrInput::CUINodeAttrInput(const char* szName, const char* szValue)
{
    if (szName && szValue) {
        m_strName = szName;
        m_strValue = szValue;
    }
}

CUINodeAttrOutput::SC_UINodeAttr::SC_UINodeAttr(const char* szName, const char* szValue)
{
    if (szName && szValue) {
        m_strName = szName;
        m_strValue = szValue;
    }
}

void CUINodeAttrOutput::pushValue_asBool(int eAttr, bool bValue)
{
    // "True" is the spelling CUINodeAttrBinder::flag compares with; another one would read back as
    // false.
    pushValue_asString(eAttr, bValue ? "True" : "False");
}

void CUINodeAttrOutput::pushValue_asFloat(int eAttr, float fValue)
{
    pushValue_asString(eAttr, CKVMethod::kvsprintf("%f", fValue).c_str());
}

void CUINodeAttrOutput::pushValue_asStringUtf8(int eAttr, const char* szValue)
{
    if (!szValue) return;
    std::string utf8;
    CKVMethod::mbcs_to_utf8(szValue, utf8);
    pushValue_asString(eAttr, utf8.c_str());
}

// The other push methods end here, so the name lookup and the null test apply to each form. Both
// texts are copied into the entry, which lets callers pass the c_str() of a temporary.
void CUINodeAttrOutput::pushValue_asString(int eAttr, const char* szValue)
{
    const char* szName = getUINodeAttrTypeName_byType(eAttr);
    if (!szName || !szValue) return;
    m_vecAttr.push_back(SC_UINodeAttr(szName, szValue));
}

// These defaults stay in force for attributes the layout leaves out, since inputData touches only
// the attribute it is given.
CUINodeBaseData::CUINodeBaseData()
    : m_nTag(0),
      m_eAnchorType(E_UIAnchor_LeftBottom),
      m_eDockType(E_UIDock_LeftBottom),
      m_bVisible(true),
      m_bEnable(true),
      m_rectAbsolute(CCRectZero),
      m_rectRelative(CCRectZero)
{
}

CUINodeBaseData::~CUINodeBaseData() {}

void CUINodeBaseData::outputData(CUINodeAttrOutput& output)
{
    // Entries are appended and the output is not cleared, so a second call with the same output
    // adds the attributes again.
    CUINodeAttrBinder binder(output);
    bindCommon(binder);
    bindAttributes(binder);
}

bool CUINodeBaseData::inputData(CUINodeAttrInput& input)
{
    int eAttr = getUINodeAttrType_byTypeName(input.m_strName.c_str());
    // An unknown name ends here. A known name that belongs to another kind, such as a font size
    // for a texture, gets further, but no field takes it and the result is false as well.
    if (eAttr < 0) return false;
    CUINodeAttrBinder binder(eAttr, input.m_strValue);
    bindCommon(binder);
    if (!binder.taken()) bindAttributes(binder);
    return binder.taken();
}

void CUINodeBaseData::bindAttributes(CUINodeAttrBinder&) {}

// The tag, the child tags and m_strName have no line here, so they are neither read from
// attributes nor written by outputData.
void CUINodeBaseData::bindCommon(CUINodeAttrBinder& b)
{
    b.name(E_UINodeAttr_AnchorType, m_eAnchorType, getUIAnchorType_byTypeName, getUIAnchorTypeName_byType);
    b.name(E_UINodeAttr_DockType, m_eDockType, getUIDockType_byTypeName, getUIDockTypeName_byType);
    b.flag(E_UINodeAttr_Visible, m_bVisible);
    b.flag(E_UINodeAttr_Enable, m_bEnable);
    b.point(E_UINodeAttr_AbsolutePos, m_rectAbsolute.origin);
    b.size(E_UINodeAttr_AbsoluteSize, m_rectAbsolute.size);
    b.point(E_UINodeAttr_RelativePos, m_rectRelative.origin);
    b.size(E_UINodeAttr_RelativeSize, m_rectRelative.size);
}

CUINodeData_Texture::CUINodeData_Texture() : m_bFlipX(false), m_bFlipY(false) {}

void CUINodeData_Texture::bindAttributes(CUINodeAttrBinder& b)
{
    b.text(E_UINodeAttr_Image, m_strImage);
    b.flag(E_UINodeAttr_FlipX, m_bFlipX);
    b.flag(E_UINodeAttr_FlipY, m_bFlipY);
}

void CUINodeData_SpriteButton::bindAttributes(CUINodeAttrBinder& b)
{
    b.text(E_UINodeAttr_NormalImage, m_strNormalImage);
    b.text(E_UINodeAttr_SelelctImage, m_strSelectImage);
    b.text(E_UINodeAttr_DisableImage, m_strDisableImage);
}

// With both widths at 0, rim and shadow stay out of the output until a width above 1 is set; a
// colour alone does not bring them in.
CUINodeData_Text::CUINodeData_Text()
    : m_strFont(kDefaultFont),
      m_fFontSize(24.0f),
      m_bReadOnly(true),
      m_eTextDockType(E_UITextDock_Center),
      m_colorText(ccWHITE),
      m_colorRim(ccWHITE),
      m_fRimWidth(0),
      m_colorShadow(ccWHITE),
      m_fShadowWidth(0),
      m_fShadowAngle(-45.0f)
{
}

void CUINodeData_Text::bindAttributes(CUINodeAttrBinder& b)
{
    b.text(E_UINodeAttr_Text, m_strText, true);
    b.text(E_UINodeAttr_Font, m_strFont);
    b.number(E_UINodeAttr_FontSize, m_fFontSize);
    b.flag(E_UINodeAttr_ReadOnly, m_bReadOnly);
    b.name(E_UINodeAttr_TextDockType, m_eTextDockType, getUITextDockType_byTypeName, getUITextDockTypeName_byType);
    b.colour(E_UINodeAttr_TextColor, m_colorText);
    b.rim(E_UINodeAttr_TextRim, m_colorRim, m_fRimWidth);
    b.shadow(E_UINodeAttr_TextShadow, m_colorShadow, m_fShadowWidth, m_fShadowAngle);
}

CUINodeData_List::CUINodeData_List()
    : m_fItemDist(0),
      m_fMatrixItemDist(0),
      m_eItemDockType(E_UIItemDock_Left),
      m_eListType(E_UIListType_InMatrix),
      m_fSideBarWidth(10.0f)
{
}

void CUINodeData_List::bindAttributes(CUINodeAttrBinder& b)
{
    b.number(E_UINodeAttr_ItemDist, m_fItemDist);
    b.number(E_UINodeAttr_MatrixItemDist, m_fMatrixItemDist);
    b.name(E_UINodeAttr_ItemDockType, m_eItemDockType, getUIItemDockType_byTypeName, getUIItemDockTypeName_byType);
    b.name(E_UINodeAttr_UIListType, m_eListType, getUIListType_byTypeName, getUIListTypeName_byType);
    b.text(E_UINodeAttr_UIFile, m_strUIFile);
    b.text(E_UINodeAttr_SideBarFile, m_strSideBarFile);
    b.text(E_UINodeAttr_SideBarBaseFile, m_strSideBarBaseFile);
    b.number(E_UINodeAttr_SideBarWidth, m_fSideBarWidth);
}

void CUINodeData_Skeleton::bindAttributes(CUINodeAttrBinder& b) { b.text(E_UINodeAttr_SkeletonFile, m_strSkeletonFile); }

void CUINodeData_Effect::bindAttributes(CUINodeAttrBinder& b) { b.text(E_UINodeAttr_EffectFile, m_strEffectFile); }

// E_UINodeAttr_Image also serves CUINodeData_Texture; the virtual bindAttributes of the record at
// hand decides which field it fills.
void CUINodeData_ActionBtn::bindAttributes(CUINodeAttrBinder& b) { b.text(E_UINodeAttr_Image, m_strImage); }

CUINodeData_NotePad::CUINodeData_NotePad()
    : m_strFont(kDefaultFont),
      m_fFontSize(30.0f),
      m_colorText(ccWHITE),
      m_colorRim(ccWHITE),
      m_fRimWidth(0),
      m_colorShadow(ccWHITE),
      m_fShadowWidth(0),
      m_fShadowAngle(0),
      m_fSideBarWidth(10.0f),
      m_eItemDockType(E_UIItemDock_Left),
      m_fNoteOffset(0),
      m_ePushAlignment(E_UIPushAlign_Down),
      m_eTextAlignment(E_UITextAlign_Center)
{
}

// The font and colour attributes are those of CUINodeData_Text, but E_UINodeAttr_Text has no line
// here, so inputData refuses it for this record and returns false.
void CUINodeData_NotePad::bindAttributes(CUINodeAttrBinder& b)
{
    b.text(E_UINodeAttr_Font, m_strFont);
    b.number(E_UINodeAttr_FontSize, m_fFontSize);
    b.colour(E_UINodeAttr_TextColor, m_colorText);
    b.rim(E_UINodeAttr_TextRim, m_colorRim, m_fRimWidth);
    b.shadow(E_UINodeAttr_TextShadow, m_colorShadow, m_fShadowWidth, m_fShadowAngle);
    b.text(E_UINodeAttr_SideBarFile, m_strSideBarFile);
    b.text(E_UINodeAttr_SideBarBaseFile, m_strSideBarBaseFile);
    b.number(E_UINodeAttr_SideBarWidth, m_fSideBarWidth);
    b.name(E_UINodeAttr_ItemDockType, m_eItemDockType, getUIItemDockType_byTypeName, getUIItemDockTypeName_byType);
    b.number(E_UINodeAttr_NoteOffset, m_fNoteOffset);
    b.name(E_UINodeAttr_PushAlignment, m_ePushAlignment, getUIPushAlignmentType_byTypeName,
           getUIPushAlignmentTypeName_byType);
    b.name(E_UINodeAttr_TextAlignment, m_eTextAlignment, getUITextAlignmentType_byTypeName,
           getUITextAlignmentTypeName_byType);
}

CUINodeData_FloatPad::CUINodeData_FloatPad()
    : m_strFont(kDefaultFont), m_fFontSize(30.0f), m_fNoteOffset(0), m_fFloatSpeed(50.0f), m_fDefaultLineWidth(0)
{
}

void CUINodeData_FloatPad::bindAttributes(CUINodeAttrBinder& b)
{
    b.text(E_UINodeAttr_Font, m_strFont);
    b.number(E_UINodeAttr_FontSize, m_fFontSize);
    b.number(E_UINodeAttr_NoteOffset, m_fNoteOffset);
    b.number(E_UINodeAttr_FloatSpeed, m_fFloatSpeed);
}

CUINodeData_SliderBar::CUINodeData_SliderBar()
    : m_fBtnWidth(50.0f), m_fBtnHeight(50.0f), m_fProgress(1.0f)
{
}

// Numbers are stored as read, without a range check: a Progress of 1.5 reaches the record as 1.5.
void CUINodeData_SliderBar::bindAttributes(CUINodeAttrBinder& b)
{
    b.text(E_UINodeAttr_CapImage, m_strCapImage);
    b.text(E_UINodeAttr_BtnImage, m_strBtnImage);
    b.number(E_UINodeAttr_BtnWidth, m_fBtnWidth);
    b.number(E_UINodeAttr_BtnHeight, m_fBtnHeight);
    b.number(E_UINodeAttr_Progress, m_fProgress);
}

}  // namespace KelvoUI
