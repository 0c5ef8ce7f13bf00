// The course document as a command target: the command table behind the
// document's own commands.

#include "document/CTovrin1Doc.h"
#include "document/DocCommandTable.h"
#include "platform/window/CmdUI.h"

BOOL CTovrin1Doc::OnCmdMsg(UINT id, int code, CCmdUI* cmdUI, bool probe)
{
    if (CDocument::OnCmdMsg(id, code, cmdUI, probe))
        return TRUE;
    if (code == CN_COMMAND)
        return probe ? FindDocCommand(id) != nullptr : RunDocCommand(*this, id);
    if (code == static_cast<int>(CN_UPDATE_COMMAND_UI) && cmdUI)
        return probe ? FindDocCommand(id) != nullptr : UpdateDocCommand(*this, *cmdUI);
    return FALSE;
}
