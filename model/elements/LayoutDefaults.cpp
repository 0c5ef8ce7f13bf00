/*
 * Overlays the user's registry strings on layout members that the caller has already filled with
 * defaults. The key's path is built from two resource strings; its values are then enumerated,
 * matched by name against the caller's table and scanned into the member each entry points to.
 * Whatever cannot be opened, read or scanned is skipped, which is why the defaults must be set
 * first.
 */
#include "model/elements/LayoutDefaults.h"

#include "platform/core/Registry.h"
#include "platform/core/Resources.h"

namespace {

constexpr UINT IDS_COMPANY_KEY = 134;
constexpr UINT IDS_APP_TITLE = 57344;
constexpr UINT IDS_RTL_LANGUAGE = 16028;

// The value buffers the layout values were always read into: a name of up
// to 199 characters and 400 bytes of UTF-16 text with its terminator. A
// longer value cannot be read and keeps its member's default.
constexpr int kMaxNameChars = 199;
// 400 bytes hold 200 UTF-16 units, and the terminator takes one, leaving 199.
constexpr int kMaxDataChars = 400 / 2 - 1;

constexpr int kFrameLeftToRight = 0;
constexpr int kFrameRightToLeft = 6;

CString Resource(UINT id)
{
    CString text;
    text.LoadString(id);
    return FilterResString(text);
}

HKEY OpenApplicationKey()
{
    const CString company = Resource(IDS_COMPANY_KEY);
    const CString title = Resource(IDS_APP_TITLE);
    if (company.IsEmpty() || title.IsEmpty())
        return nullptr;
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\" + company + u"\\" + title, &key) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

void ApplyRegistryValue(const LayoutRegistryValue& target, const CString& data)
{
    if (target.colour) {
        // The scan goes into a local, so the member changes only on success: "0x0000ff" stores
        // 255, while "none" leaves the default.
        COLORREF colour = 0;
        if (ScanFormat(data.GetString(), u"%x", &colour) == 1)
            *target.colour = colour;
    } else if (target.number) {
        int number = 0;
        if (ScanFormat(data.GetString(), u"%ld", &number) == 1)
            *target.number = number;
    }
}

} // namespace

void ApplyLayoutRegistry(std::initializer_list<LayoutRegistryValue> values)
{
    HKEY key = OpenApplicationKey();
    if (!key)
        return;
    DWORD count = 0;
    if (RegQueryInfoKey(key, nullptr, &count) == ERROR_SUCCESS) {
        for (DWORD index = 0; index < count; ++index) {
            CString name;
            CString data;
            DWORD type = REG_NONE;
            // An unusable value is passed over without ending the loop, so the values after it
            // still count.
            if (RegEnumValue(key, index, name, &type, &data) != ERROR_SUCCESS || type != REG_SZ
                || name.GetLength() > kMaxNameChars || data.GetLength() > kMaxDataChars)
                continue;
            for (const LayoutRegistryValue& value : values) {
                if (name == value.name) {
                    ApplyRegistryValue(value, data);
                    break;
                }
            }
        }
    }
    // Reached also when the query for the count fails, so an opened key is closed on every path.
    RegCloseKey(key);
}

int FrameLayoutFor(const CString& rtlFlag)
{
    return rtlFlag == u"0" ? kFrameLeftToRight : kFrameRightToLeft;
}

int DefaultFrameLayout()
{
    return FrameLayoutFor(Resource(IDS_RTL_LANGUAGE));
}
