#include "editors/EditorLaunchers.h"

#include "document/CTovrin1Doc.h"
#include "document/DocLaunchers.h"
#include "editors/PageDlg.h"

void RegisterEditorLaunchers(DocLaunchers& launchers)
{
    launchers.pageEditor = [](CTovrin1Doc& doc) -> PageEditor* { return doc.p_pageDlg; };
}
