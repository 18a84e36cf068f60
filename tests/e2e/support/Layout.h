#pragma once
// Where the display's pieces sit on a 1280 by 720 window, in screenshot pixels (x right, y down
// from the top-left corner), and the colours they show over the lit ground.
#include "support/Image.h"

namespace E2e::Layout {

inline constexpr int Width = 1280;
inline constexpr int Height = 720;

inline constexpr PixelRect TopBar{0, 0, 1280, 36};
inline constexpr PixelRect Message{290, 48, 700, 32};
inline constexpr PixelRect InfoPanel{10, 554, 420, 156};
inline constexpr PixelRect CommandPanel{788, 554, 482, 156};
inline constexpr PixelRect PlacePanel{460, 430, 360, 112};
inline constexpr PixelRect ConfirmButton{470, 478, 165, 56};
// The open view above the bottom panels and below the top bar.
inline constexpr PixelRect View{0, 40, 1280, 500};

// Command button i (0..5): three columns, two rows.
inline constexpr PixelRect CommandButton(int i) {
    return {788 + 8 + 158 * (i % 3), 720 - (10 + 8 + 74 * (1 - i / 3) + 66), 150, 66};
}
// The middle of a rectangle, and a rectangle shrunk by `by` on every side (clear of captions'
// edges and hover tints at the border).
inline constexpr int CenterX(PixelRect r) {
    return r.x + r.width / 2;
}
inline constexpr int CenterY(PixelRect r) {
    return r.y + r.height / 2;
}
inline constexpr PixelRect Inset(PixelRect r, int by) {
    return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

// The ground (0.22, 0.28, 0.2) lit by the sun from high up: about its own colour.
inline constexpr Rgb Ground{56, 71, 51};
// The selection ring (0.3, 1, 0.35).
inline constexpr Rgb Ring{76, 255, 89};
// The message line's text (1, 0.9, 0.4).
inline constexpr Rgb MessageText{255, 230, 102};

inline bool IsBlueButton(Rgb c) {  // an enabled command (0.2, 0.35, 0.55)
    return c.b > c.r + 45 && c.b > 100;
}
inline bool IsDimButton(Rgb c) {  // a command not enabled (0.25, 0.25, 0.28)
    return c.r > 50 && c.r < 80 && c.g > 50 && c.g < 80 && c.b > 55 && c.b < 90 && c.b >= c.r;
}
inline bool IsGhostGreen(Rgb c) {  // the ghost on a valid site (0.25, 0.9, 0.35)
    return c.g > 150 && c.g > c.r + 80 && c.g > c.b + 70;
}
// The main base (0.35, 0.45, 0.75) on its lit and its shaded faces; not the mineral patches,
// whose lighter blue has far more green than red.
inline bool IsBaseBlue(Rgb c) {
    return c.b > 125 && c.b < 215 && c.b > c.r + 60 && c.g > c.r + 8 && c.g < c.r + 40;
}
inline bool IsYellow(Rgb c) {  // workers and the supply tower
    return c.r > 110 && c.g > 95 && c.b * 10 < c.r * 6;
}

}  // namespace E2e::Layout
