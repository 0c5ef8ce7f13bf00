#pragma once
// The internet library's error numbers that the FTP layer reports, and their
// texts. The texts are the program's own, in the resource module's string
// table under the error's own number.

#include "platform/core/CString.h"

constexpr DWORD ERROR_INTERNET_TIMEOUT = 12002;
// The server refused a command; its reply says why (CFtpConnection::LastReply).
constexpr DWORD ERROR_INTERNET_EXTENDED_ERROR = 12003;
constexpr DWORD ERROR_INTERNET_INTERNAL_ERROR = 12004;
constexpr DWORD ERROR_INTERNET_INVALID_URL = 12005;
constexpr DWORD ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
constexpr DWORD ERROR_INTERNET_LOGIN_FAILURE = 12015;
constexpr DWORD ERROR_INTERNET_OPERATION_CANCELLED = 12017;
constexpr DWORD ERROR_INTERNET_CANNOT_CONNECT = 12029;
constexpr DWORD ERROR_INTERNET_CONNECTION_ABORTED = 12030;
constexpr DWORD ERROR_INTERNET_INVALID_CA = 12045;
// A transfer the server called complete moved fewer bytes than the file
// holds (its size in the listing or by SIZE): the file is not whole.
constexpr DWORD ERROR_FTP_DROPPED = 12111;
constexpr DWORD ERROR_INTERNET_SECURITY_CHANNEL_ERROR = 12157;
// A local file could not be read or written during a transfer.
constexpr DWORD ERROR_INTERNET_LOCAL_FILE = 12160;

// The text of an internet error number; empty when the number has none.
CString InternetErrorText(DWORD code);

// Errors after which the connection cannot go on with the operation: the
// server is gone or silent, the secure channel failed, or the person
// cancelled. The others (a refused command, a local file) concern one item.
bool IsConnectionError(DWORD code);
