#pragma once
// Whether the program's messages are lines of a log that grows with them (a
// program without a window, its messages on standard error) rather than
// boxes of a size: a list in a message is then given whole. Off until such
// a program turns it on.

void SetMessagesAsLines(bool lines);
bool MessagesAsLines();
