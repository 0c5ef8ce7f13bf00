#pragma once
// Runs a program as a benchmark round does: a fresh process from an
// argument vector (never a shell), its output and error output sent to
// /dev/null, waited for. Throws BenchError when it cannot start or exits
// with a status other than 0.

#include <filesystem>
#include <string>
#include <vector>

// Returns the process's peak resident memory in kilobytes.
long RunQuietly(const std::vector<std::string>& arguments);

// The benchmark's own executable, for rounds that start it again in a
// fresh process.
std::filesystem::path OwnExecutable();

// Writes the file system's dirty pages to the disk, so that a round does not
// pay for the writes of the one before.
void SyncDisks();
