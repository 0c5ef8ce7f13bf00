/*
 * Looks commands up in chained message maps, from the most derived class to its bases, and runs
 * the handler found.
 */
#include "platform/window/CmdTarget.h"

#include "platform/window/WindowMessages.h"

const MessageMap* CCmdTarget::GetThisMessageMap()
{
    // The lone entry has no handler, which ends the walk through the entries; the null base ends
    // the chain.
    static const MsgMapEntry entries[] = {{0, 0, 0, 0, nullptr, MsgEntryKind::Message}};
    static const MessageMap map = {nullptr, entries};
    return &map;
}

const MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const MsgMapEntry* CCmdTarget::FindEntry(const MessageMap* map, UINT message, UINT code, UINT id,
                                         const MsgMapEntry* after)
{
    bool passed = after == nullptr;
    for (; map; map = map->base ? map->base() : nullptr) {
        for (const MsgMapEntry* e = map->entries; e->handler; ++e) {
            // Everything up to and including `after` is skipped, so a caller can step on to
            // further matches.
            if (!passed) {
                passed = e == after;
                continue;
            }
            if (e->message == message && e->code == code && id >= e->idFirst && id <= e->idLast)
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, CCmdUI* cmdUI, bool probe)
{
    const MsgMapEntry* e = FindEntry(GetMessageMap(), WM_COMMAND, static_cast<UINT>(code), id);
    if (!e)
        return FALSE;
    // The id goes in the low word and the code in the high one: id 5 with code 1 gives 0x10005.
    if (!probe)
        e->handler(this, id, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)), reinterpret_cast<LPARAM>(cmdUI));
    return TRUE;
}
