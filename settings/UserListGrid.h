#pragma once
// The student user list as its editor holds it: 5 fixed columns and up to
// 20 added ones with their names, labels, option flags and choice lists,
// and a store of learner rows in display order. Rows freed by deletion are
// reused before the store grows, 50 rows at a time. Nothing reaches the
// course or the file until a save writes the file whole: then the labels
// of the first three columns go to the registration element and the added
// columns to the course's user-list element.

#include "document/project/UserListFile.h"

#include <array>
#include <vector>

class CTovrin1Doc;

// A column name as the registration page's script uses it: its first 39
// characters, every blank, punctuation mark and character beyond ASCII
// made "_", "x" after a name the page's script already uses (location,
// the window's globals, reserved words), "_" before a leading digit.
CString UserListColumnName(const CString& typed);

class UserListGrid {
public:
    static constexpr int kColumns = kUserListMaxColumns;
    static constexpr int kAdded = kColumns - kUserListFixedColumns;
    // The add command stops one short of what a file and the course hold.
    static constexpr int kMostAdded = kAdded - 1;
    static constexpr int kGrowth = 50;

    enum class Load { Read, NoFile, NoFolder };

    UserListGrid();

    // The course's list: the file when it can be read, else an empty list
    // once the folder was shown to take a file; the added columns' names,
    // labels and choices from the course's element; the fixed labels from
    // the registration texts (their defaults when the course has none).
    Load Open(const CTovrin1Doc& doc);

    int Learners() const { return iRowCnt; }
    int AddedColumns() const { return nAddCols; }
    int Columns() const { return kUserListFixedColumns + nAddCols; }
    // A learner's field, the learner counted in display order.
    std::u16string Field(int learner, int column) const;
    void SetField(int learner, int column, const CString& text);
    int StoreSize() const { return static_cast<int>(rows.size()); }
    int FreeRows() const { return nFreeRows; }

    // Display order by the column, ignoring letter case; ties keep the
    // store's order.
    void Sort(int column);
    // Sorts by the first column and appends an empty learner; returns its
    // display index.
    int AddRow();
    void DeleteRow(int learner);
    // False with 19 added columns present.
    bool AddColumn();
    void DeleteColumn(int added);

    // The file written whole: false when it cannot be.
    bool Write(const CString& path) const;
    // The labels and column definitions into the course (its elements made
    // when missing); marks the course modified.
    void Commit(CTovrin1Doc& doc) const;

    std::array<CString, kColumns> szColHead;
    std::array<CString, kColumns> szColLabel;
    std::array<int, kAdded> iColFlag{};
    std::array<int, kAdded> iColChoice{};
    std::array<CString, kAdded> szColChoices;
    // More than 25 names or fields were left out while reading.
    bool truncated = false;

private:
    void Grow();
    int InUse() const { return iRowCnt + nFreeRows; }

    LearnerTable rows;
    std::vector<int> piOrder;
    std::vector<int> piUsed;
    int iRowCnt = 0;
    int nFreeRows = 0;
    int nAddCols = 0;
};
