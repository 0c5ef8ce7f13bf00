#pragma once
// The buttons of a menu page, the course's and a chapter unit's alike:
// their text and picture forms, the glossary link made by script, the
// roll-over preloads and the exit button built from a target's menu-exit
// line. Every form is returned as text; where the markup goes is the
// page writer's business.

#include "document/LmsProfile.h"
#include "generator/RunModes.h"
#include "platform/core/CString.h"

#include <functional>

class CTovrin1Doc;
class cTxtList;

// One button of a menu.
struct MenuButton {
    const char16_t* name;       // class stem: hometxt, homeimg
    const char16_t* accessKey;  // empty: none
    CString href;
    CString label;
    int normalSlot;             // the graphics set's slot; the highlighted picture is the next one
    const char16_t* imageName;  // img31 to img36
    bool titleInCapitals = false;
};

// The six buttons of a menu with their labels (the site texts, else the
// resource strings), picture slots and names; the writer fills in the
// links.
struct MenuButtonSet {
    MenuButton home;
    MenuButton faq;
    MenuButton glossary;
    MenuButton help;
    MenuButton map;
    MenuButton exit;
};
MenuButtonSet StandardMenuButtons(const CTovrin1Doc& doc);

// A text of the back matter counts when something is left of it once line
// feeds, carriage returns and blanks are removed.
bool HasVisibleText(CString text);

// The target's file in `slot` (its menu body attributes, script or exit
// button), line by line, when the profile names one; a named file that is
// missing is reported and gives false.
bool ForEachMenuFileLine(const CTovrin1Doc& doc, LmsSlot slot, const std::function<void(CString&)>& each);

// How the markup names the folders it points into and whether its links
// open in the hub frame.
struct MenuPaths {
    CString images = u"images/";     // the graphics set's pictures
    CString glossary = u"glossary/"; // the glossary's frameset
    bool hub = true;                 // links carry target="hub"
};

class MenuButtons : public RunModes {
public:
    // Reads the run's graphics set, style-sheet mode and page skeleton; the
    // document must outlive the object.
    MenuButtons(const CTovrin1Doc& doc, MenuPaths paths);

    CString Picture(int slot) const;
    // A picture button: its normal slot is in use.
    bool HasImages(const MenuButton& button) const;
    // Its highlighted picture has a name longer than 3 characters.
    bool RollOver(const MenuButton& button) const;

    // The label in the menu font, bold without a style sheet.
    CString Label(const MenuButton& button) const;
    // The link's opening tag without its closing ">".
    CString LinkOpen(const MenuButton& button) const;
    CString RollOverHandlers(const MenuButton& button) const;
    CString Image(const MenuButton& button) const;
    // The lines of the roll-over script that load the button's two pictures.
    CString Preload(const MenuButton& button) const;

    // The text form, the picture form, or both, each in its span, for the
    // style sheet to choose.
    CString Button(const MenuButton& button) const;
    // The glossary opens in a window of its own and takes the calling
    // page's style settings along, so its link is made by script, with a
    // plain link for pages without script.
    CString GlossaryButton(const MenuButton& button) const;
    // A line of the target's menu-exit file that holds "zzzzz": its first
    // anchor is taken out and "zzzzz" becomes the exit button made with
    // that anchor; the font markers of such a line go. A line without
    // "zzzzz" is left as it is.
    void PutExitButton(CString& line, const MenuButton& exit) const;

private:
    const CTovrin1Doc& m_doc;
    MenuPaths m_paths;
};
