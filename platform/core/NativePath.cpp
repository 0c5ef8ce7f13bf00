#include "platform/core/NativePath.h"

#include "platform/core/CodePage.h"
#include "platform/core/ReplacementCharacter.h"

std::string NativePath(const CString& path)
{
    return WideToMultiByte(CP_UTF8_BYTES, path.str());
}

CString PathFromNative(std::string_view bytes)
{
    return MultiByteToWide(CP_UTF8_BYTES, bytes);
}

CString PathForDisplay(const CString& path)
{
    // Through the bytes, so that a carried byte and a lone surrogate the
    // text held already read the same.
    return MultiByteToWide(CP_UTF8, NativePath(path));
}
