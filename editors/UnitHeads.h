#pragma once
// The unit heads of the course list as the editors' walks see them: the
// course, a chapter, a page or a page item. The run of elements that belongs
// to a head ends at the next one.

bool IsUnitHead(int type);
