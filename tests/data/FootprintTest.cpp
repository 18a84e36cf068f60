#include <gtest/gtest.h>

#include <cmath>

#include "data/FootprintExtensions.h"
#include "data/RectFootprint.h"

using namespace VellmoorApp::Rts;

namespace {

const RectFootprint Unit2x2({0.f, 0.f}, {1.f, 1.f});

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_EQ(actual.y, expected.y) << "the height is always from.y";
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

}  // namespace

TEST(FootprintTest, RectFromPositionAndSizeIgnoresHeights) {
    RectFootprint f(Vec3(5, 3, 7), Vec3(4, 2, 6));
    EXPECT_EQ(f.FootprintCenter(), Vec2(5, 7));
    EXPECT_EQ(f.FootprintHalfSize(), Vec2(2, 3));
    RectFootprint g(Vec2(1, 2), Vec2(3, 4));
    EXPECT_EQ(g.FootprintCenter(), Vec2(1, 2));
    EXPECT_EQ(g.FootprintHalfSize(), Vec2(3, 4));
}

TEST(FootprintTest, DistanceOnTheGroundPlane) {
    struct Case {
        Vec3 p;
        float distance;
    };
    const Case cases[] = {
        {{4, 10, 5}, 5.f},                               // the height plays no part
        {{3, 0, 0}, 2.f},       {{0.5f, 0, 0.5f}, 0.f},  // inside
        {{1, 0, 0.3f}, 0.f},                             // on the border
        {{-1.5f, -3, 0}, 0.5f}, {{0, 0, -4}, 3.f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(FootprintExtensions::DistanceTo(Unit2x2, c.p), c.distance)
            << c.p.x << "," << c.p.y << "," << c.p.z;
    }
}

TEST(FootprintTest, OverlapNeedsBothAxesStrictlyWithinTheGap) {
    struct Case {
        Vec2 otherCenter;
        float gap;
        bool overlaps;
    };
    const Case cases[] = {
        {{2.3f, 0}, 0.3f, false},                            // edges exactly 0.3 apart
        {{2.2f, 0}, 0.3f, true},  {{1, 2.3f}, 0.3f, false},  // X overlaps, Z exactly at the gap
        {{1, 2.2f}, 0.3f, true},  {{2, 0}, 0.f, false},      // touching with no gap
        {{1.99f, 0}, 0.f, true},  {{-2.2f, -2.2f}, 0.3f, true}, {{5, 0}, 0.3f, false},
    };
    for (const Case& c : cases) {
        RectFootprint other(c.otherCenter, {1.f, 1.f});
        EXPECT_EQ(FootprintExtensions::Overlaps(Unit2x2, other, c.gap), c.overlaps)
            << c.otherCenter.x << "," << c.otherCenter.y << " gap " << c.gap;
        EXPECT_EQ(FootprintExtensions::Overlaps(other, Unit2x2, c.gap), c.overlaps) << "symmetric";
    }
}

TEST(FootprintTest, ApproachPointsFromInsideBorderAndOutside) {
    struct Case {
        Vec2 center, halfSize;
        Vec3 from;
        Vec3 expected;
    };
    const Case cases[] = {
        {{0, 0}, {1, 1}, {0.8f, 7, 0.2f}, {1.5f, 7, 0.2f}},  // inside, nearer +X
        {{0, 0}, {1, 1}, {-0.8f, 0, 0}, {-1.5f, 0, 0}},      // inside, nearer -X
        {{0, 0}, {1, 1}, {0.5f, 0, 0.5f}, {0.5f, 0, 1.5f}},  // equal depths: Z wins
        {{0, 0}, {1, 1}, {0, 0, 0}, {0, 0, 1.5f}},           // centre: positive Z
        {{0, 0}, {1, 1}, {-0.f, 0, -0.f}, {0, 0, 1.5f}},     // -0 counts as positive too
        {{0, 0}, {1, 2}, {0, 0, 0}, {1.5f, 0, 0}},           // X side nearer
        {{0, 0}, {1, 1}, {0.2f, 0, -0.9f}, {0.2f, 0, -1.5f}},
        {{0, 0}, {1, 1}, {4, 0, 5}, {1.3f, 0, 1.4f}},       // beyond the corner (1, 1)
        {{0, 0}, {1, 1}, {4, 2, 0.5f}, {1.5f, 2, 0.5f}},    // straight out of the +X side
        {{0, 0}, {1, 1}, {1, 0, 0.75f}, {1.4f, 0, 1.05f}},  // border: along the centre line
        {{0, 0}, {1, 1}, {1, 0, 0}, {1.5f, 0, 0}},
        {{0, 0}, {1, 1}, {1.0005f, 0, 0}, {1.5f, 0, 0}},  // within 0.001 of the border
        {{2, 3}, {0, 0}, {2, 9, 3}, {2, 9, 3.5f}},        // zero size, from its centre
        {{2, 3}, {0, 0}, {2, 0, 1}, {2, 0, 2.5f}},        // zero size, from outside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from.x << "," << c.from.y << "," << c.from.z
                                        << " half " << c.halfSize.x << "," << c.halfSize.y);
        RectFootprint f(c.center, c.halfSize);
        ExpectNear(FootprintExtensions::ApproachPoint(f, c.from, 0.5f), c.expected);
    }
}

TEST(FootprintTest, DegenerateInputGivesAnAnswer) {
    // A negative half size has no inside; the nearest point stays well defined.
    RectFootprint inverted({0, 0}, {-1, -1});
    const Vec3 p = FootprintExtensions::ApproachPoint(inverted, {3, 0, 0}, 0.5f);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
    // A zero offset lands on the border.
    ExpectNear(FootprintExtensions::ApproachPoint(Unit2x2, {3, 1, 0}, 0.f), {1, 1, 0});
}
