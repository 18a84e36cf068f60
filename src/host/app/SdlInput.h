#pragma once
// The SDL backend of the input devices: turns SDL events into InputSystem reports. Positions are
// drawable pixels with the origin at the bottom-left corner. Each physical device is read once:
// SDL's mouse events made up from touches (which == SDL_TOUCH_MOUSEID) are dropped, the App
// switches off SDL's touches made up from the mouse before SDL starts, and finger events of a
// trackpad are not the touch screen's. The pointer and the fingers down are kept in window units
// and reported again in pixels whenever the sizes change: SDL reports nothing after a resize,
// and the pixels of a resting pointer move with the window's height.
#include <SDL2/SDL.h>

#include <array>

#include "host/core/Math.h"
#include "host/input/Touchscreen.h"

namespace VellmoorApp::Host {

class InputSystem;

class SdlInput {
public:
    explicit SdlInput(InputSystem& input) : _input(input) {}

    // The devices a desktop has from the start; a touch screen is reported present as soon as
    // SDL knows a direct one or the first touch screen finger arrives.
    void ReportDevices();
    // Window size in SDL's units and drawable size in pixels (they differ on high-DPI screens).
    // A change reports the pointer and the fingers down again, where they now are in pixels.
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    // Reports what the event says about the devices; false for events that are not input.
    bool Handle(const SDL_Event& event);
    // The pointer left the window: SDL sends no motion outside it, so the last position inside
    // would stand (and scroll the view at an edge forever). Reports where it went, outside.
    void PointerLeft(SDL_Window* window);

    // Whether finger events of this kind of device are touches of the touch screen: a direct
    // screen's are, a trackpad's are not. A device SDL does not know (events pushed with a
    // made-up id) counts as a touch screen.
    static bool IsTouchscreen(SDL_TouchDeviceType type);

    // The centre of the pixel under a window point (SDL window units, origin top-left).
    Vec2 WindowToPixels(float x, float y) const;
    // A finger's point, 0..1 of the window with the origin top-left; outside 0..1 off the window.
    Vec2 NormalisedToPixels(float x, float y) const;

private:
    struct Finger {
        SDL_FingerID id = 0;
        bool down = false;
        Vec2 window{0.f};  // SDL window units, origin top-left
    };
    Finger* FindFinger(SDL_FingerID id);
    void HandleFinger(const SDL_TouchFingerEvent& event, Uint32 type);
    void PointerAt(float x, float y);

    InputSystem& _input;
    bool _touchPresent = false;
    float _windowWidth = 1.f, _windowHeight = 1.f;
    float _drawableWidth = 1.f, _drawableHeight = 1.f;
    bool _pointerKnown = false;
    Vec2 _pointer{0.f};  // SDL window units, origin top-left
    std::array<Finger, Touchscreen::MaxTouches> _fingers{};
};

}  // namespace VellmoorApp::Host
