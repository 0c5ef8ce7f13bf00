#pragma once
// What a benchmark sets up before it opens a course: the program's strings
// and templates, and message boxes answered without a screen.

#include "platform/core/MessageBox.h"

#include <functional>
#include <map>
#include <string>

// A benchmark's main: returns what `run` returns, or prints the error that
// ended it under the benchmark's name and returns 1. `offscreen`: the
// benchmark paints its windows off the screen, with or without a display.
int BenchMain(const char* name, const std::function<int()>& run, bool offscreen = false);

// Loads the default resource module unless one is loaded; throws BenchError
// when it cannot.
void LoadBenchResources();

// Answers every message box with its default button and keeps its text;
// the handler from before comes back when the collector goes.
class MessageBoxCollector {
public:
    MessageBoxCollector();
    ~MessageBoxCollector();
    MessageBoxCollector(const MessageBoxCollector&) = delete;
    MessageBoxCollector& operator=(const MessageBoxCollector&) = delete;

    int count() const { return m_count; }
    // Each distinct text with the number of boxes that showed it.
    const std::map<std::string, int>& texts() const { return m_texts; }
    // The text of the latest box, empty before the first.
    const std::string& last() const { return m_last; }

private:
    int m_count = 0;
    std::map<std::string, int> m_texts;
    std::string m_last;
    MessageBoxHandler m_previous;
};
