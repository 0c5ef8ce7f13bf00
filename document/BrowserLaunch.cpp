/*
 * Sends a web address or a local file to the browser by one shared path: the launcher slot when it
 * is filled, else the desktop, else a message. A file is turned into a URL first, while its plain
 * path is kept for the message.
 */
#include "document/BrowserLaunch.h"

#include "document/DocLaunchers.h"
#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Process.h"
#include "platform/core/Resources.h"

namespace {

constexpr UINT IDS_NO_BROWSER = 23940;

// `shown` is what the author can open by hand: the address, or the path.
bool LaunchBrowser(const CString& target, const CString& shown)
{
    // A filled slot takes the place of the desktop and counts as success, so no message follows.
    if (const auto& browser = GetDocLaunchers().openInBrowser) {
        browser(target);
        return true;
    }
    if (OpenWithDesktop(target))
        return true;
    CString message;
    message.Format(LoadResString(IDS_NO_BROWSER).GetString(), shown);
    AfxMessageBox(message, MB_OK | MB_ICONWARNING);
    return false;
}

} // namespace

CString FileUrl(const CString& path)
{
    CString slashed = path;
    slashed.Replace(u'\\', u'/');
    if (slashed.IsEmpty() || slashed[0] != u'/')
        slashed = u"/" + slashed;
    const std::string bytes = WideToMultiByte(CP_UTF8, slashed.str());
    static const char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char ch : bytes) {
        // Bytes of non-ASCII characters are negative where char is signed, and would then index
        // outside kHex.
        const auto byte = static_cast<unsigned char>(ch);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                           byte == '~' || byte == '/';
        if (plain) {
            url += static_cast<char>(byte);
        } else {
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 15];
        }
    }
    return CString::FromUtf8(url);
}

bool OpenInBrowser(const CString& address)
{
    return LaunchBrowser(address, address);
}

bool OpenFileInBrowser(const CString& path)
{
    return LaunchBrowser(FileUrl(path), path);
}
