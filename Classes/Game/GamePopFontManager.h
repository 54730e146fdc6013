#ifndef __GAME_POP_FONT_MANAGER_H__
#define __GAME_POP_FONT_MANAGER_H__

namespace cocos2d {
class CCNode;
}

// The floating numbers of the battle screens.
class GamePopFontManager
{
public:
    // A number in the bitmap font that pops on the parent at (x, y) at z-order 8 and floats
    // away: from half the scale up to (1.5, 1.2) times it in 0.2 s, back in 0.3 s, 64 points up
    // in 0.5 s, removed. A critical hit (flag 0x80) also pops "baoji_pop.png" above it. Nothing
    // without a parent or the font.
    static void createPopNum_ver1(cocos2d::CCNode* pParent, const char* szFont, const char* szText, int x, int y,
                                  int nFlags, float fScaleX, float fScaleY);

private:
    GamePopFontManager() = delete;
};

#endif
