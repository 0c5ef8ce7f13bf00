#pragma once
// What a person does on a page of a property sheet: clicks a button that
// must be there and enabled.

#include "platform/window/Button.h"
#include "platform/window/Wnd.h"

#include <gtest/gtest.h>

inline void Click(CWnd& page, UINT id)
{
    CWnd* control = page.GetDlgItem(static_cast<int>(id));
    ASSERT_NE(nullptr, control) << id;
    ASSERT_TRUE(control->IsWindowEnabled()) << id;
    static_cast<CButton*>(control)->Click();
}
