// A child process running part of a test when told to: another program on the test's files (with
// its own SQLite connection), or the tool itself where it must really end.
//
// Two roads. A plain fork runs a work given as a function, with the test's state in hand: for
// children that only use SQLite. It is started before the test opens any file: a child of a
// process with open SQLite connections would inherit their lock bookkeeping but not their locks.
// A child that makes a window or draws must start the test program afresh instead: forked after
// an earlier test has drawn, it would wait forever on drawing threads it does not have. That road
// runs a ChildWork by its name, with the test's values as strings.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <sys/types.h>

namespace testenv {

// A work the test program runs as a child of its own, started afresh: defined once at namespace
// scope in a test file, under a name of its own. It gets the strings the test started it with, and
// is otherwise as ChildProgram's work.
class ChildWork {
public:
    using Work = std::function<void(const QStringList& args, const std::function<void()>& reached)>;
    ChildWork(const char* name, Work work);
    const char* name() const { return name_; }

private:
    const char* name_;
};

class ChildProgram {
public:
    // work runs in the child once go() is called; it calls reached() at the point the test waits
    // for. The child ends when work returns, or at once where work ends it (a crash).
    using Work = std::function<void(const std::function<void()>& reached)>;
    explicit ChildProgram(Work work);
    // The test program itself with the work's name and args.
    ChildProgram(const ChildWork& work, const QStringList& args);
    ~ChildProgram(); // a child still running is killed
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    void go(); // again: lets a child waiting in AwaitGo go on
    // Bounded waits: false when the child did not get there in time.
    bool reached(int seconds);
    bool finished(int seconds); // and the work ended without an error
    // However the child ended (of a signal too): its wait status; nothing when not in time.
    std::optional<int> ended(int seconds);

private:
    pid_t pid_ = -1;
    int goPipe_ = -1, reachedPipe_ = -1;
};

// In main: whether the program was started as a child, to run a ChildWork; RunChildWork runs it
// (once the child's QApplication is made) and ends the process with the work's status.
bool IsChildRun(int argc, char** argv);
[[noreturn]] void RunChildWork(int argc, char** argv);

// In the child: waits for the test's next go(); false when it did not come in time.
bool AwaitGo(int seconds);

// In the child: the file opened through SQLite with a busy timeout, and statements that must
// succeed (an error ends the work with a failure).
QSqlDatabase OpenSqlite(const QString& path);
void RunAll(QSqlDatabase& db, const QStringList& statements);

} // namespace testenv
