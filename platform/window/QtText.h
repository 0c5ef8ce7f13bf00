#pragma once
// The program's text handed to Qt, copied as it stands. Qt's UTF-16
// decoder would look at every character, drop a leading U+FEFF and
// byte-swap a text that starts with U+FFFE.

#include "platform/core/CString.h"

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

inline QString ToQString(std::u16string_view text) { return QStringView(text).toString(); }
inline QString ToQString(const std::u16string& text) { return ToQString(std::u16string_view(text)); }
inline QString ToQString(const CString& text) { return ToQString(std::u16string_view(text.str())); }
// A null text is an empty one.
inline QString ToQString(const char16_t* text) { return text ? ToQString(std::u16string_view(text)) : QString(); }
