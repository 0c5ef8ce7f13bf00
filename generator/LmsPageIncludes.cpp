// The learning-management profile's page files (head script, body
// attributes, body start) and the mergers of attribute lists into one body
// tag and one root tag.
//
// The profile names its page files in the slots kLmsHeadScript,
// kLmsBodyAttrs and kLmsBodyStart of lmsProf.szLmsFile. In the body
// attribute file "zzzzz" (the exit question) and "yyyyy" (the resume
// question) stand inside script strings of event attributes, so their
// texts are escaped for a script string and then for the attribute.

#include "document/CTovrin1Doc.h"

#include "document/project/ProjectMessages.h"
#include "generator/GenStrings.h"
#include "generator/LmsProfileLines.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cTxtList.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/html/TemplateTokens.h"

#include <functional>

namespace {

constexpr const char16_t* kBlanks = u" \t\r\n";

bool IsBlankChar(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The profile file of a slot, read line by line; a missing file is
// reported with the target's name and gives false.
bool ReadLmsFile(const CTovrin1Doc& doc, LmsSlot slot, const std::function<void(CString&)>& each)
{
    return ForEachLmsLine(doc, doc.lmsProf.szLmsFile.at(static_cast<std::size_t>(slot)), LmsTargetLabel(doc), each);
}

bool SlotOff(const CTovrin1Doc& doc, LmsSlot slot)
{
    return LmsFileOff(doc.lmsProf.szLmsFile.at(static_cast<std::size_t>(slot)));
}

// A text of the site texts for a script string inside an attribute, without
// the line end its record keeps.
CString QuestionText(CString text)
{
    text.TrimRight(u"\r\n");
    return ScriptAttrEscape(text);
}

// Where the attribute that starts at `from` ends: at the first blank (or
// line end) outside quotes, or at the end of the list.
int AttributeEnd(const CString& list, int from)
{
    char16_t quote = 0;
    int i = from;
    for (; i < list.GetLength(); ++i) {
        const char16_t c = list[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (IsBlankChar(c)) {
            break;
        }
    }
    return i;
}

// An attribute value without the quotes around it; a value that was in
// single quotes is put between double ones, so its double quotes become
// entity references.
CString Unquoted(CString value)
{
    char16_t quote = 0;
    if (value[0] == u'"' || value[0] == u'\'') {
        quote = value[0];
        value.Delete(0);
    }
    const int last = value.GetLength() - 1;
    if (last >= 0 && (value[last] == u'"' || value[last] == quote))
        value.Delete(last);
    if (quote == u'\'')
        value.Replace(u"\"", u"&quot;");
    return value;
}

// Finds `key` (case-insensitively, anywhere) in the list and cuts out the
// attribute it belongs to: from the start of the word that holds the key to
// the end of the attribute. `value` gets the text after the key and
// `skip` more characters, unquoted.
bool CutAttribute(CString& list, const CString& key, int skip, CString& value)
{
    CString lower = list;
    lower.MakeLower();
    CString lowerKey = key;
    lowerKey.MakeLower();
    const int at = lower.Find(lowerKey.GetString());
    if (at < 0)
        return false;
    int start = at;
    while (start > 0 && !IsBlankChar(list[start - 1]))
        --start;
    const int end = AttributeEnd(list, start);
    const int valueStart = at + key.GetLength() + skip;
    value = Unquoted(valueStart < end ? list.Mid(valueStart, end - valueStart) : CString());
    list.Delete(start, end - start);
    return true;
}

// The leftovers of both lists after the merged attributes, and the one
// trailing blank every merged list ends with.
void AppendRest(CString& out, const CString& a, const CString& b)
{
    out += u" " + a + u" " + b;
    out.TrimRight(kBlanks);
    out += u" ";
}

} // namespace

void CTovrin1Doc::WriteHeadBlock(FILE* file)
{
    if (UsesLmsProfile(gen.iReportMode) && !SlotOff(*this, kLmsHeadScript)) {
        CString script;
        // Read first: a file that is missing leaves no empty block.
        if (ReadLmsFile(*this, kLmsHeadScript, [&script](CString& line) { script += line; })) {
            const PageSkeleton& page = Skeleton();
            page.ScriptOpen(file, 1);
            WriteHtmlText(file, script);
            page.ScriptClose(file, 1);
        }
    }
    WriteHtmlText(file, gen.szHeadBlock);
}

void CTovrin1Doc::ReadLmsBodyAttrs(CString& out)
{
    out.Empty();
    if (SlotOff(*this, kLmsBodyAttrs))
        return;
    TemplateTokens tokens;
    tokens.AddText(u'z', QuestionText(p_txtList ? p_txtList->exitau : LoadFilteredString(IDS_EXIT)));
    tokens.AddText(u'y', QuestionText(p_txtList ? p_txtList->loadlast : LoadFilteredString(IDS_RESUME)));
    CString attrs;
    ReadLmsFile(*this, kLmsBodyAttrs, [&](CString& line) {
        tokens.Apply(line);
        attrs += line;
    });
    out = attrs;
}

void CTovrin1Doc::WriteLmsBodyScript(FILE* file)
{
    if (SlotOff(*this, kLmsBodyStart))
        return;
    ReadLmsFile(*this, kLmsBodyStart, [file](CString& line) { WriteHtmlText(file, line); });
}

int CTovrin1Doc::MergeBodyAttrs(const CString& a, const CString& b, CString& out)
{
    // Copies first: the result may be written over either list.
    CString restA = a;
    CString restB = b;
    CString merged;
    // Handlers of both lists run, the first list's first.
    for (const char16_t* key : {u"onLoad=", u"onUnload=", u"onFocus=", u"onBlur="}) {
        CString valueA;
        CString valueB;
        const bool inA = CutAttribute(restA, key, 0, valueA);
        const bool inB = CutAttribute(restB, key, 0, valueB);
        if (!inA && !inB)
            continue;
        if (!valueA.IsEmpty() && valueA[valueA.GetLength() - 1] != u';')
            valueA += u';';
        merged += CString(key) + u"\"" + valueA + valueB + u"\" ";
    }
    // Single values: the second list's wins. "alink=" and "vlink=" go
    // before "link=", which then finds the plain link colour.
    for (const char16_t* key : {u"alink=", u"vlink=", u"bgcolor=", u"text=", u"link=", u"background="}) {
        CString valueA;
        CString valueB;
        const bool inA = CutAttribute(restA, key, 0, valueA);
        const bool inB = CutAttribute(restB, key, 0, valueB);
        if (!inA && !inB)
            continue;
        merged += CString(key) + u"\"" + (inB ? valueB : valueA) + u"\" ";
    }
    AppendRest(merged, restA, restB);
    out = merged;
    return 1;
}

int CTovrin1Doc::MergeLangAttrs(const CString& a, const CString& b, CString& out)
{
    CString restA = a;
    CString restB = b;
    CString merged;
    CString valueA;
    CString valueB;
    // The first "lang" of each list, which may be the one of "xml:lang".
    const bool inA = CutAttribute(restA, u"lang", 1, valueA);
    const bool inB = CutAttribute(restB, u"lang", 1, valueB);
    if (inA || inB) {
        merged = u"lang=\"" + valueA;
        if (inA && inB && !valueA.IsEmpty() && !valueB.IsEmpty() && valueA[valueA.GetLength() - 1] != u',')
            merged += u", ";
        merged += valueB + u"\" ";
    }
    AppendRest(merged, restA, restB);
    out = merged;
    return 1;
}
