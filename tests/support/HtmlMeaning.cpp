/*
 * Reader walks the HTML once: Tag keeps the stack of open elements, and Text files each other
 * character under the blocks and formats open at that moment. Meaning then turns the collected
 * runs into lines and trims their spaces. A fault is noted without stopping the walk, so badly
 * nested HTML still gets a meaning. Stack, runs and block count live in the Reader, which is why
 * each call makes a new one.
 */
#include "support/HtmlMeaning.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <vector>

namespace {

bool IsBlock(const std::string& name)
{
    return name == "p" || name == "center" || name == "ul" || name == "ol" || name == "li";
}

bool IsFormat(const std::string& name)
{
    static const std::set<std::string> formats{"b", "i", "u", "s", "strike", "em", "sub", "sup", "font"};
    return formats.count(name) != 0;
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads the attributes behind the tag name: names in lower case, values as written but without
// their quotes. A name without '=' gets an empty value, and a repeated name keeps its last one.
// <font color="#FF0000" size=3> gives color as #FF0000 and size as 3.
std::map<std::string, std::string> Attributes(const std::string& tag)
{
    std::map<std::string, std::string> out;
    std::size_t i = tag.find_first_of(" \t\r\n");
    while (i != std::string::npos && i < tag.size()) {
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i])))
            ++i;
        const std::size_t nameStart = i;
        while (i < tag.size() && tag[i] != '=' && tag[i] != '>' && tag[i] != '/' &&
               !std::isspace(static_cast<unsigned char>(tag[i])))
            ++i;
        const std::string name = Lower(tag.substr(nameStart, i - nameStart));
        std::string value;
        if (i < tag.size() && tag[i] == '=') {
            ++i;
            const char quote = i < tag.size() && (tag[i] == '"' || tag[i] == '\'') ? tag[i++] : 0;
            const std::size_t valueStart = i;
            while (i < tag.size() && (quote ? tag[i] != quote : !std::isspace(static_cast<unsigned char>(tag[i])) &&
                                                                     tag[i] != '>'))
                ++i;
            value = tag.substr(valueStart, i - valueStart);
            if (quote)
                ++i;
        }
        // At '>' or '/' no name is read and i has not moved, so without this step the loop would
        // never end.
        if (name.empty()) {
            ++i;
            continue;
        }
        out[name] = value;
    }
    return out;
}

struct Open {
    std::string name;
    std::string key;  // blocks: name, alignment, number; formats: the format
    std::map<std::string, std::string> font;
};

// Neighbouring characters with equal blocks and formats share one run; a change in either starts
// the next.
struct Run {
    std::string blocks;
    std::string formats;
    std::string text;
};

class Reader {
public:
    HtmlMeaning Read(const std::string& html)
    {
        std::size_t i = 0;
        while (i < html.size()) {
            // A '<' before anything but a letter or '/' is text, so "a < b" keeps its sign.
            if (html[i] == '<' && i + 1 < html.size() &&
                (std::isalpha(static_cast<unsigned char>(html[i + 1])) || html[i + 1] == '/')) {
                const std::size_t end = html.find('>', i);
                if (end == std::string::npos)
                    break;
                Tag(html.substr(i, end + 1 - i));
                i = end + 1;
                continue;
            }
            Text(html[i]);
            ++i;
        }
        if (!open_.empty())
            Fault("<" + open_.back().name + "> is never closed");
        result_.meaning = Meaning();
        return result_;
    }

private:
    // Only the first call stores its text, since wellFormed is false from then on.
    void Fault(const std::string& why)
    {
        if (result_.wellFormed)
            result_.fault = why;
        result_.wellFormed = false;
    }

    void Tag(const std::string& tag)
    {
        const bool end = tag[1] == '/';
        std::string name;
        for (std::size_t k = end ? 2 : 1; k < tag.size() && std::isalnum(static_cast<unsigned char>(tag[k])); ++k)
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(tag[k])));
        // Other tags never reach the stack, so neither their start nor their end can cause a fault
        // or split a run.
        if (!IsBlock(name) && !IsFormat(name))
            return;
        if (end) {
            if (open_.empty() || open_.back().name != name) {
                Fault("</" + name + "> ends <" + (open_.empty() ? std::string("nothing") : open_.back().name) + ">");
                // Read on as the rich text does: the element named ends.
                for (auto it = open_.rbegin(); it != open_.rend(); ++it)
                    if (it->name == name) {
                        // A reverse iterator's base lies one past its element, so next(it).base()
                        // points at the element itself. In <b><i>x</b> this removes b and leaves i
                        // open; when no open element has the name, the stack stays as it is.
                        open_.erase(std::next(it).base());
                        break;
                    }
                return;
            }
            open_.pop_back();
            return;
        }
        const auto attributes = Attributes(tag);
        Open element{name, name, {}};
        if (IsBlock(name)) {
            for (const Open& o : open_)
                if (IsFormat(o.name))
                    Fault("<" + name + "> inside <" + o.name + ">");
            const auto align = attributes.find("align");
            if (align != attributes.end())
                element.key += " align=" + Lower(align->second);
            // Blocks are numbered in the order they open, so text in <ul><li> lies in "ul #1 > li
            // #2", and two equal paragraphs still get different keys.
            element.key += " #" + std::to_string(++blocks_);
        } else if (name == "font") {
            element.font = attributes;
            if (element.font.count("face"))
                element.font["face"] = Lower(element.font["face"]);
        } else {
            element.key = name == "em" ? "i" : name == "strike" ? "s" : name;
        }
        open_.push_back(element);
    }

    // Formats are gathered in sorted containers, so <b><i> and <i><b> both read as "b i ". The
    // stack runs from the outermost element inwards, so an inner font overrides only the
    // attributes it names: size 4 inside color red, size 2 gives color red, size 4.
    void Text(char c)
    {
        std::string blocks, formats;
        std::set<std::string> effects;
        std::map<std::string, std::string> font;
        for (const Open& o : open_) {
            if (IsBlock(o.name))
                blocks += (blocks.empty() ? "" : " > ") + o.key;
            else if (o.name == "font")
                for (const auto& [name, value] : o.font)
                    font[name] = value;
            else
                effects.insert(o.key);
        }
        for (const std::string& e : effects)
            formats += e + " ";
        for (const auto& [name, value] : font)
            formats += "font " + name + "=" + value + " ";
        const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (runs_.empty() || runs_.back().blocks != blocks || runs_.back().formats != formats)
            runs_.push_back({blocks, formats, ""});
        std::string& text = runs_.back().text;
        // This collapses white space within one run; spaces that meet across two runs are left to
        // Meaning.
        if (!(blank && !text.empty() && text.back() == ' '))
            text += blank ? ' ' : c;
    }

    // Trims a copy of each run, because the next run still looks at the untrimmed text before it.
    // In "a <b> b</b>" the runs are "a " and " b", and the second loses its leading space since
    // the first ends with one.
    std::string Meaning()
    {
        std::string out;
        for (std::size_t k = 0; k < runs_.size(); ++k) {
            std::string text = runs_[k].text;
            if (k == 0 || runs_[k - 1].blocks != runs_[k].blocks || runs_[k - 1].text.ends_with(' '))
                text.erase(0, text.find_first_not_of(' '));
            if (k + 1 == runs_.size() || runs_[k + 1].blocks != runs_[k].blocks)
                text.erase(text.find_last_not_of(' ') + 1);
            // White space between two blocks forms a run of its own that trims to nothing, so
            // indented HTML reads like HTML without line breaks.
            if (text.empty())
                continue;
            out += "[" + runs_[k].blocks + "] {" + runs_[k].formats + "} \"" + text + "\"\n";
        }
        return out;
    }

    HtmlMeaning result_;
    std::vector<Open> open_;
    std::vector<Run> runs_;
    int blocks_ = 0;
};

} // namespace

HtmlMeaning ReadHtmlMeaning(const std::string& html) { return Reader().Read(html); }
