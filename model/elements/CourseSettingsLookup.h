#pragma once
// What the test elements read of two course-wide settings elements whose
// classes live elsewhere: the texts of the registration settings (the words
// for true and false, the hint captions, the page language) and whether the
// course hands out a certificate. The document side installs the lookups;
// without them the course counts as having neither element, and the
// elements fall back to their resource strings.

#include "platform/core/CString.h"

class CTovrin1Doc;

// Sets `text` to the registration settings' text for `tag` (such as
// "*true_txt") and returns true, or returns false when the course has no
// registration settings element.
using RegTextLookup = bool (*)(CTovrin1Doc* doc, const CString& tag, CString& text);

// True when the course has certificate settings whose first number is above 0.
using CertificateLookup = bool (*)(CTovrin1Doc* doc);

// Install a lookup; null removes it.
void SetRegTextLookup(RegTextLookup lookup);
void SetCertificateLookup(CertificateLookup lookup);

// The registration settings' text for `tag`, or the resource string
// `fallbackId` when the course has no such element.
CString RegText(CTovrin1Doc* doc, const char16_t* tag, UINT fallbackId);

// Test pages of the course run right to left: the registration settings'
// "*lang" text, in any case, contains "rtl"; without that element the
// resource string 16028 is "1".
bool IsRightToLeftCourse(CTovrin1Doc* doc);

bool CourseHasCertificate(CTovrin1Doc* doc);
