#pragma once
// The tables a resource module exports: plain C data without a single
// pointer, so that the module maps without relocation work and a lookup only
// touches the pages it reads. Every reference is an offset or an index; the
// resource compiler writes a source defining the module as one structure,
// and ResourceModule reads it.
//
// The module starts with LxrResTables; each section is an array of one
// record type at a byte offset from that start. Arrays looked up by id are
// sorted by id (ascending, no duplicates), so lookups are binary searches.
// Texts are UTF-16 code units of the text section, with an explicit length.

#include <cstdint>

inline constexpr std::uint32_t kResourceTablesVersion = 2;
inline constexpr const char* kResourceModuleEntry = "lxr_resource_tables";

// `count` records from byte `offset` of the module.
struct LxrResSection {
    std::uint32_t offset;
    std::uint32_t count;
};

// Units [offset, offset + length) of the text section.
struct LxrResText {
    std::uint32_t offset;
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

// A dialog's controls are dialogItems[firstItem, firstItem + itemCount).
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
    std::uint32_t firstItem;
    std::uint32_t itemCount;
};

// The entries of one menu are menuItems[firstItem, firstItem + itemCount);
// a popup's entries are the `childCount` entries from index `firstChild` of
// that run.
struct LxrResMenuItem {
    LxrResText text;
    std::uint32_t id;
    std::uint32_t flags;
    std::uint32_t firstChild;
    std::uint32_t childCount;
};

struct LxrResMenu {
    std::uint32_t id;
    std::uint32_t firstItem;
    std::uint32_t rootCount;   // the top row is the run's first rootCount entries
    std::uint32_t itemCount;
};

struct LxrResAccel {
    std::uint8_t fVirt;
    std::uint16_t key;
    std::uint16_t cmd;
};

// The table's entries are accelEntries[first, first + count).
struct LxrResAccelTable {
    std::uint32_t id;
    std::uint32_t first;
    std::uint32_t count;
};

// The buttons' commands are toolBarCommands[first, first + count).
struct LxrResToolBar {
    std::uint32_t id;
    std::uint16_t buttonWidth;
    std::uint16_t buttonHeight;
    std::uint32_t first;
    std::uint32_t count;
};

// Bytes [offset, offset + size) of the byte section.
struct LxrResPicture {
    std::uint32_t id;
    std::uint32_t offset;
    std::uint32_t size;
};

struct LxrResTables {
    std::uint32_t version;  // kResourceTablesVersion
    std::uint32_t size;     // bytes of the whole module from this header on
    LxrResSection strings;          // LxrResString
    LxrResSection dialogs;          // LxrResDialog
    LxrResSection dialogItems;      // LxrResDialogItem
    LxrResSection menus;            // LxrResMenu
    LxrResSection menuItems;        // LxrResMenuItem
    LxrResSection accelerators;     // LxrResAccelTable
    LxrResSection accelEntries;     // LxrResAccel
    LxrResSection toolBars;         // LxrResToolBar
    LxrResSection toolBarCommands;  // std::uint32_t
    LxrResSection bitmaps;          // LxrResPicture
    LxrResSection icons;            // LxrResPicture
    LxrResSection text;             // char16_t
    LxrResSection bytes;            // unsigned char, the PNG files
};

// The module's one export, an extern "C" function named by
// kResourceModuleEntry, returning the header at the start of the module.
using LxrResEntry = const LxrResTables* (*)();
