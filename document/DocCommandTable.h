#pragma once
// The course document's menu and tool-bar commands as one table: each
// command id (or id range) with its handler and its update rule. The frame
// routes a command the outline view did not handle here (RunDocCommand),
// and asks here how its menu item or button looks (UpdateDocCommand).
//
// A command whose editor, dialog or generator is missing from the launcher
// registry is grayed and running it does nothing.

#include "platform/core/WinTypes.h"

#include <span>

class CommandState;
class CTovrin1Doc;

struct DocCommand {
    UINT idFirst;
    UINT idLast;
    // Runs the command; `id` is the command id (the chapter commands read
    // their chapter from it).
    void (*run)(CTovrin1Doc& doc, UINT id);
    // Sets the item's state; null: the item is enabled.
    void (*update)(CTovrin1Doc& doc, CommandState& cmdUI);
    // Whether the parts the command needs are there; null: always.
    bool (*available)(CTovrin1Doc& doc);
};

// The whole table, in id order of no importance; ids do not overlap.
std::span<const DocCommand> DocCommands();
// The entry of a command id; null when the document has none.
const DocCommand* FindDocCommand(UINT id);
// Runs the command; FALSE when the document has no such command. An
// unavailable command is handled (TRUE) but does nothing.
BOOL RunDocCommand(CTovrin1Doc& doc, UINT id);
// Updates the item of cmdUI.m_nID; FALSE when the document has no such
// command.
BOOL UpdateDocCommand(CTovrin1Doc& doc, CommandState& cmdUI);
