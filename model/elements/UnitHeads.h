#pragma once
// Whether a code heads a unit of the course list: the course, a chapter, a
// page or a page item (a drill-down included). The run of elements that
// belongs to a unit ends at the next unit head. The editors' walks and the
// generator's walk over a test's elements share this one list.

bool IsUnitHead(int code);
