// Planting things that are no regular file, and telling that they were left alone.
#include "planting.h"

#include "files.h"
#include "odbc_env.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace testenv {

const char* KindName(Kind k) {
    switch (k) {
    case Kind::Pipe:
        return "named pipe";
    case Kind::Folder:
        return "folder";
    case Kind::Link:
        return "symbolic link";
    case Kind::Socket:
        return "socket";
    case Kind::Device:
        return "device";
    }
    // This is reached only for a value outside the enumerators.
    return "?";
}

bool Plant(Kind k, const QString& path, const QString& linkTo) {
    const QByteArray p = QFile::encodeName(path);
    switch (k) {
    case Kind::Pipe:
        // Each of these calls fails on a name that already exists, so planting over an existing
        // path returns false.
        return mkfifo(p.constData(), 0666) == 0;
    case Kind::Folder:
        return mkdir(p.constData(), 0777) == 0;
    case Kind::Socket:
        return mknod(p.constData(), S_IFSOCK | 0666, 0) == 0;
    case Kind::Device:
        return mknod(p.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    case Kind::Link: {
        QString target = linkTo;
        // The default target is a regular file in TempDir, created or truncated with known bytes,
        // which Snapshot of the link later shows.
        if (target.isEmpty()) {
            target = TempDir() + QStringLiteral("/someones-file");
            QFile f(target);
            if (!f.open(QIODevice::WriteOnly) || f.write("someone's file\n") < 0) return false;
        }
        return symlink(QFile::encodeName(target).constData(), p.constData()) == 0;
    }
    }
    return false;
}

QString Snapshot(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    struct stat st;
    // lstat describes a link itself rather than what it points at; an absent path gives
    // "<nothing>".
    if (lstat(p.constData(), &st) != 0) return QStringLiteral("<nothing>");
    // The mode is shown in octal, and the nanoseconds make a rewrite within the same second change
    // the text.
    QString text = QStringLiteral("mode %1 inode %2 device %3 size %4 changed %5.%6")
                       .arg(st.st_mode, 0, 8)
                       .arg(st.st_ino)
                       .arg(st.st_rdev)
                       .arg(st.st_size)
                       .arg(st.st_mtim.tv_sec)
                       .arg(st.st_mtim.tv_nsec);
    if (S_ISLNK(st.st_mode)) {
        // The target's bytes are included, so writing through the link changes the snapshot.
        const QString target = QFile::symLinkTarget(path);
        text += QStringLiteral(" to ") + target + QStringLiteral(": ")
            + QString::fromUtf8(FileBytes(target));
    }
    if (S_ISDIR(st.st_mode))
        text += QStringLiteral(" holding ")
            + QDir(path)
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
                  .join(QLatin1Char(' '));
    return text;
}

} // namespace testenv
