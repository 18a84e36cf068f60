#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/Play.h"

using namespace E2e;

namespace {

// The display's scale on a w by h screen: the geometric mean of the two ratios to 1280 by 720.
double Scale(int w, int h) {
    return std::sqrt(w / 1280.0 * h / 720.0);
}

bool Darker(Rgb c) {
    return c.Luma() < Layout::Ground.Luma() - 15;
}

// A panel darkens whatever lies under it, the ground or the colour beyond the map's edge.
bool LighterThan(Rgb outside, Rgb panel) {
    return outside.Luma() >= panel.Luma() + 8;
}

struct Size {
    int w, h;
};

// The parts of the display laid out for a w by h window that the shot does not show; empty
// when it shows a frame drawn at that size. The last frame drawn at the old size, cropped to
// the new window, fails on the bar's height and on the bottom panels, which sit at the old
// bottom edge in it.
std::string Misplaced(const Image& shot, Size size) {
    const double s = Scale(size.w, size.h);
    const int margin = static_cast<int>(std::lround(10 * s));
    const int bar = static_cast<int>(36 * s);
    const int panelTop = size.h - static_cast<int>(166 * s);
    std::string wrong;
    const auto check = [&](bool ok, const char* part) {
        if (!ok) {
            wrong += std::string(wrong.empty() ? "" : ", ") + part;
        }
    };
    // The bar runs to the window's right edge and ends at its scaled height, above both ends
    // of its text; the ground fills the view below it.
    check(Darker(shot.Mean({size.w - 12, 1, 10, 3})), "right end of the bar");
    check(Darker(shot.Mean({4, 1, 60, 3})), "left end of the bar");
    check(Darker(shot.Mean({size.w / 2, bar - 4, 40, 3})), "bar's lower edge");
    check(!Darker(shot.Mean({size.w / 2, bar + 2, 40, 3})), "ground under the bar");
    check(!Darker(shot.Mean({size.w - 12, bar + 40, 10, 10})), "ground at the right edge");
    check(shot.ShareNear({0, bar + 4, size.w, panelTop - bar - 8}, Layout::Ground, 14) > 0.4,
          "ground in the view");
    // The info panel in the bottom-left corner, the command panel in the bottom-right one,
    // each `margin` from the edges, with ground between them and the edges.
    const int y = panelTop + static_cast<int>(20 * s);
    const int h = static_cast<int>(100 * s);
    const Rgb info = shot.Mean({margin + 4, y, 40, h});
    const Rgb command = shot.Mean({size.w - margin - 44, y, 40, h});
    check(Darker(info), "info panel");
    check(Darker(command), "command panel");
    check(LighterThan(shot.Mean({0, y, margin - 3, h}), info), "left margin");
    check(LighterThan(shot.Mean({size.w - margin + 3, y, margin - 3, h}), command), "right margin");
    check(LighterThan(shot.Mean({size.w - margin - 44, size.h - margin + 3, 40, margin - 4}),
                      command),
          "bottom margin");
    return wrong;
}

}  // namespace

TEST(Resize, TheTopBarSpansTheWindowAndTheBottomPanelsKeepTheirCorners) {
    auto game = StartPlaying();
    for (Size size : {Size{1000, 600}, Size{1280, 500}, Size{800, 700}}) {
        SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
        game->Resize(size.w, size.h);
        // Until a frame drawn at the new size shows, however long the old one stays up.
        Image shot;
        const bool ok = game->WaitFor(
            [&](const Image& img) { return Misplaced(img, size).empty(); }, 20.0, "resized", &shot);
        EXPECT_TRUE(ok) << "misplaced: " << Misplaced(shot, size);
    }
}
