#pragma once
// The working state of the text-style dialog: the course's three text
// styles (page text, side bar, menu), each with a copy taken when the
// dialog opened, broken down into face, size and the rest of the markup.
// Styles the course lacks are made at opening, right after its last
// course-level setting; Cancel puts every style back as it was and takes
// made ones out again, Remove takes all three out. OK keeps a made style
// only when the author changed it.

#include "platform/core/CString.h"
#include "platform/core/CObList.h"

#include <array>
#include <memory>
#include <vector>

class CTovrin1Doc;
class cFont;

class FontStyles {
public:
    static constexpr int kStyles = 3;

    struct Style {
        cFont* element = nullptr;
        std::unique_ptr<cFont> backup;  // none when the dialog made the element
        POSITION pos = nullptr;
        CString face;
        long size = 0;
        CString restStart;
        CString restEnd;
        std::unique_ptr<cFont> asMade;  // a made style as it was made
    };

    // The face list of the dialog: an empty entry, then every family in
    // double quotes, each once.
    static std::vector<CString> FaceList(const std::vector<CString>& families);

    explicit FontStyles(CTovrin1Doc& doc);
    ~FontStyles();

    // Finds or makes the three styles, copies them and writes their markup
    // in the dialog's own form.
    void Open();
    // A start or end markup typed, a face typed or chosen, a size chosen:
    // each rebuilds the style's markup.
    void SetStart(int style, const CString& markup);
    void SetEnd(int style, const CString& markup);
    void SetFace(int style, const CString& face);
    void SetSize(int style, long size);
    // Whether any style writes its markup with a style sheet too.
    bool AnyUsesTags() const;
    // Keeps the changes; `useTags` goes to all three styles.
    void Commit(bool useTags);
    // Puts everything back as it was at opening.
    void Cancel();
    // Takes the three styles out of the course.
    void Remove();

    Style& operator[](int style) { return m_styles.at(static_cast<std::size_t>(style)); }

private:
    void Build(int style);
    // Takes a style made at opening out of the course again.
    void DropMade(int style);
    cFont*& Member(int style);

    CTovrin1Doc& m_doc;
    std::array<Style, kStyles> m_styles;
};
