#ifndef TARNELS_UI_TEST_UTIL_H
#define TARNELS_UI_TEST_UTIL_H

// Fixtures for the UI toolkit tests: file utilities that count reads, widgets of every kind
// that count the page's hooks, and small layout texts.

#include <map>
#include <string>
#include <vector>

#include "modules/UIWidget/UIDefine.h"

namespace cocos2d {
class CCRect;
class CCSpriteFrame;
class CCTexture2D;
}  // namespace cocos2d

namespace KelvoUI {
class CUINode;
class CUINodeBaseData;
}  // namespace KelvoUI

namespace uitest {

// Replaces the shared file utilities with ones that count getFileData calls per name.
void installCountingFileUtils();
int fileReads(const std::string& name);

// What the counting widgets were asked, by widget tag.
struct HookCounts
{
    int initNode = 0;
    int freeRes = 0;
    int recreateRes = 0;
    int updateUIExclusiveLevel = 0;
    int registerTouch = 0;
    int unregisterTouch = 0;
};
std::map<int, HookCounts>& hookCounts();

// Makes the factory build a counting widget of every kind, over that kind's own class. Widgets
// of the kinds listed answer isRespond() with true.
void useCountingWidgets(const std::vector<KelvoUI::E_UINodeType>& respondingKinds = {});
// Puts the factory back to the kinds' own classes.
void useOwnWidgets();

// A layout document: <UIWindow PlatformSize="..."> around the body.
std::string layout(const std::string& body, const std::string& platformSize = "w:960 h:640");
// One "UINode" element with its properties ("Name=Value" pairs) and nested body.
std::string node(const std::string& type, const std::string& name, const std::vector<std::string>& properties,
                 const std::string& children = "");

// The placement properties of a widget at (x, y), w x h, after the given ones.
std::vector<std::string> at(float x, float y, float w, float h, std::vector<std::string> more = {});

// The width of "A" and the line height the rich-text parser gives in the font at the size.
bool glyphSize(const char* font, float size, float& width, float& lineHeight);

// The record's outputData as "Name=Value" lines joined by "; ".
std::string dump(KelvoUI::CUINodeBaseData* pData);

// An image of the size made in memory and kept in the texture cache under the key, so that
// addImage and sprites made from the key find it. Its pixels are a gradient.
cocos2d::CCTexture2D* addTestImage(const std::string& key, int width, int height);
// A frame of the texture kept in the frame cache under the name, as a texture set would.
cocos2d::CCSpriteFrame* addTestFrame(const std::string& name, cocos2d::CCTexture2D* texture,
                                     const cocos2d::CCRect& rect, bool rotated = false);

}  // namespace uitest

#endif
