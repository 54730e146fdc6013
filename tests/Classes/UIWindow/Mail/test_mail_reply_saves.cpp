// A mail's claimed attachments with writes that fail (see ReplySaves.h), with the stand-in
// server's own reply for the sample user's mail 5001 (a hero card and skill cards).

#include <gtest/gtest.h>

#include <string>

#include "DataPool/MailData/MailData.h"
#include "ReplySaves.h"
#include "UIWindow/Mail/GUIMailData.h"
#include "UIWindow/Mail/GuiMail.h"
#include "UIWindow/Mail/GuiMailText.h"

using namespace KelvoDB;
using namespace windowkit;

namespace {

std::string g_strReply;

bool holdsMail(const char* szId)
{
    return CMailData::shared()->getSCTNUserEmail(szId) != nullptr;
}

}  // namespace

TEST(MailReplySaves, AClaimIsKeptWholeOrNotAtAll)
{
    const std::vector<ReplySaveCase> cases = {
        {"CGuiMailText (userGetEmailReward)", TblUserData_TNUserHeroCards, true,
         [](WindowDriver& d) {
             CMailData::purgeShared();
             CGUIMailData::purgeShared();
             sampleUser(d);
             const std::string strMailbox = d.send(CMailData::shared()->getPostData(true));
             ASSERT_EQ(1, CMailData::shared()->parseJsonData(strMailbox.c_str(), false)) << strMailbox;
             d.fetch(E_UIWND_MainScene_V2);
             ASSERT_NE(nullptr, d.push(E_UIWND_Mail));
             cc_params params;
             params.push_back("5001");
             ASSERT_NE(nullptr, d.pushWindow(E_UIWND_MailText, params));
             g_strReply = d.send(CGUIMailData::shared()->getMailAttachPostData("5001"));
             ASSERT_NE(std::string::npos, g_strReply.find("TNUserSkillCards")) << g_strReply;
         },
         [](WindowDriver& d) {
             d.fetch<CGuiMailText>(E_UIWND_MailText)->getAttachCallback((void*)g_strReply.c_str());
             d.step(2);
             return !d.isOpen(E_UIWND_MailText);
         },
         [](WindowDriver& d, bool bStored) {
             // The mail leaves the box only with its goods kept.
             EXPECT_EQ(!bStored, holdsMail("5001"));
             if (bStored) { EXPECT_EQ((std::vector<int>{6}), d.eventsTo(E_UIWND_MainScene_V2)); }
         }},
    };
    runReplySaveTable(cases);
}
