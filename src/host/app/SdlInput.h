#pragma once
// The SDL backend of the input devices: turns SDL events into InputSystem reports. Positions are
// drawable pixels with the origin at the bottom-left corner. Each physical device is read once:
// SDL's mouse events made up from touches (which == SDL_TOUCH_MOUSEID) are dropped, and the
// App switches off SDL's touches made up from the mouse before SDL starts.
#include <SDL2/SDL.h>

#include "host/core/Math.h"

namespace VellmoorApp::Host {

class InputSystem;

class SdlInput {
public:
    explicit SdlInput(InputSystem& input) : _input(input) {}

    // The devices a desktop has from the start; a touch screen is reported present as soon as
    // SDL knows one or the first finger arrives.
    void ReportDevices();
    // Window size in SDL's units and drawable size in pixels (they differ on high-DPI screens).
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    // Reports what the event says about the devices; false for events that are not input.
    bool Handle(const SDL_Event& event);
    // The pointer left the window: SDL sends no motion outside it, so the last position inside
    // would stand (and scroll the view at an edge forever). Reports where it went, outside.
    void PointerLeft(SDL_Window* window);

    Vec2 WindowToPixels(float x, float y) const;      // SDL window units, origin top-left
    Vec2 NormalisedToPixels(float x, float y) const;  // 0..1 of the window, origin top-left

private:
    InputSystem& _input;
    bool _touchPresent = false;
    float _windowWidth = 1.f, _windowHeight = 1.f;
    float _drawableWidth = 1.f, _drawableHeight = 1.f;
};

}  // namespace VellmoorApp::Host
