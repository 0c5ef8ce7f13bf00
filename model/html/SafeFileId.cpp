/*
 * Replaces unsuitable characters one for one, then shortens a long result and ends it with a hash
 * of the original text.
 */
#include "model/html/SafeFileId.h"

namespace {

// FNV-1a over the UTF-16 units of the whole identifier.
std::uint32_t IdHash(const CString& id)
{
    std::uint32_t hash = 2166136261u;
    for (const char16_t c : id.str()) {
        hash = (hash ^ (c & 0xFFu)) * 16777619u;
        hash = (hash ^ (c >> 8)) * 16777619u;
    }
    return hash;
}

} // namespace

CString SafeFileId(const CString& id)
{
    CString safe = id;
    for (int i = 0; i < safe.GetLength(); ++i) {
        const char16_t c = safe[i];
        const bool keep = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                          c == u'-' || c == u'_';
        if (!keep)
            safe.SetAt(i, u'_');
    }
    if (safe.GetLength() > kSafeFileIdLength) {
        CString tail;
        // Hashes `id`, not `safe`, so differences lost in the replacement still count. A
        // 120-character identifier keeps 91 characters plus this nine-character tail.
        tail.Format(u"_%08lx", static_cast<unsigned long>(IdHash(id)));
        safe = safe.Left(kSafeFileIdLength - tail.GetLength()) + tail;
    }
    return safe;
}
