#pragma once
// The course's test-server element as the settings forms make it when the
// course has none: saved, the local server's script address and the
// standard text, every switch off.

class CTovrin1Doc;
class cTestInfo;

// The string of a new element's text.
constexpr unsigned kTestServerText = 14603;

// The course's element; made and placed among the course settings when
// missing.
cTestInfo& CourseTestInfo(CTovrin1Doc& doc);
