// The menu program's colours, all constants (CellAttr: platform/shared/cell_attr.h). With the
// desktop palette (screen/desktop.h) colour 1 is dark blue, colour 3 a greyish violet, colour 11 a
// light lilac grey, colour 12 a cream yellow and colour 15 white; the console's colours are those
// of the adapter's default palette, which a mode set gives back.
#pragma once
#include <cstdint>

// The menus and text pages.
constexpr uint8_t TitleBoxAttr = 0x33;   // the title box's interior: blanks on colour 3
constexpr uint8_t FrameAttr = 0x3B;      // the frame of the title box, the menus and text pages
constexpr uint8_t WindowAttr = 0x3F;     // their interior, the title and the menus' headings
constexpr uint8_t RowAttr = 0x3C;        // a menu entry that is not highlighted; a text page's lines
constexpr uint8_t HighlightAttr = 0x1F;  // the highlighted menu entry: white on colour 1

// The console, around a command and at the end.
constexpr uint8_t ConsoleAttr = 0x07;      // light grey on black
constexpr uint8_t ConsoleBrightAttr = 0x0F;  // the command echo and the key prompt: white on black

// The exit banner over the top three rows, in the default palette.
constexpr uint8_t BannerTitleAttr = 0x1F;  // white on blue
constexpr uint8_t BannerAttr = 0x17;       // frame, interior and text: light grey on blue

// The quit question.
constexpr uint8_t QuitWindowAttr = 0x4A;  // colour 10 on colour 4
constexpr uint8_t QuitTextAttr = 0x4F;    // white on colour 4
