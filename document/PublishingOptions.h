#pragma once
// The publishing options the course head keeps with the course and the
// document holds while a command generates: one value, read from and
// written to each side in one place. The output-folder dialog shows and
// returns them in its request.

#include "model/text/TextEncoding.h"

class CTovrin1Doc;
class cClassHead;

struct PublishingOptions {
    int iTestCourse = 0;      // 1: every chapter is a test chapter
    int iCopyToChapters = 0;  // 1: figures' files go into the chapter folders
    int iSideJs = 0;          // 1: the side bar is a script file of its own
    TextEncoding iHtmlEnc = ENC_UTF8;  // of the generated pages
    TextEncoding iXmlEnc = ENC_ANSI;   // of the learning-management files

    static PublishingOptions Of(const cClassHead& head);
    static PublishingOptions Of(const CTovrin1Doc& doc);
    void StoreIn(cClassHead& head) const;
    void StoreIn(CTovrin1Doc& doc) const;
    bool operator==(const PublishingOptions&) const = default;
};
