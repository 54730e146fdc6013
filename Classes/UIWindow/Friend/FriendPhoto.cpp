/*
 * Shows a server-named portrait on a texture node, or empties the node when the name fails the
 * checks.
 */
#include "UIWindow/Friend/FriendPhoto.h"

#include "modules/UIWidget/UINode_Texture.h"
#include "platform/KVResManager.h"

namespace ns_FriendPhoto {

void show(KelvoUI::CUINode* pNode, const std::string& strName)
{
    auto* pTexture = dynamic_cast<KelvoUI::CUINode_Texture*>(pNode);
    if (!pTexture) return;
    // "." and ".." hold no separator, so they need their own test; "a/b.png" already fails on the
    // slash.
    const bool bBare = !strName.empty() && strName.find_first_of("/\\") == std::string::npos && strName != "." &&
                       strName != "..";
    if (bBare && cocos2d::CKVResManager::shared()->getSpriteFrameByFile(strName.c_str())) {
        pTexture->setTexture(strName.c_str());
        return;
    }
    pTexture->setTexture("");
}

}  // namespace ns_FriendPhoto
