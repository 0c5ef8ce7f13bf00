/*
 * Keeps one process-wide flag, atomic so that threads may share it without a lock.
 */
#include "platform/core/MessageLines.h"

#include <atomic>

namespace {
std::atomic<bool> g_messagesAsLines{false};
} // namespace

void SetMessagesAsLines(bool lines)
{
    g_messagesAsLines = lines;
}

bool MessagesAsLines()
{
    return g_messagesAsLines;
}
