// Loading the text tables at start-up, as the logo state does inside one frame:
// CTableManager::init over the four tables with a 5,000-row "str" table (parse, GBK to UTF-8,
// keyword map), in file mode and package mode. Reported as a multiple of the 16.7 ms frame
// budget, and as a ratio to only reading the same four tables' bytes (the package read and the
// decryption in package mode), timed in the same iterations with alternating order.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Table/TableManager.h"
#include "Table/TablePool.h"
#include "base/CCConsole.h"
#include "base_inc/KVMethod.h"
#include "package/BRPackageKeys.h"
#include "platform/CCFileUtils.h"
#include "platform/KVFileData.h"
#include "platform/KVResManager.h"

namespace fs = std::filesystem;
using namespace cocos2d;

namespace {

typedef std::chrono::steady_clock Clock;
const int kStrRows = 5000;
const double kFrameBudgetSeconds = 1.0 / 60;
const char* const kTables[] = {"audio", "str", "ui", "filterWord"};

std::string gbk(const std::string& utf8)
{
    std::string out;
    KelvoHelper::CKVMethod::utf8_to_mbcs(utf8, out);
    return out;
}

// A folder with the four tables and their package, packed by the real respack.
struct Corpus
{
    fs::path dir;

    Corpus()
    {
        char tmpl[] = "/tmp/tablebench.XXXXXX";
        dir = mkdtemp(tmpl);
        fs::create_directories(dir / "tables");
        write("ResPath.xml", "<ResPath><RelativePath Name=\"tables\"/></ResPath>");
        write("TexturePListConfig.txt", "");
        std::string audio = "Id\tKeyword\tFile\nint\tstring\tstring\n";
        for (int i = 0; i < 19; ++i) audio += std::to_string(i) + "\tsfxEffect" + std::to_string(i) + "\tfx.wav\n";
        write("tables/audio.tab", audio);
        // Texts of two or three clauses from a small vocabulary, so neighbours share some words
        // but rarely a long start, as the messages of a game do.
        const char* const clauses[] = {"网络连接失败", "请检查网络后重试", "获得%d钻石", "购买月卡成功", "账号或密码不能为空",
                                       "战斗记录太多", "请稍后再试", "等级不足", "金币不够", "英雄碎片",
                                       "体力已满", "签到成功", "邮件已领取", "好友申请已发送", "商店已刷新"};
        const int n = (int)(sizeof(clauses) / sizeof(clauses[0]));
        std::string str = "Id\tKeyword\tText\nint\tstring\tstring\n";
        for (int i = 0; i < kStrRows; ++i) {
            std::string text = std::string(clauses[i % n]) + "，" + clauses[(i / n) % n];
            if (i % 3 == 0) text += std::string("\\n") + clauses[(i / (n * n)) % n];
            str += std::to_string(i) + "\tKeyword_" + std::to_string(i * 7919 % 100000) + "\t" + gbk(text + "！") +
                   "\n";
        }
        write("tables/str.tab", str);
        std::string ui = "h\nint\tint\tstring\tstring\tstring\tint\tint\tint\n";
        for (int i = 0; i < 109; ++i) {
            ui += std::to_string(i) + "\t" + std::to_string(i) + "\tWindow" + std::to_string(i) + ".uii\tWindow" +
                  std::to_string(i) + "_16x9.uii\tbgm_town.wav\t" + std::to_string(i % 2) + "\t0\t1\n";
        }
        write("tables/ui.tab", ui);
        std::string words = "Id\tWord\nint\tstring\n0\t *-_.\n";
        for (int i = 1; i < 200; ++i) words += std::to_string(i) + "\t" + gbk("外挂") + std::to_string(i) + "\n";
        write("tables/filterWord.tab", words);
        std::string command = std::string("\"") + RESPACK_EXE + "\" --time 1767225600 \"" + dir.string() + "\" \"" +
                              (dir / "data.dat").string() + "\" >/dev/null";
        if (std::system(command.c_str()) != 0) fprintf(stderr, "table_bench: respack failed\n");
    }
    ~Corpus()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
};

// The bytes init reads: the plain files, or the deciphered package entities.
size_t readTables(bool package)
{
    CKVResManager* manager = CKVResManager::shared();
    size_t total = 0;
    for (const char* table : kTables) {
        if (package) {
            std::string name = std::string(table) + ".ent";
            std::string entity =
                KelvoHelper::CKVMethod::getBufferMD5((const unsigned char*)name.data(), (unsigned long)name.size());
            CKVPackageFileData data(entity.c_str(), manager->getPackageFileName().c_str());
            CKVFileTempData plain =
                manager->getDecryptedFileData(data.getBuffer(), (unsigned int)data.getBufSize(), eEncryptFileT_Table);
            total += plain.getBufSize();
        } else {
            CKVFileData data((std::string(table) + ".tab").c_str(), "rt");
            total += data.getBufSize();
        }
    }
    return total;
}

void BM_TableManagerInit(benchmark::State& state)
{
    static Corpus corpus;
    const bool package = state.range(0) == 1;
    CCConsoleCapture::setQuiet(true);
    CKVResManager::purgeShared();
    CCFileUtils::purgeFileUtils();
    CKVResManager* manager = CKVResManager::shared();
    manager->setWorkingDirectory(true, corpus.dir.string() + "/");
    manager->setResMode(package, "ResPath.xml", (corpus.dir / "data.dat").c_str(),
                        ns_BRPackageKeys::packageKeyParameter, "TexturePListConfig.txt");
    manager->init();

    double oursSeconds = 0, baseSeconds = 0;
    bool baseFirst = true;
    size_t keywords = 0;
    for (auto _ : state) {
        double oursNow = 0;
        for (int side = 0; side < 2; ++side) {
            const auto t0 = Clock::now();
            if ((side == 0) == baseFirst) {
                benchmark::DoNotOptimize(readTables(package));
                baseSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
            } else {
                CTableManager::shared()->init();
                oursNow = std::chrono::duration<double>(Clock::now() - t0).count();
                keywords = CTablePool::shared()->getKeywordCount();
                CTableManager::purgeShared();
            }
        }
        baseFirst = !baseFirst;
        oursSeconds += oursNow;
        state.SetIterationTime(oursNow);
    }
    if (keywords != (size_t)kStrRows || !CCConsoleCapture::messageBoxes().empty()) {
        state.SkipWithError("the tables did not load whole");
    }
    state.SetLabel(package ? "package mode" : "file mode");
    state.counters["init_ms"] = oursSeconds * 1e3 / state.iterations();
    state.counters["frame_budgets"] = oursSeconds / state.iterations() / kFrameBudgetSeconds;
    state.counters["read_ms"] = baseSeconds * 1e3 / state.iterations();
    state.counters["ratio_to_read"] = oursSeconds / baseSeconds;
    CCConsoleCapture::clear();
}

}  // namespace

BENCHMARK(BM_TableManagerInit)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_MAIN();
