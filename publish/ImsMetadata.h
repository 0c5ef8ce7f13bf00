#pragma once
// The namespace of the IMS Metadata 1.1 records that the course structure
// file and the IMS manifest write.

inline constexpr const char16_t* kRecordNamespace = u"http://www.imsproject.org/metadata/";
