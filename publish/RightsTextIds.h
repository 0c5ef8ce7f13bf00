#pragma once
// String ids of the default words of the copyright line in the course's
// records: "Copyright", "by" and "All rights reserved.".

inline constexpr unsigned IDS_COPYRIGHT = 14461;
inline constexpr unsigned IDS_BY = 14462;
inline constexpr unsigned IDS_RIGHTS_RESERVED = 14463;
