#pragma once
// What can take commands: windows, documents and the application. Each has
// a message map; a command (WM_COMMAND id with its notification code, or the
// update request of its user interface) is looked up in the target's own
// map, and a target that routes further (a frame to its view, a view to its
// document) does so in its OnCmdMsg override.

#include "platform/window/MessageMap.h"

class CCmdUI;

// The notification code of a plain command (menu, accelerator, tool button).
constexpr int CN_COMMAND = 0;

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Runs the handler of command `id` with notification `code`
    // (CN_COMMAND, a control's code, or CN_UPDATE_COMMAND_UI with `cmdUI`).
    // With `probe` nothing runs: the answer is whether a handler exists.
    // TRUE when a handler was found.
    virtual BOOL OnCmdMsg(UINT id, int code, CCmdUI* cmdUI, bool probe = false);

    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const;

    // The first entry of `map` (or its bases) for the message, after `after`.
    static const MsgMapEntry* FindEntry(const MessageMap* map, UINT message, UINT code, UINT id,
                                        const MsgMapEntry* after = nullptr);
};
