/*
 * Checks both directions of the UI vocabulary tables, from name to number and from number to name.
 * One table of cases drives the lookups by name, a second the lookups by value, and a last test
 * sends the attribute names through both directions. Unknown names are expected to give -1 and
 * unknown values a null pointer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "modules/UIWidget/UIDefine.h"

using namespace KelvoUI;

TEST(UIVocabulary, LookupsByNameAndValue)
{
    struct Case
    {
        const char* what;
        std::function<int(const char*)> byName;
        const char* name;
        int expected;
    };
    // Matching is exact: a different case, a leading space, an empty name and a null name all give
    // -1. The vocabularies number their words separately, so a word must go to the right lookup:
    // Center is 1 as an anchor, 0 as a text dock and -1 as a dock. SelelctImage is the spelling
    // the table holds, and the corrected spelling is unknown to it.
    const Case byName[] = {
        {"kind", getUINodeType_byTypeName, "UIText", 2},
        {"kind", getUINodeType_byTypeName, "uitext", -1},
        {"kind", getUINodeType_byTypeName, " UIText", -1},
        {"kind", getUINodeType_byTypeName, "", -1},
        {"kind", getUINodeType_byTypeName, nullptr, -1},
        {"kind", getUINodeType_byTypeName, "UISliderBar", 10},
        {"attribute", getUINodeAttrType_byTypeName, "SelelctImage", 12},
        {"attribute", getUINodeAttrType_byTypeName, "SelectImage", -1},
        {"attribute", getUINodeAttrType_byTypeName, "PushUp", 33},
        {"attribute", getUINodeAttrType_byTypeName, "AnchorType", 0},
        {"attribute", getUINodeAttrType_byTypeName, "", -1},
        {"attribute", getUINodeAttrType_byTypeName, nullptr, -1},
        {"anchor", getUIAnchorType_byTypeName, "LeftBottom", 0},
        {"anchor", getUIAnchorType_byTypeName, "Center", 1},
        {"dock", getUIDockType_byTypeName, "LeftBottom", 1},
        {"dock", getUIDockType_byTypeName, "Center", -1},
        {"text dock", getUITextDockType_byTypeName, "Center", 0},
        {"push", getUIPushAlignmentType_byTypeName, "Center", 1},
        {"text alignment", getUITextAlignmentType_byTypeName, "Right", 2},
        {"item dock", getUIItemDockType_byTypeName, "Center", 0},
        {"list", getUIListType_byTypeName, "InMatrix", 2},
        {"list", getUIListType_byTypeName, nullptr, -1},
    };
    for (const Case& c : byName) {
        EXPECT_EQ(c.byName(c.name), c.expected) << c.what << " " << (c.name ? c.name : "(null)");
        // The attribute map is built once; asking again gives the same answer.
        EXPECT_EQ(c.byName(c.name), c.expected) << c.what << " again";
    }

    struct NameCase
    {
        const char* what;
        std::function<const char*(int)> byValue;
        int value;
        const char* expected;
    };
    // The ends of a range are probed from both sides: attribute 41 still has a name, while 42 and
    // -1 give null.
    const NameCase byValue[] = {
        {"attribute", getUINodeAttrTypeName_byType, 41, "Progress"},
        {"attribute", getUINodeAttrTypeName_byType, 12, "SelelctImage"},
        {"attribute", getUINodeAttrTypeName_byType, 42, nullptr},
        {"attribute", getUINodeAttrTypeName_byType, -1, nullptr},
        {"text dock", getUITextDockTypeName_byType, 8, "Bottom"},
        {"text dock", getUITextDockTypeName_byType, 9, nullptr},
        {"anchor", getUIAnchorTypeName_byType, 1, "Center"},
        {"dock", getUIDockTypeName_byType, 3, "RightBottom"},
        {"dock", getUIDockTypeName_byType, -1, nullptr},
        {"push", getUIPushAlignmentTypeName_byType, 2, "Down"},
        {"text alignment", getUITextAlignmentTypeName_byType, 3, nullptr},
        {"item dock", getUIItemDockTypeName_byType, 1, "Left"},
        {"list", getUIListTypeName_byType, 0, "InColumns"},
    };
    for (const NameCase& c : byValue) {
        const char* name = c.byValue(c.value);
        // Null is compared as a pointer, other names by their characters, since equal texts may
        // lie at different addresses.
        if (!c.expected)
            EXPECT_EQ(name, nullptr) << c.what << " " << c.value;
        else
            EXPECT_STREQ(name, c.expected) << c.what << " " << c.value;
    }
}

TEST(UIVocabulary, EveryAttributeNameGoesBothWays)
{
    for (int i = 0; i < E_UINodeAttr_Count; ++i) {
        const char* name = getUINodeAttrTypeName_byType(i);
        // A gap in the numbering stops the test, because the name is used below. Two values
        // sharing one name would fail the next check, as the reverse lookup can return just one of
        // them.
        ASSERT_NE(name, nullptr) << i;
        EXPECT_EQ(getUINodeAttrType_byTypeName(name), i) << name;
    }
}
