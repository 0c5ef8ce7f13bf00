#pragma once
// The spelling engine the dialogs call: checking a text word by word,
// suggestions, editing the word at a position, lexicons and settings.
// Text and positions are UTF-16, as the program's strings are, so a change
// always hits the characters that were reported.
//
// Results of SSCE_CheckString: SpellResult values. Ids of lexicons are
// small numbers; a negative id or result means failure. The engine's own
// lexicon (SSCE_GetLexId(nullptr): the words of Ignore All and Change All)
// lives as long as the process. User lexicons are ".tlx" files; a bare name
// means a file of that name in the user lexicon folder. The settings live in
// the registry subtree that SSCE_SetRegTreeName names.

#include "platform/core/CString.h"
#include "platform/spell/SpellLexicon.h"
#include "platform/spell/SpellTokenizer.h"

#include <cstdint>
#include <vector>

namespace SpellResult {
constexpr std::int16_t NotFound = 1;
constexpr std::int16_t AutoChange = 2;
constexpr std::int16_t ConditionalChange = 4;
constexpr std::int16_t EndOfText = 64;
constexpr std::int16_t DoubledWord = 128;
constexpr std::int16_t Failed = -1;
constexpr std::int16_t FileExists = -14;
}

// Action letters of lexicon entries: the word is correct; change it
// automatically into the other word; offer the other word as the change;
// always report the word.
namespace SpellAction {
constexpr char16_t Correct = u'i';
constexpr char16_t AutoChange = u'A';
constexpr char16_t SuggestChange = u'C';
constexpr char16_t AlwaysReport = u'e';
}

std::int16_t SSCE_GetSid();
void SSCE_SetRegTreeName(const CString& subtree);

int SSCE_GetOption(std::int16_t session, std::uint32_t option);
void SSCE_SetOption(std::int16_t session, std::uint32_t option, int value);
int SSCE_GetAutoCorrect();
void SSCE_SetAutoCorrect(int value);
int SSCE_GetMinSuggestDepth();
void SSCE_SetMinSuggestDepth(int depth);

// Checks from cursor and stops at the next problem: cursor at its word's
// start, word the word as it stands in the text, other the replacement of
// an automatic or conditional change. At the end cursor is the length.
std::int16_t SSCE_CheckString(std::int16_t session, const CString& text, int& cursor, CString& word, CString& other);
// Replaces the word at cursor; 0, or negative when there is no word there
// or the text would grow past capacity (0: no limit).
int SSCE_ReplaceStringWord(std::int16_t session, CString& text, int capacity, int cursor, const CString& newWord);
// Deletes the word at cursor with the blank before it (or else the blank
// after it); deleted receives what was removed. The position of the
// removed characters, or negative.
int SSCE_DelStringWord(std::int16_t session, CString& text, int cursor, CString& deleted);
// The start of the word at cursor, or negative; word receives it.
int SSCE_GetStringWord(std::int16_t session, const CString& text, int cursor, CString& word);
// Suggestions for a word, best first: depth / 5 of them (all from 100 on).
int SSCE_Suggest(std::int16_t session, const CString& word, int depth, std::vector<CString>& suggestions);

void SSCE_SetUserLexPath(const CString& folder);
CString SSCE_GetUserLexFiles();
void SSCE_SetUserLexFiles(const CString& list);
CString SSCE_GetSelUserLexFile();
void SSCE_SetSelUserLexFile(const CString& file);
// The main lexicons: named "ssce<code>.tlx,ssce<code>2.clx" as the dialogs
// know them, served by the system's dictionary of that language.
CString SSCE_GetMainLexPath();
CString SSCE_GetMainLexFiles();
void SSCE_SetMainLexFiles(const CString& list);

std::int16_t SSCE_GetLexId(const CString* file);
int SSCE_AddToLex(std::int16_t session, std::int16_t lexId, const CString& word, int action, const CString& other);
int SSCE_DelFromLex(std::int16_t session, std::int16_t lexId, const CString& word);
int SSCE_GetLex(std::int16_t session, std::int16_t lexId, std::vector<SpellLexEntry>& entries);
// size: the characters of the listing; format: 1; language: the id given
// when the lexicon was created.
int SSCE_GetLexInfo(std::int16_t session, std::int16_t lexId, int& size, int& format, int& language);
std::int16_t SSCE_CreateLex(std::int16_t session, const CString& path, int language);
std::int16_t SSCE_OpenLex(std::int16_t session, const CString& path, int memoryBudget);
// The help file the program names; kept for the process's run. No help
// file of that format exists, so nothing opens it.
void SSCE_SetHelpFile(const CString& path);
CString SSCE_GetHelpFile();

// The two-letter codes of the languages that have a main lexicon.
std::vector<CString> SpellMainLanguages();
// The language id of a two-letter code, as lexicons and the language table
// carry it: the two lower-case letters' codes, first one high.
int SpellLanguageId(const CString& code);
// Forgets the settings, the open lexicons and the engine's own lexicon, as
// at the start of the program (the registry is read again when needed).
void ResetSpellEngine();
