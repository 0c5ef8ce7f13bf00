#pragma once
// The registration and test texts of the course without the form's window:
// the 50 rows in the order they are built, searched and listed, what they
// show when the form opens, what the store and the defaults command make
// of them. Row 5 is the test parameters' free text and row 22 the test
// server's text; every other row is a text of the registration element.

#include "platform/core/CString.h"

#include <array>

class CTovrin1Doc;
class cRegInfo;

struct RegistrationRow {
    UINT label;              // string and control id of the row's label
    UINT edit;               // control id of its edit, and the string of its default
    CString cRegInfo::*text; // null for rows 5 and 22
    bool single;             // a one-line edit
    UINT tip;                // string of the edit's tip, 0 for none
};

constexpr int kRegistrationRows = 50;
constexpr int kParameterTextRow = 5;
constexpr int kServerTextRow = 22;
// Rows from here on concern the test server: enabled with server-side testing.
constexpr int kFirstServerRow = 22;

extern const std::array<RegistrationRow, kRegistrationRows> kRegistrationTable;

using RegistrationForm = std::array<CString, kRegistrationRows>;

// A registration element as a settings form makes it: defaults, the
// course's title colour and identifier.
void NewRegistration(cRegInfo& reg, const CTovrin1Doc& doc);
// The course's registration element, made and placed when missing.
cRegInfo& CourseRegistration(CTovrin1Doc& doc);

// The rows as the form opens: the course's texts, or those of elements
// about to be made when it has none.
RegistrationForm ReadRegistration(const CTovrin1Doc& doc);
// Every row into its element, making the missing elements among the
// course settings; marks the course modified.
void StoreRegistration(CTovrin1Doc& doc, const RegistrationForm& form);
// The defaults command: the registration element (made when missing) gets
// its defaults at once and the course is marked modified; returns the rows
// to show, with the defaults of rows 5 and 22 that only a store keeps.
RegistrationForm RegistrationDefaults(CTovrin1Doc& doc);
// Rows from 22 on are enabled: the course grades on its test server.
bool ServerRowsEnabled(const CTovrin1Doc& doc);
