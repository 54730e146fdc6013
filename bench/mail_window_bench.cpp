// Window 69 (the mail list) against the 16.7 ms frame budget, headless on the window-test kit with
// the recording renderer: opening it with 200 mails in the pool (one list item built and filled
// per mail), beside the floor of building the window's page and 200 item pages from their layouts
// alone. The pool is held in memory and no request is sent, so every repetition opens the same
// list. The item pages' four texts set alone are reported beside it, as a part of the difference.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "DataPool/MailData/MailData.h"
#include "UIWindow/Mail/GuiMail.h"
#include "WindowDriver.h"
#include "frame_budget.h"
#include "modules/UIWidget/UIInterface.h"

namespace {

using benchutil::kBudgetMs;
using benchutil::medianMs;
using benchutil::timeMs;

const int kMails = 200;

void fillPool()
{
    CMailData* pPool = CMailData::shared();
    pPool->clear_all_vectors();
    for (int i = 0; i < kMails; ++i) {
        std::unique_ptr<SC_TNUserEmail> p(new SC_TNUserEmail());
        p->TNUserEmailID = std::to_string(5000 + i);
        p->SenderName = i % 4 ? "Guild hall" : "Brenna";
        p->Date = "2024-05-" + std::string(i % 28 < 9 ? "0" : "") + std::to_string(i % 28 + 1) + " 10:00";
        p->Title = "Mail number " + std::to_string(i);
        p->EmailType = i % 10 == 0 ? 3 : 1;
        p->Message = "A message of some length for the mail list's benchmark.";
        p->ReadFlag = i % 3 == 0 ? 0 : 1;
        p->RewardFlag = 0;
        p->DeleteFlag = 0;
        pPool->m_vecTNUserEmail.push_back(std::move(p));
    }
    pPool->sortVecSCTNUserEmail();
}

void BM_MailListOpen(benchmark::State& state)
{
    windowkit::WindowDriver d;
    d.player();
    fillPool();
    CGuiMail* pFirst = d.push<CGuiMail>(E_UIWND_Mail);
    const int nItems = pFirst ? windowkit::WindowDriver::listItems(pFirst, "List_Email") : 0;
    if (nItems != kMails || !d.methods().empty()) {
        state.SkipWithError("the mail list did not open with every mail");
        return;
    }
    d.manager()->popUIWnd(E_UIWND_Mail);
    d.step(1);
    std::vector<double> open, pages, texts;
    for (auto _ : state) {
        CGuiMail* pWindow = nullptr;
        open.push_back(timeMs([&] { pWindow = d.push<CGuiMail>(E_UIWND_Mail); }));
        if (!pWindow) {
            state.SkipWithError("the mail list did not open");
            return;
        }
        d.manager()->popUIWnd(E_UIWND_Mail);
        d.step(1);
        // The floor: the same layouts built, nothing bound or filled.
        std::vector<KelvoUI::CUIInterface*> made;
        pages.push_back(timeMs([&] {
            made.push_back(KelvoUI::CUIInterface::createUIInterface("Mail.uii", false));
            for (int i = 0; i < kMails; ++i) made.push_back(KelvoUI::CUIInterface::createUIInterface("MailItem.uii", false));
        }));
        // Where the rest goes: the same item pages with their four texts set, as the list does.
        texts.push_back(timeMs([&] {
            for (int i = 1; i <= kMails; ++i) {
                KelvoUI::CUIInterface* pItem = made[i];
                if (!pItem) continue;
                CUIWindow::setUIText(pItem->getUINodeByName("Title"), "Mail number " + std::to_string(i));
                CUIWindow::setUIText(pItem->getUINodeByName("Time"), "2024-05-01 10:00");
                CUIWindow::setUIText(pItem->getUINodeByName("Text_Sender"), "MailSender");
                CUIWindow::setUIText(pItem->getUINodeByName("Text_SenderName"), "Guild hall");
            }
        }));
        for (KelvoUI::CUIInterface* pPage : made)
            if (pPage) pPage->release();
    }
    const double openMs = medianMs(open), pagesMs = medianMs(pages);
    state.counters["list_items"] = nItems;
    state.counters["open_ms"] = openMs;
    state.counters["pages_ms"] = pagesMs;
    state.counters["open_budget_share"] = openMs / kBudgetMs;
    state.counters["pages_budget_share"] = pagesMs / kBudgetMs;
    state.counters["ratio_to_pages"] = pagesMs > 0 ? openMs / pagesMs : 0;
    state.counters["item_texts_ms"] = medianMs(texts);
    CMailData::purgeShared();
}
BENCHMARK(BM_MailListOpen)->Iterations(20)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
