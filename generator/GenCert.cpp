// The certificate page: the course's certificate template turned into
// cert/cert + extension, its files copied beside it. The template is the
// author's own page; only its root, head and body tags are rewritten, the
// scripts that fill it in are added, and each marked region becomes the
// script that writes its value.

#include "document/CTovrin1Doc.h"
#include "generator/ChapterWalk.h"
#include "generator/GenStrings.h"
#include "generator/SiteScriptNames.h"
#include "generator/TestSettingValues.h"
#include "model/elements/ElemType.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cCertif.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTestInfo2.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/html/TemplateReader.h"
#include "model/text/EncodingScope.h"
#include "model/text/StripTags.h"
#include "platform/core/CFileFind.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

namespace {

constexpr UINT IDS_CERT_NOT_EARNED = 16771;
constexpr int kCertPageKind = 7;
constexpr int kCertLevel = 2;

// Tag compares this without regard to case, both to open a region and to close it, so the first
// marker met opens a region and the next one closes it, whatever name either carries.
constexpr const char16_t* kMarkerStart = u"<!--NV_";
// Must stay equal to the length of kMarkerStart, since CertMarkerScript uses it to find where the
// region's name begins.
constexpr int kMarkerPrefixLength = 7;
constexpr const char16_t* kServedScript = u"css/cert1.js";

// Left gives back the whole text when it is shorter than the start, so a short text compares
// unequal and is never read past its end.
bool StartsWithNoCase(const CString& text, const char16_t* start)
{
    const CString head = text.Left(static_cast<int>(std::char_traits<char16_t>::length(start)));
    return head.CompareNoCase(start) == 0;
}

// Whether the tag is `<name` followed by its end or a blank, so that
// "<head" is not taken for "<header".
bool IsTag(const CString& tag, const char16_t* name)
{
    const int length = static_cast<int>(std::char_traits<char16_t>::length(name));
    if (!StartsWithNoCase(tag, name))
        return false;
    // A tag with nothing after its name counts as ended, which also keeps the index inside the
    // string.
    const char16_t next = tag.GetLength() > length ? tag[length] : u'>';
    return next == u'>' || next == u' ' || next == u'\t' || next == u'\n' || next == u'\r' || next == u'/';
}

// The tests the certificate counts: graded tests (no surveys) that the test
// server handles.
long CountedTests(const CObList& list)
{
    long count = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION head = pos;
        const auto* elem = static_cast<const cElem*>(list.GetNext(pos));
        if (elem->GetType() != TSTHEAD || static_cast<const cTstHead*>(elem)->iSurvey != 0)
            continue;
        // Stays false when the page part has no TSTPARM, so such a test is counted.
        bool local = false;
        const POSITION last = LastOfPagePart(list, head);
        // The walk steps before it looks, so it skips the head itself but does examine the last
        // element. When head and last are the same, the loop doesn't run. The first TSTPARM found
        // decides.
        for (POSITION walk = head; walk && walk != last;) {
            list.GetNext(walk);
            const auto* part = walk ? static_cast<const cElem*>(list.GetAt(walk)) : nullptr;
            if (part && part->GetType() == TSTPARM) {
                local = static_cast<const cTstParm*>(part)->iServerFlag == kTestGradedLocally;
                break;
            }
        }
        if (!local)
            ++count;
    }
    return count;
}

// The author's template read as one stream of text and tags.
class CertPageWriter {
public:
    CertPageWriter(CTovrin1Doc& doc, FILE* out, bool served)
        : m_doc(doc), m_sk(doc.Skeleton()), m_out(out), m_served(served)
    {
    }

    // Feeds one template line (its line end as LF); written at once.
    void Line(const CString& line);
    // What a tag or marker region left open at the end of the template.
    void Finish();

private:
    void Put(const CString& text);
    void Text(const CString& text);
    void Tag(const CString& tag);
    void BodyScripts();
    void EndScripts();
    void ServedVariables();
    void StyleLoader();
    // A certificate that asks for a pass (no completion certificate) is
    // refused to a learner who has not met its rule.
    bool RefusesUnearned() const { return m_doc.p_certif && m_doc.p_certif->iCertMode <= 0; }

    CTovrin1Doc& m_doc;
    const PageSkeleton& m_sk;
    FILE* m_out;
    // Must agree with the choice CertMarkerScript makes for itself: its served scripts read bare
    // variables, several of which ServedVariables writes, while the others read them from the
    // parent frame.
    bool m_served;
    // Set by Text or Tag and not cleared again. It is read once </head arrives, so a sheet
    // reference has to come before that tag to keep StyleLoader out.
    bool m_linksSheet = false;
    bool m_inTag = false;
    // Collects a tag across Line calls, so that a tag broken over several lines reaches Tag in one
    // piece, with its line ends inside.
    CString m_tag;
    bool m_inRegion = false;
    CString m_region;
};

// Inside a marker region the output is held back instead of written. Code that wants a finished
// region in the file has to clear m_inRegion before calling this.
void CertPageWriter::Put(const CString& text)
{
    if (m_inRegion)
        m_region += text;
    else
        WriteTextString(m_out, text);
}

void CertPageWriter::Text(const CString& text)
{
    if (text.Find(u"\"text/css\"") >= 0)
        m_linksSheet = true;
    Put(text);
}

// Switches between text and tag mode as it goes along the line. For "a<b>c" it sends "a" to Text,
// collects "<b>" and sends it to Tag, then sends "c" to Text. m_inTag outlives the call, so the
// next line goes on in the same mode.
void CertPageWriter::Line(const CString& line)
{
    int at = 0;
    const int length = line.GetLength();
    while (at < length) {
        if (m_inTag) {
            // A marker such as <!--NV_DATE0--> passes through here as a tag too, because its first
            // '>' is the one that ends the comment.
            const int end = line.Find(u'>', at);
            if (end < 0) {
                m_tag += line.Mid(at);
                break;
            }
            m_tag += line.Mid(at, end + 1 - at);
            at = end + 1;
            m_inTag = false;
            Tag(m_tag);
            // Emptied only after the call, since Tag works on a reference to this very string.
            m_tag.Empty();
            continue;
        }
        int open = line.Find(u'<', at);
        // A '<' before a blank or at the line's end is text.
        while (open >= 0 && (open + 1 >= length || line[open + 1] == u' ' || line[open + 1] == u'\t' ||
                             line[open + 1] == u'\n'))
            open = line.Find(u'<', open + 1);
        if (open < 0) {
            Text(line.Mid(at));
            break;
        }
        Text(line.Mid(at, open - at));
        m_inTag = true;
        // Stays on the '<' itself, so the collected tag starts with it, as the comparisons in Tag
        // expect.
        at = open;
    }
    std::fflush(m_out);
}

void CertPageWriter::Finish()
{
    // Done before the region is closed: with a region open, the unfinished tag is added to its end
    // and the template's order is kept.
    if (m_inTag)
        Text(m_tag);
    // A region whose closing marker never came is written as the author had it, without going
    // through CertMarkerScript.
    if (m_inRegion) {
        m_inRegion = false;
        Put(m_region);
    }
}

// Markers are tested first, then an open region, and only then the page tags. A tag inside a
// region is therefore stored as it stands and gets no rewriting.
void CertPageWriter::Tag(const CString& tag)
{
    if (tag.Find(u"\"text/css\"") >= 0)
        m_linksSheet = true;
    if (StartsWithNoCase(tag, kMarkerStart)) {
        if (!m_inRegion) {
            m_inRegion = true;
            m_region = tag;
            return;
        }
        m_region += tag;
        // Cleared before Put, which would otherwise add the script to the region instead of
        // writing it.
        m_inRegion = false;
        Put(m_doc.CertMarkerScript(m_region));
        m_region.Empty();
        return;
    }
    if (m_inRegion) {
        m_region += tag;
        return;
    }
    CString out = tag;
    if (IsTag(tag, u"<body")) {
        CString lower = tag;
        lower.MakeLower();
        // A body that already has the class keeps its tag unchanged. Otherwise Mid(5) drops
        // "<body" and keeps the author's attributes and the '>', so the skeleton pieces put in
        // front must leave the tag open.
        if (lower.Find(u"class=\"cert\"") < 0)
            out = m_sk.BodyOpenTag() + u" class=\"cert\" " + m_sk.BodyColorAttrs(nullptr, 1) + tag.Mid(5);
        Put(out);
        // Comes right after the body tag, so that the refusal flag and the prompted name are set
        // before the scripts of the regions further down run.
        BodyScripts();
        return;
    }
    if (IsTag(tag, u"</body")) {
        // Written ahead of the closing tag, so this script runs after every region script in the
        // body.
        if (!m_served)
            EndScripts();
        out.Replace(u"</BODY>", m_sk.BodyCloseTag().GetString());
        out.Replace(u"</body>", m_sk.BodyCloseTag().GetString());
    } else if (IsTag(tag, u"</head")) {
        if (m_doc.cssGen.iSheetMode > 0 && !m_linksSheet)
            StyleLoader();
        out.Replace(u"</HEAD>", m_sk.HeadCloseTag().GetString());
        out.Replace(u"</head>", m_sk.HeadCloseTag().GetString());
    } else if (IsTag(tag, u"<html")) {
        // Takes just the first five characters, the opening "<html" in the skeleton's spelling, so
        // the attributes the author gave the tag stay in place.
        const CString root = m_sk.HtmlOpenTag(CString(), kCertLevel).Left(5);
        out.Replace(u"<HTML", root.GetString());
        out.Replace(u"<html", root.GetString());
    } else if (IsTag(tag, u"</html")) {
        out.Replace(u"</HTML>", m_sk.HtmlCloseTag().GetString());
        out.Replace(u"</html>", m_sk.HtmlCloseTag().GetString());
    } else if (IsTag(tag, u"<head")) {
        const CString head = m_sk.HeadOpenTag().Left(5);
        out.Replace(u"<HEAD", head.GetString());
        out.Replace(u"<head", head.GetString());
    }
    Put(out);
}

// For a page that isn't served, the script first settles nvCertRefused and then asks for a name,
// unless the certificate is refused. It prompts when student_id is missing, shorter than two
// characters or the text "null": "A" prompts, "Al" doesn't. A parent without checkScores counts as
// not passed when a pass is asked for.
void CertPageWriter::BodyScripts()
{
    Put(m_sk.ScriptOpen(nullptr, 1));
    if (m_served) {
        ServedVariables();
    } else {
        // A cancelled prompt gives no name rather than "null".
        Put(CString(RefusesUnearned() ? u"var nvCertRefused = !(parent && parent.checkScores && parent.checkScores() == 1);\n"
                                        : u"var nvCertRefused = false;\n") +
            u"var bPrompt = false;\nif (parent && !nvCertRefused) {if (parent.student_id) {\n"
            u"   if (parent.student_id.length < 2) {\n"
            u"    bPrompt = true;\n  } else if (parent.student_id == \"null\") {\n    bPrompt = true;\n  }\n"
            u"} else {\n  bPrompt = true;\n}\nif (bPrompt) {\n  parent.student_id = prompt(parent.nameText, ' ') || '';\n"
            u"}}\n");
    }
    Put(m_sk.ScriptClose(nullptr, 1));
}

// Joins up to two steps in one script: showing the refusal in place of the whole body, and
// clearing the parent's cookies. The clearing waits until here because the region scripts above
// still ask the parent for the score. It is skipped on refusal, so the learner's results stay.
void CertPageWriter::EndScripts()
{
    CString script;
    if (RefusesUnearned()) {
        CString refusal = m_doc.p_certif->szCertAlert;
        refusal.Trim();
        // A message of blanks alone counts as none, and the stock text from the resources is
        // shown.
        if (refusal.IsEmpty())
            refusal = LoadResString(IDS_CERT_NOT_EARNED);
        script.Format(u"if (window.nvCertRefused) {\n  var nvRefusal = document.createElement('p');\n"
                      u"  nvRefusal.className = 'certrefused';\n  nvRefusal.textContent = \"%s\";\n"
                      u"  document.body.replaceChildren(nvRefusal);\n}\n",
                      JsEscape(refusal));
    }
    // The results of a run that reports to an LMS live in its suspend data,
    // which the certificate leaves alone.
    if (!ReportsToLms(m_doc.gen.iReportMode))
        script += u"// Clear out cookies now that we're done\n"
                  u"if (!window.nvCertRefused && parent && parent.clearCookies) parent.clearCookies();\n";
    // Without a refusal rule, a run that reports to an LMS has nothing to do here, and no empty
    // script element is written.
    if (!script.IsEmpty())
        Put(m_sk.ScriptOpen(nullptr, 1) + script + m_sk.ScriptClose(nullptr, 1));
}

void CertPageWriter::ServedVariables()
{
    CString script;
    // A missing script is reported by the reader; the variables still come.
    TemplateReader(m_doc.szProgDir).ReadTemplate(kServedScript, script);
    // The line end added after it keeps the first variable off the script's last line, where a
    // closing // comment would swallow it.
    Put(script);
    if (!script.IsEmpty() && script.Right(1) != u"\n")
        Put(u"\n");

    const cClassHead* head = m_doc.CourseHead();
    CString name = head ? head->szCourseName : CString();
    // Replaced before trimming, so a <CR> at either end leaves no blank: "Basic<CR>Safety" becomes
    // "Basic Safety", and "Safety<CR>" becomes "Safety".
    name.Replace(u"<CR>", u" ");
    name.Trim();
    CString title = head ? head->szTitle : CString();
    title.Trim();
    CString plainTitle;
    StripTags(title, &plainTitle, 0);
    // Used without a null test because GenCert returns before making a writer when p_certif is
    // null. Another caller would have to keep that rule.
    const cCertif& cert = *m_doc.p_certif;

    CString text;
    text.Format(u"var course_name=\"%s\";\n", JsEscape(name));
    // The document's own course name becomes the ID only when it is set and differs from the
    // cleaned name. Otherwise both variables carry the same text.
    if (!m_doc.szCourseName.IsEmpty() && m_doc.szCourseName != name)
        text.AppendFormat(u"var Course_ID = '%s';\n", JsEscape(m_doc.szCourseName));
    else
        text.AppendFormat(u"var Course_ID=\"%s\";\n", JsEscape(name));
    text.AppendFormat(u"var course_title=\"%s\";\n", JsEscape(plainTitle));
    text.AppendFormat(u"var master_title=\"%s\";\n", JsEscape(cert.master_title));
    text.AppendFormat(u"var master_act=\"%s\";\n", JsEscape(cert.master_act));
    text.AppendFormat(u"var comp_title=\"%s\";\n", JsEscape(cert.comp_title));
    text.AppendFormat(u"var comp_act=\"%s\";\n", JsEscape(cert.comp_act));
    text.AppendFormat(u"var iTstCnt = %ld;\n", CountedTests(m_doc.lstElem));
    text.AppendFormat(u"var iShowScore = %ld;  /* 0 = no, 1=percentage, 2=correct/total */\n",
                      static_cast<long>(cert.iShowScore));
    text.AppendFormat(u"var iShowDate = %ld;   /* 0 = no, 1=yes */\n", static_cast<long>(cert.iShowDate));
    Put(text);
}

void CertPageWriter::StyleLoader()
{
    // The sheet's path gets "../" in front of it in the reference, since the page lies one folder
    // down, in cert/.
    const CString sheet = m_doc.cssGen.GetSheetName();
    const int plain = m_sk.IsPlainHtml();
    CString text;
    text.Format(plain ? u"<link rel=\"stylesheet\" href=\"../%s\" type=\"text/css\">"
                      : u"<?xml-stylesheet href=\"../%s\" type=\"text/css\"?>",
                AttrEscape(sheet));
    Put(text);
    Put(m_sk.ScriptOpen(nullptr, 1));
    // These variables go into the same script element as the loader and ahead of its text, so they
    // have their values when it runs.
    text.Format(u"/* To dynamically load a CSS file + vertical/horiz */\nvar iChild = 1;\nvar iVert = %ld;\n"
                u"var css1 = \"%s\";\nvar bIsHtml = %ld;\n",
                static_cast<long>(m_doc.cssGen.iVertical), JsEscape(sheet), static_cast<long>(plain));
    Put(text);
    const CString loader = m_doc.szProgDir + kStyleLoader;
    if (PathExists(loader)) {
        CString script;
        TemplateReader(m_doc.szProgDir).ReadTemplate(kStyleLoader, script);
        Put(script);
    } else {
        // Only the loader's text is left out then; the script element still closes and keeps its
        // variables.
        ReportCannotWrite(loader);
    }
    Put(m_sk.ScriptClose(nullptr, 1));
}

} // namespace

// Returns the opening marker, the script and the closing marker, dropping what the author had
// between them. For <!--NV_DATE0-->x<!--NV_DATE1--> the name runs from 7 to 12, "DATE0", and loses
// its digit to give "DATE". A region with an unknown name comes back unchanged.
CString CTovrin1Doc::CertMarkerScript(const CString& region)
{
    // Allows for one character standing before the '<', which moves the name along by one.
    const int nameStart = region.Left(1) == u"<" ? kMarkerPrefixLength : kMarkerPrefixLength + 1;
    const int openEnd = region.Find(u"-->");
    if (openEnd < 0)
        return region;
    const CString opening = region.Left(openEnd + 3);
    CString name = region.Mid(nameStart, openEnd - nameStart);
    if (!name.IsEmpty())
        name = name.Left(name.GetLength() - 1);  // the region's digit 0
    name.MakeUpper();
    const int closeStart = region.ReverseFind(kMarkerStart);
    // Position 0 means the only marker found is the opening one, which must not be repeated as the
    // closing one.
    const CString closing = closeStart > 0 ? region.Mid(closeStart) : CString();

    const bool served = OwnServerInUse(gen.iReportMode, gen.iSst);
    // A served page holds the values as its own variables; any other page reads them from the
    // frame that contains it.
    const CString p = served ? CString() : CString(u"parent.");
    const PageSkeleton& sk = Skeleton();
    const CString open = sk.ScriptOpen(nullptr, 1);
    const CString close = sk.ScriptClose(nullptr, 1);
    CString script;
    if (name == u"TITLE") {
        script.Format(u"if (%spass == 1)\n{\n  document.write(%smaster_title);\n}\nelse\n{\n"
                      u"  document.write(%scomp_title);\n}\n",
                      p, p, p);
        script = open + script;
    } else if (name == u"STUDENT_ID") {
        script.Format(u"document.write(%sstudent_id);\n", p);
        script = open + script;
    } else if (name == u"ACTION") {
        // The unserved script asks the parent for the pass itself and keeps the answer in the
        // page's own variable. Without checkScores the answer is 0, which picks comp_act.
        script = open + (served ? CString(u"if (pass == 1){document.write(master_act);\n}\nelse\n"
                                          u"{document.write(comp_act);\n}\n")
                                : CString(u"var pass=parent.checkScores ? parent.checkScores() : 0;\nif (pass == 1){"
                                          u"document.write(parent.master_act);\n}\nelse\n"
                                          u"{document.write(parent.comp_act);\n}\n"));
    } else if (name == u"COURSE_NAME_OR_TITLE") {
        if (served) {
            script = open + u"\nif (iUseTitle == 0){document.write(course_name);\n}\nelse\n"
                            u"{document.write(course_title);\n}\n";
        } else {
            script.Format(u"if (parent.iUseTitle == 1){document.write(%scourse_title);\n}\nelse\n"
                          u"{document.write(%scourse_name);\n}\n",
                          p, p);
            script = u"\n" + open + script;
        }
    } else if (name == u"SCORE_VALUE") {
        // Served pages write whatever score text they hold. Otherwise the percent sign follows
        // only in mode 1: a score of 85 shows as "85%" there, and in mode 2 getScore's text stands
        // alone.
        script = open + (served ? CString(u"\nif (score.length > 0){\n  document.write(score);}\n")
                                : CString(u"if (parent.iShowScore > 0){\ndocument.write(parent.getScore());\n"
                                          u"if (parent.iShowScore == 1) document.write('%');}\n"));
    } else if (name == u"DATE") {
        // An unserved page takes the date from the learner's own clock, in the browser's local
        // format.
        script = open + (served ? CString(u"\nif (date.length > 0){\n  document.write(date);}\n")
                                : CString(u"if (parent.iShowDate > 0){\n  var d1= new Date();\n"
                                          u"  document.write(d1.toLocaleString());}\n"));
    } else if (name == u"OTHER") {
        // Only a served page fills this region; elsewhere the markers stay with blanks between
        // them.
        if (!served)
            return u" " + opening + u"  " + closing + u" ";
        script = open + u"\nGetRegFields();\ndocument.write(msgOther);\n";
    } else if (name == u"INSTR") {
        // The region disappears altogether, its markers included.
        return CString();
    } else {
        return region;
    }
    return u" " + opening + script + close + closing + u" ";
}

// Gives -1 when there is no certificate, no folder or no output file, and 0 when the template
// can't be opened, which is reported but leaves the page unwritten. Otherwise the result is that
// of closing the page.
int CTovrin1Doc::GenCert()
{
    if (!p_certif)
        return -1;
    // The second folder test accepts a folder that came into being between the first test and the
    // failed creation.
    if (!IsFolder(u"cert") && !CreateDirectory(u"cert") && !IsFolder(u"cert")) {
        AfxMessageBox(u"cert directory create failed");
        return -1;
    }
    gen.iPageKind = kCertPageKind;
    const CString page = u"cert/cert" + gen.szExt;

    // The course's own certificate folder; a course that never had its page
    // made takes the program's default page and its files.
    CString source = szTempDir + u"cert/";
    // The program's folder steps in only if it really has a template. With neither present, source
    // stays on the course's folder and the failed open below reports that path.
    if (!PathExists(source + u"cert.htm") && PathExists(szProgDir + u"cert/cert.htm"))
        source = szProgDir + u"cert/";
    CFileFind finder;
    for (BOOL more = finder.FindFile(source + u"*.*"); more;) {
        // FindNextFile has to come before the finder's details are read, and it returns false
        // while delivering the last file. The result is therefore kept for the loop test and the
        // file is still handled.
        more = finder.FindNextFile();
        if (finder.IsDots() || finder.IsDirectory() || finder.IsSymbolicLink())
            continue;
        const CString name = finder.GetFileName();
        // The page of this name is written from the template below, so with ".htm" as the
        // extension the template isn't copied over first.
        if (name == u"cert" + gen.szExt)
            continue;
        const CString target = u"./cert/" + name;
        // FALSE lets the copy replace a file from an earlier run. CopyFile carries attributes
        // along, so a read-only original would block that replacement next time unless they are
        // reset. A failed copy is reported and the loop goes on.
        if (CopyFile(source + name, target, FALSE))
            SetFileAttributes(target, FILE_ATTRIBUTE_NORMAL);
        else
            RunFileFailed(target.Mid(2), GetLastError());
    }

    const CString templatePath = source + u"cert.htm";
    // Opened before the output, so a missing template doesn't touch a page already there.
    FILE* in = OpenFile(templatePath, "rb");
    if (!in) {
        ReportCannotWrite(templatePath);
        return 0;
    }
    // Has to stand before the first line is read, as the template's encoding may differ from
    // iHtmlEnc, which the page is written in.
    InEncodingScope encoding(DetectBom(in));
    FILE* out = OpenRunFile(page, "wb");
    if (!out) {
        std::fclose(in);
        return -1;
    }
    WriteBom(out, iHtmlEnc);
    const bool served = OwnServerInUse(gen.iReportMode, gen.iSst);
    CertPageWriter writer(*this, out, served);
    CString line;
    while (ReadTextLine(in, line) >= 0) {
        // Line knows only LF as a line end: a '<' right before CR LF would otherwise be taken for
        // the start of a tag.
        if (line.Right(2) == u"\r\n")
            line = line.Left(line.GetLength() - 2) + u"\n";
        writer.Line(line);
    }
    // Must run while out is still open, as it may write a last unfinished tag or region.
    writer.Finish();
    std::fclose(in);
    return CloseRunFile(out, page);
}
