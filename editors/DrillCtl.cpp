/*
 * Keeps a working copy of a drill-down head's link settings in options and moves it to and from
 * the head element. Open fills the copy through ReadOptions, the option commands change it, and
 * StoreTexts writes it back, while Unstored reads the head afresh and compares. Roll-over changes
 * are the exception: they reach the head at once, because the old file may be deleted in the same
 * step.
 */
#include "editors/DrillCtl.h"

#include "document/CTovrin1Doc.h"
#include "document/CourseFileUse.h"
#include "editors/FieldText.h"
#include "model/elements/cDDHead.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/activityeditors.h"
#include "ui/PictureImport.h"

#include <algorithm>

DrillCtl::DrillCtl(CTovrin1Doc& doc, POSITION head, ActivityUi& ui) : ItemsCtl(doc, head, DrillDownRowsKind(), ui)
{
}

// Any nonzero flag becomes 1, so a head holding 7 in iValue2 equals an option of 1 and Unstored
// reports no change for it. StoreTexts must keep the same pairing of fields, in which linkKind
// goes with iValue2 and linkBox with iValue1.
DrillCtl::Options DrillCtl::ReadOptions(const cDDHead& head)
{
    Options read;
    read.color = head.clrLink;
    read.linkKind = head.iValue2 != 0 ? 1 : 0;
    read.linkBox = head.iValue1 != 0 ? 1 : 0;
    read.outside = head.iOption1 != 0 ? 1 : 0;
    read.newWindow = head.iOption2 != 0 ? 1 : 0;
    read.parentFrame = head.iOption3 != 0 ? 1 : 0;
    read.url = head.szUrl;
    read.url.TrimRight();
    read.rollOver = Trimmed(head.szUrl2);
    return read;
}

void DrillCtl::Open()
{
    ItemsCtl::Open();
    if (auto* head = static_cast<cDDHead*>(run.At(run.posHead)))
        options = ReadOptions(*head);
}

bool DrillCtl::Unstored() const
{
    if (ItemsCtl::Unstored())
        return true;
    const auto* head = static_cast<const cDDHead*>(run.At(run.posHead));
    return head && !(ReadOptions(*head) == options);
}

void DrillCtl::StoreTexts()
{
    ItemsCtl::StoreTexts();
    auto* head = static_cast<cDDHead*>(run.At(run.posHead));
    if (!head)
        return;
    head->clrLink = options.color;
    head->iValue2 = options.linkKind;
    head->iValue1 = options.linkBox;
    head->iOption1 = options.outside;
    head->iOption2 = options.newWindow;
    head->iOption3 = options.parentFrame;
    head->szUrl = options.url;
    head->szUrl2 = options.rollOver;
}

DrillCtl::States DrillCtl::LinkStates() const
{
    States s;
    s.picture = options.linkKind == 1;
    s.removeRollOver = s.picture && options.rollOver.GetLength() > 1;
    s.box = options.linkBox == 1;
    s.address = options.outside == 1;
    // With an outside address, the two window options block each other: while one is 1, the
    // other's control is off.
    s.parentFrame = options.outside == 1 && options.newWindow == 0;
    s.newWindow = options.parentFrame == 0;
    s.rows = options.outside == 0;
    return s;
}

void DrillCtl::OnParentFrame(int check)
{
    options.parentFrame = check != 0 ? 1 : 0;
    if (options.parentFrame)
        options.newWindow = 0;
}

void DrillCtl::OnHeadFigure()
{
    StoreTexts();
    run.RunMedia(run.posHead, 0, false, headMedia);
    Refill();
}

bool DrillCtl::SetRollOver(const CString& chosenPath)
{
    CTovrin1Doc& doc = run.doc;
    const CString name = CleanPictureName(chosenPath);
    if (name.IsEmpty() || doc.szTempDir.IsEmpty())
        return false;
    const int slash = std::max(chosenPath.ReverseFind(u'/'), chosenPath.ReverseFind(u'\\'));
    if (slash > 0)
        doc.szPictDir = chosenPath.Left(slash + 1);
    if (!TakesPictureFile(chosenPath))
        return false;
    if (!CopyPictureInto(chosenPath, doc.szTempDir, name)) {
        CString message;
        message.Format(LoadResString(IDS_DD_ROLLOVER_NOT_COPIED).GetString(), chosenPath, options.rollOver);
        AfxMessageBox(message, MB_OK | MB_ICONWARNING);
        return false;
    }
    const CString old = options.rollOver;
    options.rollOver = name;
    // The name is the element's at once: the old file may be gone now.
    static_cast<cDDHead*>(run.At(run.posHead))->szUrl2 = name;
    DropOldRollOver(name, old);
    doc.SetModifiedFlag();
    return true;
}

void DrillCtl::RemoveRollOver()
{
    const CString old = options.rollOver;
    options.rollOver.Empty();
    static_cast<cDDHead*>(run.At(run.posHead))->szUrl2.Empty();
    DropOldRollOver(CString(), old);
    run.doc.SetModifiedFlag();
}

// Callers put the new name into options and the head first. A blank old name or a refusal ends the
// work here; after consent the file still stays if CourseNamesFile finds it in use.
void DrillCtl::DropOldRollOver(const CString& newName, const CString& old)
{
    if (Trimmed(old).IsEmpty() || !AskDeleteOldPicture(newName, old))
        return;
    CTovrin1Doc& doc = run.doc;
    const cElem* self = run.At(run.posHead);
    if (!CourseNamesFile(doc, old, self))
        DeleteOldPicture(doc.szTempDir, doc.szTempDir, old);
}
