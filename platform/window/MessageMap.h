/*
 * Turns the lines between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP into a static array of entries and
 * a link to the base class's map. Each entry macro writes the keys to match and a small
 * captureless function that casts the target to the class, unpacks WPARAM and LPARAM into typed
 * arguments and calls the member. The handler's signature is thus checked by the compiler where
 * the table is written, while a lookup sees one uniform function type. Pointers such as CDC* and
 * CWnd* travel in the parameters as plain numbers.
 */
#pragma once
// Message maps: static tables of (message, notification code, id range,
// handler). A window looks a message up in its own class's table, then in its
// base class's, and so on; a message nobody handles gets the window's
// default processing.
//
//   BEGIN_MESSAGE_MAP(MyDlg, CDialog)
//       ON_WM_PAINT()
//       ON_BN_CLICKED(IDC_GO, OnGo)
//   END_MESSAGE_MAP()

#include "platform/window/WindowMessages.h"

// Declarations are enough: the macros cast to pointers to these classes, and the full types are
// needed only where a table is written.
class CCmdTarget;
class CWnd;
class CCmdUI;
class CScrollBar;

// The pseudo notification code of command-state update entries; real
// notification codes are 16 bits, so it never meets one.
constexpr UINT CN_UPDATE_COMMAND_UI = 0xFFFFFFFFu;
// Matches every WM_CTLCOLOR... message; the request type is passed on.
constexpr UINT WM_CTLCOLOR = 0x0019;

// Calls the handler for one message on a window, a document or the
// application. For WM_COMMAND and WM_NOTIFY entries `id`
// is the control or command id; for update entries lp is the CCmdUI.
using MsgHandlerFn = LRESULT (*)(CCmdTarget* self, UINT id, WPARAM wp, LPARAM lp);

// NotifyEx marks the entries whose function may answer NOTIFY_NOT_TAKEN.
enum class MsgEntryKind { Message, NotifyEx };

// The id range includes both ends: an entry for one id has idFirst equal to idLast. Plain window
// messages leave code and ids 0. `kind` comes last with a default, so that only the NotifyEx macro
// has to name it.
struct MsgMapEntry {
    UINT message;
    UINT code;
    UINT idFirst;
    UINT idLast;
    MsgHandlerFn handler;
    MsgEntryKind kind = MsgEntryKind::Message;
};

// `base` is a function and not a map, so a class's table can be built without the base's table
// existing yet, whatever the order in which source files are initialized. `entries` has no length;
// it ends at the entry with a null handler.
struct MessageMap {
    const MessageMap* (*base)();
    const MsgMapEntry* entries;
};

// The static function lets a derived class's map name this one without an object; the virtual one
// gives the map of the object's real class. The macro leaves the access at protected, so members
// declared after it need their own label.
#define DECLARE_MESSAGE_MAP()                                  \
protected:                                                     \
    static const MessageMap* GetThisMessageMap();              \
    const MessageMap* GetMessageMap() const override;

// Opens a function body and an array that END_MESSAGE_MAP closes, so only entry macros may stand
// between the two. They bring their own trailing commas. It defines non-inline members and belongs
// in one source file.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                    \
    const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const MessageMap* theClass::GetThisMessageMap()                               \
    {                                                                             \
        using ThisClass = theClass;                                               \
        using TheBaseClass = baseClass;                                           \
        static const MsgMapEntry entries[] = {

// The zero entry ends the search and also keeps the array from being empty in a map without
// entries. Both statics are built at the first call and last until the program ends.
#define END_MESSAGE_MAP()                                                         \
            {0, 0, 0, 0, nullptr, MsgEntryKind::Message}};                        \
        static const MessageMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
        return &map;                                                              \
    }

// Works only inside a map, where ThisClass is a local alias. The cast is unchecked: an entry must
// be called with an object of the class whose table holds it. As the functions sit in a member's
// body, they can reach protected handlers.
#define LXR_SELF static_cast<ThisClass*>(self)

// Commands and control notifications.
#define ON_COMMAND(id, fn) \
    {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id), \
     [](CCmdTarget* self, UINT, WPARAM, LPARAM) -> LRESULT { LXR_SELF->fn(); return 0; }},
// The handler is told which id of the range arrived, so one member can serve a row of commands.
#define ON_COMMAND_RANGE(first, last, fn) \
    {WM_COMMAND, 0, static_cast<UINT>(first), static_cast<UINT>(last), \
     [](CCmdTarget* self, UINT id, WPARAM, LPARAM) -> LRESULT { LXR_SELF->fn(id); return 0; }},
// The same message as ON_COMMAND, told apart by the notification code; ON_COMMAND entries carry
// code 0.
#define ON_CONTROL(code, id, fn) \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), \
     [](CCmdTarget* self, UINT, WPARAM, LPARAM) -> LRESULT { LXR_SELF->fn(); return 0; }},
#define ON_CONTROL_RANGE(code, first, last, fn) \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(first), static_cast<UINT>(last), \
     [](CCmdTarget* self, UINT id, WPARAM, LPARAM) -> LRESULT { LXR_SELF->fn(id); return 0; }},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
// Its code differs from that of ON_COMMAND, so one id can have both a command entry and an update
// entry. The handler answers through the CCmdUI, not by a result.
#define ON_UPDATE_COMMAND_UI(id, fn) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(id), \
     [](CCmdTarget* self, UINT, WPARAM, LPARAM lp) -> LRESULT { LXR_SELF->fn(reinterpret_cast<CCmdUI*>(lp)); return 0; }},
// The handler is not given the id; it reads it from the CCmdUI's m_nID.
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, fn) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(first), static_cast<UINT>(last), \
     [](CCmdTarget* self, UINT, WPARAM, LPARAM lp) -> LRESULT { LXR_SELF->fn(reinterpret_cast<CCmdUI*>(lp)); return 0; }},

// WM_NOTIFY: handler(NMHDR*, LRESULT*); the range form gets the id first.
#define ON_NOTIFY(code, id, fn) \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), \
     [](CCmdTarget* self, UINT, WPARAM, LPARAM lp) -> LRESULT { LRESULT r = 0; LXR_SELF->fn(reinterpret_cast<NMHDR*>(lp), &r); return r; }},
// `r` starts at 0, which is the answer when the handler leaves it alone.
#define ON_NOTIFY_RANGE(code, first, last, fn) \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(first), static_cast<UINT>(last), \
     [](CCmdTarget* self, UINT id, WPARAM, LPARAM lp) -> LRESULT { LRESULT r = 0; LXR_SELF->fn(id, reinterpret_cast<NMHDR*>(lp), &r); return r; }},
// The handler returns TRUE when it took the notification; FALSE lets the
// search go on to the next entry and the base classes.
constexpr LRESULT NOTIFY_NOT_TAKEN = static_cast<LRESULT>(-0x7FFFFFFF);
// Folds two answers into one: the result when the handler took the notification, otherwise
// NOTIFY_NOT_TAKEN. A handler that takes it must not set that value as its result.
#define ON_NOTIFY_EX_RANGE(code, first, last, fn) \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(first), static_cast<UINT>(last), \
     [](CCmdTarget* self, UINT id, WPARAM, LPARAM lp) -> LRESULT { LRESULT r = 0; \
        BOOL took = LXR_SELF->fn(id, reinterpret_cast<NMHDR*>(lp), &r); \
        return took ? r : NOTIFY_NOT_TAKEN; }, MsgEntryKind::NotifyEx},
// A range of one; the handler still receives the id as its first argument.
#define ON_NOTIFY_EX(code, id, fn) ON_NOTIFY_EX_RANGE(code, id, id, fn)

// Plain messages: handler(WPARAM, LPARAM) returning LRESULT.
#define ON_MESSAGE(message, fn) \
    {static_cast<UINT>(message), 0, 0, 0, \
     [](CCmdTarget* self, UINT, WPARAM wp, LPARAM lp) -> LRESULT { return LXR_SELF->fn(wp, lp); }},

// OnCreate takes no arguments here, and its result becomes the message's.
#define ON_WM_CREATE() \
    {WM_CREATE, 0, 0, 0, [](CCmdTarget* self, UINT, WPARAM, LPARAM) -> LRESULT { return LXR_SELF->OnCreate(); }},
#define ON_WM_PAINT() \
    {WM_PAINT, 0, 0, 0, [](CCmdTarget* self, UINT, WPARAM, LPARAM) -> LRESULT { LXR_SELF->OnPaint(); return 0; }},
#define ON_WM_ERASEBKGND() \
    {WM_ERASEBKGND, 0, 0, 0, [](CCmdTarget* self, UINT, WPARAM wp, LPARAM) -> LRESULT { \
        return LXR_SELF->OnEraseBkgnd(reinterpret_cast<CDC*>(wp)); }},
// The kind of control comes in through `id`, not through a message parameter. The brush the
// handler returns goes back as the message's result.
#define ON_WM_CTLCOLOR() \
    {WM_CTLCOLOR, 0, 0, 0, [](CCmdTarget* self, UINT type, WPARAM wp, LPARAM lp) -> LRESULT { \
        return reinterpret_cast<LRESULT>(LXR_SELF->OnCtlColor(reinterpret_cast<CDC*>(wp), reinterpret_cast<CWnd*>(lp), type)); }},
#define ON_WM_DRAWITEM() \
    {WM_DRAWITEM, 0, 0, 0, [](CCmdTarget* self, UINT, WPARAM wp, LPARAM lp) -> LRESULT { \
        LXR_SELF->OnDrawItem(static_cast<int>(wp), reinterpret_cast<LPDRAWITEMSTRUCT>(lp)); return TRUE; }},
// Width is the low word of lp and height the high one: 640 by 480 arrives as 0x01E00280.
#define ON_WM_SIZE() \
    {WM_SIZE, 0, 0, 0, [](CCmdTarget* self, UINT, WPARAM wp, LPARAM lp) -> LRESULT { \
        LXR_SELF->OnSize(static_cast<UINT>(wp), GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); return 0; }},
// The words are read as signed, so 0xFFF6 is -10, a place left of or above the origin.
#define ON_WM_MOVE() \
    {WM_MOVE, 0, 0, 0, [](CCmdTarget* self, UINT, WPARAM, LPARAM lp) -> LRESULT { \
        LXR_SELF->OnMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); return 0; }},
#define ON_WM_CLOSE() \
    {WM_CLOSE, 0, 0, 0, [](CCmdTarget* self, UINT, WPARAM, LPARAM) -> LRESULT { LXR_SELF->OnClose(); return 0; }},
#define ON_WM_DESTROY() \
    {WM_DESTROY, 0, 0, 0, [](CCmdTarget* self, UINT, WPARAM, LPARAM) -> LRESULT { LXR_SELF->OnDestroy(); return 0; }},
#define ON_WM_TIMER() \
    {WM_TIMER, 0, 0, 0, [](CCmdTarget* self, UINT, WPARAM wp, LPARAM) -> LRESULT { LXR_SELF->OnTimer(static_cast<UINT_PTR>(wp)); return 0; }},
// The low word of wp is the scroll code and the high word the position, which therefore has only
// 16 bits.
#define ON_WM_VSCROLL() \
    {WM_VSCROLL, 0, 0, 0, [](CCmdTarget* self, UINT, WPARAM wp, LPARAM lp) -> LRESULT { \
        LXR_SELF->OnVScroll(LOWORD(static_cast<DWORD>(wp)), HIWORD(static_cast<DWORD>(wp)), reinterpret_cast<CScrollBar*>(lp)); return 0; }},
#define ON_WM_HSCROLL() \
    {WM_HSCROLL, 0, 0, 0, [](CCmdTarget* self, UINT, WPARAM wp, LPARAM lp) -> LRESULT { \
        LXR_SELF->OnHScroll(LOWORD(static_cast<DWORD>(wp)), HIWORD(static_cast<DWORD>(wp)), reinterpret_cast<CScrollBar*>(lp)); return 0; }},
// The argument is the other window in the change: here the one losing the focus, in
// ON_WM_KILLFOCUS the one gaining it.
#define ON_WM_SETFOCUS() \
    {WM_SETFOCUS, 0, 0, 0, [](CCmdTarget* self, UINT, WPARAM wp, LPARAM) -> LRESULT { LXR_SELF->OnSetFocus(reinterpret_cast<CWnd*>(wp)); return 0; }},
#define ON_WM_KILLFOCUS() \
    {WM_KILLFOCUS, 0, 0, 0, [](CCmdTarget* self, UINT, WPARAM wp, LPARAM) -> LRESULT { LXR_SELF->OnKillFocus(reinterpret_cast<CWnd*>(wp)); return 0; }},
#define LXR_ON_MOUSE(message, fn) \
    {message, 0, 0, 0, [](CCmdTarget* self, UINT, WPARAM wp, LPARAM lp) -> LRESULT { \
        LXR_SELF->fn(static_cast<UINT>(wp), CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))); return 0; }},
#define ON_WM_MOUSEMOVE() LXR_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() LXR_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() LXR_ON_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() LXR_ON_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() LXR_ON_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() LXR_ON_MOUSE(WM_RBUTTONUP, OnRButtonUp)
// The turn is cast to short to keep its sign: a high word of 0xFF88 is -120, not 65416.
#define ON_WM_MOUSEWHEEL() \
    {WM_MOUSEWHEEL, 0, 0, 0, [](CCmdTarget* self, UINT, WPARAM wp, LPARAM lp) -> LRESULT { \
        return LXR_SELF->OnMouseWheel(LOWORD(static_cast<DWORD>(wp)), static_cast<short>(HIWORD(static_cast<DWORD>(wp))), \
                                      CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))); }},
// The low word of lp is the repeat count, the high word the key flags.
#define LXR_ON_KEY(message, fn) \
    {message, 0, 0, 0, [](CCmdTarget* self, UINT, WPARAM wp, LPARAM lp) -> LRESULT { \
        LXR_SELF->fn(static_cast<UINT>(wp), LOWORD(static_cast<DWORD>(lp)), HIWORD(static_cast<DWORD>(lp))); return 0; }},
#define ON_WM_KEYDOWN() LXR_ON_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() LXR_ON_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() LXR_ON_KEY(WM_CHAR, OnChar)
#define ON_WM_DROPFILES() \
    {WM_DROPFILES, 0, 0, 0, [](CCmdTarget* self, UINT, WPARAM wp, LPARAM) -> LRESULT { LXR_SELF->OnDropFiles(reinterpret_cast<HDROP>(wp)); return 0; }},
#define ON_WM_QUERYDRAGICON() \
    {WM_QUERYDRAGICON, 0, 0, 0, [](CCmdTarget* self, UINT, WPARAM, LPARAM) -> LRESULT { return reinterpret_cast<LRESULT>(LXR_SELF->OnQueryDragIcon()); }},
#define ON_WM_SHOWWINDOW() \
    {WM_SHOWWINDOW, 0, 0, 0, [](CCmdTarget* self, UINT, WPARAM wp, LPARAM lp) -> LRESULT { \
        LXR_SELF->OnShowWindow(static_cast<BOOL>(wp), static_cast<UINT>(lp)); return 0; }},
