// Window 103 (the chat panel) rebuilding its list against the 16.7 ms frame budget, headless on
// the window-test kit with the recording renderer: 31 stored messages (the most the store keeps)
// sorted, the list emptied and one item page built and filled per message, each with its
// message as a plain note. The rebuild runs after every reply and every 60 s; here it is started
// by the 60 s refresh, so no request is sent and every repetition rebuilds the same list. The
// floor, measured in the same loop: the 31 item pages built from their layout and their notes
// parsed alone.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "UIWindow/chat/GuiChat.h"
#include "UIWindow/chat/GuiChatData.h"
#include "WindowDriver.h"
#include "frame_budget.h"
#include "modules/UIWidget/UIInterface.h"
#include "modules/UIWidget/UINode_NotePad.h"

namespace {

using benchutil::kBudgetMs;
using benchutil::medianMs;
using benchutil::timeMs;

const int kMessages = 31;

std::string messageText(int i)
{
    return i % 3 ? "有人一起打副本吗？第" + std::to_string(i) + "关" : "Anyone up for stage " + std::to_string(i) + " tonight?";
}

void fillStore()
{
    CGuiChatData* pChat = CGuiChatData::shared();
    pChat->m_vecChatMsg.clear();
    for (int i = 0; i < kMessages; ++i) {
        SC_ChatMsg msg;
        msg.Source = i % 5 == 0 ? E_ChatSource_User : (i % 7 == 0 ? E_ChatSource_Guild : E_ChatSource_World);
        msg.SenderID = std::to_string(20000 + i);
        msg.SenderName = "Player" + std::to_string(i);
        msg.ReceiverID = msg.Source == E_ChatSource_User ? windowkit::kUserId : "1";
        msg.ReceiverName = "Aldric";
        msg.SenderLevel = 10 + i;
        msg.SenderPhoto = "FriendIcon.png";
        msg.SendTime = "2026-01-01 08:" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ":00";
        msg.Message = messageText(i);
        pChat->m_vecChatMsg.push_back(msg);
    }
}

void BM_ChatListRebuild(benchmark::State& state)
{
    windowkit::WindowDriver d;
    d.player();
    fillStore();
    CGuiChat* pChat = d.push<CGuiChat>(E_UIWND_Chat);
    d.step(20);
    const int nItems = pChat ? windowkit::WindowDriver::listItems(pChat, "List_ChatMsg") : 0;
    if (nItems != kMessages || !d.methods().empty()) {
        state.SkipWithError("the chat panel did not open with every message");
        return;
    }
    std::vector<double> rebuild, floor;
    for (auto _ : state) {
        // The 60 s refresh: one frame that rebuilds from the store.
        rebuild.push_back(timeMs([&] { pChat->update(CGuiChat::kRefreshSeconds + 1.0f); }));
        std::vector<KelvoUI::CUIInterface*> made;
        floor.push_back(timeMs([&] {
            for (int i = 0; i < kMessages; ++i) {
                KelvoUI::CUIInterface* pItem = KelvoUI::CUIInterface::createUIInterface("chat_Item.uii", false);
                made.push_back(pItem);
                if (auto* pNotes = pItem ? dynamic_cast<KelvoUI::CUINode_NotePad*>(pItem->getUINodeByName("NotePad_Msg"))
                                         : nullptr)
                    pNotes->addNewPlainNote(messageText(i).c_str());
            }
        }));
        for (KelvoUI::CUIInterface* pPage : made)
            if (pPage) pPage->release();
    }
    if (windowkit::WindowDriver::listItems(pChat, "List_ChatMsg") != kMessages) {
        state.SkipWithError("the rebuilt list lost messages");
        return;
    }
    const double rebuildMs = medianMs(rebuild), floorMs = medianMs(floor);
    state.counters["list_items"] = nItems;
    state.counters["rebuild_ms"] = rebuildMs;
    state.counters["floor_ms"] = floorMs;
    state.counters["rebuild_budget_share"] = rebuildMs / kBudgetMs;
    state.counters["ratio_to_floor"] = floorMs > 0 ? rebuildMs / floorMs : 0;
    CGuiChatData::purgeShared();
}
BENCHMARK(BM_ChatListRebuild)->Iterations(20)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
