#ifndef TARNELS_GALLERY_SHOT_H
#define TARNELS_GALLERY_SHOT_H

// Windows of the window table drawn headless on the pixel renderer, for the gallery and the
// screen pictures test.

#include <functional>
#include <string>
#include <vector>

namespace wndtest {
class WindowEnv;
}
class CUIWindow;

namespace gallery {

const int kWidth = 1136;
const int kHeight = 640;
// The frame every window is drawn in: kWidth x kHeight, or the other layouts' sizes
// (window_gallery's --window) while looking at them.
void setFrameSize(int width, int height);
// Every player name the sample shows (the player's own, friends', requests', a found player's,
// chat senders' and receivers', mail senders') drawn as this one; empty for the sample's names.
void setPlayerNames(const std::string& name);

struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // rows top first
};

enum class Shot { Drawn, StandIn, NotOpened, NoFrame, NoSample };

// A visible text label of a drawn window and what lies behind its glyphs.
struct LabelInk
{
    std::string text;
    std::string widget;                            // the layout name of the widget it belongs to
    int left = 0, top = 0, right = 0, bottom = 0;  // its box in picture pixels, top row 0
    int inkPixels = 0;                             // pixels of the box its drawing changed
    int inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;  // the box of those pixels (empty without)
    double textLuminance = 0;                      // relative luminance of its colour
    double backLuminance = 0;                      // mean relative luminance behind its ink
    bool scrolled = false;                         // on a map larger than the screen
    bool rimmed = false;                           // drawn with a rim or shadow of rimLuminance
    double rimLuminance = 0;
    // The image the label is laid on (its nearest ancestor widget with an image: a texture, or the
    // button it labels) and the share of its glyphs' box that falls on detail of that image's art
    // (pixels far from the art's usual colour there), 0 without one or when the art cannot be read.
    std::string ground;
    double groundDetail = 0;
    // The list the label's row belongs to, and whether the label's box runs past the list's box
    // across the way the list scrolls (a list clips its rows: that part is never seen).
    std::string list;
    bool cutByList = false;
    // For an amount ("×12", as the goods counts read): the icon it counts, the image widget its
    // own box lies on or right below or above, and the box that icon's picture is drawn in (the
    // opaque part of its art); empty for other texts or without such an icon.
    std::string icon;
    int iconLeft = 0, iconTop = 0, iconRight = 0, iconBottom = 0;
    // What lies over it: the glyph pixels that show once every button is hidden but not with the
    // buttons in place, and the buttons over them (not the button the label belongs to).
    int coveredInk = 0;
    std::string coveredBy;
};

// A panel image drawn with a rim (tools/artgen): its drawn size and the rim's width, in pixels of
// the image. Panels are stretched over their widget, rim and all.
struct PanelRim
{
    const char* szImage;
    int width, height, rim;
};
const std::vector<PanelRim>& panelRims();

// A visible button or text drawn over a rimmed panel: a widget in the panel's container whose box
// overlaps the panel. Inside when it lies within the panel inset by its rim.
struct RimmedWidget
{
    std::string widget;                            // the layout name (a text's widget, or the button)
    std::string text;                              // a text's string; empty for a button
    std::string panel;                             // the panel's layout name and image
    int left = 0, top = 0, right = 0, bottom = 0;  // the button's box or the text's glyphs, picture pixels
    double panelLeft = 0, panelTop = 0, panelRight = 0, panelBottom = 0;
    double rimX = 0, rimY = 0;                     // the rim's width on screen, across and down
    bool inside = false;
};
// Whether a box (picture pixels, the centres of its outermost pixels) lies inside a panel drawn with
// the rim over the given box, inset by the rim's width there.
bool insideRim(const PanelRim& rim, double panelLeft, double panelTop, double panelRight, double panelBottom,
               double left, double top, double right, double bottom);

// A box on the picture, in pixels with the top row 0.
struct Box
{
    double left, top, right, bottom;
};

// The share of a box that falls on detail of an image stretched over a widget's box: art pixels
// whose colour or cover is far from the most usual one under the box. A ground made for text (a
// panel, a bar, a button) is plain there; a picture is not.
double detailUnder(const Picture& art, const Box& widget, const Box& box);
// Whether a box in a list's row runs past the list's view across the way the list scrolls (down, or
// sideways for a list of rows side by side). A box wholly outside the view along its scrolling way
// belongs to a row scrolled away.
bool runsPastList(const Box& view, const Box& box, bool bScrollsDown);

// Whether a text reads as an amount: "×", "x" or "X" and a whole number ("×1000", "X2").
bool isAmount(const std::string& text);
// Whether an amount's glyphs stand off the icon they count: they reach past the icon's picture
// across (or lie beside it) while the middle of their box lies outside the middle half of that
// picture, as a count docked to one side of an icon narrower than its box. A count inside the
// picture (a corner count, the words of a badge) and one centred on it stand on it.
bool offItsIcon(const Box& icon, const Box& glyphs);

// Relative luminance (sRGB, 0 black to 1 white) and the contrast ratio of two of them (1 to 21).
double luminance(int r, int g, int b);
double contrastRatio(double a, double b);

// Opens window nId (with the sample arguments it needs to show anything) in a fresh headless
// window manager over the build's resources, with the stand-in server's sample player signed in
// and its data loaded, lets it settle and reads the frame.
// With labels, every visible text label is listed, measured against the same frame drawn
// without the labels. With data, one line naming the data the picture shows.
// With frames, it runs the window's frames from its opening one instead (benchmarks), and the
// picture is left empty.
Shot shootWindow(int nId, Picture& picture, std::vector<LabelInk>* labels = nullptr, std::string* data = nullptr,
                 const std::function<void(wndtest::WindowEnv&)>& frames = nullptr);
// How many pictures a window is drawn in: one, or one per stage for a window a player taps
// through in stages (a hero's card, then its figure).
int stageCount(int nId);
// Stage 0 is what shootWindow draws; stage k is drawn after the player's first k taps.
// With rims, every button and text over a rimmed panel (labels are then measured too). With
// alter, the window is changed just before it is read: a fault planted for the checks' own tests.
Shot shootWindowStage(int nId, int nStage, Picture& picture, std::vector<LabelInk>* labels = nullptr,
                      std::string* data = nullptr, const std::function<void(wndtest::WindowEnv&)>& frames = nullptr,
                      std::vector<RimmedWidget>* rims = nullptr,
                      const std::function<void(CUIWindow*)>& alter = nullptr);
// A straight RGBA PNG with no filtering: the same bytes for the same pixels.
bool writePng(const std::string& path, const Picture& picture);
// A PNG read back through the engine's decoder; false when it cannot be read.
bool readPng(const std::string& path, Picture& picture);
// Each factor x factor block averaged into one pixel.
Picture shrink(const Picture& in, int factor);
void paste(Picture& sheet, const Picture& tile, int left, int top);
// White text blended over the picture at (left, top), cut at width pixels.
void caption(Picture& sheet, const std::string& text, int left, int top, int width);

}  // namespace gallery

#endif
