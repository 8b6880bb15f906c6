// Stand-in files, the store's shared tables and price-list databases.
#include "storekit.h"

#include "platform/ado/side_file_vfs.h"
#include "platform/runtime/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace storekit {

// The password is appended as given, so an empty one leaves the string ending in "PWD="; the user
// is always admin.
QString DesktopConnectionString(const QString& path, const QString& password) {
    return QStringLiteral("driver={Microsoft Access Driver (*.mdb, *.accdb)};dbq=") + path
        + QStringLiteral(";UID=admin;PWD=") + password;
}

namespace {

// The three SQLite side files a database at path can have beside it: path-wal, path-shm and
// path-journal.
const char* const kSideTails[] = { "-wal", "-shm", "-journal" };

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// A side file that is no regular file is someone else's, planted there: it stays.
void removeSideFiles(const QString& path) {
    for (const char* tail : kSideTails) {
        const QByteArray side = encoded(path + QLatin1String(tail));
        struct stat st;
        // lstat does not follow a symbolic link, so a link named like a side file counts as no
        // regular file and is left, wherever it points.
        if (lstat(side.constData(), &st) == 0 && S_ISREG(st.st_mode)) unlink(side.constData());
    }
}
// Deletes the main file, then its regular side files; a missing file at either step raises
// nothing.
void removeFile(const QString& path) {
    QFile::remove(path);
    removeSideFiles(path);
}

// Runs statements on the file through SQLite itself, outside the data-access layer; false when
// one fails (the later ones are not run), with the guard's refusal of a side file in refused
// where that was the cause.
bool runOnFile(const QString& path, const QStringList& statements, QString& refused) {
    // Called before any connection opens. SideFileRefusalBehind later reads a refusal out of the
    // open error or the statement error.
    ado::GuardSideFiles();
    // A fresh name per call keeps this connection apart from any other registered with Qt,
    // including one left from an earlier call.
    const QString name = QStringLiteral("storekit-") + QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            ok = true;
            for (const QString& statement : statements)
                if (!(ok = q.exec(statement))) break;
            // On failure, refused takes whatever SideFileRefusalBehind finds behind the error.
            // CreateEmptyFile treats an empty result as no refusal.
            if (!ok) refused = ado::SideFileRefusalBehind(q.lastError(), true);
            // finish releases the statement before the connection closes.
            q.finish();
        } else {
            refused = ado::SideFileRefusalBehind(db.lastError(), true);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Moves from to to unless a name is there already (errno EEXIST then).
bool renameNoReplace(const QString& from, const QString& to) {
    // With RENAME_NOREPLACE the move fails with EEXIST when to already exists, checking and moving
    // in one step.
    if (renameat2(AT_FDCWD, encoded(from).constData(), AT_FDCWD, encoded(to).constData(),
            RENAME_NOREPLACE)
        == 0)
        return true;
    // Only a flag the kernel or filesystem lacks leads to the fallback. Any other failure, EEXIST
    // included, returns false with errno as the rename set it.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    // a filesystem without that rename: a link is refused where a name is taken
    if (link(encoded(from).constData(), encoded(to).constData()) != 0) return false;
    // link has already failed with EEXIST if to existed, as the rename would. Once to names the
    // file, from is dropped, leaving a single name.
    unlink(encoded(from).constData());
    return true;
}

// Message for a target refused because it exists and replace was not asked for.
QString thereAlready(const QString& target) {
    return QStringLiteral("%1 is there already; --replace replaces it").arg(target);
}

// lstat makes a symbolic link to a folder count as no folder.
bool isFolder(const QString& path) {
    struct stat st;
    return lstat(encoded(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// One built file taking its target's place. The target's old file and its side files stay
// aside until every file is in place, so that a failure can give them back.
class Placing {
public:
    // aside_ is the target plus ".old-" and the first 8 characters of a fresh UUID, so each
    // Placing keeps its old file under its own name.
    Placing(const QString& staged, const QString& target)
        : staged_(staged)
        , target_(target)
        , aside_(target + QStringLiteral(".old-")
              + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8)) { }

    // Steps run in order: side-file check, keeping the old file when replacing, moving side files
    // aside, then moving the staged file onto the target. Any step may throw, leaving state that
    // undo reverses.
    void put(bool replace) {
        // one that is no file is not storekit's to move or remove, not even with the old file
        ado::RequireRegularSideFiles(target_);
        // Without replace, no old file is kept, so the final no-replace move is what refuses an
        // existing target.
        if (replace) keepOld();
        // side files beside a replaced file are the old file's, not the new one's
        for (const char* tail : kSideTails) {
            const QString side = target_ + QLatin1String(tail);
            // Each side file found goes to aside_ plus its tail, and the tail is recorded for undo
            // and done; ENOENT just means there was none.
            if (std::rename(
                    encoded(side).constData(), encoded(aside_ + QLatin1String(tail)).constData())
                == 0)
                sidesAside_ << QLatin1String(tail);
            else if (errno != ENOENT)
                cannotWrite();
        }
        // over the old file only while it is kept by its second name: a file made there
        // meanwhile is no file storekit was told to replace
        if (old_ == Old::Linked
                ? std::rename(encoded(staged_).constData(), encoded(target_).constData()) == 0
                : renameNoReplace(staged_, target_)) {
            // placed_ tells undo that the target now holds the new file.
            placed_ = true;
            return;
        }
        // With replace, EEXIST here means a file was made at the target after keepOld left it
        // empty. That case is reported as a write failure, not as a file there already.
        if (errno == EEXIST && !replace) throw rt::RunError(thereAlready(target_));
        cannotWrite();
    }

    // Gives the target back as it was.
    void undo() {
        const QByteArray target = encoded(target_), aside = encoded(aside_);
        // Linked and placed: the old file still lives under aside_, and renaming it back over the
        // target drops the new file in one step.
        if (placed_ && old_ == Old::Linked) {
            std::rename(aside.constData(), target.constData());
        } else {
            // Otherwise a placed new file is deleted. A linked old file never moved from the
            // target, so only its extra name goes, while a moved one is renamed back.
            if (placed_) unlink(target.constData());
            if (old_ == Old::Linked) unlink(aside.constData());
            if (old_ == Old::Moved) std::rename(aside.constData(), target.constData());
        }
        for (const QString& tail : sidesAside_)
            std::rename(encoded(aside_ + tail).constData(), encoded(target_ + tail).constData());
        // The reset makes a later undo do nothing.
        old_ = Old::None;
        placed_ = false;
        sidesAside_.clear();
    }

    // The old file and its side files go for good.
    void done() {
        // Called only after every file is placed, when aside_ is the old file's only remaining
        // name, so unlinking it deletes the old content.
        if (old_ != Old::None) unlink(encoded(aside_).constData());
        for (const QString& tail : sidesAside_)
            unlink(encoded(aside_ + tail).constData());
    }

private:
    // A second name keeps the target in place until the new file replaces it; where the
    // filesystem gives none, it moves aside. A folder is no file to replace.
    void keepOld() {
        const QByteArray target = encoded(target_), aside = encoded(aside_);
        // A hard link leaves the target in place, so a file stays at the target until put's
        // rename. ENOENT means no old file, and old_ stays None.
        if (link(target.constData(), aside.constData()) == 0) {
            old_ = Old::Linked;
        } else if (errno != ENOENT) {
            // When no link can be made, a folder at the target is refused outright rather than
            // moved aside.
            if (isFolder(target_)) cannotWrite();
            // Fallback: the old file moves to aside_, leaving the target empty until the new file
            // arrives.
            if (std::rename(target.constData(), aside.constData()) == 0)
                old_ = Old::Moved;
            else if (errno != ENOENT)
                cannotWrite();
        }
    }

    [[noreturn]] void cannotWrite() const {
        throw rt::RunError(QStringLiteral("cannot write ") + target_);
    }

    // None: nothing kept. Linked: the old file is also under aside_. Moved: the old file is only
    // under aside_.
    enum class Old { None, Linked, Moved };
    QString staged_, target_, aside_;
    Old old_ = Old::None;
    bool placed_ = false;
    // Tails of the side files moved to aside_, to put back on undo or delete on done.
    QStringList sidesAside_;
};

} // namespace

void CreateEmptyFile(const QString& path, const QString& password) {
    // Checked before anything is removed, so a refusal leaves the existing file in place.
    ado::RequireRegularSideFiles(path);
    removeFile(path);
    // SQLite writes a database's first page only with its first change
    QStringList statements { QStringLiteral("PRAGMA user_version=0") };
    // A password is kept as a one-row table StandInPassword holding it, quoted through Quoted.
    if (!password.isEmpty())
        statements
            << QStringLiteral("CREATE TABLE StandInPassword (Pwd TEXT)")
            << QStringLiteral("INSERT INTO StandInPassword VALUES (%1)").arg(Quoted(password));
    // Without a refusal from the guard, the error is the generic "cannot create" followed by the
    // path.
    if (QString refused; !runOnFile(path, statements, refused))
        throw rt::RunError(refused.isEmpty() ? QStringLiteral("cannot create ") + path : refused);
}

void MakeFile(const QString& path, const QString& password,
    const std::function<void(ado::Connection&)>& fill) {
    // The file is created, replacing any file there, before the connection opens on it.
    CreateEmptyFile(path, password);
    try {
        ado::Connection cn;
        OpenFile(cn, path, password);
        fill(cn);
        // Close sits inside try, so a failure while closing also removes the file.
        cn.Close();
    } catch (...) {
        // Any exception, whether from opening, fill or closing, deletes the half-made file with
        // its side files and is then rethrown unchanged.
        removeFile(path);
        throw;
    }
}

void WriteFiles(const QStringList& targets, bool replace,
    const std::function<void(const QStringList& staged)>& build) {
    // Every target is checked before any folder or staged file is made, so a refusal changes
    // nothing on disk.
    for (const QString& target : targets) {
        if (!replace && QFileInfo::exists(target)) throw rt::RunError(thereAlready(target));
        ado::RequireRegularSideFiles(target);
    }
    QStringList staged;
    for (const QString& target : targets) {
        const QFileInfo info(target);
        // mkpath also succeeds when the folder exists already.
        if (!QDir().mkpath(info.absolutePath()))
            throw rt::RunError(QStringLiteral("cannot create the folder ") + info.absolutePath());
        // Staged names sit in their targets' folders with ".new-" and 8 UUID characters. So
        // staged[i] belongs to targets[i] and shares its filesystem, which rename and link need.
        staged << target + QStringLiteral(".new-")
                + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    }
    std::vector<Placing> placing;
    try {
        build(staged);
        // all in place or none: a target that cannot be written gives the earlier ones back
        for (qsizetype i = 0; i < targets.size(); ++i) {
            // The Placing is added before put, so one whose put throws is undone too, reversing
            // whatever part of it had happened.
            placing.emplace_back(staged[i], targets[i]);
            placing.back().put(replace);
        }
    } catch (...) {
        // Undone in reverse order, so later targets are restored before earlier ones.
        for (auto p = placing.rbegin(); p != placing.rend(); ++p)
            p->undo();
        // Staged files are removed with their side files. A staged file already placed no longer
        // has its staged name, so nothing is found for it.
        for (const QString& s : staged)
            removeFile(s);
        throw;
    }
    // Old files and their side files are deleted only after every target holds its new file.
    for (Placing& p : placing)
        p.done();
}

void OpenFile(ado::Connection& cn, const QString& path, const QString& password) {
    // The password goes into the connection string as given.
    cn.setConnectionString(DesktopConnectionString(path, password));
    cn.Open();
}

QString Text(int n) {
    // For example, Text(40) gives "Text(40) COLLATE NOCASE", so such columns compare
    // case-insensitively in SQLite.
    return QStringLiteral("Text(%1) COLLATE NOCASE").arg(n);
}

QString Quoted(const QString& s) {
    // rt::Quote prepares the text itself; only the enclosing single quotes are added here.
    return QLatin1Char('\'') + rt::Quote(s) + QLatin1Char('\'');
}

bool HasTable(ado::Connection& cn, const QString& table) {
    ado::Recordset rs;
    // sqlite_master lists the file's schema. The name must match exactly, and the table counts as
    // found only when a row comes back.
    rs.Open(QStringLiteral("Select name From sqlite_master Where type = 'table' And name = '%1'")
                .arg(table),
        cn);
    // Eof right after opening means no row matched.
    const bool found = !rs.Eof();
    rs.Close();
    return found;
}

void UniqueKey(ado::Connection& cn, const QString& table, const QString& column) {
    // For example, table Pta12 and column PartNO give the index Pta12_PartNO.
    cn.Execute(QStringLiteral("CREATE UNIQUE INDEX %1_%2 ON %1 (%2)").arg(table, column));
}

void CreateTable(ado::Connection& cn, const QString& table, const std::vector<Column>& columns) {
    QStringList parts;
    for (const auto& c : columns)
        parts << c.name + QLatin1Char(' ') + c.type;
    // For example, System with Ver as Text(30) gives "Create Table System (Ver Text(30) COLLATE
    // NOCASE)".
    cn.Execute(QStringLiteral("Create Table %1 (%2)").arg(table, parts.join(QStringLiteral(", "))));
}

void CreateSharedTables(ado::Connection& cn, const StoreSetup& setup) {
    CreateTable(cn, QStringLiteral("System"), { { QStringLiteral("Ver"), Text(30) } });
    // System gets exactly one row, the version text.
    cn.Execute(QStringLiteral("Insert Into System Values( '%1' )").arg(rt::Quote(setup.version)));
    CreateTable(cn, QStringLiteral("Brand"),
        { { QStringLiteral("BrandID"), QStringLiteral("Long") },
            { QStringLiteral("BrandName"), Text(50) } });
    // Brand rows are written in the order given; nothing here rejects a repeated id.
    for (const auto& b : setup.brands)
        cn.Execute(QStringLiteral("Insert Into Brand Values( %1, '%2' )")
                       .arg(b.id)
                       .arg(rt::Quote(b.name)));
    CreateTable(cn, QStringLiteral("Pta_BrandID"),
        { { QStringLiteral("BrandID"), QStringLiteral("Long") },
            { QStringLiteral("BrandCar"), Text(50) } });
    for (const auto& b : setup.ptaBrands)
        cn.Execute(QStringLiteral("Insert Into Pta_BrandID Values( %1, '%2' )")
                       .arg(b.id)
                       .arg(rt::Quote(b.name)));
    CreateTable(cn, QStringLiteral("LastID"),
        { { QStringLiteral("NameID"), Text(50) },
            { QStringLiteral("LastID"), QStringLiteral("Long") } });
    // Each counter is a name and its last value, written as one LastID row.
    for (const auto& c : setup.counters)
        cn.Execute(QStringLiteral("Insert Into LastID Values( '%1', %2 )")
                       .arg(rt::Quote(c.first))
                       .arg(c.second));
    // The staging table must exist before a run: the run drops it unguarded.
    std::vector<Column> staging { { QStringLiteral("BrandID"), QStringLiteral("Long") },
        { QStringLiteral("PartNO"), Text(40) }, { QStringLiteral("Kind"), Text(1) } };
    // Columns accumulate as BrandID, PartNO, Kind, five AltNO/AKind pairs, EName, TName, twelve
    // Model columns, then five more: 32 in all.
    for (int k = 1; k <= 5; ++k) {
        staging.push_back({ QStringLiteral("AltNO_%1").arg(k), Text(40) });
        staging.push_back({ QStringLiteral("AKind_%1").arg(k), Text(1) });
    }
    staging.push_back({ QStringLiteral("EName"), Text(40) });
    staging.push_back({ QStringLiteral("TName"), Text(60) });
    for (int k = 1; k <= 12; ++k)
        staging.push_back({ QStringLiteral("Model_%1").arg(k), Text(30) });
    staging.push_back({ QStringLiteral("Description"), Text(60) });
    staging.push_back({ QStringLiteral("Import"), Text(30) });
    staging.push_back({ QStringLiteral("Price"), QStringLiteral("Currency") });
    staging.push_back({ QStringLiteral("DisPrice"), Text(30) });
    staging.push_back({ QStringLiteral("Sale"), QStringLiteral("Currency") });
    CreateTable(cn, QStringLiteral("PriceList"), staging);
}

void CreateStore(const QString& path, const StoreSetup& setup,
    const std::function<void(ado::Connection&)>& fill) {
    // Shared tables and fill's writes commit together. A throw skips CommitTrans, and MakeFile
    // then deletes the file.
    MakeFile(path, setup.password, [&](ado::Connection& cn) {
        cn.BeginTrans();
        CreateSharedTables(cn, setup);
        // fill is optional; an empty one adds nothing.
        if (fill) fill(cn);
        cn.CommitTrans();
    });
}

std::vector<Column> PriceRowTableColumns() {
    std::vector<Column> cols;
    // Types follow the names. Price and Sale are Currency; Kind and AKind columns are Text(1);
    // TName and Description are Text(60). Model columns, Import and DisPrice are Text(30), EName
    // is Text(40), and anything else is Text(50).
    for (const QString& name : PriceRowColumns()) {
        QString type;
        if (name == QLatin1String("Price") || name == QLatin1String("Sale"))
            type = QStringLiteral("Currency");
        else if (name == QLatin1String("Kind") || name.startsWith(QLatin1String("AKind")))
            type = Text(1);
        else if (name == QLatin1String("TName") || name == QLatin1String("Description"))
            type = Text(60);
        else if (name.startsWith(QLatin1String("Model")) || name == QLatin1String("Import")
            || name == QLatin1String("DisPrice"))
            type = Text(30);
        else if (name == QLatin1String("EName"))
            type = Text(40);
        else
            type = Text(50);
        cols.push_back({ name, type });
    }
    return cols;
}

void InsertPriceRow(ado::Connection& cn, const QString& table, const PriceRow& r) {
    cn.Execute(PriceRowInsertStatement(table, r));
}

void CreatePriceList(const QString& path, const PriceTables& tables, const QString& password) {
    MakeFile(path, password, [&](ado::Connection& cn) {
        // PriceList_Count is made before the transaction begins; everything after it is written in
        // one transaction.
        CreateTable(cn, QStringLiteral("PriceList_Count"),
            { { QStringLiteral("Count"), QStringLiteral("Long") } });
        const auto cols = PriceRowTableColumns();
        cn.BeginTrans();
        for (const auto& [n, rows] : tables) {
            // Each table number gets a row in PriceList_Count and its own PriceList_<n>. For
            // example, the pair {1, rows} gives the row 1 and the table PriceList_1.
            cn.Execute(QStringLiteral("Insert Into PriceList_Count Values( %1 )").arg(n));
            const QString table = QStringLiteral("PriceList_%1").arg(n);
            CreateTable(cn, table, cols);
            for (const auto& r : rows)
                InsertPriceRow(cn, table, r);
        }
        // PriceListAll gets the same columns and no rows.
        CreateTable(cn, QStringLiteral("PriceListAll"), cols);
        cn.CommitTrans();
    });
}

PriceRow MakePriceRow(const QString& kind, const QString& partNo, const QString& eName,
    const QString& tName, double price, double sale, const QStringList& altNos,
    const QString& model1) {
    PriceRow r;
    r.Kind = kind;
    r.PartNO = partNo;
    // PartNew copies PartNO unchanged.
    r.PartNew = partNo;
    QString f = partNo;
    // FPartNew is PartNO without spaces, slashes or hyphens: "A-100" becomes "A100".
    f.remove(QLatin1Char(' ')).remove(QLatin1Char('/')).remove(QLatin1Char('-'));
    r.FPartNew = f;
    // At most five alternative numbers are taken; any beyond the fifth are dropped.
    for (int k = 0; k < altNos.size() && k < 5; ++k)
        r.AltNO[k] = altNos[k];
    r.EName = eName;
    r.TName = tName;
    // Only the first model is set.
    r.Model[0] = model1;
    // Both amounts convert from double through rt::Currency::fromDouble; sale defaults to 0.
    r.Price = rt::Currency::fromDouble(price);
    r.Sale = rt::Currency::fromDouble(sale);
    return r;
}

} // namespace storekit
