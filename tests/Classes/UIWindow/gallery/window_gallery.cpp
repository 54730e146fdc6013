// The window gallery: every window of the window table that has its own class (stand-ins left
// out) drawn headless over the build's resources, one PNG each, and one contact sheet of all of
// them with their ids and the data each shows, so a reviewer sees every screen at a glance.
// One line per window names the data its picture shows.
//
//     window_gallery OUT_DIR [--window WxH] [ID ...]
//
// With ids, only those windows are drawn (to look at a few after a change). --window draws them
// in another frame, as the client's --window gives the other layouts (960x640, 1024x768).
// A window enters the gallery by being in the window table.

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "UIWindow/UIWindowDefine.h"
#include "gallery_shot.h"

using gallery::Picture;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_gallery OUT_DIR [--window WxH] [ID ...]\n");
        return 2;
    }
    std::set<int> only;
    int width = gallery::kWidth, height = gallery::kHeight;
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "--window") {
            if (i + 1 >= argc || std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2 || width < 320 ||
                height < 240 || width > 4096 || height > 4096) {
                std::fprintf(stderr, "window_gallery: --window takes WIDTHxHEIGHT, such as 960x640\n");
                return 2;
            }
            ++i;
            continue;
        }
        only.insert(std::atoi(argv[i]));
    }
    gallery::setFrameSize(width, height);
    const int kShrink = 4;
    const int kColumns = 8;
    const int kCaption = 40;  // two lines: the window, then its data
    const std::string out = std::string(argv[1]) + "/";
    std::vector<std::pair<std::string, Picture>> tiles;
    std::vector<std::string> captions;
    for (int nId = 0; nId < kUIWindowIdCount; ++nId) {
        if (!only.empty() && !only.count(nId)) continue;
        for (int nStage = 0; nStage < gallery::stageCount(nId); ++nStage) {
            Picture shot;
            std::string data;
            switch (gallery::shootWindowStage(nId, nStage, shot, nullptr, &data)) {
            case gallery::Shot::StandIn:
                continue;
            case gallery::Shot::NotOpened:
                std::fprintf(stderr, "window_gallery: window %d did not open\n", nId);
                continue;
            case gallery::Shot::NoSample:
                return 1;
            case gallery::Shot::NoFrame:
                std::fprintf(stderr, "window_gallery: no frame for window %d\n", nId);
                return 1;
            case gallery::Shot::Drawn:
                break;
            }
            // A later stage's picture carries its number: 9_CommonHeroShow_2.png.
            const std::string key = ns_UIWindowDB::sUIWndDB[nId].szKey;
            const std::string stage = nStage ? "_" + std::to_string(nStage + 1) : "";
            const std::string name = std::to_string(nId) + "_" + key + stage + ".png";
            if (!gallery::writePng(out + name, shot)) {
                std::fprintf(stderr, "window_gallery: cannot write %s%s\n", out.c_str(), name.c_str());
                return 1;
            }
            std::printf("%3d %-28s %s\n", nId, (key + stage).c_str(), data.c_str());
            tiles.push_back({std::to_string(nId) + " " + key + (nStage ? " (" + std::to_string(nStage + 1) + ")" : ""),
                             gallery::shrink(shot, kShrink)});
            captions.push_back(data);
        }
    }
    if (tiles.empty()) {
        std::fprintf(stderr, "window_gallery: no window opened\n");
        return 1;
    }

    const int tileW = width / kShrink, tileH = height / kShrink + kCaption;
    Picture sheet;
    sheet.width = kColumns * (tileW + 4) + 4;
    sheet.height = static_cast<int>((tiles.size() + kColumns - 1) / kColumns) * (tileH + 4) + 4;
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
    for (size_t i = 3; i < sheet.rgba.size(); i += 4) sheet.rgba[i] = 255;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int left = 4 + static_cast<int>(i % kColumns) * (tileW + 4);
        const int top = 4 + static_cast<int>(i / kColumns) * (tileH + 4);
        gallery::paste(sheet, tiles[i].second, left, top);
        gallery::caption(sheet, tiles[i].first, left + 2, top + height / kShrink + 2, tileW - 4);
        gallery::caption(sheet, captions[i], left + 2, top + height / kShrink + 20, tileW - 4);
    }
    if (!gallery::writePng(out + "contact_sheet.png", sheet)) {
        std::fprintf(stderr, "window_gallery: cannot write the contact sheet\n");
        return 1;
    }
    std::printf("window_gallery: %zu windows and contact_sheet.png in %s\n", tiles.size(), out.c_str());
    return 0;
}
