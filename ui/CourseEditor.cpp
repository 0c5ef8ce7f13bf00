/*
 * Constructors append and destructors remove, so the list keeps construction order; Listed returns
 * a copy that later changes to the list leave alone.
 */
#include "ui/CourseEditor.h"

#include <algorithm>

namespace {

std::vector<CourseEditor*>& Editors()
{
    static std::vector<CourseEditor*> editors;
    return editors;
}

} // namespace

CourseEditor::CourseEditor() { Editors().push_back(this); }

CourseEditor::~CourseEditor()
{
    std::vector<CourseEditor*>& editors = Editors();
    editors.erase(std::remove(editors.begin(), editors.end(), this), editors.end());
}

std::vector<CourseEditor*> CourseEditor::Listed() { return Editors(); }
