/*
 * Keeps a tree of named values in memory and mirrors it in a text file. A handle holds only a
 * path, so calls on an open key go through OnKey, which locks the store and walks down from the
 * root again. Root works out the file's place on each call and loads the file when that place has
 * changed or after a reload. A change alters the tree first and then calls Save, which rewrites
 * the whole file, or only sets a flag while a batch is open. The profile functions build a path
 * from the company and profile names, then open, use and close a handle for one value. Those names
 * have a mutex of their own, released before the store's is taken.
 */
#include "platform/core/Registry.h"

#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/HexDigit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// A handle is the path of its key from the root; the key is looked up on
// every call, so a handle never dangles when its key is deleted.
struct HKEY__ {
    // The parts from the root down, in the letter case the caller gave; empty means the root
    // itself.
    std::vector<CString> path;
};

namespace {

// The root handle is this static object, not one made by new, so RegCloseKey must never delete it.
HKEY__ g_currentUser;

// ParseLine skips this line on loading because it starts with none of the known prefixes.
constexpr char kFileHeader[] = "# per-user settings, one key line and its value lines per key";

// The type decides which of text and number counts. The other stays at its default, which lets
// SetValue compare both fields whatever the type.
struct Value {
    CString name;
    DWORD type = REG_SZ;
    CString text;
    DWORD number = 0;
};

struct Key {
    CString name;
    std::vector<Value> values;
    // Held by pointer so that a Key keeps its address while siblings are added: Load keeps a
    // pointer to the current key across many calls of Create, and a vector of plain keys would
    // move them as it grows.
    std::vector<std::unique_ptr<Key>> children;

    Key* Child(const CString& childName) const
    {
        for (const auto& child : children) {
            if (child->name.CompareNoCase(childName) == 0) {
                return child.get();
            }
        }
        return nullptr;
    }
    // Does not look for an existing child of that name; Create asks Child first, which keeps names
    // unique without regard to case.
    Key* AddChild(const CString& childName)
    {
        children.push_back(std::make_unique<Key>());
        children.back()->name = childName;
        return children.back().get();
    }
    // The pointer is into the vector itself, so it holds only until a value is added or erased.
    Value* FindValue(const CString& valueName)
    {
        for (Value& value : values) {
            if (value.name.CompareNoCase(valueName) == 0) {
                return &value;
            }
        }
        return nullptr;
    }
};

std::vector<CString> SplitKeyPath(const CString& subKey)
{
    std::vector<CString> parts;
    CString part;
    for (const char16_t c : subKey.str()) {
        if (c == u'\\') {
            if (!part.IsEmpty()) {
                parts.push_back(part);
            }
            part.Empty();
        } else {
            part += c;
        }
    }
    if (!part.IsEmpty()) {
        parts.push_back(part);
    }
    return parts;
}

// ---- the file form of quoted text -----------------------------------------

void AppendQuoted(std::string& out, const CString& text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    const std::u16string& s = text.str();
    std::size_t runStart = 0;
    // Plain characters are not copied one by one: a run [runStart, end) is converted in one go
    // when a character needing an escape, or the end of the text, is reached. For a"b, the quote
    // at 1 flushes a, runStart becomes 2, and the final flush writes b.
    const auto flushRun = [&](std::size_t end) {
        if (end > runStart) {
            out += WideToMultiByte(CP_UTF8, std::u16string_view(s).substr(runStart, end - runStart));
        }
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        // UTF-16 surrogates: a high one followed by a low one is one character, and either of them
        // alone is not valid text.
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        const bool low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            ++i;   // a valid pair goes out as UTF-8 with its run
            continue;
        }
        // Line breaks are below 0x20 and so are escaped; a raw one would split the entry, since
        // the file is read line by line.
        const bool plain = c >= 0x20 && c != 0x7F && c != u'"' && c != u'\\' && !high && !low;
        if (plain) {
            continue;
        }
        flushRun(i);
        runStart = i + 1;
        switch (c) {
        case u'"': out += "\\\""; break;
        case u'\\': out += "\\\\"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        default:
            // Control characters and lone surrogates, which UTF-8 cannot carry.
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) {
                out += kHex[(c >> shift) & 0xF];
            }
        }
    }
    flushRun(s.size());
    out += '"';
}

// Reads a quoted text at pos (after blanks); advances pos past it.
bool ParseQuoted(std::string_view line, std::size_t& pos, CString& text)
{
    while (pos < line.size() && line[pos] == ' ') {
        ++pos;
    }
    if (pos >= line.size() || line[pos] != '"') {
        return false;
    }
    ++pos;
    std::u16string out;
    // Raw bytes gather here and are converted together, so that a character of several UTF-8 bytes
    // is never cut apart. Those bytes are all 0x80 or above and cannot be mistaken for a quote or
    // a backslash.
    std::string run;
    const auto flushRun = [&] {
        out += MultiByteToWide(CP_UTF8, run).str();
        run.clear();
    };
    while (pos < line.size()) {
        const char c = line[pos++];
        if (c == '"') {
            flushRun();
            // The result is assigned only at the closing quote; on every failure the caller's text
            // stays as it was, though pos may have moved.
            text = CString(std::move(out));
            return true;
        }
        if (c != '\\') {
            run += c;
            continue;
        }
        if (pos >= line.size()) {
            return false;
        }
        const char e = line[pos++];
        // The bytes before the escape must go out first, or the escaped character would land ahead
        // of them.
        flushRun();
        switch (e) {
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        case 't': out += u'\t'; break;
        case '"': out += u'"'; break;
        case '\\': out += u'\\'; break;
        case 'u': {
            // Checked before the loop, which reads four characters without looking at the end of
            // the line again.
            if (pos + 4 > line.size()) {
                return false;
            }
            unsigned value = 0;
            for (int i = 0; i < 4; ++i) {
                const int digit = HexDigitValue(line[pos++]);
                if (digit < 0) {
                    return false;
                }
                value = value * 16 + static_cast<unsigned>(digit);
            }
            out += static_cast<char16_t>(value);
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

// ---- the store --------------------------------------------------------------

class Store {
public:
    // Taken by the callers, not by the methods below, so that a lookup, a change and its save
    // happen under one lock. It is not recursive.
    std::mutex mutex;

    // The root of the tree for the current environment, read on first use
    // and again whenever the file's place changes.
    Key& Root()
    {
        const std::string path = NativePath(GetRegistryFilePath());
        if (!m_loaded || path != m_loadedFrom) {
            m_root = Key();
            m_loadedFrom = path;
            // Both fields must be set before Load: Load reaches Create through ParseLine, and
            // Create calls Root again, which would otherwise start loading anew without end.
            m_loaded = true;
            Load();
        }
        return m_root;
    }

    // Only marks the tree as stale; it is replaced at the next call of Root.
    void Forget() { m_loaded = false; }

    // An empty path returns the root, so the result is null only when some part is missing.
    Key* Find(const std::vector<CString>& path)
    {
        Key* key = &Root();
        for (const CString& part : path) {
            key = key->Child(part);
            if (!key) {
                return nullptr;
            }
        }
        return key;
    }

    // Reports in created whether anything was added, so that the caller can leave the file alone
    // when the whole path was there. Existing parts keep the case of their names.
    Key* Create(const std::vector<CString>& path, bool& created)
    {
        Key* key = &Root();
        created = false;
        for (const CString& part : path) {
            Key* child = key->Child(part);
            if (!child) {
                child = key->AddChild(part);
                created = true;
            }
            key = child;
        }
        return key;
    }

    // Saves the tree, or, inside a batch, remembers that it must be saved
    // when the batch ends.
    LONG Save()
    {
        if (batchDepth > 0) {
            unsaved = true;
            return ERROR_SUCCESS;
        }
        return WriteFile();
    }

    // The number of batches now open, counted for the whole process and not per thread; guarded by
    // the mutex, as is the flag below.
    int batchDepth = 0;
    bool unsaved = false;

    // Writes the whole tree to a new file beside the old one and renames it
    // over the old, so a crash never leaves half a file.
    LONG WriteFile()
    {
        std::string text = kFileHeader;
        text += '\n';
        std::vector<CString> path;
        // Goes to m_root directly rather than through Root, so that saving never triggers a load.
        // The tree is written back to the place it was read from.
        for (const auto& child : m_root.children) {
            Write(text, *child, path);
        }
        const std::size_t slash = m_loadedFrom.rfind('/');
        const std::string folder = m_loadedFrom.substr(0, slash);
        if (const LONG err = MakeFolders(folder)) {
            return err;
        }
        // The new file must be in the same folder, since a rename replaces its target in one step
        // only within one file system. mkostemp fills in the X characters, so temp holds the real
        // name afterwards.
        std::string temp = m_loadedFrom + ".XXXXXX";
        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) {
            return static_cast<LONG>(ErrorFromErrno(errno));
        }
        int err = 0;
        const char* p = text.data();
        std::size_t left = text.size();
        // write may take fewer bytes than asked, so the loop goes on from where it stopped. An
        // interrupted call is tried again; any other error ends the loop through err.
        while (left > 0 && err == 0) {
            const ssize_t put = ::write(fd, p, left);
            if (put < 0) {
                if (errno != EINTR) {
                    err = errno;
                }
                continue;
            }
            p += put;
            left -= static_cast<std::size_t>(put);
        }
        // The data must be on disk before the rename, or a crash could leave the new name on a
        // file whose contents never arrived.
        if (err == 0 && ::fsync(fd) != 0) {
            err = errno;
        }
        // The descriptor is closed even after a failure, and an earlier error is kept as the one
        // to report.
        if (::close(fd) != 0 && err == 0) {
            err = errno;
        }
        if (err == 0 && ::rename(temp.c_str(), m_loadedFrom.c_str()) != 0) {
            err = errno;
        }
        // The old file is still in place here, so only the unfinished new one has to go.
        if (err != 0) {
            ::unlink(temp.c_str());
            return static_cast<LONG>(ErrorFromErrno(err));
        }
        return ERROR_SUCCESS;
    }

private:
    static LONG MakeFolders(const std::string& folder)
    {
        // The search starts at 1 to pass over the leading slash. For /a/b it makes /a, then finds
        // no further slash and makes /a/b as the last step. A folder that exists already is no
        // error.
        for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
            const std::string part = folder.substr(0, slash);
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
                return static_cast<LONG>(ErrorFromErrno(errno));
            }
            if (slash == std::string::npos) {
                return ERROR_SUCCESS;
            }
        }
    }

    // Writes a key before its children, each with its full path, so a key without values survives
    // a reload too. path works as a stack: the name pushed on entry is popped on return, leaving
    // it as the caller had it.
    static void Write(std::string& text, const Key& key, std::vector<CString>& path)
    {
        path.push_back(key.name);
        CString joined;
        for (std::size_t i = 0; i < path.size(); ++i) {
            if (i > 0) {
                joined += u'\\';
            }
            joined += path[i];
        }
        text += "key ";
        // The separators are escaped like any other backslash, so Software\Fonts stands in the
        // file as "Software\\Fonts".
        AppendQuoted(text, joined);
        text += '\n';
        for (const Value& value : key.values) {
            if (value.type == REG_DWORD) {
                text += "dword ";
                AppendQuoted(text, value.name);
                text += ' ';
                text += std::to_string(value.number);
            } else {
                text += "sz ";
                AppendQuoted(text, value.name);
                text += ' ';
                AppendQuoted(text, value.text);
            }
            text += '\n';
        }
        for (const auto& child : key.children) {
            Write(text, *child, path);
        }
        path.pop_back();
    }

    // Lines that cannot be read are skipped: one damaged line must not cost
    // every other setting.
    void Load()
    {
        FILE* file = std::fopen(m_loadedFrom.c_str(), "rbe");
        if (!file) {
            return;
        }
        Key* current = nullptr;
        std::string line;
        int c = 0;
        // The second condition lets a last line without a line break through: at the end of the
        // file the line is still parsed, and the loop then ends by the break.
        while ((c = std::fgetc(file)) != EOF || !line.empty()) {
            if (c != EOF && c != '\n') {
                line += static_cast<char>(c);
                continue;
            }
            ParseLine(line, current);
            line.clear();
            if (c == EOF) {
                break;
            }
        }
        std::fclose(file);
    }

    // current carries the key from one line to the next: a key line sets it, and the value lines
    // after it go into that key. Value lines before the first key line are dropped.
    void ParseLine(std::string_view line, Key*& current)
    {
        std::size_t pos = 0;
        CString first;
        if (line.rfind("key ", 0) == 0) {
            pos = 4;
            if (ParseQuoted(line, pos, first)) {
                bool created = false;
                const std::vector<CString> parts = SplitKeyPath(first);
                // A name without parts, such as one of separators only, clears current so that the
                // values after it are not put under the key before.
                current = parts.empty() ? nullptr : Create(parts, created);
            }
            return;
        }
        const bool isText = line.rfind("sz ", 0) == 0;
        const bool isNumber = line.rfind("dword ", 0) == 0;
        if (!current || (!isText && !isNumber)) {
            return;
        }
        pos = isText ? 3 : 6;
        if (!ParseQuoted(line, pos, first)) {
            return;
        }
        Value value;
        value.name = first;
        if (isText) {
            value.type = REG_SZ;
            if (!ParseQuoted(line, pos, value.text)) {
                return;
            }
        } else {
            value.type = REG_DWORD;
            // Takes the rest of the line after the closing quote; strtoull skips the blank in
            // front of the digits.
            const std::string digits(line.substr(pos));
            char* end = nullptr;
            errno = 0;
            const unsigned long long number = std::strtoull(digits.c_str(), &end, 10);
            // Refuses a line without digits or with a number above 4294967295, which would be cut
            // short by the cast below.
            if (end == digits.c_str() || errno != 0 || number > 0xFFFFFFFFull) {
                return;
            }
            value.number = static_cast<DWORD>(number);
        }
        // When a name occurs twice under one key, the later line wins and takes the place of the
        // earlier one in the order.
        if (Value* old = current->FindValue(value.name)) {
            *old = value;
        } else {
            current->values.push_back(value);
        }
    }

    Key m_root;
    std::string m_loadedFrom;
    bool m_loaded = false;
};

// Built at the first call, so that it can be used from the start-up code of other files whatever
// the order in which their globals are set up.
Store& TheStore()
{
    static Store store;
    return store;
}

std::mutex& NamesMutex()
{
    static std::mutex mutex;
    return mutex;
}
CString& CompanyName()
{
    static CString name;
    return name;
}
CString& ProfileName()
{
    static CString name;
    return name;
}

// Makes a full path out of a handle and a relative one; with an empty subKey it is the parent's
// own path.
std::vector<CString> Joined(HKEY parent, const CString& subKey)
{
    std::vector<CString> path = parent->path;
    for (CString& part : SplitKeyPath(subKey)) {
        path.push_back(std::move(part));
    }
    return path;
}

// Runs `use` on the stored key that `key` names, under the store's lock:
// the one way in of every call on an open key.
template <class Use>
LONG OnKey(HKEY key, Use&& use)
{
    if (!key) {
        return ERROR_INVALID_HANDLE;
    }
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Key* found = store.Find(key->path);
    if (!found) {
        return ERROR_FILE_NOT_FOUND;
    }
    // The lock is still held while use runs, so use must not call any of the Reg functions: they
    // would lock the same mutex again on the same thread.
    return use(store, *found);
}

// Runs `use` on the value `name` of `key` when it is of `type`.
template <class Use>
LONG OnValue(HKEY key, const CString& name, DWORD type, Use&& use)
{
    return OnKey(key, [&](Store&, Key& found) -> LONG {
        Value* item = found.FindValue(name);
        if (!item) {
            return ERROR_FILE_NOT_FOUND;
        }
        if (item->type != type) {
            return ERROR_DATATYPE_MISMATCH;
        }
        return use(*item);
    });
}

} // namespace

const HKEY HKEY_CURRENT_USER = &g_currentUser;

LONG RegOpenKeyEx(HKEY parent, const CString& subKey, HKEY* result)
{
    if (!parent || !result) {
        return ERROR_INVALID_HANDLE;
    }
    std::vector<CString> path = Joined(parent, subKey);
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    if (!store.Find(path)) {
        return ERROR_FILE_NOT_FOUND;
    }
    *result = new HKEY__{std::move(path)};
    return ERROR_SUCCESS;
}

LONG RegCreateKeyEx(HKEY parent, const CString& subKey, HKEY* result)
{
    if (!parent || !result) {
        return ERROR_INVALID_HANDLE;
    }
    std::vector<CString> path = Joined(parent, subKey);
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    // Create would bring a deleted parent back to life, since it makes every missing part. A
    // handle to a deleted key is therefore refused here; the root always exists and needs no
    // lookup.
    if (!parent->path.empty() && !store.Find(parent->path)) {
        return ERROR_FILE_NOT_FOUND;
    }
    bool created = false;
    store.Create(path, created);
    if (created) {
        if (const LONG err = store.Save()) {
            return err;
        }
    }
    *result = new HKEY__{std::move(path)};
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key)
{
    if (!key) {
        return ERROR_INVALID_HANDLE;
    }
    if (key != HKEY_CURRENT_USER) {
        delete key;
    }
    return ERROR_SUCCESS;
}

LONG RegDeleteKey(HKEY parent, const CString& subKey)
{
    if (!parent) {
        return ERROR_INVALID_HANDLE;
    }
    // An empty subKey names the parent itself, so this can delete the very key the handle stands
    // for. The handle must still be closed afterwards.
    const std::vector<CString> path = Joined(parent, subKey);
    if (path.empty()) {
        return ERROR_ACCESS_DENIED;   // the root itself
    }
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    // Looks up the key that holds the one to delete; taking off the last part is possible because
    // the path was found not to be empty.
    Key* owner = store.Find(std::vector<CString>(path.begin(), path.end() - 1));
    if (!owner) {
        return ERROR_FILE_NOT_FOUND;
    }
    auto& children = owner->children;
    for (auto it = children.begin(); it != children.end(); ++it) {
        if ((*it)->name.CompareNoCase(path.back()) == 0) {
            // Erasing the pointer frees the whole branch. Handles to keys in it stay valid
            // objects, but calls on them now give ERROR_FILE_NOT_FOUND.
            children.erase(it);
            return store.Save();
        }
    }
    return ERROR_FILE_NOT_FOUND;
}

LONG RegQueryStringValue(HKEY key, const CString& name, CString& value, DWORD maxBytes)
{
    return OnValue(key, name, REG_SZ, [&](const Value& item) -> LONG {
        // One more unit for the terminator, two bytes each: a text of 3 units needs 8 bytes, so a
        // maxBytes of 8 is enough and 7 is not.
        if (maxBytes != 0 && (static_cast<DWORD>(item.text.GetLength()) + 1) * 2 > maxBytes) {
            return ERROR_MORE_DATA;
        }
        value = item.text;
        return ERROR_SUCCESS;
    });
}

LONG RegQueryDWordValue(HKEY key, const CString& name, DWORD& value)
{
    return OnValue(key, name, REG_DWORD, [&](const Value& item) -> LONG {
        value = item.number;
        return ERROR_SUCCESS;
    });
}

namespace {

LONG SetValue(HKEY key, const Value& value)
{
    return OnKey(key, [&](Store& store, Key& found) -> LONG {
        if (Value* old = found.FindValue(value.name)) {
            // Writing what is already there leaves the file alone.
            if (old->type == value.type && old->text.str() == value.text.str() && old->number == value.number)
                return ERROR_SUCCESS;
            // The assignment below replaces the name as well, so the stored spelling is put aside
            // and restored: setting FONT on an existing Font changes the value, not the name.
            const CString keptName = old->name;
            *old = value;
            old->name = keptName;
        } else {
            found.values.push_back(value);
        }
        return store.Save();
    });
}

} // namespace

RegistryBatch::RegistryBatch()
{
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    ++store.batchDepth;
}

RegistryBatch::~RegistryBatch()
{
    if (!m_ended)
        Commit();
}

// With two batches open, the inner one brings the depth from 2 to 1 and returns success without a
// save; the outer one brings it to 0 and writes the file if anything changed. A second call on the
// same batch does nothing, so the destructor may follow an explicit Commit.
LONG RegistryBatch::Commit()
{
    if (m_ended)
        return ERROR_SUCCESS;
    m_ended = true;
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    if (--store.batchDepth > 0 || !store.unsaved)
        return ERROR_SUCCESS;
    store.unsaved = false;
    return store.WriteFile();
}

LONG RegSetStringValue(HKEY key, const CString& name, const CString& value)
{
    Value item;
    item.name = name;
    item.type = REG_SZ;
    item.text = value;
    return SetValue(key, item);
}

LONG RegSetDWordValue(HKEY key, const CString& name, DWORD value)
{
    Value item;
    item.name = name;
    item.type = REG_DWORD;
    item.number = value;
    return SetValue(key, item);
}

LONG RegDeleteValue(HKEY key, const CString& name)
{
    return OnKey(key, [&](Store& store, Key& found) -> LONG {
        auto& values = found.values;
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (it->name.CompareNoCase(name) == 0) {
                // The values behind it move down by one, so a caller that deletes while going
                // through RegEnumValue must ask for the same index again.
                values.erase(it);
                return store.Save();
            }
        }
        return ERROR_FILE_NOT_FOUND;
    });
}

LONG RegEnumValue(HKEY key, DWORD index, CString& name, DWORD* type, CString* text, DWORD* number)
{
    return OnKey(key, [&](Store&, const Key& found) -> LONG {
        if (index >= found.values.size()) {
            return ERROR_NO_MORE_ITEMS;
        }
        // The order survives a reload, because values are written and read back in the order of
        // this vector.
        const Value& value = found.values[index];
        name = value.name;
        if (type) {
            *type = value.type;
        }
        // An output that does not fit the value's type is left untouched, so a caller asking for
        // both must look at type to know which one was filled in.
        if (text && value.type == REG_SZ) {
            *text = value.text;
        }
        if (number && value.type == REG_DWORD) {
            *number = value.number;
        }
        return ERROR_SUCCESS;
    });
}

LONG RegQueryInfoKey(HKEY key, DWORD* subKeys, DWORD* values)
{
    return OnKey(key, [&](Store&, const Key& found) -> LONG {
        if (subKeys) {
            *subKeys = static_cast<DWORD>(found.children.size());
        }
        if (values) {
            *values = static_cast<DWORD>(found.values.size());
        }
        return ERROR_SUCCESS;
    });
}

void SetRegistryKey(const CString& company)
{
    std::lock_guard lock(NamesMutex());
    CompanyName() = company;
}

void SetRegistryProfileName(const CString& appTitle)
{
    std::lock_guard lock(NamesMutex());
    ProfileName() = appTitle;
}

CString GetAppRegistryPath()
{
    std::lock_guard lock(NamesMutex());
    return CString(u"Software\\") + CompanyName() + u"\\" + ProfileName();
}

HKEY GetAppRegistryKey()
{
    {
        // The inner block gives the lock back before GetAppRegistryPath takes the same mutex;
        // holding it across that call would block the thread on itself.
        std::lock_guard lock(NamesMutex());
        if (CompanyName().IsEmpty()) {
            return nullptr;
        }
    }
    HKEY key = nullptr;
    return RegCreateKeyEx(HKEY_CURRENT_USER, GetAppRegistryPath(), &key) == ERROR_SUCCESS ? key : nullptr;
}

namespace {

// The section's key below the application's key; null when it cannot be had.
HKEY SectionKey(const CString& section, bool create)
{
    {
        std::lock_guard lock(NamesMutex());
        if (CompanyName().IsEmpty()) {
            return nullptr;
        }
    }
    // The path is split again at its separators, so a section may name nested keys, and an empty
    // profile name simply drops out, leaving the section right below the company.
    const CString path = GetAppRegistryPath() + u"\\" + section;
    HKEY key = nullptr;
    const LONG result = create ? RegCreateKeyEx(HKEY_CURRENT_USER, path, &key)
                               : RegOpenKeyEx(HKEY_CURRENT_USER, path, &key);
    return result == ERROR_SUCCESS ? key : nullptr;
}

} // namespace

CString GetProfileString(const CString& section, const CString& entry, const CString& defaultValue)
{
    HKEY key = SectionKey(section, false);
    if (!key) {
        return defaultValue;
    }
    CString value;
    const LONG result = RegQueryStringValue(key, entry, value);
    RegCloseKey(key);
    // A value of the other type gives the default too, just like a missing one.
    return result == ERROR_SUCCESS ? value : defaultValue;
}

UINT GetProfileInt(const CString& section, const CString& entry, int defaultValue)
{
    HKEY key = SectionKey(section, false);
    if (!key) {
        return static_cast<UINT>(defaultValue);
    }
    DWORD value = 0;
    const LONG result = RegQueryDWordValue(key, entry, value);
    RegCloseKey(key);
    // A negative number comes back as its unsigned form: -1 is stored by WriteProfileInt as
    // 4294967295 and returned as that, and the caller's conversion to int makes it -1 again.
    return result == ERROR_SUCCESS ? value : static_cast<UINT>(defaultValue);
}

BOOL WriteProfileString(const CString& section, const CString& entry, const CString& value)
{
    HKEY key = SectionKey(section, true);
    if (!key) {
        return FALSE;
    }
    const LONG result = RegSetStringValue(key, entry, value);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

BOOL WriteProfileInt(const CString& section, const CString& entry, int value)
{
    HKEY key = SectionKey(section, true);
    if (!key) {
        return FALSE;
    }
    const LONG result = RegSetDWordValue(key, entry, static_cast<DWORD>(value));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

CString GetRegistryFilePath()
{
    std::string config;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative path is ignored, as it would make the file depend on the current folder; HOME is
    // held to the same rule below.
    if (xdg && xdg[0] == '/') {
        config = xdg;
    } else {
        const char* home = std::getenv("HOME");
        config = std::string(home && home[0] == '/' ? home : "") + "/.config";
    }
    // Root compares the place as plain text, so /cfg and /cfg/ have to give the same path or the
    // file would be read again for nothing. A lone slash is kept.
    while (config.size() > 1 && config.back() == '/') {
        config.pop_back();
    }
    return PathFromNative(config + "/norvale/registry.txt");
}

void ReloadRegistry()
{
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    // Open handles go on working, since each is only a path looked up in the newly read tree; a
    // key that is not in the file is then reported as not found.
    store.Forget();
}
