#pragma once
// The screen the game draws on: its size in pixels, its density and its orientation. The player
// sets them (from its command line, later from the window); scripts and UI code read them.
namespace engine {

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };
const char* ScreenOrientationName(ScreenOrientation orientation);

namespace Screen {
// A phone held sideways until the player says otherwise.
inline constexpr int DEFAULT_WIDTH = 1334;
inline constexpr int DEFAULT_HEIGHT = 750;
inline constexpr float DEFAULT_DPI = 326;
// Larger sides are refused: nothing draws a frame that size, and a size from a command line or
// a window event must not become a huge allocation downstream.
inline constexpr int MAX_SIDE = 16384;

int Width();
int Height();
float Dpi();
ScreenOrientation Orientation();

// Each side 1..MAX_SIDE, else std::invalid_argument. The orientation follows the shape (landscape
// when wider than high, else portrait) unless set afterwards.
void SetSize(int width, int height);
// Positive and finite, else std::invalid_argument.
void SetDpi(float dpi);
void SetOrientation(ScreenOrientation orientation);
}  // namespace Screen

}  // namespace engine
