#pragma once
// Permissions that hold for a test run as root too.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While alive, the thread that made it (and every thread it starts) obeys
// file permissions even as root: the overriding capabilities leave its
// effective set, and come back at the end.
class ObeyPermissions {
public:
    ObeyPermissions()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        ::syscall(SYS_capget, &m_header, m_saved);
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        ::syscall(SYS_capset, &m_header, reduced);
    }
    ~ObeyPermissions() { ::syscall(SYS_capset, &m_header, m_saved); }
    ObeyPermissions(const ObeyPermissions&) = delete;
    ObeyPermissions& operator=(const ObeyPermissions&) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
};
