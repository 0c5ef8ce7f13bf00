#pragma once
// The working state of the style-sheet dialog: the page layout, the sheet
// mode and names, the arrangement, and per category its variant list and
// the variant chosen. OK stores them into the course's style-sheet element
// and brings the course copies of the parts in line with the choices;
// until then the course is left alone.
//
// What the part editor saves into the course, an import and the walks' saves
// act at once: they write part files and set the category's name in the
// element, made at that first store when the course has none.

#include "document/StylePartFile.h"
#include "model/elements/cCSS.h"
#include "platform/core/CString.h"

#include <array>
#include <functional>
#include <vector>

class CTovrin1Doc;
class TextPassDlg;

// One run of the part editor: what goes in, and after OK the name saved
// under and whether the course target was ticked.
struct StylePartEdit {
    char16_t letter = u'a';
    CString title;
    CString name;
    CString description;
    CString body;
    CString header;
    int vertical = 0;
    bool savedInCourse = false;
};

class StyleSheetChoices {
public:
    static constexpr int kRows = StylePartFile::kCategories;
    static constexpr int kRowB = 3;
    // Runs the part editor; true when it ended with OK.
    using PartEditor = std::function<bool(StylePartEdit&)>;

    explicit StyleSheetChoices(CTovrin1Doc& doc);

    static char16_t Letter(int row) { return StylePartFile::kOrder[row]; }
    // The category's title, also the part editor's caption.
    static CString RowTitle(int row);

    // Reads the course's choices, the defaults of a new sheet when it has
    // no style-sheet element, and fills every row.
    void Open();

    // A mode chosen: the sheet name fields take the stored name in the
    // mode's form. A style-sheet layout has no mode 0.
    void ChooseMode(int newMode);
    void ChooseLayout(int newLayout);

    // The names offered in a row: the stored choice first, then the program
    // folder's variants; the selection goes back to the stored choice.
    void FillVariants(int row);
    const std::vector<CString>& Variants(int row) const { return m_variants[static_cast<std::size_t>(row)]; }
    int Selection(int row) const { return m_selection[static_cast<std::size_t>(row)]; }
    void Select(int row, int index);
    CString Chosen(int row) const;

    // The chosen variant's header; `differs` tells whether the course copy
    // differs from the program copy. Row b's flag becomes the arrangement.
    StylePartHeader ShowVariant(int row, bool* differs = nullptr);
    CString ReadVariant(int row) const;

    // The part editor over the chosen variant of a row.
    void EditPart(int row, const PartEditor& editor);
    // The part editor over `edit` (letter, name, description, body, header
    // and flag filled); a course save makes the name the row's choice.
    void EditVariant(int row, StylePartEdit edit, const PartEditor& editor);
    // Puts the program copy of the chosen variant back into the course.
    bool RestorePart(int row);
    // Makes every row's chosen variant the base of its category.
    void SaveAllAsBase();
    // Every chosen part's rules through the find-and-replace pass; a
    // changed text goes to the part editor. Cancel ends the walk.
    void FindReplaceWalk(TextPassDlg& pass, const PartEditor& editor);
    // Category a's rules turned to or from right to left, every row's
    // description mirrored, each through the part editor.
    void RightToLeftWalk(const PartEditor& editor);
    // Turns the sheet at `path` into parts of the course, each the choice
    // of its category; false when nothing was imported.
    bool ImportSheet(const CString& path);

    // Stores everything into the course. False (nothing stored) when the
    // built sheet's name cannot be a file name.
    bool Commit();

    // The stored sheet name in the parts mode's form: the part after the
    // last slash or backslash.
    static CString SheetFileName(const CString& stored);

    int layout = 0;    // 0 tables, 1 style sheet
    int mode = 0;      // 0 none, 1 built from the parts, 2 external
    int vertical = 0;  // the arrangement: 1 vertical
    int storedVertical = 0;
    CString extSheet;  // the external sheet's address (mode 2)
    CString genSheet;  // the built sheet's file name (mode 1)

private:
    // The course's element, made with the defaults at the first store.
    cCSS& Element();
    // The element, or the defaults while the course has none.
    const cCSS& Stored() const;
    void StoreName(int row, const CString& name);
    StylePartFile Parts() const;

    CTovrin1Doc& m_doc;
    cCSS m_defaults;
    std::array<std::vector<CString>, kRows> m_variants;
    std::array<int, kRows> m_selection{};
};
