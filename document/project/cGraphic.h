#pragma once
// The records of a course's file list: one record per file of the working
// folder, carrying the file's bytes. Each class serves one folder of the
// working folder: cGraphic its root, cGraphic2 images/, cGraphic3 cert/,
// cGraphic4 other/ (with subfolders) and cGraCss css/, whose style sheets
// travel as text and are brought up to date when they are restored.
//
// A record is "*ELE <type> <size>", the file's name on a line of its own,
// exactly <size> bytes and one LF. The elements live only while a list is
// written or read; they never stand in a course list.
//
// A file list is outside input: a name is used only when it stays inside its
// folder, and a size only when the next record's header follows the bytes
// it counts; a wrong size gives way to the bytes up to the next header (the
// file is restored and named). A refused name is named and creates nothing.
// Each restored file takes its place whole.

#include "model/elements/cElem.h"

class AtomicFile;

#include <cstdint>
#include <vector>

// What CTovrin1Doc::LoadFileList returns when a file of the list could not
// be written whole (its message shown): reading stopped there.
constexpr int kFileListIncomplete = -2;
// ... and when the system refused to give the list's bytes (a read error).
constexpr int kFileListUnreadable = -3;

class cGraphic : public cElem {
    LXR_DECLARE_SERIAL(cGraphic)
public:
    cGraphic();

    // Archive form: the size, then the name.
    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;

    // Writes the record of the file base + folder + szName to the list, in
    // the list's output encoding. A link or a file with a second name is
    // not the course's own: it is reported with message 14501 and left out.
    // Returns false when a file of the course cannot be read back whole
    // (reported) or the list refused a write: a list never goes out without
    // one of the course's files.
    virtual bool WriteList(FILE* list, const CString& base);

    // Reads the record whose header is in `line` and recreates its file
    // below `base`. Returns the last line status, the next header in `line`.
    virtual int ReadText(FILE* list, CString& line, const CString& base, CTovrin1Doc* doc);

    void SetName(CString name) { szName = name; }

    // Where a record's content lies in the list.
    struct EntryContent {
        long start = 0;
        std::int64_t length = 0;
        bool cut = false;        // the list ends inside the content
        bool sizeWrong = false;  // the stated size did not frame the content
    };

    // Set by ReadText when the record's file could not be written whole (a
    // full disk, a folder that refuses writing; the message is shown): the
    // working folder is then incomplete and the open must not go on.
    bool unpackFailed = false;
    // Set by ReadText when the list ends inside this record (its header, its
    // name or its content): the files after it are missing. Nothing is said
    // here; the list's reader tells it once.
    bool listCut = false;
    // The file (below the working folder) that ReadText left out, named as
    // the list names it; empty when the record's file was restored.
    CString lost;

    std::int64_t iSize = 0;  // the file's length in bytes
    CString szName;          // relative to the record's folder

protected:
    explicit cGraphic(int type);
    // The record's folder inside the working folder: "" or "images/", ...
    virtual CString Folder() const;
    // Creates the folders a name needs below the record's folder.
    virtual bool MakeFolders(const CString& base) const;

    // Reads the size from the header in `line`, the name from the next
    // line, and finds the content, leaving the list at its start. False
    // when there is nothing to restore: no name, or the list was cut
    // (`status` and `line` then tell where the list goes on).
    bool ReadHead(FILE* list, CString& line, int& status, EntryContent& content);
    // Opens the record's file to be restored whole; false when it cannot be
    // (reported: the entry left out, or with unpackFailed the working folder
    // failed).
    bool OpenRestored(AtomicFile& out, const CString& base);
    // Puts the restored file in its place; false (reported, unpackFailed)
    // when it could not be written whole.
    bool PlaceRestored(AtomicFile& out, const CString& base);

private:
    // Names the record's file as left out, with the message's reason.
    void LeaveOut(UINT message);
    // After the file could not be opened: whether the fault is its entry's
    // alone (a name the system refuses or whose folders the record's folder
    // lacks, a link in the way: reported, left out), so that the list goes
    // on; otherwise reported with unpackFailed set.
    bool GoesOnWithout(DWORD error, const CString& base);
};

class cGraphic2 : public cGraphic {
    LXR_DECLARE_SERIAL(cGraphic2)
public:
    cGraphic2();

protected:
    CString Folder() const override;
};

class cGraphic3 : public cGraphic {
    LXR_DECLARE_SERIAL(cGraphic3)
public:
    cGraphic3();

protected:
    CString Folder() const override;
};

class cGraphic4 : public cGraphic {
    LXR_DECLARE_SERIAL(cGraphic4)
public:
    cGraphic4();

protected:
    CString Folder() const override;
    bool MakeFolders(const CString& base) const override;
};

class cGraCss : public cGraphic {
    LXR_DECLARE_SERIAL(cGraCss)
public:
    cGraCss();

    // Writes the style sheet as text without its byte-order mark and with LF
    // line ends, its size counted in the list's output encoding.
    bool WriteList(FILE* list, const CString& base) override;
    // Restores the style sheet in the list's input encoding, brings its
    // selectors up to date and appends the rules that newer versions of the
    // program added for the course's style parts (by the version of `doc`).
    int ReadText(FILE* list, CString& line, const CString& base, CTovrin1Doc* doc) override;

protected:
    CString Folder() const override;
};

// The style rules that a style-part file of a course written by `version`
// (the course's version text; empty for a course without one) still lacks:
// the names of the program folder's patch files, in the order they are
// appended. `partName` is the style-part file's name.
std::vector<CString> CssPatchFiles(const CString& partName, const CString& version);
