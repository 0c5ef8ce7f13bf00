#pragma once
// What the resource scripts define, as the parser collects it from every
// script of the module and the module writer puts it into tables.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace rc {

struct Location {
    std::string file;
    int line = 0;
};

// A fault in a script; what() reads "file:line: message".
class RcError : public std::runtime_error {
public:
    RcError(const Location& where, const std::string& message);
    const Location& where() const { return m_where; }

private:
    Location m_where;
};

struct RcString {
    std::uint32_t id = 0;
    std::u16string text;
    Location where;
};

struct RcControl {
    std::u16string className;
    std::u16string text;
    std::uint32_t textId = 0;  // text given as a resource number; 0 for a string
    std::int32_t id = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t cx = 0;
    std::int16_t cy = 0;
};

struct RcDialog {
    std::uint32_t id = 0;
    Location where;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t cx = 0;
    std::int16_t cy = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::u16string caption;
    std::uint32_t menu = 0;
    std::u16string className;
    std::uint16_t pointSize = 0;
    std::u16string face;
    std::uint16_t weight = 0;
    bool italic = false;
    std::uint8_t charset = 0;
    std::vector<RcControl> controls;
};

struct RcMenuItem {
    std::u16string text;
    std::uint32_t id = 0;
    std::uint32_t flags = 0;  // MF_ flags
    std::vector<RcMenuItem> children;
};

struct RcMenu {
    std::uint32_t id = 0;
    Location where;
    std::vector<RcMenuItem> items;
};

struct RcAccel {
    std::uint8_t fVirt = 0;
    std::uint16_t key = 0;
    std::uint16_t cmd = 0;
};

struct RcAccelTable {
    std::uint32_t id = 0;
    Location where;
    std::vector<RcAccel> entries;
};

struct RcToolBar {
    std::uint32_t id = 0;
    Location where;
    std::uint16_t buttonWidth = 0;
    std::uint16_t buttonHeight = 0;
    std::vector<std::uint32_t> commands;  // 0 for a separator
};

struct RcPicture {
    std::uint32_t id = 0;
    Location where;
    std::vector<unsigned char> bytes;  // the PNG file
};

struct RcScript {
    std::vector<RcString> strings;
    std::vector<RcDialog> dialogs;
    std::vector<RcMenu> menus;
    std::vector<RcAccelTable> accelerators;
    std::vector<RcToolBar> toolBars;
    std::vector<RcPicture> bitmaps;
    std::vector<RcPicture> icons;
};

}  // namespace rc
