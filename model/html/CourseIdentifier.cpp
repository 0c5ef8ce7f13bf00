/*
 * Maps a course name character by character, keeping its length up to the limit: "Bio-101 A"
 * becomes "bio_101_a", and different names can share one identifier.
 */
#include "model/html/CourseIdentifier.h"

namespace {
constexpr int kMaxLength = 39;
}

CString CourseIdentifier(const CString& name)
{
    CString id = name.Left(kMaxLength);
    for (int i = 0; i < id.GetLength(); ++i) {
        char16_t c = id[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        const bool keep = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        id.SetAt(i, keep ? c : u'_');
    }
    return id;
}
