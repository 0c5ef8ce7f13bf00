/*
 * Turns clipboard HTML bytes into 7-bit source text. HtmlFormatToSource brings the bytes to UTF-8,
 * cuts out the marked fragment and then has Utf8ToEntities replace the non-ASCII characters. The
 * order matters: the markers are searched as single-byte text, which would not match inside UTF-16
 * data, and the last widening through CP_ACP sees ASCII alone, so the machine's code page cannot
 * alter a character.
 */
#include "model/rtf/HtmlFragment.h"

#include "platform/core/CodePage.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view kStart = "<!--StartFragment-->";
constexpr std::string_view kEnd = "<!--EndFragment-->";
// How far into the data a declared charset is looked for.
constexpr std::size_t kCharsetWindow = 2048;

void Entity(std::string& out, unsigned long code) {
  out += "&#";
  out += std::to_string(code);
  out += ';';
}

enum class Charset { Utf8, Utf16Le, Utf16Be, Ansi };

// Works on a lower-cased copy, so the names below match in whatever case the page wrote them. A
// missing or unlisted name falls back to UTF-8.
Charset DeclaredCharset(std::string_view bytes) {
  std::string head(bytes.substr(0, kCharsetWindow));
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::size_t at = head.find("charset=");
  if (at == std::string::npos) return Charset::Utf8;
  // 8 is the length of "charset="; skipping quotes and blanks lets charset="UTF-8" and
  // charset=utf-8 both give "utf-8".
  std::size_t p = at + 8;
  while (p < head.size() && (head[p] == '"' || head[p] == '\'' || head[p] == ' ')) ++p;
  std::string name;
  while (p < head.size() && (std::isalnum(static_cast<unsigned char>(head[p])) || head[p] == '-' || head[p] == '_'))
    name += head[p++];
  if (name == "utf-16" || name == "utf-16le") return Charset::Utf16Le;
  if (name == "utf-16be") return Charset::Utf16Be;
  if (name == "windows-1252" || name == "iso-8859-1" || name == "latin1" || name == "cp1252" ||
      name == "us-ascii")
    return Charset::Ansi;
  return Charset::Utf8;
}

std::string Utf16ToUtf8(std::string_view bytes, bool littleEndian) {
  std::u16string text;
  text.reserve(bytes.size() / 2);
  // A last odd byte has no partner and is dropped.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    text += static_cast<char16_t>(littleEndian ? a | b << 8 : b | a << 8);
  }
  return WideToMultiByte(CP_UTF8, text);
}

// The data as UTF-8, whatever it came in.
std::string AsUtf8(std::string_view bytes) {
  // Byte-order marks are tried before the declaration: in UTF-16 data the zero bytes between the
  // letters would hide "charset=". The mark itself is cut off.
  if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
  if (bytes.starts_with("\xFF\xFE")) return Utf16ToUtf8(bytes.substr(2), true);
  if (bytes.starts_with("\xFE\xFF")) return Utf16ToUtf8(bytes.substr(2), false);
  switch (DeclaredCharset(bytes)) {
    case Charset::Utf16Le: return Utf16ToUtf8(bytes, true);
    case Charset::Utf16Be: return Utf16ToUtf8(bytes, false);
    case Charset::Ansi: return WideToMultiByte(CP_UTF8, MultiByteToWide(CP_ACP, bytes).str());
    case Charset::Utf8: break;
  }
  return std::string(bytes);
}

}  // namespace

std::string Utf8ToEntities(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    // -1 marks a continuation byte (0x80 to 0xBF) standing where a lead byte belongs.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    unsigned long code = lead & (extra == 3 ? 0x07 : extra == 2 ? 0x0F : 0x1F);
    bool ok = extra > 0 && lead < 0xF5 && i + static_cast<std::size_t>(extra) < bytes.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80)
        ok = false;
      else
        code = code << 6 | (next & 0x3F);
    }
    // Indexed by the number of continuation bytes; a smaller code is an overlong form. C0 80 gives
    // 0, below 0x80, and is refused.
    static const unsigned long kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (ok && (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) ok = false;
    if (!ok) {
      Entity(out, 0xFFFD);
      // Stepping one byte lets the following bytes be read afresh: E2 41 becomes "&#65533;A", so
      // the "A" survives.
      ++i;
      continue;
    }
    // For example E2 82 AC: 0x2, then 0x82, then 0x20AC, written as "&#8364;".
    Entity(out, code);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

CString HtmlFormatToSource(std::string_view bytes) {
  std::string text = AsUtf8(bytes);
  std::string_view part = text;
  const std::size_t start = part.find(kStart);
  if (start != std::string_view::npos) {
    part = part.substr(start + kStart.size());
    // Without an end marker find gives npos, and substr then takes the rest.
    part = part.substr(0, part.find(kEnd));
  }
  CString source = MultiByteToWide(CP_ACP, Utf8ToEntities(part));
  source.TrimRight();
  return source;
}
