#pragma once
// The run's buffers of a printable run: the pages' buffer, which the quiz
// and test writers add their answer keys to, and the contents' buffer.

constexpr const char16_t* kPrintPageBuffer = u"print.tmp";
constexpr const char16_t* kPrintContentsBuffer = u"print2.tmp";
