/*
 * Loads a screenshot and measures colours within rectangles of it. The measurements run on Count,
 * which clips the rectangle to the image, and read pixels through At. A rectangle wholly outside
 * gives zero, or black from Mean, instead of a division by zero.
 */
#include "support/Image.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>

namespace E2e {

Image Image::Load(const std::string& path) {
    Image image;
    int w = 0, h = 0, n = 0;
    // Asking for 3 channels gives the same RGB layout for a grey file or one with alpha.
    std::uint8_t* data = stbi_load(path.c_str(), &w, &h, &n, 3);
    if (data == nullptr) {
        return image;
    }
    image._width = w;
    image._height = h;
    image._rgb.assign(data, data + static_cast<std::size_t>(w) * h * 3);
    stbi_image_free(data);
    return image;
}

Rgb Image::At(int x, int y) const {
    // Coordinates outside land on the nearest edge pixel, so ShareChanged compares with the border
    // of a smaller `other`.
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    const std::uint8_t* p = &_rgb[(static_cast<std::size_t>(y) * _width + x) * 3];
    return {p[0], p[1], p[2]};
}

Rgb Image::Mean(PixelRect r) const {
    long sr = 0, sg = 0, sb = 0, n = 0;
    Count(r, [&](int x, int y) {
        const Rgb c = At(x, y);
        sr += c.r;
        sg += c.g;
        sb += c.b;
        ++n;
        return true;
    });
    if (n == 0) {
        return {};
    }
    return {static_cast<int>(sr / n), static_cast<int>(sg / n), static_cast<int>(sb / n)};
}

int Image::CountNear(PixelRect r, Rgb color, int tolerance) const {
    return Count(r, [&](int x, int y) {
        const Rgb c = At(x, y);
        return std::abs(c.r - color.r) <= tolerance && std::abs(c.g - color.g) <= tolerance &&
               std::abs(c.b - color.b) <= tolerance;
    });
}

double Image::ShareNear(PixelRect r, Rgb color, int tolerance) const {
    // Only pixels inside the image make up the whole: a rectangle half outside is judged by its
    // visible half.
    const int all = Count(r, [](int, int) { return true; });
    return all == 0 ? 0.0 : static_cast<double>(CountNear(r, color, tolerance)) / all;
}

int Image::CountBrighter(PixelRect r, int luma) const {
    return Count(r, [&](int x, int y) { return At(x, y).Luma() > luma; });
}

double Image::ShareChanged(const Image& other, PixelRect r, int tolerance) const {
    const int all = Count(r, [](int, int) { return true; });
    const int changed = Count(r, [&](int x, int y) {
        const Rgb a = At(x, y), b = other.At(x, y);
        // One channel is enough, and a difference of exactly `tolerance` still counts as
        // unchanged.
        return std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance ||
               std::abs(a.b - b.b) > tolerance;
    });
    return all == 0 ? 0.0 : static_cast<double>(changed) / all;
}

}  // namespace E2e
