#pragma once
// Drawing objects: pens, brushes, fonts, bitmaps and icons, with the
// constants and system colours the drawing code is written against.

#include "platform/core/CString.h"
#include "platform/window/Geometry.h"

#include <memory>
#include <string>
#include <vector>

// Background modes, stretch modes and raster operations.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Pen and hatch styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// System colours.
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_3DFACE = COLOR_BTNFACE;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT;
constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_MENUHILIGHT = 29;

// System metrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;

// Font weights and character sets.
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr int LF_FACESIZE = 32;

COLORREF GetSysColor(int index);
int GetSystemMetrics(int index);

struct LOGFONT {
    LONG lfHeight = 0;        // negative: character height in pixels; positive: cell height
    LONG lfWidth = 0;
    LONG lfEscapement = 0;    // tenths of a degree, counter-clockwise
    LONG lfOrientation = 0;
    LONG lfWeight = FW_NORMAL;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = DEFAULT_CHARSET;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char16_t lfFaceName[LF_FACESIZE] = {};
};
using LPLOGFONT = LOGFONT*;

struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 32;
    void* bmBits = nullptr;
};

class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    CGdiObject(CGdiObject&&) noexcept = default;
    CGdiObject& operator=(CGdiObject&&) noexcept = default;
    virtual ~CGdiObject() = default;
    virtual BOOL DeleteObject() = 0;
    virtual bool IsValid() const = 0;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL DeleteObject() override { m_valid = false; return TRUE; }
    bool IsValid() const override { return m_valid; }
    int Style() const { return m_style; }
    int Width() const { return m_width; }
    COLORREF Color() const { return m_color; }
    static CPen* FromStock(int stockObject);

private:
    bool m_valid = false;
    int m_style = PS_SOLID;
    int m_width = 1;
    COLORREF m_color = 0;
};

class CBrush : public CGdiObject {
public:
    enum class Kind { Solid, Hatched, Null };
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateHatchBrush(int hatch, COLORREF color);
    BOOL CreateSysColorBrush(int index) { return CreateSolidBrush(GetSysColor(index)); }
    BOOL CreateNullBrush();
    BOOL DeleteObject() override { m_valid = false; return TRUE; }
    bool IsValid() const override { return m_valid; }
    Kind GetKind() const { return m_kind; }
    int Hatch() const { return m_hatch; }
    COLORREF Color() const { return m_color; }
    static CBrush* FromStock(int stockObject);
    static CBrush* FromSysColor(int index);

private:
    bool m_valid = false;
    Kind m_kind = Kind::Solid;
    int m_hatch = 0;
    COLORREF m_color = 0;
};
using HBRUSH = CBrush*;
// The stock brush or pen; null for any other index.
HBRUSH GetStockBrush(int stockObject);
HBRUSH GetSysColorBrush(int index);

class CFont : public CGdiObject {
public:
    CFont() = default;
    BOOL CreateFontIndirect(const LOGFONT* logFont);
    // Size in tenths of a point at 96 pixels per inch.
    BOOL CreatePointFont(int pointSizeTenths, const char16_t* face);
    int GetLogFont(LOGFONT* logFont) const;
    BOOL DeleteObject() override { m_valid = false; return TRUE; }
    bool IsValid() const override { return m_valid; }
    const LOGFONT& Log() const { return m_log; }
    static CFont* FromStock(int stockObject);

private:
    bool m_valid = false;
    LOGFONT m_log;
};
using HFONT = CFont*;

// The one font every dialog and control uses unless told otherwise.
CFont* GetDialogFont();

// A 32-bit picture. Pixels read and written as DWORDs hold red in bits 16 to
// 23, green in 8 to 15 and blue in 0 to 7.
class CBitmap : public CGdiObject {
public:
    CBitmap();
    ~CBitmap() override;
    CBitmap(CBitmap&&) noexcept;
    CBitmap& operator=(CBitmap&&) noexcept;

    // A bitmap of the resource module; false when it has none by that id.
    BOOL LoadBitmap(UINT resourceId);
    // PNG, BMP, JPEG or GIF bytes.
    BOOL LoadFromMemory(const void* data, std::size_t size);
    BOOL LoadFromFile(const CString& path);
    BOOL CreateBitmap(int width, int height, COLORREF fill = RGB(255, 255, 255));
    BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height) { (void)dc; return CreateBitmap(width, height, 0); }
    BOOL DeleteObject() override;
    bool IsValid() const override;

    int GetBitmap(BITMAP* info) const;
    CSize GetBitmapDimension() const;
    COLORREF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF color);
    // Reads or writes every pixel, row by row from the top.
    std::vector<DWORD> GetBits() const;
    void SetBits(const std::vector<DWORD>& pixels);
    BOOL SaveAsPng(const CString& path) const;

    struct Impl;
    Impl* GetImpl() const { return m_impl.get(); }

private:
    std::unique_ptr<Impl> m_impl;
};

// A small picture with a mask: the standard icons and those of the resource module.
struct HICON__;
using HICON = HICON__*;
constexpr int IDI_APPLICATION = 32512;
constexpr int IDI_HAND = 32513;
constexpr int IDI_QUESTION = 32514;
constexpr int IDI_EXCLAMATION = 32515;
constexpr int IDI_ASTERISK = 32516;
constexpr int IDI_WARNING = IDI_EXCLAMATION;
constexpr int IDI_ERROR = IDI_HAND;
constexpr int IDI_INFORMATION = IDI_ASTERISK;
// The standard icons are drawn by the layer; they live for the whole run.
HICON LoadStandardIcon(int standardId);
// An icon of the resource module, shared by every caller; null when missing.
HICON LoadIconResource(UINT resourceId);
// The bitmap an icon shows (for drawing and for tests).
const CBitmap* IconBitmap(HICON icon);
