#ifndef __FRIEND_PHOTO_H__
#define __FRIEND_PHOTO_H__

#include <string>

namespace KelvoUI {
class CUINode;
}

namespace ns_FriendPhoto {
// Shows a portrait named by the server. Only a bare image name the resources know is shown: a
// name with a folder part (or one no resource has) empties the image and opens no file.
void show(KelvoUI::CUINode* pNode, const std::string& strName);
}  // namespace ns_FriendPhoto

#endif
