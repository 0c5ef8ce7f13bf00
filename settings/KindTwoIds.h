#pragma once
// The reporting kind that needs a 16-digit identifier for every test: each
// test without one is shown, captioned by its chapter and page, in the
// scoring dialog's identifier mode (the test editors' slot), one after the
// other. Tests without a parameter element get one first.

class CTovrin1Doc;
class CString;

// "c.p", followed by a blank and the page title in double quotes when the
// page has one.
CString KindTwoCaption(long chapter, long page, const CString& pageTitle);

// Asks for every test whose identifier is not 16 digits; true when the
// course list changed (a parameter element was made).
bool AskKindTwoIds(CTovrin1Doc& doc);
