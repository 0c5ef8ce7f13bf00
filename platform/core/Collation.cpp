/*
 * Compares two texts through one shared ICU collator and reduces the result to -1, 0 or 1. The
 * collator is opened by the first comparison and kept. If that opening fails it is not tried
 * again, so the fallback order then holds for the whole process.
 */
#include "platform/core/Collation.h"

#include <unicode/ucol.h>

#include <memory>
#include <string_view>

namespace {

struct CollatorClose {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

// The root locale's collator, opened once; null when the data is missing,
// and the texts are then compared by code point.
UCollator* RootCollator()
{
    static const std::unique_ptr<UCollator, CollatorClose> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* opened = ucol_open("", &status);
        // ICU warnings do not count as failures, so a collator opened with one is kept.
        if (U_FAILURE(status)) {
            ucol_close(opened);
            opened = nullptr;
        }
        return std::unique_ptr<UCollator, CollatorClose>(opened);
    }();
    return collator.get();
}

} // namespace

int CollateCompare(const CString& a, const CString& b)
{
    if (UCollator* collator = RootCollator()) {
        static_assert(sizeof(UChar) == sizeof(char16_t));
        // Lengths are passed, so a null character inside a text does not end it.
        const UCollationResult result =
            ucol_strcoll(collator, reinterpret_cast<const UChar*>(a.GetString()), a.GetLength(),
                         reinterpret_cast<const UChar*>(b.GetString()), b.GetLength());
        return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
    }
    const int order = std::u16string_view(a.GetString(), static_cast<std::size_t>(a.GetLength()))
                          .compare(std::u16string_view(b.GetString(), static_cast<std::size_t>(b.GetLength())));
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}
