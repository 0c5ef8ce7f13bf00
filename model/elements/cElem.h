#pragma once
// The base of every course element.
//
// A course is two flat lists of elements (the course list and the back
// matter); chapters and pages are runs in the course list, not containers.
// Every element carries its type code (see ElemType.h), which decides its
// list, reader, writer and page generator; one class may carry several codes.
//
// Each element class has a run-time class record of its own name with the
// schema ELEM_SCHEMA, so that the clipboard archive recreates it by name.
// Besides its archive form an element knows its project-file record (a
// WriteText override and a ReadText reader, see ElemRecord.h), its plain text,
// its labelled text fields, and its spelling and find-and-replace passes.

#include "platform/core/CObject.h"
#include "platform/core/CString.h"

#include <cstdio>
#include <vector>

class CArchive;
class CTovrin1Doc;
class TextPassDlg;

// Every element class archives with this schema: versionable, version 1.
constexpr UINT ELEM_SCHEMA = VERSIONABLE_SCHEMA | 1;

// One editable text of an element with the string id of its label.
struct cTextField {
    UINT labelId;
    CString text;
};
using cTextFieldArray = std::vector<cTextField>;

class cElem : public CObject {
    LXR_DECLARE_SERIAL(cElem)
public:
    cElem();
    ~cElem() override;

    // Archive form: the type code, the save flag and the new flag as three
    // 32-bit integers; classes append their members.
    void Serialize(CArchive& ar) override;

    // The element's texts as plain text in *out (for the text export and the
    // clipboard), indented by `depth` tabs where the class indents; the base
    // empties *out.
    virtual void GetPlainText(int depth, CString* out, CTovrin1Doc* doc);

    // Appends one (label, text) pair per editable text and returns TRUE; the
    // base clears the array and returns FALSE.
    virtual BOOL GetTextFields(cTextFieldArray& fields);

    // Writes the element's record when iSave is 1; the base writes the bare
    // header line.
    virtual void WriteText(FILE* file) const;

    // Copies the type code and the two flags of another element, nothing else.
    virtual void CopyFrom(cElem* other);

    // The spelling and find-and-replace passes over the element's editable
    // texts, each under a caption made from `prefix` (the item's numbering)
    // and the text's label: TEXTPASS_DONE when every text passed,
    // TEXTPASS_CANCELLED when the user ended the pass. An element without
    // texts to check passes at once.
    virtual int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix);
    virtual int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix);

    // The element's main text, where it has one (the version element's text).
    virtual CString GetText() const;
    virtual void SetText(CString text);

    int GetType() const { return iType; }
    void SetNew(int value) { iNew = value; }

    int iType = 0;  // the ElemType code, set by each class's constructor
    int iSave = 1;  // 1: the element writes its record when saved
    int iNew = 1;   // 1: made since the course was read

protected:
    // A string of the resource module, as it is to be shown.
    static CString ResString(UINT id);
};
