// The run's own bookkeeping: its fresh state, the page skeleton every
// writer shares, the checked opening and closing of its files, the stop
// request and the stages this build does not write yet.

#include "document/CTovrin1Doc.h"
#include "document/GenProgress.h"
#include "generator/GenStrings.h"
#include "generator/GraphSetSlots.h"
#include "model/elements/ElemType.h"
#include "model/elements/GenContext.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFont.h"
#include "model/elements/cHeaderFooter.h"
#include "model/elements/cPrintable.h"
#include "model/elements/cRegInfo.h"
#include "model/html/PageSkeleton.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <cerrno>
#include <cstdio>

namespace {

// Graphics-set options the page body reads: bit 0 of the second keeps the
// page colour off the body; the first keeps the background picture off.
constexpr int kOptPageColour = 1;
constexpr int kOptNoBackImage = 0;

std::optional<PageFont> FontOf(const cFont* font)
{
    if (!font)
        return std::nullopt;
    PageFont page;
    page.szOpen = font->szOpen;
    page.szClose = font->szClose;
    page.clrText = font->clrText;
    page.clrLink = font->clrLink;
    page.clrVisited = font->clrVisited;
    page.clrHover = font->clrHover;
    return page;
}

} // namespace

void CTovrin1Doc::PreparePageSkeleton()
{
    PageSettings& page = gen.page;
    if (p_regInfo) {
        page.tags.szHtml = p_regInfo->html;
        page.tags.szHead = p_regInfo->head;
        page.tags.szBody = p_regInfo->body;
        page.tags.szLang = p_regInfo->lang;
        page.tags.szDocType = p_regInfo->doctype;
        page.tags.szExt = p_regInfo->szExt;
    } else {
        page.tags = PageTagSettings::Defaults();
    }
    page.iPrint = iPrint;
    page.iPreview = iPreview;
    page.iHtmlEnc = iHtmlEnc;
    page.iSideJs = iSideJs;
    page.iFrameless = gen.iFrameless;
    page.iFontMarkup = gen.iFontMarkup;
    page.iReportMode = gen.iReportMode;
    page.iChapUnits = gen.iChapUnits;
    page.szExt = gen.szExt;
    page.szSideHtml = gen.szSideHtml;
    page.szMenuHtml = gen.szMenuHtml;
    page.iSheetMode = cssGen.iSheetMode;
    page.szSheetName = cssGen.szSheetName;
    page.clrPage = graphSetGen.clrBack;
    page.iPageColourOpts = graphSetGen.iOpt[kOptPageColour];
    page.iNoBackImage = graphSetGen.iOpt[kOptNoBackImage];
    page.szMainBackImage = graphSetGen.szFile[kSlotMainBack];
    page.header = p_header ? std::optional<CString>(p_header->GetText()) : std::nullopt;
    page.footer = p_footer ? std::optional<CString>(p_footer->GetText()) : std::nullopt;
    page.iPrintHeader = p_printable ? p_printable->iOptions[kPrintPageHeader] : 0;
    page.font = FontOf(p_font);
    page.font2 = FontOf(p_font2);
    page.font3 = FontOf(p_font3);
    if (!gen.skeleton)
        gen.skeleton = std::make_unique<PageSkeleton>(page, &CTovrin1Doc::MergeLangAttrs);
}

const PageSkeleton& CTovrin1Doc::Skeleton() const
{
    return *gen.skeleton;
}

GenContext CTovrin1Doc::PageContext()
{
    GenContext ctx;
    ctx.doc = this;
    ctx.page = gen.skeleton.get();
    ctx.cssGen = &cssGen;
    ctx.graphSetGen = &graphSetGen;
    ctx.classHead = p_classHead;
    ctx.printable = p_printable;
    ctx.courseList = &lstElem;
    ctx.backMatter = &lstElem2;
    ctx.iPrint = iPrint;
    ctx.iCopyToChapters = gen.iCopySounds;
    ctx.szChapFolder = gen.szChapDir;
    ctx.szTempDir = szTempDir;
    ctx.szProgDir = szProgDir;
    return ctx;
}

FILE* CTovrin1Doc::OpenRunFile(const CString& name, const char* mode)
{
    FILE* file = OpenFile(name, mode);
    if (!file)
        RunFileFailed(name, GetLastError());
    return file;
}

CString CTovrin1Doc::RunBuffer(const CString& name) const
{
    return gen.szScratch + name;
}

CString CTovrin1Doc::HeldPage(const CString& name)
{
    if (gen.szScratch.IsEmpty())
        return name;
    bool known = false;
    for (int i = 0; i < gen.heldPages.GetSize() && !known; ++i)
        known = gen.heldPages[i] == name;
    if (!known)
        gen.heldPages.Add(name);
    return RunBuffer(name);
}

void CTovrin1Doc::PlaceHeldPages()
{
    for (int i = 0; i < gen.heldPages.GetSize(); ++i) {
        const CString& name = gen.heldPages[i];
        const CString held = RunBuffer(name);
        if (PathExists(held)) {
            if (!CopyFile(held, name, FALSE))
                RunFileFailed(name, GetLastError());
            DeleteFile(held);
        } else if (!gen.iFailed && PathExists(name)) {
            // The last write of the pages had no use for it (main.js).
            DeleteFile(name);
        }
    }
    gen.heldPages.RemoveAll();
}

void CTovrin1Doc::RunFileFailed(const CString& name, DWORD error)
{
    gen.iFailed = 1;
    OutputFolderScope* output = OutputFolderScope::Current();
    // A link met in the output folder is named once, when the run ends.
    if (output && error == ERROR_CANT_RESOLVE_FILENAME && !output->RefusedLink().IsEmpty())
        return;
    // The run's own files outside the site fill the same disk as its
    // pages: the run stops, and the disk is named once at its end; so it
    // does, and the cause is named, when the output folder went, lies on a
    // disk that may only be read or may not be written by this user.
    if (output)
        output->NoteFailure(name, error);
    CString message;
    message.Format(LoadResString(IDS_CANNOT_WRITE), name);
    AfxMessageBox(message);
}

int CTovrin1Doc::CloseRunFile(FILE*& file, const CString& name)
{
    if (!file)
        return 0;
    // A page held in the run's working folder until it is final fills that
    // folder's disk, not the site's: that disk is named.
    const bool working = !gen.szScratch.IsEmpty() && OnDiskOfOnly(file, gen.szScratch);
    const bool failed = std::ferror(file) != 0;
    const bool closeFailed = std::fclose(file) != 0;
    const int closeError = errno;
    file = nullptr;
    if (!failed && !closeFailed)
        return 0;
    const DWORD error = ErrorFromErrno(closeError);
    RunFileFailed(working && error == ERROR_DISK_FULL ? gen.szScratch : name, error);
    return -1;
}

bool CTovrin1Doc::RunStopped()
{
    if (dlgPrg && dlgPrg->Stopped())
        gen.iStopped = 1;
    // Nothing more can be written once the disk is full, the folder gone
    // or refused.
    if (const OutputFolderScope* output = OutputFolderScope::Current(); output && output->Stopped()) {
        gen.iStopped = 1;
        gen.iFailed = 1;
    }
    return gen.iStopped != 0;
}
