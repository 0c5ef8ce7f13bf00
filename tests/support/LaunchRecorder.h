#pragma once
// Records the argument vector of every program started while it lives,
// instead of starting it (each launch reports success); the hook it
// replaces comes back when it is destroyed.

#include "platform/core/Process.h"

#include <vector>

class LaunchRecorder {
public:
    LaunchRecorder()
    {
        m_previous = SetProcessLaunchHook([this](const ProcessLaunch& launch, int*) {
            launches.push_back(launch.arguments);
            return TRUE;
        });
    }
    ~LaunchRecorder() { SetProcessLaunchHook(m_previous); }
    LaunchRecorder(const LaunchRecorder&) = delete;
    LaunchRecorder& operator=(const LaunchRecorder&) = delete;

    std::vector<std::vector<CString>> launches;

private:
    ProcessLaunchHook m_previous;
};
