#pragma once
// The course's changed mark across a run of an editor whose closing stores
// what it shows whether or not the author changed it: a course unmarked
// before stays unmarked when its records come out the same, so that an
// editor left by Esc, its close box or Cancel asks for no save. A course
// already marked costs nothing.

#include <string>

class CTovrin1Doc;

class UnchangedMark {
public:
    explicit UnchangedMark(CTovrin1Doc& doc);
    ~UnchangedMark();
    UnchangedMark(const UnchangedMark&) = delete;
    UnchangedMark& operator=(const UnchangedMark&) = delete;

private:
    CTovrin1Doc& m_doc;
    bool m_unmarked;
    std::string m_records;  // while unmarked: the course's records before
};
