/*
 * Keeps a fixed array of sites in which only the first `count` entries are in use, newest first.
 * Update reorders it in memory; Load and Save carry it to and from a text file of two lines per
 * site, so a change lasts only when Save follows. Both switch to the ANSI code page for the length
 * of the file work.
 */
#include "publish/FtpHistory.h"

#include "model/text/EncodingScope.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileSystem.h"
#include "platform/core/UserFolders.h"
#include "platform/ftp/FtpUrl.h"

CString FtpHistory::Folder(const CString& progDir)
{
    const CString appData = GetAppDataFolder();
    if (appData.IsEmpty())
        return progDir;
    return appData + u"/norvale/";
}

void FtpHistory::Clear()
{
    for (FtpSite& site : sites)
        site = FtpSite();
    count = 0;
}

int FtpHistory::Update(const CString& hostText, const CString& user, int port, int kind)
{
    const CString host = SiteWithoutCredentials(hostText);
    int found = -1;
    for (int i = 0; i < count; ++i) {
        if (sites[i].host.CompareNoCase(host) == 0) {
            found = i;
            break;
        }
    }
    // The last slot to be overwritten: the site's old place, the first free slot, or the tenth
    // when the list is full. With three sites and a new one it is 3.
    const int last = found >= 0 ? found : std::min(count, kSites - 1);
    // Runs from the back, since a forward copy would spread the first entry over the others.
    for (int i = last; i > 0; --i)
        sites[i] = sites[i - 1];
    sites[0] = FtpSite{host, user, port, kind};
    if (found < 0)
        count = std::min(count + 1, kSites);
    return found;
}

void FtpHistory::Load(const CString& path)
{
    Clear();
    FILE* file = OpenFile(path, "rb");
    if (!file)
        return;
    InEncodingScope ansi(ENC_ANSI);
    CString first;
    CString second;
    while (count < kSites && ReadTextLine(file, first) >= 0) {
        // A site whose second line is missing is dropped, not kept half read.
        if (ReadTextLine(file, second) < 0)
            break;
        first.TrimRight(u"\r\n");
        second.TrimRight(u"\r\n");
        FtpSite site;
        int blank = first.Find(u' ');
        site.host = blank >= 0 ? first.Left(blank) : first;
        blank = second.Find(u' ');
        site.user = blank >= 0 ? second.Left(blank) : second;
        if (blank >= 0) {
            int kind = 0;
            int port = 21;
            const int read = ScanFormat(second.Mid(blank + 1).GetString(), u"%d %d", &kind, &port);
            if (read >= 1)
                site.kind = kind;
            if (read >= 2)
                site.port = port;
        }
        sites[count++] = site;
    }
    std::fclose(file);
}

BOOL FtpHistory::Save(const CString& path) const
{
    AtomicFile out;
    if (!out.Open(path))
        return FALSE;
    OutEncodingScope ansi(ENC_ANSI);
    for (int i = 0; i < count; ++i) {
        CString entry;
        entry.Format(u"%s\n%s %d %d\n", sites[i].host, sites[i].user, sites[i].kind, sites[i].port);
        WriteTextString(out.GetStream(), entry);
    }
    return out.Commit() ? TRUE : FALSE;
}
