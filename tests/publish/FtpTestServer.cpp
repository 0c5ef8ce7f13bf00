#include "FtpTestServer.h"

#include "LxrTestPaths.h"
#include "platform/core/FileSystem.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

const char* const kPython = "/usr/bin/python3";

std::string ServerScript() { return std::string(LXR_FIXTURES_DIR) + "/../publish/ftp_server.py"; }

pid_t Spawn(const std::vector<std::string>& arguments, int outFd)
{
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(outFd >= 0 ? outFd : null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

} // namespace

FtpTestServer::FtpTestServer(const FtpServerOptions& options) : m_options(options)
{
    std::vector<std::string> args = {kPython, "-W", "ignore", ServerScript(), "--root", NativePath(options.root)};
    if (!options.user.empty()) {
        args.insert(args.end(), {"--user", options.user, "--password", options.password});
    }
    if (!options.cutFile.empty())
        args.insert(args.end(), {"--cut-file", options.cutFile, "--cut-after", std::to_string(options.cutAfter)});
    if (!options.shortFiles.empty())
        args.insert(args.end(), {"--short-files", options.shortFiles});
    if (options.noSize)
        args.push_back("--no-size");
    if (options.noMlsd)
        args.push_back("--no-mlsd");
    if (!options.unlisted.empty())
        args.insert(args.end(), {"--unlisted", options.unlisted});
    if (options.unsizedListings)
        args.push_back("--unsized-listings");
    if (options.hostile)
        args.push_back("--hostile");
    if (options.deepFolders)
        args.push_back("--deep-folders");
    if (!options.pwdReply.empty())
        args.insert(args.end(), {"--pwd-reply", options.pwdReply});
    if (!options.commandLog.IsEmpty())
        args.insert(args.end(), {"--log", options.commandLog.ToUtf8()});
    if (options.readLimit > 0)
        args.insert(args.end(), {"--read-limit", std::to_string(options.readLimit)});
    if (options.stallAfter > 0)
        args.insert(args.end(), {"--stall-after", std::to_string(options.stallAfter)});
    if (options.readOnly)
        args.push_back("--read-only");
    if (options.silentAfterStores > 0)
        args.insert(args.end(), {"--silent-after-stores", std::to_string(options.silentAfterStores)});
    if (options.lateUploadReplies > 0)
        args.insert(args.end(), {"--late-upload-replies", std::to_string(options.lateUploadReplies)});
    if (options.diskFullAfter >= 0)
        args.insert(args.end(), {"--disk-full-after", std::to_string(options.diskFullAfter)});
    if (options.byteNames)
        args.push_back("--byte-names");
    if (!options.tlsCertificate.IsEmpty())
        args.insert(args.end(),
                    {"--tls-cert", NativePath(options.tlsCertificate), "--tls-key", NativePath(options.tlsKey)});
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    m_pid = Spawn(args, fds[1]);
    close(fds[1]);
    // The server prints "PORT <n>" once it listens; nothing is slept.
    std::string text;
    pollfd pfd{fds[0], POLLIN, 0};
    while (m_pid > 0 && text.find('\n') == std::string::npos && poll(&pfd, 1, 30000) > 0) {
        char buffer[128];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    if (text.rfind("PORT ", 0) == 0)
        m_port = std::atoi(text.c_str() + 5);
}

FtpTestServer::~FtpTestServer()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
}

FtpLogin FtpTestServer::Login(bool named) const
{
    FtpLogin login;
    login.server = u"127.0.0.1";
    login.port = m_port;
    if (named) {
        login.user = CString::FromUtf8(m_options.user);
        login.password = CString::FromUtf8(m_options.password);
    }
    login.connectTimeoutMs = 5000;
    login.stallTimeoutMs = 5000;
    return login;
}

bool MakeTestCertificate(const CString& folder)
{
    const std::vector<std::string> args = {"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                                           "-keyout", NativePath(folder + u"key.pem"), "-out",
                                           NativePath(folder + u"cert.pem"), "-days", "2", "-subj", "/CN=127.0.0.1",
                                           "-addext", "subjectAltName=IP:127.0.0.1"};
    const pid_t pid = Spawn(args, -1);
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && PathExists(folder + u"cert.pem");
}
