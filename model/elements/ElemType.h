#pragma once
// The element type codes. The code, not the class, decides which list an
// element lives in and which reader, writer and page generator serve it; one
// class may carry several codes. This is the only place that knows the whole
// table; everything that needs a kind name, a class name or a list for a code
// asks here.

#include "platform/core/CString.h"

#include <span>

enum ElemType : int {
    VERSION = 10,
    COLORS = 40,
    TSTCOLORS = 43,
    TSTPTS = 45,
    CLASSHEAD = 50,
    GRAPHSET = 51,
    LOGOS = 53,
    LOGO1 = 54,
    LOGO2 = 55,
    LASTGEN = 56,
    REGINFO = 59,
    HEADER = 61,
    HEAD = 62,
    HTMLHEAD = 63,
    FOOTER = 64,
    FONT = 65,
    FONT2 = 66,
    LMSINFO = 67,
    FONT3 = 68,
    AUTHOR = 70,
    PRINTABLE = 71,
    CHAPHEAD = 102,
    PAGEHEAD = 105,
    LINK = 120,
    NETLINK = 137,
    BULLET = 143,
    BULL1 = 149,
    FIGBULL = 172,
    FIGURE = 178,
    AUDIO = 179,
    QZHEAD = 180,
    QZQUEST = 183,
    QZRIGHT = 186,
    QZANS = 192,
    TMMHEAD = 195,
    TMMTXT = 198,
    SBSHEAD = 201,
    SBSTXT = 204,
    SBSMORE = 205,
    GLOSSHEAD = 220,
    GLOSSFIG = 226,
    TIP = 230,
    ITSTRUE = 233,
    TRYHEAD = 239,
    TRYTXT = 242,
    TSTHEAD = 245,
    TSTQUEST = 248,
    TSTRIGHT = 251,
    TSTFDB = 252,
    TSTANS = 254,
    TSTHINT = 255,
    TESTINFO = 256,
    TESTINFO2 = 258,
    TSTPARM = 260,
    TSTJUMP = 262,
    CERTIF = 264,
    GRAPHIC = 300,
    GRAPHIC2 = 301,
    GRAPHIC3 = 302,
    GRACSS = 303,
    GRAPHIC4 = 304,
    FAQHEAD = 305,
    FAQQUEST = 308,
    FAQCAT = 311,
    CONHEAD = 314,
    CONTACT = 317,
    USRLIST = 320,
    TXTLIST = 323,
    GLOSSAUDIO = 324,
    AUDIO1 = 326,
    AUDIO2 = 328,
    DDHEAD = 330,
    DDTXT = 332,
    CSS = 340,
    MASTER = 343,
};

// Where an element of a code lives.
enum class ElemList {
    None,       // never placed in a list (BULL1)
    Course,     // the document's course list
    BackMatter, // the back-matter list (glossary, FAQ, contacts)
    Either,     // HEAD: a page's heading in the course list, a term's in the back matter
    FileList,   // the course's file list; read and dropped in a project file
};

struct ElemTypeInfo {
    int code;
    const char16_t* kind;      // the name messages use, e.g. "CHAPHEAD"
    const char* className;     // the class that carries the code; empty for BULL1
    ElemList list;
};

// The whole table, in ascending code order.
std::span<const ElemTypeInfo> ElemTypeTable();

// The row of a code, or null when the code is not an element type.
const ElemTypeInfo* FindElemType(int code);

// The kind name of a code, or an empty text when the code is not an element type.
CString ElemKindName(int code);
