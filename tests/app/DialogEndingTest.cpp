// Every dialog the course's commands and outline open, ended with the
// focus in its text and list fields in turn, by Esc, by its close box and
// by Cancel in rotation (each kind of field meets every ending): the
// program goes on (the sanitizers end it on a handler that writes to what
// Cancel took away) and the course is as before. Of many fields of one
// kind (a table's rows) a few, spread over them, are taken.

#include "SampleTestEditors.h"
#include "appearance/AppearanceLaunchers.h"
#include "document/DocCommandTable.h"
#include "editors/TitlePageDlg.h"
#include "platform/window/ModalDispatcher.h"
#include "support/platform/UserInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

bool OfClass(const CWnd* w, const char16_t* name) { return w->GetClassName().CompareNoCase(name) == 0; }

// The fields a person types into or chooses from: text boxes, rich text,
// combo and list boxes, shown and enabled.
bool IsTypedField(const CWnd* w)
{
    return (OfClass(w, u"EDIT") || OfClass(w, u"RICHEDIT") || OfClass(w, u"RichEdit20W") || OfClass(w, u"COMBOBOX") ||
            OfClass(w, u"LISTBOX")) &&
           w->IsWindowVisible() && w->IsWindowEnabled() && w->GetDlgCtrlID() != 0;
}

void FieldsOf(const CWnd& w, std::vector<CWnd*>& out)
{
    for (CWnd* c : w.Children()) {
        if (IsTypedField(c))
            out.push_back(c);
        else
            FieldsOf(*c, out);
    }
}

// The dialog's Cancel: the button of that id, or the push button of that
// caption; null for a dialog without one (an editor whose tool bar Close
// keeps what it shows).
CWnd* CancelButtonOf(CWnd& dialog)
{
    const auto shown = [](CWnd* w) { return w && w->IsWindowVisible() && w->IsWindowEnabled(); };
    if (CWnd* cancel = dialog.GetDlgItem(IDCANCEL); shown(cancel))
        return cancel;
    std::vector<CWnd*> all{&dialog};
    for (std::size_t i = 0; i < all.size(); ++i)
        for (CWnd* c : all[i]->Children()) {
            CString caption = c->GetWindowText();
            caption.Remove(u'&');
            if (OfClass(c, u"BUTTON") && caption == u"Cancel" && shown(c))
                return c;
            all.push_back(c);
        }
    return nullptr;
}

// The fields a test ends a dialog in, by their place: of each window class
// all up to kPerClass, else kPerClass spread evenly from the first to the
// last, so that a dialog of many like rows stays cheap.
constexpr std::size_t kPerClass = 6;

std::vector<std::size_t> Chosen(const std::vector<CWnd*>& fields)
{
    std::vector<std::size_t> chosen;
    std::vector<CString> classes;
    for (CWnd* field : fields)
        if (std::find(classes.begin(), classes.end(), field->GetClassName()) == classes.end())
            classes.push_back(field->GetClassName());
    for (const CString& name : classes) {
        std::vector<std::size_t> ofClass;
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i]->GetClassName() == name)
                ofClass.push_back(i);
        const std::size_t take = std::min(ofClass.size(), kPerClass);
        for (std::size_t k = 0; k < take; ++k)
            chosen.push_back(ofClass[take < 2 ? 0 : k * (ofClass.size() - 1) / (take - 1)]);
    }
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

enum class Ending { Esc, CloseBox, Cancel };
constexpr Ending kEndings[] = {Ending::Esc, Ending::CloseBox, Ending::Cancel};
const char* EndingName(Ending e) { return e == Ending::Esc ? "Esc" : e == Ending::CloseBox ? "close box" : "Cancel"; }

class DialogEndingTest : public SampleTestEditors {
protected:
    void RegisterLaunchers(DocLaunchers& launchers) override
    {
        SampleTestEditors::RegisterLaunchers(launchers);
        RegisterAppearanceLaunchers(launchers);
    }

    std::string Records()
    {
        char* data = nullptr;
        std::size_t size = 0;
        FILE* memory = open_memstream(&data, &size);
        doc->SaveFile(memory, nullptr, nullptr);
        std::fclose(memory);
        std::string bytes(data, size);
        std::free(data);
        return bytes;
    }

    void OpenNode(const std::string& label)
    {
        const HTREEITEM node = FindNode(view.tree, view.tree.GetRootItem(), label);
        ASSERT_NE(node, nullptr) << label;
        view.tree.ClickItem(node);
        view.tree.DoubleClickItem(node);
    }
};

TEST_F(DialogEndingTest, EndingWithTheFocusInAFieldChangesNothing)
{
    struct Case {
        const char* what;
        std::function<void()> open;
        ModalKind kind = ModalKind::Dialog;  // of the route's first run
    };
    const auto command = [this](UINT id) { return [this, id] { EXPECT_TRUE(RunDocCommand(*doc, id)); }; };
    const auto node = [this](const char* label) { return [this, label] { OpenNode(label); }; };
    const Case cases[] = {
        {"Look > Fonts", command(16014)},
        {"style sheet", command(17240)},
        {"graphics", command(1043), ModalKind::PropertySheet},
        {"class options", command(16050)},
        {"course texts", command(15790)},
        {"registration", command(15787)},
        {"reporting", command(262)},
        {"test server", command(1322)},
        {"certificate", command(16764)},
        {"test points", command(25499)},
        {"title page",
         [this] {
             TitlePageDlg page(*doc);
             doc->p_titlePageDlg = &page;
             page.DoModal();
             doc->p_titlePageDlg = nullptr;
         }},
        {"web link", node("Web Link")},
        {"quiz", node("Quiz")},
        {"step by step", node("Step by Step")},
        {"drill-down", node("Team signals")},
        {"test question", node(kFirstQuestion)},
    };
    const std::string before = Records();
    int ended = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The route's first run names the dialogs it opens, one after
        // another, and their fields; each later run ends one of them one
        // way with the focus in one of its fields, the others by their
        // close boxes.
        struct Opened {
            ModalKind kind;
            UINT templateId;
            std::vector<std::size_t> fields;  // the fields ended in, by their place among all
        };
        std::vector<Opened> opened;
        {
            ModalScript script;
            for (int i = 0; i < 4; ++i)
                script.Expect(i == 0 ? c.kind : ModalKind::Dialog).Do([&opened, kind = i == 0 ? c.kind : ModalKind::Dialog](CWnd& w) {
                    std::vector<CWnd*> fields;
                    FieldsOf(w, fields);
                    opened.push_back({kind, static_cast<CDialog&>(w).GetTemplateId(), Chosen(fields)});
                    UserInput::CloseBox(&w);
                });
            c.open();
            PumpMessages();
        }
        ASSERT_FALSE(opened.empty()) << "no dialog opened";
        for (std::size_t d = 0; d < opened.size(); ++d) {
            for (std::size_t run = 0; run < opened[d].fields.size(); ++run) {
                const std::size_t f = opened[d].fields[run];
                const Ending ending = kEndings[run % std::size(kEndings)];
                SCOPED_TRACE("dialog " + std::to_string(opened[d].templateId) + ", field " + std::to_string(f) + ", " +
                             EndingName(ending));
                ModalScript script;
                for (std::size_t other = 0; other < opened.size(); ++other) {
                    if (other != d) {
                        script.Expect(opened[other].kind, opened[other].templateId).Do([](CWnd& w) {
                            UserInput::CloseBox(&w);
                        });
                        continue;
                    }
                    script.Expect(opened[d].kind, opened[d].templateId).Do([&, f, ending](CWnd& w) {
                        std::vector<CWnd*> fields;
                        FieldsOf(w, fields);
                        ASSERT_LT(f, fields.size());
                        fields[f]->SetFocus();
                        ASSERT_EQ(CWnd::GetFocus(), fields[f]);
                        CWnd* cancel = ending == Ending::Cancel ? CancelButtonOf(w) : nullptr;
                        if (ending == Ending::Esc)
                            UserInput::Key(VK_ESCAPE);
                        else if (cancel)
                            UserInput::ClickMiddle(cancel);
                        else
                            UserInput::CloseBox(&w);
                        ++ended;
                    });
                }
                c.open();
                PumpMessages();
                EXPECT_EQ(script.Pending(), 0u);
                EXPECT_TRUE(Records() == before) << "the course changed";
            }
        }
    }
    EXPECT_GT(ended, 80);
}

} // namespace
