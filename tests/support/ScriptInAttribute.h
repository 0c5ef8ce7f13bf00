#pragma once
// Reads back a script that a page writer put into an attribute, the way a
// browser does: the attribute's character references are decoded, a
// "javascript:" address is percent-decoded, and the script's string
// literals are read with their escapes. Tests use it to show that a course
// text stays one string literal, whatever it holds.

#include <string>
#include <vector>

// Course texts that try to leave a script string inside an attribute: the
// quotes, the character references and the percent escape a browser decodes
// before it runs the script, the end of a script element, a line separator,
// and whole payloads that would call a function of their own.
inline constexpr const char16_t* kScriptPayloads[] = {
    u"'",
    u"\"",
    u"&#39;",
    u"&apos;",
    u"&#x27;",
    u"%27",
    u"</script>",
    u"a\u2028b\u2029c",
    u"back\\slash",
    u"&amp;",
    u"tab\there",
    u"lift-tip%27);alert(1);(%27.wav",
    u"legs&#39;);alert(2);//",
    u"x\");alert(3);//",
};

struct ScriptReading {
    // The script with every string literal's contents left out ('' or ""),
    // so that two readings show the same code whatever their strings held.
    std::u16string shape;
    // The decoded contents of the string literals, in order.
    std::vector<std::u16string> strings;
};

// The value of the first attribute named `name` (case-insensitive) in
// `markup`, decoded as a browser decodes attribute values; a "javascript:"
// address is percent-decoded as well. Empty when there is none.
std::u16string ScriptOfAttribute(const std::u16string& markup, const std::u16string& name);

// The shape and strings of a script.
ScriptReading ReadScript(const std::u16string& script);

// Checks that `withText` (a writer's attribute script made from `text`)
// has the same shape as `withPlain` (the same made from a plain word) and
// holds `text` whole as one of its strings; the message says what differs,
// empty when it holds.
std::string ScriptTextStaysString(const std::u16string& withText, const std::u16string& withPlain,
    const std::u16string& text);
