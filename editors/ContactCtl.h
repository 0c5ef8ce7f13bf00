#pragma once
// The course's contact list as the contacts editor edits it: the
// introduction and up to ten contacts shown (the others keep their texts
// and places), each with its kind (0 e-mail, 1 web, 2 file transfer,
// 3 news, 4 other), its address line and its text. The texts are what the
// controls show; Store writes them into the elements.

#include "platform/core/CObList.h"
#include "platform/core/CString.h"

#include <vector>

class CTovrin1Doc;
class cHead;

class ContactCtl {
public:
    static constexpr int kMaxContacts = 10;
    static constexpr int kKinds = 5;

    struct Contact {
        POSITION pos = nullptr;
        int kind = 0;
        CString link;  // one line
        CString text;  // HTML
    };

    explicit ContactCtl(CTovrin1Doc& doc);

    // Finds the contacts head (making one with an empty contact after the
    // glossary and FAQ when there is none) and reads the rows.
    void Open();
    void ReadRows();
    void Store();
    // One contact more (appended) or one less (the last empty one among the
    // trailing contacts silently, else the last after asking with string
    // 14580); false when refused or at a limit.
    bool ChangeContactCount(int delta);
    // Steps towards `count` (cut to 0..10) until reached or refused.
    void SetContactCount(int count);
    // Asks (string 14581), then removes the whole contact list.
    bool Delete();
    cHead& PageHead();
    void RemovePageHead();

    CTovrin1Doc& doc;
    POSITION posConHead = nullptr;
    POSITION posConPage = nullptr;
    CString szIntro;
    std::vector<Contact> contacts;
};
