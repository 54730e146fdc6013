// Every resource the sample data, the layouts and the code name is in the built resource tree,
// in the package and loose alike: a name that is missing shows the player an empty frame, a
// figure-less fight or a silent effect.

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "label_nodes/CCFontRegistry.h"
#include "platform/CCFileUtils.h"
#include "platform/KVResManager.h"
#include "shell_resources.h"
#include "testkit/CCTestHarness.h"

USING_NS_CC;

namespace {

enum class Kind { Image, Skeleton, Sound, File, Font };

struct Name
{
    Kind kind;
    std::string name;
    std::string from;  // where it was named, for the failure message
};

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> filesIn(const std::string& folder, const std::string& suffix, bool recurse)
{
    std::vector<std::string> out;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return out;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string path = folder + "/" + name;
        if (entry->d_type == DT_DIR) {
            if (recurse) {
                std::vector<std::string> inner = filesIn(path, suffix, true);
                out.insert(out.end(), inner.begin(), inner.end());
            }
        } else if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            out.push_back(path);
        }
    }
    closedir(dir);
    std::sort(out.begin(), out.end());
    return out;
}

bool endsWith(const std::string& s, const char* suffix)
{
    std::string tail = suffix;
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

Kind kindOfFile(const std::string& name)
{
    if (endsWith(name, ".png") || endsWith(name, ".jpg")) return Kind::Image;
    if (endsWith(name, ".wav") || endsWith(name, ".mp3") || endsWith(name, ".ogg")) return Kind::Sound;
    return Kind::File;
}

// The sample definition tables: every text naming a picture or a sound, and the skeleton
// columns, whose names stand for a ".json" and an ".atlas" file.
void addTableNames(std::vector<Name>& names)
{
    static const std::set<std::string> kSkeletonColumns = {
        "HeroAnimation", "BulletFlyAnimation", "BulletHitTargetAnimation", "MonsterAnimation",
        "SkillStarterAnimation", "SkillTargetAnimation"};
    static const std::regex kMember("\"([A-Za-z0-9_]+)\"\\s*:\\s*\"([^\"]*)\"");
    for (const char* folder : {"definitions", "worldmap/definitions"}) {
        for (const std::string& path : filesIn(std::string(TARNELS_SAMPLE_DATA) + folder, ".json", false)) {
            const std::string text = readText(path);
            for (std::sregex_iterator it(text.begin(), text.end(), kMember), end; it != end; ++it) {
                const std::string column = (*it)[1], value = (*it)[2];
                if (value.empty()) continue;
                const std::string from = path.substr(path.rfind('/') + 1) + " " + column;
                if (kSkeletonColumns.count(column)) {
                    names.push_back({Kind::Skeleton, value, from});
                } else if (std::regex_match(value, std::regex("[A-Za-z0-9_]+\\.(png|jpg|wav|mp3|ogg|plist)"))) {
                    names.push_back({kindOfFile(value), value, from});
                }
            }
        }
    }
}

// Every layout in the built tree: its images, skeleton and effect files, list item layouts
// and fonts.
void addLayoutNames(std::vector<Name>& names)
{
    static const std::regex kProperty("<Property Name=\"([A-Za-z]+)\" Value=\"([^\"]*)\"");
    static const std::map<std::string, Kind> kKinds = {
        {"Image", Kind::Image},         {"NormalImage", Kind::Image},   {"SelelctImage", Kind::Image},
        {"DisableImage", Kind::Image},  {"CapImage", Kind::Image},      {"BtnImage", Kind::Image},
        {"SideBarFile", Kind::Image},   {"SideBarBaseFile", Kind::Image}, {"SkeletonFile", Kind::File},
        {"EffectFile", Kind::File},     {"UIFile", Kind::File},         {"Font", Kind::Font}};
    const std::vector<std::string> layouts = filesIn(std::string(TARNELS_RESOURCE_DIR) + "ui", ".uii", true);
    ASSERT_GT(layouts.size(), 20u);
    for (const std::string& path : layouts) {
        const std::string text = readText(path);
        for (std::sregex_iterator it(text.begin(), text.end(), kProperty), end; it != end; ++it) {
            auto kind = kKinds.find((*it)[1]);
            if (kind == kKinds.end() || (*it)[2].length() == 0) continue;
            Kind k = kind->second;
            if (k == Kind::Font && endsWith((*it)[2], ".fnt")) k = Kind::File;
            names.push_back({k, (*it)[2], path.substr(path.rfind('/') + 1) + " " + std::string((*it)[1])});
        }
    }
}

// Literal resource names in the program's sources (format texts with '%' are left to the
// tests of their windows). Files the program writes itself are not resources.
void addSourceNames(std::vector<Name>& names)
{
    static const std::set<std::string> kNotResources = {"SamplePage.uii", "SamplePage_16_9.uii", "SampleItem.uii"};
    static const std::regex kLiteral("\"([A-Za-z0-9_./-]+\\.(png|jpg|atlas|json|plist|fnt|wav|mp3|uii|sdp|xml))\"");
    size_t nFiles = 0;
    for (const char* folder : {"Classes", "Kelvo", "app"}) {
        std::vector<std::string> sources = filesIn(std::string(TARNELS_SOURCE_DIR) + folder, ".cpp", true);
        std::vector<std::string> headers = filesIn(std::string(TARNELS_SOURCE_DIR) + folder, ".h", true);
        sources.insert(sources.end(), headers.begin(), headers.end());
        nFiles += sources.size();
        for (const std::string& path : sources) {
            const std::string text = readText(path);
            for (std::sregex_iterator it(text.begin(), text.end(), kLiteral), end; it != end; ++it) {
                const std::string name = (*it)[1];
                if (kNotResources.count(name)) continue;
                names.push_back({kindOfFile(name), name, path.substr(std::string(TARNELS_SOURCE_DIR).size())});
            }
        }
    }
    ASSERT_GT(nFiles, 100u);
}

// What the program itself would find, by the same roads: images as sprite frames (a texture
// set's frame or a whole image), sounds on disk (effects are always opened from the file
// system), other files through the file utilities (the package in package mode).
bool found(const Name& n)
{
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    auto readable = [files](const std::string& name) {
        unsigned long size = 0;
        unsigned char* data = files->getFileData(files->fullPathForFilename(name.c_str()).c_str(), "rb", &size);
        delete[] data;
        return data != nullptr && size > 0;
    };
    switch (n.kind) {
    case Kind::Image:
        return CKVResManager::shared()->getSpriteFrameByFile(n.name.c_str()) != nullptr;
    case Kind::Skeleton:
        return readable(n.name + ".json") && readable(n.name + ".atlas");
    case Kind::Sound: {
        std::ifstream in(files->fullPathForFilename(n.name.c_str()), std::ios::binary);
        return in.good() && in.peek() != std::char_traits<char>::eof();
    }
    case Kind::File:
        return readable(n.name);
    case Kind::Font: {
        const CCFontFace& face = CCFontRegistry::shared()->faceForName(n.name.c_str());
        return CCFontRegistry::shared()->checkFont(face);
    }
    }
    return false;
}

// The names are read from the sources alone, the same for both modes: read once a process
// (the regular expressions over every source file are most of this suite's time).
const std::vector<Name>& namesFrom(void (*add)(std::vector<Name>&))
{
    static std::map<void (*)(std::vector<Name>&), std::vector<Name>> read;
    auto it = read.find(add);
    if (it == read.end()) {
        std::vector<Name> names;
        add(names);
        it = read.emplace(add, std::move(names)).first;
    }
    return it->second;
}

class ResourceCompleteness : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override { shelltest::useResources(app, TARNELS_RESOURCE_DIR, GetParam()); }
    void TearDown() override { CKVResManager::purgeShared(); }

    void expectAllFound(const std::vector<Name>& names)
    {
        ASSERT_FALSE(names.empty());
        std::set<std::string> reported;
        for (const Name& n : names) {
            if (reported.count(n.name)) continue;
            if (!found(n)) {
                reported.insert(n.name);
                ADD_FAILURE() << "missing " << n.name << " (named by " << n.from << ")";
            }
        }
    }

    testkit::Harness h;
    shelltest::Shell app;
};

}  // namespace

TEST_P(ResourceCompleteness, EveryNameInTheSampleTablesIsBuilt)
{
    expectAllFound(namesFrom(addTableNames));
}

TEST_P(ResourceCompleteness, EveryNameInTheLayoutsIsBuilt)
{
    expectAllFound(namesFrom(addLayoutNames));
}

TEST_P(ResourceCompleteness, EveryLiteralNameInTheCodeIsBuilt)
{
    expectAllFound(namesFrom(addSourceNames));
}

// The bitmap fonts have a glyph for every character the game draws with them: the battle's
// floating numbers ("%d" of a change, so a minus sign) and the world map's scene labels (the
// sample scenes' IconName texts).
TEST_P(ResourceCompleteness, DigitFontsCoverTheirTexts)
{
    auto glyphs = [](const std::string& font) {
        std::set<char32_t> ids;
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        unsigned long size = 0;
        unsigned char* data = files->getFileData(files->fullPathForFilename(font.c_str()).c_str(), "rb", &size);
        EXPECT_TRUE(data) << font;
        if (!data) return ids;
        const std::string text(reinterpret_cast<char*>(data), size);
        delete[] data;
        static const std::regex kChar("char id=([0-9]+)");
        for (std::sregex_iterator it(text.begin(), text.end(), kChar), end; it != end; ++it) {
            ids.insert(static_cast<char32_t>(std::stoul((*it)[1])));
        }
        return ids;
    };
    std::vector<std::pair<std::string, std::string>> uses;
    for (const char* font : {"number_red.fnt", "number_standard.fnt", "number_double.fnt", "number_half.fnt",
                             "number_green.fnt"}) {
        uses.push_back({font, "-0123456789"});
    }
    static const std::regex kIconName("\"IconName\"\\s*:\\s*\"([^\"]*)\"");
    for (const char* table : {"definitions/TNInstanceScene.json", "worldmap/definitions/TNInstanceScene.json"}) {
        const std::string text = readText(std::string(TARNELS_SAMPLE_DATA) + table);
        ASSERT_FALSE(text.empty()) << table;
        for (std::sregex_iterator it(text.begin(), text.end(), kIconName), end; it != end; ++it) {
            uses.push_back({"number_InsSceneBRT.fnt", (*it)[1]});
            uses.push_back({"number_InsSceneGRAY.fnt", (*it)[1]});
        }
    }
    std::map<std::string, std::set<char32_t>> fonts;
    for (const auto& use : uses) {
        if (!fonts.count(use.first)) fonts[use.first] = glyphs(use.first);
        for (char c : use.second) {
            EXPECT_TRUE(fonts[use.first].count(static_cast<unsigned char>(c)))
                << use.first << " has no glyph for '" << c << "' of \"" << use.second << "\"";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, ResourceCompleteness, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Package" : "File"; });
