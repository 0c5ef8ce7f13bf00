#pragma once
// The site's script files that more than one of the generator's writers
// links or reads, by their path from the site root.

constexpr const char16_t* kRollScript = u"css/roll.js";
constexpr const char16_t* kBrowserScript = u"css/browser.js";
constexpr const char16_t* kDeviceScript = u"css/idxdevid.js";
constexpr const char16_t* kStyleLoader = u"css/css1.js";
constexpr const char16_t* kCertScript = u"css/test3.js";
