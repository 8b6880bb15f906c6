// The guard over SQLite's unix VFS: a side file that is no regular file is refused wherever
// SQLite looks for it (xAccess), opens it (xOpen for the -journal, the -wal and a super-journal,
// its own open system call for the -shm, which xShmMap makes) or removes it (xDelete, and the
// unlink of the -shm in xShmUnmap). A hot journal's super-journal record is followed only to the
// database's own super-journal name. Everything else is the unix VFS's own.
#include "side_file_vfs.h"

#include <QByteArray>
#include <QFile>
#include <QSqlError>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ado {

namespace {

using OpenCall = int (*)(const char*, int, int);
using UnlinkCall = int (*)(const char*);

sqlite3_vfs* unixVfs = nullptr;
sqlite3_vfs guard;
OpenCall unixOpen = nullptr;
UnlinkCall unixUnlink = nullptr;
// The main database file's methods, with the -shm's map and unmap guarded.
const sqlite3_io_methods* dbMethods = nullptr;
sqlite3_io_methods guardedDbMethods;
std::once_flag dbMethodsOnce;

// Inside an open or a removal of a side file on this thread: the unix VFS's system calls check
// the file they are given.
thread_local int guardingOpens = 0;
thread_local int guardingUnlinks = 0;
thread_local QString refusal;
// The database whose journal this thread opened last: a hot journal's playback looks for the
// super-journal its record names right after opening it.
thread_local QByteArray journalOf;

class Guarding {
public:
    explicit Guarding(int& depth, bool on = true)
        : depth_(on ? &depth : nullptr) {
        if (depth_) ++*depth_;
    }
    ~Guarding() {
        if (depth_) --*depth_;
    }
    Guarding(const Guarding&) = delete;
    Guarding& operator=(const Guarding&) = delete;

private:
    int* depth_;
};

// The database a side file's name is of; nothing for any other name.
std::optional<std::string_view> sideFileOf(std::string_view name) {
    for (const std::string_view tail : { "-journal", "-wal", "-shm" })
        if (name.ends_with(tail)) return name.substr(0, name.size() - tail.size());
    return std::nullopt;
}

// The database of a name SQLite gives super-journals (<database>-mj and hexadecimal digits);
// nothing for any other name.
std::optional<std::string_view> superJournalOf(std::string_view name) {
    const size_t mark = name.rfind("-mj");
    if (mark == std::string_view::npos || mark + 3 == name.size()
        || name.substr(mark + 3).find_first_not_of("0123456789ABCDEFabcdef")
            != std::string_view::npos)
        return std::nullopt;
    return name.substr(0, mark);
}

// A side file or super-journal: what the guarded system calls check.
bool guardedName(const char* name) {
    return name && (sideFileOf(name) || superJournalOf(name));
}

// The databases SQLite opened through the guard, by the names it gives their side files after.
std::mutex databasesLock;
std::set<std::string, std::less<>> databases;

void opened(const char* name) {
    const std::lock_guard lock(databasesLock);
    databases.emplace(name);
}

bool isDatabase(std::string_view name) {
    const std::lock_guard lock(databasesLock);
    return databases.find(name) != databases.end();
}

// A file of a database opened here: its side files, and the super-journal of the one whose
// journal is in hand. The store and the price list are written one file at a time and write no
// super-journal, so a journal naming any other file was put there by someone else.
bool ownFile(const char* name) {
    if (!name) return false;
    if (const auto database = sideFileOf(name)) return isDatabase(*database);
    const auto database = superJournalOf(name);
    return database && !journalOf.isEmpty()
        && *database == std::string_view(journalOf.constData(), journalOf.size());
}

void refuse(const char* path, mode_t mode) {
    refusal = NotARegularSideFile(QFile::decodeName(path), mode);
}

void refuseNamed(const char* name) {
    const QString named = QFile::decodeName(name);
    refusal = journalOf.isEmpty()
        ? QStringLiteral("The file '%1' is none of the database's own").arg(named)
        : QStringLiteral("The journal '%1' beside the database names the file '%2', which is "
                         "none of that database's own")
              .arg(QFile::decodeName(journalOf + "-journal"), named);
}

// Nothing there or a regular file; anything else is refused. Links are not followed.
bool regularOrNothing(const char* path) {
    struct stat st;
    if (lstat(path, &st) != 0 || S_ISREG(st.st_mode)) return true;
    refuse(path, st.st_mode);
    return false;
}

int guardedOpen(const char* path, int flags, int mode) {
    // (the unix VFS opens /dev/null in place of a standard stream's descriptor)
    if (!guardingOpens || !guardedName(path)) return unixOpen(path, flags, mode);
    if (!regularOrNothing(path)) {
        errno = EPERM;
        return -1;
    }
    // Whatever is put there after the look: the open neither follows a link nor waits for a
    // pipe's other end, and what it opened must be a regular file.
    const int fd = unixOpen(path, flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, mode);
    if (fd < 0) {
        const int error = errno;
        errno = regularOrNothing(path) ? error : EPERM;
        return -1;
    }
    struct stat st;
    const bool known = fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        const int error = errno;
        close(fd);
        if (known) {
            refuse(path, st.st_mode);
            errno = EPERM;
        } else {
            errno = error;
        }
        return -1;
    }
    if (!(flags & O_NONBLOCK)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int guardedUnlink(const char* path) {
    if (guardingUnlinks && guardedName(path) && !regularOrNothing(path)) {
        errno = EPERM;
        return -1;
    }
    return unixUnlink(path);
}

int shmMap(sqlite3_file* file, int page, int size, int extend, void volatile** p) {
    const Guarding g(guardingOpens);
    return dbMethods->xShmMap(file, page, size, extend, p);
}

int shmUnmap(sqlite3_file* file, int deleteFlag) {
    const Guarding g(guardingUnlinks);
    return dbMethods->xShmUnmap(file, deleteFlag);
}

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    if (name && (flags & SQLITE_OPEN_MAIN_JOURNAL))
        if (const auto database = sideFileOf(name))
            journalOf = QByteArray(database->data(), qsizetype(database->size()));
    // a super-journal, and the child journals it lists, which SQLite opens as one
    if (name && (flags & SQLITE_OPEN_SUPER_JOURNAL) && !ownFile(name)) {
        refuseNamed(name);
        file->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    int rc;
    {
        const Guarding g(guardingOpens,
            name
                && (flags
                    & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL | SQLITE_OPEN_SUPER_JOURNAL)));
        rc = unixVfs->xOpen(unixVfs, name, file, flags, outFlags);
    }
    if (rc == SQLITE_OK && name && (flags & SQLITE_OPEN_MAIN_DB)) opened(name);
    const sqlite3_io_methods* methods = file->pMethods;
    if (rc != SQLITE_OK || !(flags & SQLITE_OPEN_MAIN_DB) || !methods || methods->iVersion < 2
        || !methods->xShmMap)
        return rc;
    std::call_once(dbMethodsOnce, [methods] {
        dbMethods = methods;
        guardedDbMethods = *methods;
        guardedDbMethods.xShmMap = shmMap;
        guardedDbMethods.xShmUnmap = shmUnmap;
    });
    if (methods == dbMethods) file->pMethods = &guardedDbMethods;
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (!ownFile(name)) {
        refuseNamed(name);
        return SQLITE_IOERR_DELETE;
    }
    const Guarding g(guardingUnlinks);
    return unixVfs->xDelete(unixVfs, name, syncDir);
}

// A refusal here keeps SQLite from going on to open it (or, for a database of no pages, to
// remove it). SQLite looks only for side files and super-journals: a hot journal whose record
// names anything else ends its playback here, before a page of it is written back, and stays.
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    if (!ownFile(name)) {
        refuseNamed(name);
        *out = 0;
        return SQLITE_IOERR_ACCESS;
    }
    if (!regularOrNothing(name)) {
        *out = 0;
        return SQLITE_IOERR_ACCESS;
    }
    return unixVfs->xAccess(unixVfs, name, flags, out);
}

QString kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return QStringLiteral("a named pipe");
    if (S_ISDIR(mode)) return QStringLiteral("a folder");
    if (S_ISLNK(mode)) return QStringLiteral("a symbolic link");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
    return QStringLiteral("something else");
}

} // namespace

void GuardSideFiles() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs* under = sqlite3_vfs_find("unix");
        if (!under || under->iVersion < 3) return;
        unixOpen = reinterpret_cast<OpenCall>(under->xGetSystemCall(under, "open"));
        unixUnlink = reinterpret_cast<UnlinkCall>(under->xGetSystemCall(under, "unlink"));
        if (!unixOpen || !unixUnlink) return;
        // the unix VFS makes these calls for every file: the guard acts only where it is on
        under->xSetSystemCall(under, "open", reinterpret_cast<sqlite3_syscall_ptr>(guardedOpen));
        under->xSetSystemCall(
            under, "unlink", reinterpret_cast<sqlite3_syscall_ptr>(guardedUnlink));
        unixVfs = under;
        guard = *under;
        guard.pNext = nullptr;
        guard.zName = "kordane-side-files";
        guard.xOpen = xOpen;
        guard.xDelete = xDelete;
        guard.xAccess = xAccess;
        sqlite3_vfs_register(&guard, 1);
    });
}

QString NotARegularSideFile(const QString& side, mode_t mode) {
    return QStringLiteral("The file '%1' beside the database is %2, not a regular file")
        .arg(side, kindOf(mode));
}

QString TakeSideFileRefusal() {
    return std::exchange(refusal, QString());
}

QString SideFileRefusalBehind(const QSqlError& e, bool onSqlite) {
    const QString taken = TakeSideFileRefusal();
    if (!onSqlite || taken.isEmpty()) return {};
    // The codes the guard's refusals end in: of a look, a removal, an open (of the -shm too, on a
    // file opened only to read); a driver that gives SQLite's primary codes only gives theirs.
    static constexpr int kRefusedCodes[]
        = { SQLITE_IOERR_ACCESS, SQLITE_IOERR_DELETE, SQLITE_IOERR_SHMOPEN, SQLITE_CANTOPEN,
              SQLITE_READONLY_CANTINIT, SQLITE_IOERR, SQLITE_READONLY };
    bool isCode = false;
    const int code = e.nativeErrorCode().toInt(&isCode);
    if (!isCode
        || std::find(std::begin(kRefusedCodes), std::end(kRefusedCodes), code)
            == std::end(kRefusedCodes))
        return {};
    return taken;
}

} // namespace ado
