// Side files that are not files: a named pipe, a folder, a link, a socket or a device that anyone
// who may write a store's folder puts where its -journal, -wal or -shm goes ends the open with a
// message naming it, or, put there while the file is open, the next statement that comes to it.
// Nothing is opened through it, nothing is removed, and nothing waits for good: each open runs in
// a child process that must end within a bound.
#include "platform/ado/side_file_vfs.h"
#include "prepare/runner.h"
#include "storekit/command.h"
#include "storekit/sample.h"
#include "storekit/storekit.h"
#include "support/child_program.h"
#include "support/fake_window.h"
#include "support/files.h"
#include "support/odbc_env.h"
#include "support/planting.h"
#include "support/query_rows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testenv::FileBytes;
using testenv::SideFiles;

constexpr int kBoundSeconds = 5;

using testenv::Kind;
using testenv::KindName;
using testenv::Plant;
using testenv::Snapshot;

const Kind kKinds[] = { Kind::Pipe, Kind::Folder, Kind::Link, Kind::Socket, Kind::Device };
const char* const kTails[] = { "-journal", "-wal", "-shm" };

// Everything in the folder, pipes, sockets and devices too.
QStringList entriesIn(const QString& dir) {
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// What work said, run in a child process; nothing when it did not end within the bound.
std::optional<QString> saidWithinBound(const std::function<QString()>& work) {
    const QString said = testenv::TempDir() + QStringLiteral("/said");
    testenv::ChildProgram child([&](const std::function<void()>&) {
        const QByteArray text = work().toUtf8();
        QFile f(said);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            throw std::runtime_error("cannot write what was said");
    });
    child.go();
    if (!child.finished(kBoundSeconds)) return std::nullopt;
    return QString::fromUtf8(FileBytes(said));
}

// An open through the layer that reads and, where it may, writes: its failure's message, or
// "opened".
QString openThroughTheLayer(const QString& path, bool readOnly) {
    try {
        ado::Connection cn;
        if (readOnly) cn.setMode(1);
        storekit::OpenFile(cn, path);
        testenv::QueryRows(cn, QStringLiteral("Select A From T"));
        if (!readOnly) cn.Execute(QStringLiteral("Update T Set A = 2"));
        cn.Close();
        return QStringLiteral("opened");
    } catch (const rt::RunError& e) {
        return e.message();
    }
}

TEST(PlantedSideFiles, EachKindInPlaceOfEachSideFileEndsTheLayersOpenNamingIt) {
    bool madeDevice = true;
    for (const Kind kind : kKinds) {
        for (const char* tail : kTails) {
            for (const bool readOnly : { false, true }) {
                SCOPED_TRACE(std::string("a ") + KindName(kind) + " as the " + tail
                    + (readOnly ? ", read-only" : ", writable"));
                const testenv::RunFiles files;
                testenv::SmallStore(files.store);
                const QByteArray before = FileBytes(files.store);
                const QString side = files.store + QLatin1String(tail);
                if (!Plant(kind, side)) {
                    ASSERT_EQ(kind, Kind::Device) << strerror(errno);
                    madeDevice = false;
                    continue;
                }
                const QString planted = Snapshot(side);

                const std::optional<QString> said
                    = saidWithinBound([&] { return openThroughTheLayer(files.store, readOnly); });

                if (!said) {
                    ADD_FAILURE() << "the open did not end within " << kBoundSeconds << " s";
                    continue;
                }
                EXPECT_TRUE(said->contains(QStringLiteral("'") + side + QStringLiteral("'")))
                    << said->toStdString();
                EXPECT_EQ(Snapshot(side), planted);
                EXPECT_TRUE(FileBytes(files.store) == before) << "the database file changed";
                EXPECT_EQ(SideFiles(files.store), QStringList { side });
            }
        }
    }
    if (!madeDevice) GTEST_SKIP() << "no device node could be made: that kind was not tried";
}

// What SQLite says of a side file it refuses.
QString refusal(const QString& side, Kind kind) {
    return QStringLiteral("The file '%1' beside the database is a %2, not a regular file")
        .arg(side, QLatin1String(KindName(kind)));
}

// SQLite looks for the -journal and the -wal again at every read of a file in the
// rollback-journal mode, and opens the -shm once a first write has switched it to WAL: a named
// pipe planted there while the file is open ends that read naming it, at once.
TEST(PlantedSideFiles, ANamedPipePlantedWhileTheFileIsOpenEndsTheNextReadNamingIt) {
    struct Case {
        const char* name;
        const char* tail;
        bool readOnly;
        bool writeFirst; // the write switches the file to WAL, which opens the -shm
    };
    const Case cases[] = {
        { "-journal, a reader", "-journal", true, false },
        { "-journal, a writer that has not written yet", "-journal", false, false },
        { "-wal, a reader", "-wal", true, false },
        { "-wal, a writer that has not written yet", "-wal", false, false },
        { "-shm, a writer's first write", "-shm", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testenv::RunFiles files;
        testenv::SmallStore(files.store);
        const QString side = files.store + QLatin1String(c.tail);
        const QString said = testenv::TempDir() + QStringLiteral("/said");
        testenv::ChildProgram reader([&](const std::function<void()>& reached) {
            ado::Connection cn;
            if (c.readOnly) cn.setMode(1);
            storekit::OpenFile(cn, files.store);
            testenv::QueryRows(cn, QStringLiteral("Select A From T"));
            reached();
            if (!testenv::AwaitGo(kBoundSeconds)) throw std::runtime_error("no go");
            QString text = QStringLiteral("read");
            try {
                if (c.writeFirst) cn.Execute(QStringLiteral("Update T Set A = 2"));
                testenv::QueryRows(cn, QStringLiteral("Select A From T"));
            } catch (const rt::RunError& e) {
                text = e.message();
            }
            QFile f(said);
            if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0)
                throw std::runtime_error("cannot write what was said");
        });
        reader.go();
        ASSERT_TRUE(reader.reached(kBoundSeconds));
        ASSERT_EQ(SideFiles(files.store), QStringList());
        ASSERT_TRUE(Plant(Kind::Pipe, side)) << strerror(errno);
        const QString planted = Snapshot(side);
        reader.go();
        if (!reader.finished(kBoundSeconds)) {
            ADD_FAILURE() << "the read did not end within " << kBoundSeconds << " s";
            continue;
        }
        EXPECT_EQ(QString::fromUtf8(FileBytes(said)), refusal(side, Kind::Pipe));
        EXPECT_EQ(Snapshot(side), planted);
    }
}

// A writer's close gives the file back its journal mode, and SQLite then removes the -wal and the
// -shm by name: a named pipe or a link put in place of either while the file was open stays, the
// file the link points to too, and the other side file goes as always.
TEST(PlantedSideFiles, NothingPlantedWhileTheFileIsOpenIsRemovedAtItsClose) {
    for (const Kind kind : { Kind::Pipe, Kind::Link }) {
        for (const char* tail : { "-wal", "-shm" }) {
            SCOPED_TRACE(std::string("a ") + KindName(kind) + " as the " + tail);
            const testenv::RunFiles files;
            testenv::SmallStore(files.store);
            const QString side = files.store + QLatin1String(tail);
            testenv::ChildProgram writer([&](const std::function<void()>& reached) {
                ado::Connection cn;
                storekit::OpenFile(cn, files.store);
                // the first write switches the file to WAL; the next makes the -wal and the -shm
                cn.Execute(QStringLiteral("Update T Set A = 2"));
                cn.Execute(QStringLiteral("Update T Set A = 3"));
                reached();
                if (!testenv::AwaitGo(kBoundSeconds)) throw std::runtime_error("no go");
                cn.Close();
            });
            writer.go();
            ASSERT_TRUE(writer.reached(kBoundSeconds));
            ASSERT_EQ(SideFiles(files.store),
                (QStringList {
                    files.store + QStringLiteral("-wal"), files.store + QStringLiteral("-shm") }));
            ASSERT_EQ(unlink(QFile::encodeName(side).constData()), 0) << strerror(errno);
            ASSERT_TRUE(Plant(kind, side)) << strerror(errno);
            const QString planted = Snapshot(side);
            writer.go();
            if (!writer.finished(kBoundSeconds)) {
                ADD_FAILURE() << "the close did not end within " << kBoundSeconds << " s";
                continue;
            }
            EXPECT_EQ(Snapshot(side), planted);
            EXPECT_EQ(SideFiles(files.store), QStringList { side });
        }
    }
}

// SQLite names the side files after the path with its links resolved: what stands beside the
// link is no side file of the store behind it, what stands beside the store is.
TEST(PlantedSideFiles, OnlyWhatStandsBesideTheStoreBehindALinkCounts) {
    for (const bool besideTheLink : { true, false }) {
        for (const bool readOnly : { false, true }) {
            SCOPED_TRACE(std::string(besideTheLink ? "beside the link" : "beside the store")
                + (readOnly ? ", read-only" : ", writable"));
            const testenv::RunFiles files;
            testenv::SmallStore(files.store);
            const QString link = testenv::TempDir() + QStringLiteral("/Velandor.accdb");
            ASSERT_EQ(symlink(QFile::encodeName(files.store).constData(),
                          QFile::encodeName(link).constData()),
                0);
            const QString side = (besideTheLink ? link : files.store) + QStringLiteral("-journal");
            ASSERT_TRUE(Plant(Kind::Folder, side));
            const QString planted = Snapshot(side);

            const std::optional<QString> said
                = saidWithinBound([&] { return openThroughTheLayer(link, readOnly); });

            ASSERT_TRUE(said) << "the open did not end within " << kBoundSeconds << " s";
            EXPECT_EQ(
                *said, besideTheLink ? QStringLiteral("opened") : refusal(side, Kind::Folder));
            EXPECT_EQ(Snapshot(side), planted);
            if (besideTheLink && !readOnly) {
                EXPECT_EQ(testenv::QueryRows(files.store, QStringLiteral("Select A From T")),
                    QStringList { QStringLiteral("2") });
            }
        }
    }
}

// SQLite removes the -journal and the -wal it finds beside a database of no pages (a file made
// and not yet written); one that is no regular file stays, and the read fails naming it.
TEST(PlantedSideFiles, SqliteRemovesNoneBesideAFileOfNoPages) {
    ado::GuardSideFiles();
    const struct {
        Kind kind;
        const char* tail;
    } cases[] = { { Kind::Pipe, "-journal" }, { Kind::Pipe, "-wal" }, { Kind::Link, "-wal" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("a ") + KindName(c.kind) + " as the " + c.tail);
        const testenv::RunFiles files;
        QFile(files.store).open(QIODevice::WriteOnly);
        const QString side = files.store + QLatin1String(c.tail);
        ASSERT_TRUE(Plant(c.kind, side));
        const QString planted = Snapshot(side);
        bool read = false;
        {
            QSqlDatabase db
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("nopages"));
            db.setDatabaseName(files.store);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            read = q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            EXPECT_EQ(ado::SideFileRefusalBehind(q.lastError(), true), refusal(side, c.kind));
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("nopages"));
        EXPECT_FALSE(read);
        EXPECT_EQ(Snapshot(side), planted);
    }
}

struct Planting {
    const char* name;
    Kind kind;
    bool besideStore; // else beside the price list
    const char* tail;
};

// The sample with a thing planted beside one of its files: that file, the side file's path, and
// what was planted.
struct PlantedSample {
    QString dir, priceList, store, file, side, planted;
    QByteArray before;
    explicit PlantedSample(const Planting& p) {
        dir = storekit::WriteSample(testenv::TempDir());
        priceList = dir + QStringLiteral("/PriceList_VURE.mdb");
        store = dir + QStringLiteral("/Velandor.accdb");
        file = p.besideStore ? store : priceList;
        side = file + QLatin1String(p.tail);
        before = FileBytes(file);
        if (!Plant(p.kind, side)) ADD_FAILURE() << "cannot plant at " << side.toStdString();
        planted = Snapshot(side);
    }
    void expectLeftAsItWas() const {
        EXPECT_EQ(Snapshot(side), planted);
        EXPECT_TRUE(FileBytes(file) == before) << "the database file changed";
        EXPECT_EQ(SideFiles(file), QStringList { side });
    }
};

// What a run on the window's road said: its messages, then its causes.
QString windowRun(const QString& priceList, const QString& store) {
    FormFixture fx;
    fx.useDesktopStore(priceList, store);
    fx.form.cmdUpDate_Click();
    QStringList lines;
    for (const ShownMessage& m : fx.window.messages)
        lines << QStringLiteral("message: ") + m.text;
    for (const QString& cause : fx.window.causes)
        lines << QStringLiteral("cause: ") + cause;
    return lines.join(QLatin1Char('\n'));
}

// What kordane-prepare said: its exit status, then its standard error.
QString prepareRun(const QString& priceList, const QString& store) {
    QString out, err, input;
    QTextStream o(&out), e(&err), in(&input);
    const int status = prepare::RunPrepare(
        { QStringLiteral("--yes"), QStringLiteral("--price-list"), priceList,
            QStringLiteral("--store"), store, QStringLiteral("FillIsuzuKinds") },
        o, e, in);
    return QString::number(status) + QLatin1Char('\n') + err;
}

const Planting kWhereItBites[] = {
    { "a named pipe as the store's -journal", Kind::Pipe, true, "-journal" },
    { "a symbolic link as the price list's -wal", Kind::Link, false, "-wal" },
};

TEST(PlantedSideFiles, ARunInTheWindowEndsWithTheFailureMessageAndItsCauseNamesIt) {
    for (const Planting& p : kWhereItBites) {
        SCOPED_TRACE(p.name);
        const PlantedSample sample(p);
        const std::optional<QString> said
            = saidWithinBound([&] { return windowRun(sample.priceList, sample.store); });
        if (!said) {
            ADD_FAILURE() << "the run did not end within " << kBoundSeconds << " s";
            continue;
        }
        const QStringList lines = said->split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2) << said->toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("message: ") + kFailedMessage);
        EXPECT_TRUE(
            lines[1].startsWith(QStringLiteral("cause: ")) && lines[1].contains(sample.side))
            << lines[1].toStdString();
        sample.expectLeftAsItWas();
    }
}

TEST(PlantedSideFiles, KordanePrepareExitsOneNamingIt) {
    for (const Planting& p : kWhereItBites) {
        SCOPED_TRACE(p.name);
        const PlantedSample sample(p);
        const std::optional<QString> said
            = saidWithinBound([&] { return prepareRun(sample.priceList, sample.store); });
        if (!said) {
            ADD_FAILURE() << "kordane-prepare did not end within " << kBoundSeconds << " s";
            continue;
        }
        EXPECT_TRUE(said->startsWith(QString::number(prepare::kFailed) + QLatin1Char('\n')))
            << said->toStdString();
        EXPECT_TRUE(said->contains(sample.side)) << said->toStdString();
        sample.expectLeftAsItWas();
    }
}

// --replace takes a replaced file's side files with it: not one that is no file.
TEST(PlantedSideFiles, StorekitRefusesToReplaceAFileWithOneBesideItNamingIt) {
    for (const Kind kind : { Kind::Pipe, Kind::Link }) {
        for (const char* tail : { "-journal", "-wal" }) {
            SCOPED_TRACE(std::string("a ") + KindName(kind) + " as the " + tail);
            const testenv::RunFiles files;
            QString out, err;
            QTextStream o(&out), e(&err);
            ASSERT_EQ(
                storekit::RunCommand({ "store", "V.31", files.store, "--parts", "2" }, o, e), 0)
                << err.toStdString();
            const QByteArray before = FileBytes(files.store);
            const QString side = files.store + QLatin1String(tail);
            ASSERT_TRUE(Plant(kind, side));
            const QString planted = Snapshot(side);

            const std::optional<QString> said = saidWithinBound([&] {
                QString out, err;
                QTextStream o(&out), e(&err);
                const int status = storekit::RunCommand(
                    { "store", "V.31", files.store, "--parts", "5", "--replace" }, o, e);
                return QString::number(status) + QLatin1Char('\n') + err;
            });

            if (!said) {
                ADD_FAILURE() << "storekit did not end within " << kBoundSeconds << " s";
                continue;
            }
            EXPECT_TRUE(said->startsWith(QStringLiteral("1\n"))) << said->toStdString();
            EXPECT_TRUE(said->contains(side)) << said->toStdString();
            EXPECT_EQ(Snapshot(side), planted);
            EXPECT_TRUE(FileBytes(files.store) == before) << "the database file changed";
            EXPECT_EQ(entriesIn(files.dir),
                (QStringList { QFileInfo(files.store).fileName(), QFileInfo(side).fileName() }));
        }
    }
}

// A hot journal planted beside a file: anyone who may write the folder can put one there, and at
// its end a super-journal record may name any file. SQLite would look for that file, read it for
// child journals and remove it when none of them is there; a named pipe would make it wait.
namespace planted_journal {

// SQLite's journal magic, which begins a journal's header and ends its super-journal record.
const QByteArray kMagic = QByteArray::fromHex("d9d505f920a163d7");

QByteArray bigEndian(quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (24 - 8 * i)) & 0xff);
    return b;
}

// A journal whose header says it holds nothing, and whose super-journal record names the file.
QByteArray journalNaming(const QString& named) {
    const QByteArray name = QFile::encodeName(named);
    quint32 sum = 0;
    for (const char c : name)
        sum += quint32(c);
    QByteArray j = kMagic;
    j.append(QByteArray(512 - j.size(), '\0'));
    j += bigEndian(1) + name + bigEndian(quint32(name.size())) + bigEndian(sum) + kMagic;
    return j;
}

struct Road {
    const char* name;
    QString (*run)(const QString& priceList, const QString& store);
    QString failed, done; // how what it said begins
};
const Road kRoads[] = {
    { "the window", windowRun, QStringLiteral("message: ") + kFailedMessage,
        QStringLiteral("message: เสร็จแล้วจ้า") },
    { "kordane-prepare", prepareRun, QString::number(prepare::kFailed) + QLatin1Char('\n'),
        QString::number(prepare::kDone) + QLatin1Char('\n') },
};

struct Sample {
    QString dir, priceList, store;
    Sample() {
        dir = storekit::WriteSample(testenv::TempDir());
        priceList = dir + QStringLiteral("/PriceList_VURE.mdb");
        store = dir + QStringLiteral("/Velandor.accdb");
    }
};

// What the journal names: a file of the operator's or a named pipe outside the folder, or a named
// pipe under the name SQLite gives the database's super-journal.
struct Named {
    const char* name;
    const char* elsewhere; // its name in a folder elsewhere; null: the database's super-journal
    bool pipe; // else a regular file
};
const Named kNamed[] = {
    { "a regular file elsewhere", "notes.txt", false },
    { "a regular file elsewhere named as a journal", "notes-journal", false },
    { "a named pipe elsewhere", "pipe", true },
    { "a named pipe as its super-journal", nullptr, true },
};

QString plantNamed(const Named& n, const QString& file) {
    const QString path = n.elsewhere
        ? testenv::TempDir() + QLatin1Char('/') + QLatin1String(n.elsewhere)
        : file + QStringLiteral("-mj0A1B2C9D3");
    if (n.pipe) {
        EXPECT_TRUE(Plant(Kind::Pipe, path));
    } else {
        QFile notes(path);
        EXPECT_TRUE(notes.open(QIODevice::WriteOnly) && notes.write("the operator's notes\n") > 0);
    }
    return path;
}

} // namespace planted_journal

// The journal names a file of the operator's outside the folder, or a named pipe there: the run
// ends with the failure, naming the journal and what it names, neither of which is touched.
TEST(PlantedJournals, OneNamingWhatIsNoFileOfItsDatabaseEndsTheRunAndTouchesNothing) {
    using namespace planted_journal;
    for (const Road& road : kRoads)
        for (const bool besideStore : { true, false })
            for (const Named& named : kNamed) {
                SCOPED_TRACE(std::string(road.name) + (besideStore ? ", store" : ", price list")
                    + ", naming " + named.name);
                const Sample sample;
                const QString file = besideStore ? sample.store : sample.priceList;
                const QString target = plantNamed(named, file);
                const QString targetBefore = Snapshot(target);
                const QByteArray fileBefore = FileBytes(file);
                const QString journal = file + QStringLiteral("-journal");
                {
                    QFile j(journal);
                    ASSERT_TRUE(j.open(QIODevice::WriteOnly));
                    j.write(journalNaming(target));
                }
                const QString journalBefore = Snapshot(journal);

                const std::optional<QString> said
                    = saidWithinBound([&] { return road.run(sample.priceList, sample.store); });
                ASSERT_TRUE(said) << "the run did not end within " << kBoundSeconds << " s";
                EXPECT_TRUE(said->startsWith(road.failed)) << said->toStdString();
                // a pipe as its super-journal is refused as any side file is, naming only it
                EXPECT_TRUE(said->contains(target) && (!named.elsewhere || said->contains(journal)))
                    << said->toStdString();
                EXPECT_EQ(Snapshot(target), targetBefore);
                EXPECT_EQ(Snapshot(journal), journalBefore);
                EXPECT_TRUE(FileBytes(file) == fileBefore) << "a page was written back";
            }
}

// The journal of a writer killed inside its transaction names no super-journal: the run rolls
// it back into the file, as SQLite does any hot journal, and completes.
TEST(PlantedJournals, OneAKilledWriterLeftIsRolledBackAndTheRunCompletes) {
    using namespace planted_journal;
    for (const Road& road : kRoads)
        for (const bool besideStore : { true, false }) {
            SCOPED_TRACE(std::string(road.name) + (besideStore ? ", store" : ", price list"));
            const Sample writer;
            const Sample sample;
            const QString name = besideStore ? QStringLiteral("/Velandor.accdb")
                                             : QStringLiteral("/PriceList_VURE.mdb");
            {
                // the writer's transaction spills into the file before it is killed: the file
                // and its journal are copied as they stand then
                QSqlDatabase db = QSqlDatabase::addDatabase(
                    QStringLiteral("QSQLITE"), QStringLiteral("killed-writer"));
                db.setDatabaseName(writer.dir + name);
                ASSERT_TRUE(db.open());
                QSqlQuery q(db);
                for (const char* s : { "PRAGMA cache_size=10", "BEGIN",
                         "CREATE TABLE Killed AS SELECT randomblob(400000) AS B" })
                    ASSERT_TRUE(q.exec(QString::fromLatin1(s))) << s;
                for (const char* tail : { "", "-journal" }) {
                    QFile::remove(sample.dir + name + QLatin1String(tail));
                    ASSERT_TRUE(QFile::copy(
                        writer.dir + name + QLatin1String(tail), sample.dir + name + tail));
                }
                q.exec(QStringLiteral("ROLLBACK"));
                q.finish();
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("killed-writer"));
            ASSERT_FALSE(FileBytes(sample.dir + name) == FileBytes(writer.dir + name))
                << "the writer's transaction did not reach the file";

            const std::optional<QString> said
                = saidWithinBound([&] { return road.run(sample.priceList, sample.store); });
            ASSERT_TRUE(said) << "the run did not end within " << kBoundSeconds << " s";
            EXPECT_TRUE(said->startsWith(road.done)) << said->toStdString();
            EXPECT_EQ(SideFiles(sample.dir + name), QStringList());
            EXPECT_EQ(
                testenv::QueryRows(sample.dir + name,
                    QStringLiteral("Select Count(*) From sqlite_master Where name = 'Killed'"), {},
                    besideStore ? storekit::kSampleStorePassword
                                : storekit::kSamplePriceListPassword),
                QStringList { QStringLiteral("0") });
        }
}

} // namespace
