#pragma once
// The course title page as its editor edits it: the course head's title,
// course name, rights owner and title-page text, the four site-text
// options, and the two picture-and-sound pairs (the title page's logo and
// the side bar's). Fields hold what the controls show; StoreTitlePage
// writes them into the elements. The pairs change the list at once.

#include "platform/core/CObList.h"
#include "platform/core/CString.h"

#include <functional>

class CTovrin1Doc;
class cClassHead;
struct MediaRun;

class TitlePageCtl {
public:
    // The options at their defaults: what a course without site texts shows.
    struct Options {
        int mainPage = 0;    // check box 1110: flag bit 0
        int contentOn = 1;   // check box 996: flag bit 1 set when off
        int titleBlock = 0;  // check box 1112: flag bit 2
        int instrPage = 0;   // check box 995: the instructions-page value
        bool operator==(const Options&) const = default;
    };

    explicit TitlePageCtl(CTovrin1Doc& doc);

    // Finds the course head before the first chapter (putting a new one at
    // the head of the list when there is none) and reads the fields.
    void Open();
    // The options from the site texts, or the defaults without them.
    void ReadOptions();
    // The title alone (the title field lost the focus).
    void StoreTitle();
    // Every field and the options; creates the site texts when an option
    // leaves its default and the course has none.
    void StoreTitlePage();
    // Whether a field holds text the course head does not hold yet; the
    // title against `openedTitle`, as the editor opened with it (the title
    // is stored whenever its field loses the focus).
    bool Unstored(const CString& openedTitle) const;
    // Checking one of the two exclusive options clears the other.
    void SetMainPage(int on);
    void SetTitleBlock(int on);
    // The media dialog on pair 1 (the title page's logo, mode 4) or pair 2
    // (the side bar's, mode 5); returns the dialog's result.
    int OnLogo(int pair, const std::function<int(MediaRun&)>& media);

    CTovrin1Doc& doc;
    cClassHead* p_head = nullptr;
    POSITION posHead = nullptr;
    CString szTitle;
    CString szCourseName;  // line breaks as CR LF
    CString szOwner;
    CString szText;
    Options options;
    // What this editor changed in the course: the title (stored on every
    // focus loss of its field), and anything else.
    bool bTitleChanged = false;
    bool bChanged = false;

private:
    int RunLogo(int pair, const std::function<int(MediaRun&)>& media);
    void MarkChanged();
    void MarkTitleChanged();
};
