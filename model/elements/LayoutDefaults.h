#pragma once
// The layout numbers a new course starts from: colours and sizes of the
// generated site's bars and boxes and its frame layout. The built-in values
// below can be overridden per user by string values under the application's
// registry key (the appearance settings write them as "0x%06x" for colours
// and "%ld" for numbers). The course head and the colour part of a master
// course both start from them.

#include "platform/core/CString.h"

#include <initializer_list>

constexpr COLORREF CLR_SIDE_DEFAULT = 0xAD5A00;
constexpr COLORREF CLR_TITLE_DEFAULT = 0xFAFFB8;
constexpr COLORREF CLR_SERV_DEFAULT = 0x3CCEF9;
constexpr COLORREF CLR_TIP_DEFAULT = 0xFFFF95;
constexpr COLORREF CLR_STEP_DEFAULT = 0xCFFFCF;
constexpr COLORREF CLR_TRY_DEFAULT = 0xFF8FCF;
constexpr COLORREF CLR_TRUE_DEFAULT = 0xB0FFB0;
constexpr int SIDE_WIDTH_DEFAULT = 128;
constexpr int SERV_HEIGHT_DEFAULT = 28;
constexpr int GLOSS_WIDTH_DEFAULT = -1;  // -1: as wide as the side bar

// One registry value and the member it sets: a colour read as hexadecimal
// ("0x" prefix allowed) or a number read as decimal. At most one of the two
// pointers is set; with neither, the value is passed over.
struct LayoutRegistryValue {
    const char16_t* name;
    COLORREF* colour;
    int* number;
};

// Reads the string values of the application's key and stores each one whose
// name matches a name of `values` exactly (letter case counts) into its
// member. A missing key, a value that is not a text and a text that does not
// scan leave their members as they are.
void ApplyLayoutRegistry(std::initializer_list<LayoutRegistryValue> values);

// The default frame layout for the user-interface language: 0 when the
// language flag string reads exactly "0" (left to right), else 6.
int FrameLayoutFor(const CString& rtlFlag);

// FrameLayoutFor the resource module's language flag.
int DefaultFrameLayout();

// Sets the layout members the course head and a master's colour part share
// to their defaults, all options off, then to the registry's values over
// them; `framelessFromRegistry` also reads the frameless choice from there.
template <class Layout>
void LoadSharedLayoutDefaults(Layout& layout, bool framelessFromRegistry)
{
    layout.clrSide = CLR_SIDE_DEFAULT;
    layout.clrTitle = CLR_TITLE_DEFAULT;
    layout.clrServ = CLR_SERV_DEFAULT;
    layout.iSideWidth = SIDE_WIDTH_DEFAULT;
    layout.clrTip = CLR_TIP_DEFAULT;
    layout.clrStep = CLR_STEP_DEFAULT;
    layout.clrTry = CLR_TRY_DEFAULT;
    layout.clrTrue = CLR_TRUE_DEFAULT;
    layout.iFrame = DefaultFrameLayout();
    layout.iServHeight = SERV_HEIGHT_DEFAULT;
    layout.iGlossWidth = GLOSS_WIDTH_DEFAULT;
    layout.iNoBottomNav = 0;
    layout.iSideOption = 0;
    layout.iFrameless = 0;
    layout.iFramelessMode = 0;
    layout.iFramelessMode2 = 0;
    ApplyLayoutRegistry({
        {u"side", &layout.clrSide, nullptr},
        {u"title", &layout.clrTitle, nullptr},
        {u"serv", &layout.clrServ, nullptr},
        {u"sidew", nullptr, &layout.iSideWidth},
        {u"svch", nullptr, &layout.iServHeight},
        {u"glosswid", nullptr, &layout.iGlossWidth},
        {u"tip", &layout.clrTip, nullptr},
        {u"step", &layout.clrStep, nullptr},
        {u"try", &layout.clrTry, nullptr},
        {u"true", &layout.clrTrue, nullptr},
        {u"frame", nullptr, &layout.iFrame},
        {u"frameless", nullptr, framelessFromRegistry ? &layout.iFrameless : nullptr},
    });
}
