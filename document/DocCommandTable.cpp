/*
 * Maps the document's command ids to what they run, when they can be used and how their menu items
 * look. Each table row joins an id range to a handler, an optional update rule and an optional
 * availability test. Running and updating both look up the row and ask the availability test
 * first, so they agree on what is missing. Most tests ask the launcher slots, which the program
 * around the document fills; a command whose slot is empty is grayed and does nothing.
 */
#include "document/DocCommandTable.h"

#include "document/CTovrin1Doc.h"
#include "document/CourseShell.h"
#include "document/DocEditors.h"
#include "document/DocLaunchers.h"
#include "model/elements/cTestInfo.h"
#include "platform/core/Resources.h"
#include "platform/window/CommandState.h"

#include <algorithm>
#include <array>

namespace {

constexpr UINT IDS_GENERATE_ITEM = 14556;
constexpr UINT IDS_FTP_UPLOAD_ITEM = 14555;

using Doc = CTovrin1Doc;
using Launchers = DocLaunchers;

// --- Handlers that take no id ---
template <void (Doc::*member)()>
void Run(Doc& doc, UINT)
{
    (doc.*member)();
}

// Passes the id on, because for the chapter commands the id itself tells which chapter is meant.
void RunChapter(Doc& doc, UINT id) { doc.OnChapter(id); }
void DoNothing(Doc&, UINT) {}

void RunFtpUpload(Doc& doc, UINT)
{
    // An empty slot converts to false, so it is not called.
    if (const auto& slot = GetDocLaunchers().ftpUpload)
        slot(doc);
}

void RunFtpTestServer(Doc& doc, UINT)
{
    if (const auto& slot = GetDocLaunchers().ftpTestServer)
        slot(doc);
}

// --- Update rules ---
void Enabled(Doc&, CommandState& ui) { ui.Enable(TRUE); }
void Disabled(Doc&, CommandState& ui) { ui.Enable(FALSE); }
// Not the same as a row without an update rule, which UpdateDocCommand enables: this one leaves
// the item's state as it was.
void LeaveAsIs(Doc&, CommandState&) {}
// Available once the document holds a record of a last generation.
void AfterGenerate(Doc& doc, CommandState& ui) { ui.Enable(doc.p_lastGen != nullptr); }

void GenerateText(Doc&, CommandState& ui)
{
    ui.SetText(LoadResString(IDS_GENERATE_ITEM));
    ui.Enable(TRUE);
}

void FtpUploadText(Doc& doc, CommandState& ui)
{
    ui.SetText(LoadResString(IDS_FTP_UPLOAD_ITEM));
    ui.Enable(doc.p_lastGen != nullptr);
}

void UserListState(Doc& doc, CommandState& ui)
{
    // A learning-management target keeps iServer at 1 in the record; only a
    // course that reports to its own test server has a learner list there.
    ui.Enable(doc.p_lastGen && doc.p_testInfo && doc.p_testInfo->UsesTestServer());
}

void HelpState(Doc& doc, CommandState& ui) { ui.Enable(doc.HasHelpPages()); }

// --- What a command needs ---
template <auto slot>
bool Has(Doc&)
{
    // The slot is a template argument, so each row gets a plain function pointer of its own
    // without captured state.
    return static_cast<bool>(GetDocLaunchers().*slot);
}

template <auto slot>
bool HasEditor(Doc& doc)
{
    const auto& lookup = GetDocLaunchers().*slot;
    // Both must hold: the lookup is installed, and it returns an editor for this document.
    return lookup && lookup(doc) != nullptr;
}

bool HasTitlePage(Doc&)
{
    return GetCourseShell().HasTitlePage();
}

bool CanGenerate(Doc&)
{
    return GetDocLaunchers().CanGenerate();
}

bool CanPrint(Doc& doc)
{
    // Printing needs all that generating needs, and the printable setting besides.
    return CanGenerate(doc) && GetDocLaunchers().printable;
}

constexpr auto kPage = HasEditor<&Launchers::pageEditor>;

// The tell-me-more command acts on the page the page editor shows.
bool ShowsPage(Doc& doc)
{
    const Launchers& l = GetDocLaunchers();
    PageEditor* page = l.pageEditor ? l.pageEditor(doc) : nullptr;
    // The order matters: the page pointer is tested before its window is asked about. A page
    // editor that exists but is hidden grays the command.
    return l.tellMore && page && page->WindowCreated() && page->IsVisible();
}

// Chapter n (from 0) is command 24024 + n, up to the command of the next
// menu entry (24289).
constexpr UINT kLastChapterCommand = 24288;

// The columns are first id, last id, handler, update rule and availability test. A null rule means
// enabled, a null test means available at all times. The lookup takes the first matching row, so
// ranges must not overlap; the rows need not be sorted. The chapter row spans 24024 to 24288,
// which leaves room for 265 chapters, and 24027 stands for chapter 3 counted from 0.
const std::array kCommands = std::to_array<DocCommand>({
    {15770, 15770, Run<&Doc::OnPageEditor>, nullptr, kPage},
    {15771, 15771, Run<&Doc::OnTellMore>, nullptr, ShowsPage},
    {15773, 15773, Run<&Doc::OnTitlePage>, nullptr, HasTitlePage},
    {15774, 15774, Run<&Doc::OnGenerate>, nullptr, CanGenerate},
    {15775, 15775, Run<&Doc::OnGenerate>, GenerateText, CanGenerate},
    {15776, 15776, RunFtpUpload, FtpUploadText, Has<&Launchers::ftpUpload>},
    {15777, 15777, Run<&Doc::OnViewCourse>, AfterGenerate, nullptr},
    {15782, 15782, Run<&Doc::OnGlossTree>, Enabled, HasEditor<&Launchers::glossTreeEditor>},
    {15783, 15783, Run<&Doc::OnContacts>, Enabled, HasEditor<&Launchers::contactEditor>},
    {15784, 15784, Run<&Doc::OnShowProgFile>, Enabled, nullptr},
    {15785, 15785, Run<&Doc::OnWebLink>, nullptr, nullptr},
    {15786, 15786, Run<&Doc::OnWebLink2>, Disabled, nullptr},
    {15787, 15787, Run<&Doc::OnRegInfo>, nullptr, Has<&Launchers::regInfo>},
    {15788, 15788, RunFtpTestServer, AfterGenerate, Has<&Launchers::ftpTestServer>},
    {15789, 15789, Run<&Doc::OnUserList>, UserListState, Has<&Launchers::userList>},
    {15790, 15790, Run<&Doc::OnCourseTexts>, nullptr, Has<&Launchers::courseTexts>},
    {15792, 15792, DoNothing, nullptr, nullptr},
    {15846, 15846, Run<&Doc::OnCourseTexts>, nullptr, Has<&Launchers::courseTexts>},
    {16013, 16013, DoNothing, Disabled, nullptr},
    {16014, 16014, Run<&Doc::OnFonts>, nullptr, Has<&Launchers::fonts>},
    {16025, 16025, Run<&Doc::OnHelpContents>, HelpState, nullptr},
    {16050, 16050, Run<&Doc::OnClassOptions>, nullptr, Has<&Launchers::classOptions>},
    {16764, 16764, Run<&Doc::OnCertificate>, nullptr, Has<&Launchers::certificate>},
    {16816, 16816, Run<&Doc::OnBrowseImages>, nullptr, Has<&Launchers::pictureFiles>},
    {17240, 17240, Run<&Doc::OnStyleSheet>, nullptr, Has<&Launchers::styleSheet>},
    {23978, 23978, Run<&Doc::OnPrintVersion>, nullptr, CanPrint},
    {24023, 24023, Run<&Doc::OnEditCurChap>, nullptr, kPage},
    {24024, kLastChapterCommand, RunChapter, nullptr, kPage},
    {24289, 24289, Run<&Doc::OnApplyMaster>, nullptr, Has<&Launchers::masterCourse>},
    {24290, 24290, Run<&Doc::OnSaveMaster>, nullptr, Has<&Launchers::masterCourse>},
    {25499, 25499, Run<&Doc::OnTestPoints>, nullptr, Has<&Launchers::testPoints>},
    {262, 262, Run<&Doc::OnLmsSettings>, nullptr, Has<&Launchers::lmsSettings>},
    {318, 318, Run<&Doc::OnFaq>, Enabled, HasEditor<&Launchers::faqEditor>},
    {550, 550, Run<&Doc::OnNewChap>, nullptr, nullptr},
    {551, 551, Run<&Doc::OnInsertChap>, nullptr, nullptr},
    {1043, 1043, Run<&Doc::OnGraphProps>, nullptr, Has<&Launchers::graphicsSheet>},
    {1322, 1322, Run<&Doc::OnTestServer>, LeaveAsIs, Has<&Launchers::testServer>},
});

} // namespace

std::span<const DocCommand> DocCommands()
{
    return kCommands;
}

const DocCommand* FindDocCommand(UINT id)
{
    // Both ends of the range belong to it, so a single command has the same id twice. The result
    // points into the constant table and stays valid while the program runs.
    const auto found = std::find_if(kCommands.begin(), kCommands.end(),
                                    [id](const DocCommand& c) { return id >= c.idFirst && id <= c.idLast; });
    return found == kCommands.end() ? nullptr : &*found;
}

BOOL RunDocCommand(CTovrin1Doc& doc, UINT id)
{
    const DocCommand* command = FindDocCommand(id);
    if (!command)
        return FALSE;
    // An unavailable command is still reported as handled, so FALSE means only that the id is not
    // in the table. The update rule plays no part here; only the availability test holds a command
    // back.
    if (!command->available || command->available(doc))
        command->run(doc, id);
    return TRUE;
}

BOOL UpdateDocCommand(CTovrin1Doc& doc, CommandState& cmdUI)
{
    const DocCommand* command = FindDocCommand(cmdUI.m_nID);
    if (!command)
        return FALSE;
    // Checked before the update rule, so that a rule such as Enabled cannot switch on a command
    // whose launcher or editor is absent. The item's text is then left alone too.
    if (command->available && !command->available(doc)) {
        cmdUI.Enable(FALSE);
        return TRUE;
    }
    if (command->update)
        command->update(doc, cmdUI);
    else
        cmdUI.Enable(TRUE);
    return TRUE;
}
