#pragma once
// The error handling the JPEG decoder and encoder give the library. Its own
// prints and ends the process; ours jumps back to the decode or the write,
// which then gives up on the picture. Its messages are never printed.

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] inline void OnJpegError(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

inline void OnJpegOutput(j_common_ptr) {}
