/*
 * Picks a picture's format from the lower-cased end of its path, without looking at the contents,
 * and opens the file for binary reading.
 */
#include "imaging/PictureFile.h"

#include "platform/core/FileSystem.h"

PictureFormat PictureFormatOf(const CString& path)
{
    CString lower = path;
    lower.MakeLower();
    // ReverseFind gives -1 when there is no dot, so Mid starts at 0 and takes the whole path.
    const CString ext = lower.Mid(lower.ReverseFind(u'.') + 1);
    struct Entry {
        const char16_t* ext;
        PictureFormat format;
    };
    static constexpr Entry kFormats[] = {
        {u"jpg", PictureFormat::Jpeg}, {u"jpeg", PictureFormat::Jpeg}, {u"emf", PictureFormat::Emf},
        {u"wmf", PictureFormat::Wmf},  {u"bmp", PictureFormat::Bmp},   {u"png", PictureFormat::Png},
        {u"gif", PictureFormat::Gif},
    };
    for (const Entry& e : kFormats) {
        if (ext == e.ext) {
            return e.format;
        }
    }
    return PictureFormat::Unknown;
}

std::FILE* OpenPictureFile(const CString& path)
{
    CString slashed = path;
    slashed.Replace(u'\\', u'/');
    return OpenFile(slashed, "rb");
}
