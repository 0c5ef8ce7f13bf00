#pragma once
// For tests that run the spelling dialog through the modal script: the
// engine set up with the program's settings tree for the test's life and
// reset after it, and a step that checks the word the dialog stopped at.

#include "platform/core/CString.h"
#include "platform/spell/SpellEngine.h"
#include "platform/window/Wnd.h"
#include "resources/dialogs/spelling.h"

#include <gtest/gtest.h>

#include <functional>

class SpellingScope {
public:
    SpellingScope()
    {
        ResetSpellEngine();
        SSCE_SetRegTreeName(u"Software\\Norvale\\LXR\\SSCE");
    }
    ~SpellingScope() { ResetSpellEngine(); }
    SpellingScope(const SpellingScope&) = delete;
    SpellingScope& operator=(const SpellingScope&) = delete;
};

inline std::function<void(CWnd&)> SpellingStopsAt(const char16_t* expected)
{
    return [expected](CWnd& dialog) {
        CString word;
        dialog.GetDlgItemText(IDC_SPELL_WORD, word);
        EXPECT_EQ(word, CString(expected));
    };
}
