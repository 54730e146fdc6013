#ifndef __GUI_STORAGE_DATA_H__
#define __GUI_STORAGE_DATA_H__

#include <string>

#include "base/CCObject.h"

// The requests that change storage goods: merging hero pieces into a hero card, merging goods
// pieces into goods or equipment, resetting a hero's skill with a remould item, and selling or
// using one sub-goods item. Each reply is written into the user store and the player record at
// once; the instance keeps no state.
class CGuiStorageData : public cocos2d::CCObject
{
public:
    static CGuiStorageData* shared();
    static void purgeShared();
    ~CGuiStorageData() override;

    // Signed "doService" bodies; the sale's is empty for an empty key (nothing is sent then).
    std::string getComposeHeroPostData(const std::string& strTNStorageID);
    std::string getComposeGoodsPostData(const std::string& strTNStorageID);
    std::string getResetHeroSkillPostData(const std::string& strTNUserHeroCardsID, const std::string& strTNStorageID);
    std::string getSellGoodsPostData(const std::string& strPrimaryID, int nGoodsType, int nAmount);

    // 1 for an accepted reply (its records then stored in one write; nothing for one without
    // "info"), else 0 with the server's message shown. The merges post event 1 to the compose
    // window and the reset to its confirm window, when the reply carried "info".
    int parseComposeHeroData(const char* szReply);
    int parseComposeGoodsData(const char* szReply);
    int parseResetHeroSkillJsonData(const char* szReply);
    int parseSellGoodsJsonData(const char* szReply);

private:
    CGuiStorageData() = default;
    static CGuiStorageData* s_pShared;
};

#endif
