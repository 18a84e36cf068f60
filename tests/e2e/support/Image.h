#pragma once
// A screenshot in memory: 8-bit RGB, rows from the top of the screen down, as the PNG stores it.
#include <cstdint>
#include <string>
#include <vector>

namespace E2e {

struct Rgb {
    int r = 0, g = 0, b = 0;
    int Luma() const { return (299 * r + 587 * g + 114 * b) / 1000; }
};

// A rectangle of pixels, x to the right and y down from the top-left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Where the pixels of one kind lie: how many, their bounding box and their mean position.
struct Extent {
    int count = 0;
    int minX = 0, maxX = -1, minY = 0, maxY = -1;
    double centerX = 0.0, centerY = 0.0;
    int Width() const { return maxX - minX + 1; }
    int Height() const { return maxY - minY + 1; }
};

class Image {
public:
    static Image Load(const std::string& path);  // empty on failure

    bool Empty() const { return _width == 0; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    Rgb At(int x, int y) const;

    Rgb Mean(PixelRect r) const;
    // Share (0..1) of the rectangle's pixels within `tolerance` of `color` on every channel.
    double ShareNear(PixelRect r, Rgb color, int tolerance) const;
    int CountNear(PixelRect r, Rgb color, int tolerance) const;
    int CountBrighter(PixelRect r, int luma) const;
    // Share of the rectangle's pixels that differ from `other` by more than `tolerance`.
    double ShareChanged(const Image& other, PixelRect r, int tolerance) const;
    // Pixels of the rectangle whose colour passes `test(Rgb)`.
    template <class F>
    int CountIf(PixelRect r, F&& test) const {
        return Count(r, [&](int x, int y) { return test(At(x, y)); });
    }

    // Where the rectangle's pixels that pass `test(Rgb)` lie.
    template <class F>
    Extent ExtentOf(PixelRect r, F&& test) const {
        Extent e;
        double sx = 0.0, sy = 0.0;
        Count(r, [&](int x, int y) {
            if (!test(At(x, y))) {
                return false;
            }
            e.minX = e.count == 0 || x < e.minX ? x : e.minX;
            e.maxX = e.count == 0 || x > e.maxX ? x : e.maxX;
            e.minY = e.count == 0 || y < e.minY ? y : e.minY;
            e.maxY = e.count == 0 || y > e.maxY ? y : e.maxY;
            sx += x;
            sy += y;
            ++e.count;
            return true;
        });
        if (e.count > 0) {
            e.centerX = sx / e.count;
            e.centerY = sy / e.count;
        }
        return e;
    }

private:
    template <class F>
    int Count(PixelRect r, F&& test) const {
        int n = 0;
        for (int y = r.y < 0 ? 0 : r.y; y < r.y + r.height && y < _height; ++y) {
            for (int x = r.x < 0 ? 0 : r.x; x < r.x + r.width && x < _width; ++x) {
                n += test(x, y) ? 1 : 0;
            }
        }
        return n;
    }
    int _width = 0, _height = 0;
    std::vector<std::uint8_t> _rgb;
};

}  // namespace E2e
