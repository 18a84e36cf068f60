#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace

TEST(Resize, TheTopBarSpansTheWindowAndTheBottomPanelsKeepTheirCorners) {
    auto game = StartPlaying();
    struct Size {
        int w, h;
    };
    for (Size size : {Size{1000, 600}, Size{1280, 500}, Size{800, 700}}) {
        SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
        game->Resize(size.w, size.h);
        const double s = Scale(size.w, size.h);
        const int margin = static_cast<int>(std::lround(10 * s));
        const int bar = static_cast<int>(36 * s);
        const int panelTop = size.h - static_cast<int>(166 * s);
        Image shot;
        // The bar runs to the window's right edge; the ground fills the view below it.
        const bool ok = game->WaitFor(
            [&](const Image& img) {
                return Darker(img.Mean({size.w - 12, 1, 10, 3})) &&
                       !Darker(img.Mean({size.w - 12, bar + 40, 10, 10})) &&
                       img.ShareNear({0, bar + 4, size.w, panelTop - bar - 8}, Layout::Ground, 14) >
                           0.4;
            },
            10.0, "resized", &shot);
        ASSERT_TRUE(ok);
        // Above the glyphs, at both ends.
        EXPECT_TRUE(Darker(shot.Mean({4, 1, 60, 3}))) << "left end of the bar";
        // The info panel in the bottom-left corner, the command panel in the bottom-right one,
        // each `margin` from the edges, with ground between them and the edges.
        const int y = panelTop + static_cast<int>(20 * s);
        const int h = static_cast<int>(100 * s);
        const Rgb info = shot.Mean({margin + 4, y, 40, h});
        const Rgb command = shot.Mean({size.w - margin - 44, y, 40, h});
        EXPECT_TRUE(Darker(info)) << "info panel";
        EXPECT_TRUE(Darker(command)) << "command panel";
        EXPECT_TRUE(LighterThan(shot.Mean({0, y, margin - 3, h}), info)) << "left margin";
        EXPECT_TRUE(LighterThan(shot.Mean({size.w - margin + 3, y, margin - 3, h}), command))
            << "right margin";
        EXPECT_TRUE(LighterThan(
            shot.Mean({size.w - margin - 44, size.h - margin + 3, 40, margin - 4}), command))
            << "bottom margin";
    }
}
