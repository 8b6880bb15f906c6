// A child process running part of a test.
#include "child_program.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testenv {

namespace {
// The child's read end of the go pipe, stored by runInChild only after the first go byte; it stays
// -1 in the test process, so AwaitGo there returns false without polling.
int& goFd() {
    static int fd = -1;
    return fd;
}

// argv[1] is this prefix followed by the work's name; sizeof kChildFlag - 1 is the prefix's length
// without its terminating null, so argv[1] plus that length points at the name.
constexpr char kChildFlag[] = "--child=";

// A function-local static, so the map exists before any namespace-scope ChildWork registers into
// it, whatever order the test files are initialised in.
std::map<std::string, ChildWork::Work>& works() {
    static std::map<std::string, ChildWork::Work> named;
    return named;
}

// The child's part on either road: waits for the first go(), then runs work; its exit status.
int runInChild(int goRead, int reachedWrite,
    const std::function<void(const std::function<void()>& reached)>& work) {
    char c = 0;
    // Status 2 when the go pipe is closed or read fails before any go; this is kept apart from
    // work's failure, which is 1.
    if (read(goRead, &c, 1) != 1) return 2;
    goFd() = goRead;
    try {
        // Each call to reached writes one byte, which satisfies exactly one ChildProgram::reached
        // in the test.
        work([reachedWrite] { [[maybe_unused]] auto n = write(reachedWrite, "r", 1); });
    } catch (const std::exception& e) {
        fprintf(stderr, "child program: %s\n", e.what());
        return 1;
    } catch (...) {
        return 1;
    }
    return 0;
}
} // namespace

ChildWork::ChildWork(const char* name, Work work)
    : name_(name) {
    // On a duplicate name, emplace leaves the map unchanged and second is false; the process
    // aborts rather than let one name stand for two works.
    if (!works().emplace(name, std::move(work)).second) {
        fprintf(stderr, "two child works named %s\n", name);
        std::abort();
    }
}

bool AwaitGo(int seconds) {
    pollfd p { goFd(), POLLIN, 0 };
    char c = 0;
    return goFd() >= 0 && poll(&p, 1, seconds * 1000) == 1 && read(goFd(), &c, 1) == 1;
}

ChildProgram::ChildProgram(Work work) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        close(toChild[1]);
        close(fromChild[0]);
        // the test's own clean-up is the parent's
        _exit(runInChild(toChild[0], fromChild[1], work));
    }
    // The parent keeps only its own ends, so once the child ends, reads on the reached pipe see
    // end of file and reached() returns false at once.
    close(toChild[0]);
    close(fromChild[1]);
    goPipe_ = toChild[1];
    reachedPipe_ = fromChild[0];
}

ChildProgram::ChildProgram(const ChildWork& work, const QStringList& args) {
    int toChild[2], fromChild[2];
    // The pipes are opened close-on-exec so they do not leak into other programs; the child clears
    // the flag on its two ends before its exec.
    if (pipe2(toChild, O_CLOEXEC) != 0) return;
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    // made before the fork: the child may only make async-signal-safe calls until its exec
    std::vector<std::string> words { program_invocation_name, std::string(kChildFlag) + work.name(),
        std::to_string(toChild[0]), std::to_string(fromChild[1]) };
    for (const QString& a : args)
        words.push_back(a.toStdString());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // it inherits none of the test's descriptors but its two pipe ends, and ends with the test
        close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        fcntl(toChild[0], F_SETFD, 0);
        fcntl(fromChild[1], F_SETFD, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent ended before prctl took effect, the death signal would never come, so the
        // child leaves with status 2.
        if (getppid() != parent) _exit(2);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    goPipe_ = toChild[1];
    reachedPipe_ = fromChild[0];
}

bool IsChildRun(int argc, char** argv) {
    return argc >= 4 && std::strncmp(argv[1], kChildFlag, sizeof kChildFlag - 1) == 0;
}

void RunChildWork(int argc, char** argv) {
    const auto named = works().find(argv[1] + sizeof kChildFlag - 1);
    if (named == works().end()) {
        fprintf(stderr, "no child work named %s\n", argv[1] + sizeof kChildFlag - 1);
        _exit(2);
    }
    QStringList args;
    for (int i = 4; i < argc; ++i)
        args << QString::fromStdString(argv[i]);
    const int status = runInChild(std::atoi(argv[2]), std::atoi(argv[3]),
        [&](const std::function<void()>& reached) { named->second(args, reached); });
    // _exit skips stdio flushing and static destructors, so the output is flushed by hand first.
    std::fflush(nullptr);
    _exit(status); // as a forked child ends
}

ChildProgram::~ChildProgram() {
    // finished(0) reaps a child that has already ended; pid_ stays positive only when it is still
    // running.
    if (pid_ > 0) finished(0);
    if (pid_ > 0) { // still running
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (goPipe_ >= 0) close(goPipe_);
    if (reachedPipe_ >= 0) close(reachedPipe_);
}

void ChildProgram::go() {
    [[maybe_unused]] auto n = write(goPipe_, "g", 1);
}

bool ChildProgram::reached(int seconds) {
    pollfd p { reachedPipe_, POLLIN, 0 };
    char c = 0;
    return poll(&p, 1, seconds * 1000) == 1 && read(reachedPipe_, &c, 1) == 1;
}

bool ChildProgram::finished(int seconds) {
    const std::optional<int> status = ended(seconds);
    // Returns true only for a normal exit with status 0; a signal, or statuses 1, 2 and 127, all
    // give false.
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

std::optional<int> ChildProgram::ended(int seconds) {
    if (pid_ <= 0) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        int status = 0;
        // WNOHANG checks are made every 10 ms until the deadline; ended(0) checks once. After
        // reaping, pid_ becomes -1, so later calls return nothing.
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            pid_ = -1;
            return status;
        }
        if (done < 0 || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

QSqlDatabase OpenSqlite(const QString& path) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
    db.setDatabaseName(path);
    // The child waits up to 5000 ms on the test's lock instead of failing as busy at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) throw std::runtime_error("open");
    return db;
}

void RunAll(QSqlDatabase& db, const QStringList& statements) {
    QSqlQuery q(db);
    // The first failing statement throws, and the statements before it stay executed.
    for (const QString& s : statements)
        if (!q.exec(s)) throw std::runtime_error(q.lastError().text().toStdString());
}

} // namespace testenv
