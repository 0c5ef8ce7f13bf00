#pragma once
// The tables a resource module exports: plain C data, so that nothing with a
// constructor, destructor or allocator crosses the module boundary. The
// resource compiler writes a source defining them; ResourceModule reads them.
//
// Every array is sorted by id (ascending, no duplicates), so lookups are
// binary searches over memory the module maps read-only. Texts are UTF-16
// code units with an explicit length; a string of length 0 may have a null
// pointer.

#include <cstdint>

inline constexpr std::uint32_t kResourceTablesVersion = 1;
inline constexpr const char* kResourceModuleEntry = "lxr_resource_tables";

struct LxrResText {
    const char16_t* units;
    std::uint32_t length;
};

struct LxrResString {
    std::uint32_t id;
    LxrResText text;
};

struct LxrResDialogItem {
    LxrResText className;
    LxrResText text;
    std::uint32_t textId;
    std::int32_t id;
    std::uint32_t style;
    std::uint32_t exStyle;
    std::int16_t x, y, cx, cy;
};

struct LxrResDialog {
    std::uint32_t id;
    std::int16_t x, y, cx, cy;
    std::uint32_t style;
    std::uint32_t exStyle;
    LxrResText caption;
    std::uint32_t menu;
    LxrResText className;
    std::uint16_t pointSize;
    LxrResText face;
    std::uint16_t weight;
    std::uint8_t italic;
    std::uint8_t charset;
    const LxrResDialogItem* items;
    std::uint32_t itemCount;
};

// Menu entries of one menu in one array; a popup's entries are the
// `childCount` entries starting at index `firstChild` of the same array.
struct LxrResMenuItem {
    LxrResText text;
    std::uint32_t id;
    std::uint32_t flags;
    std::uint32_t firstChild;
    std::uint32_t childCount;
};

struct LxrResMenu {
    std::uint32_t id;
    const LxrResMenuItem* items;
    std::uint32_t rootCount;   // the top row is items[0 .. rootCount)
    std::uint32_t itemCount;
};

struct LxrResAccel {
    std::uint8_t fVirt;
    std::uint16_t key;
    std::uint16_t cmd;
};

struct LxrResAccelTable {
    std::uint32_t id;
    const LxrResAccel* entries;
    std::uint32_t count;
};

struct LxrResToolBar {
    std::uint32_t id;
    std::uint16_t buttonWidth;
    std::uint16_t buttonHeight;
    const std::uint32_t* commands;
    std::uint32_t count;
};

struct LxrResPicture {
    std::uint32_t id;
    const unsigned char* bytes;
    std::uint32_t size;
};

struct LxrResTables {
    std::uint32_t version;       // kResourceTablesVersion
    std::uint32_t size;          // sizeof(LxrResTables) of the writer
    const LxrResString* strings;
    std::uint32_t stringCount;
    const LxrResDialog* dialogs;
    std::uint32_t dialogCount;
    const LxrResMenu* menus;
    std::uint32_t menuCount;
    const LxrResAccelTable* accelerators;
    std::uint32_t acceleratorCount;
    const LxrResToolBar* toolBars;
    std::uint32_t toolBarCount;
    const LxrResPicture* bitmaps;
    std::uint32_t bitmapCount;
    const LxrResPicture* icons;
    std::uint32_t iconCount;
};

// The module's one export, an extern "C" function named by
// kResourceModuleEntry.
using LxrResEntry = const LxrResTables* (*)();
