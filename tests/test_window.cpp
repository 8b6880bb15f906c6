// The Qt window as it opens: captions, defaults, option group, masked password, grid set-up.
#include "app/qt/main_window.h"
#include "storekit/classic.h"
#include "support/child_program.h"
#include "support/files.h"
#include "support/odbc_env.h"
#include "support/query_rows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>

TEST(MainWindowTest, OpensWithCaptionsDefaultsAndGrid) {
    MainWindow w;
    // Shown first so the checks below read the geometry and header of a window laid out on screen,
    // not of one never displayed.
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Brisvale VURE  1/4/2564"));
    // control looks a widget up by its name. ASSERT_TRUE stops the test here if the name is
    // unknown or the widget is no check box, before chk is used.
    auto* chk = qobject_cast<QCheckBox*>(w.control("chkLikelAt"));
    ASSERT_TRUE(chk);
    EXPECT_EQ(chk->text(), QStringLiteral("จัดระเบียบเบอร์แทน  VURE"));
    EXPECT_FALSE(chk->isChecked());
    EXPECT_TRUE(qobject_cast<QRadioButton*>(w.control("optAccess"))->isChecked());
    EXPECT_FALSE(qobject_cast<QRadioButton*>(w.control("optSQL"))->isChecked());
    EXPECT_EQ(
        w.text(win::Box::txtDataVelandor), QStringLiteral("E:\\DataVelandor\\Velandor.accdb"));
    EXPECT_EQ(
        w.text(win::Box::txtPriceList), QStringLiteral("E:\\DataVelandor\\PriceList_VURE.mdb"));
    // The server, authentication, login, password, quantity and part-number boxes all start empty;
    // only the two file paths have defaults.
    for (auto b : { win::Box::txtServer, win::Box::txtuid, win::Box::txtpwd, win::Box::txtdbq,
             win::Box::txtQTY, win::Box::txtPartNO })
        EXPECT_TRUE(w.text(b).isEmpty());
    EXPECT_EQ(qobject_cast<QLineEdit*>(w.control("txtpwd"))->echoMode(), QLineEdit::Password);
    // form() exposes window state apart from its widgets: brand 0, no store version read yet, and
    // mUpdateNames starting at 1.
    EXPECT_EQ(w.form().mBrandID, 0);
    EXPECT_TRUE(w.form().mStoreVersion.isEmpty());
    EXPECT_EQ(w.form().mUpdateNames, 1);

    // option group: one selected at a time
    qobject_cast<QRadioButton*>(w.control("optSQL"))->click();
    // Clicking optSQL must clear optAccess as the window reads it, which shows the two buttons act
    // as one exclusive group.
    EXPECT_FALSE(w.optAccess());

    // geometry at 15 twips a pixel
    EXPECT_EQ(w.size(), QSize(1008, 693));
    EXPECT_EQ(w.control("msgDetail")->geometry(), QRect(16, 240, 969, 441));
    EXPECT_EQ(w.control("cmdUpDate")->geometry(), QRect(928, 176, 57, 49));

    // grid() is the model behind the table, in twips and with its fixed first row and column
    // counted. The checks after it compare that model with the widget the operator sees.
    const win::GridModel& g = w.grid();
    EXPECT_EQ(g.Cols(), 8);
    EXPECT_EQ(g.Rows(), 30);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.FixedRows(), 1);
    // Width and alignment per column, index 0 being the fixed column; its 1-twip width is checked
    // as it stands.
    const int widths[] = { 1, 1200, 1200, 2700, 4645, 1800, 1300, 1300 };
    const int aligns[] = { -1, 1, 1, 1, 1, 1, -1, -1 };
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(g.ColWidth(c), widths[c]) << c;
        EXPECT_EQ(g.ColAlignment(c), aligns[c]) << c;
    }
    // The titles keep their leading spaces, which the model and the header must both hold exactly;
    // the fixed column has no title.
    const QString titles[] = { QString(), QStringLiteral("       ลำดับ"),
        QStringLiteral("     สินค้าใหม่"), QStringLiteral("                      รหัสสินค้า"),
        QStringLiteral("                                               รายการ"),
        QStringLiteral("                  รุ่น"), QStringLiteral("       ราคาเก่า"),
        QStringLiteral("      ราคาใหม่") };
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(g.TextMatrix(0, c), titles[c]) << c;
    // what the operator sees: the titles as the header, the widths at 15 twips a pixel
    auto* table = qobject_cast<QTableWidget*>(w.control("msgDetail"));
    EXPECT_EQ(table->columnCount(), 8);
    // This is 29 against the model's 30 rows because the model's one fixed row is shown as the
    // header, not as a table row.
    EXPECT_EQ(table->rowCount(), 29);
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(table->horizontalHeaderItem(c)->text(), titles[c]) << c;
        // Integer division truncates: 4645 twips give 309 pixels, and the fixed column's 1 twip
        // gives 0.
        EXPECT_EQ(table->columnWidth(c), widths[c] / 15) << c;
    }

    // a picture of the window for a person to look at (Thai glyphs)
    const QString shot = QDir::temp().filePath(QStringLiteral("kordane-window.png"));
    // The picture lands in the temp folder for a person to check the Thai text; the test only
    // requires that saving succeeded.
    EXPECT_TRUE(w.grab().save(shot));
}

// Every control at its place (twips), with its caption, in tab order; labels right-aligned.
TEST(MainWindowTest, ControlsStandAtTheirPlacesInTabOrder) {
    MainWindow w;
    w.show();
    // One expected control: its object name, the text it shows, and its place and size in twips.
    struct Control {
        const char* name;
        QString caption;
        int left, top, width, height;
    };
    // Listed in the tab order the window must keep. Labels sit among them but take no part in that
    // order.
    const Control controls[] = {
        { "chkLikelAt", QStringLiteral("จัดระเบียบเบอร์แทน  VURE"), 9120, 600, 5655, 375 },
        { "optAccess", QStringLiteral("ข้อมูล Access ที่จัดเก็บ Velandor"), 120, 120, 4215, 375 },
        { "txtDataVelandor", QStringLiteral("E:\\DataVelandor\\Velandor.accdb"), 4320, 120, 10455,
            375 },
        { "optSQL", QStringLiteral("ข้อมูล SQL"), 120, 600, 1695, 375 },
        { "Label4", QStringLiteral("Server Name"), 2640, 600, 1575, 375 },
        { "txtServer", QString(), 4320, 600, 3375, 360 },
        { "Label1", QStringLiteral("Autherntication"), 2280, 960, 1935, 375 },
        { "txtdbq", QString(), 4320, 960, 3375, 360 },
        { "Label8", QStringLiteral("Login"), 3480, 1320, 735, 375 },
        { "txtuid", QString(), 4320, 1320, 1815, 360 },
        { "Label7", QStringLiteral("Password"), 2880, 1680, 1335, 375 },
        { "txtpwd", QString(), 4320, 1680, 1815, 360 },
        { "Label5", QStringLiteral("ที่จัดเก็บข้อมูลPriceList"), 1680, 2160, 2535, 375 },
        { "txtPriceList", QStringLiteral("E:\\DataVelandor\\PriceList_VURE.mdb"), 4320, 2160, 10455,
            375 },
        { "Label2", QStringLiteral("ลำดับการทำงาน"), 2280, 2640, 1935, 375 },
        { "txtQTY", QString(), 4320, 2640, 9495, 375 },
        { "Label3", QStringLiteral("เบอร์อะไหล่"), 2880, 3000, 1335, 375 },
        { "txtPartNO", QString(), 4320, 3000, 9495, 360 },
        { "cmdUpDate", QStringLiteral("UpDate"), 13920, 2640, 855, 735 },
        { "msgDetail", QString(), 240, 3600, 14535, 6615 },
    };
    // Follows the focus chain from a widget to the next one accepting focus by Tab, skipping
    // widgets such as labels that take no focus.
    auto nextTabStop = [](QWidget* from) {
        QWidget* next = from->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        return next;
    };
    QWidget* previous = nullptr;
    for (const Control& c : controls) {
        // Tags each failure below with the control's name, since every control is checked with the
        // same expectations.
        SCOPED_TRACE(c.name);
        QWidget* widget = w.control(c.name);
        ASSERT_TRUE(widget);
        // Each twip value is divided by 15 with truncation; for example, chkLikelAt's 9120, 600,
        // 5655, 375 give 608, 40, 377, 25.
        EXPECT_EQ(widget->geometry(), QRect(c.left / 15, c.top / 15, c.width / 15, c.height / 15));
        QString shown;
        // Only labels must be right-aligned. Check boxes, radio buttons and the push button all
        // read their caption through QAbstractButton.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            shown = label->text();
            EXPECT_TRUE(label->alignment() & Qt::AlignRight);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            shown = button->text();
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            shown = edit->text();
        }
        // The table matches no branch, so its shown text stays empty, as its empty caption
        // expects. Comparing as std::string makes gtest print a mismatch as readable text.
        EXPECT_EQ(shown.toStdString(), c.caption.toStdString());
        // Controls without Tab focus are left out of the order check and never become previous, so
        // each focusable control is compared with the last focusable one before it.
        if (!(widget->focusPolicy() & Qt::TabFocus)) continue;
        if (previous) {
            EXPECT_EQ(nextTabStop(previous), widget);
        }
        previous = widget;
    }
}

// The window's font by its name; what stands in for it where it is missing shows Thai.
TEST(MainWindowTest, FontIsTheWindowsOwnWithThaiGlyphs) {
    MainWindow w;
    // The requested family is checked by name, as set on the window.
    EXPECT_EQ(w.font().family(), QStringLiteral("MS Sans Serif"));
    for (const char* name : { "Label5", "chkLikelAt", "txtQTY", "msgDetail" }) {
        // QFontInfo gives the family actually resolved on this system, possibly a substitute. That
        // family must be able to draw Thai, since these controls show Thai text.
        const QString family = QFontInfo(w.control(name)->font()).family();
        EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::Thai))
            << name << " " << family.toStdString();
    }
}

// Reads each message box as it comes up and closes it with its OK button.
class MessageBoxReader : public QObject {
public:
    // What the reader records of one box at the moment it was shown.
    struct Seen {
        QString title, text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        bool modal;
    };
    std::vector<Seen> seen;

protected:
    // Installed on the application, it sees every object's events; only a QMessageBox being shown
    // is recorded.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            seen.push_back({ box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                box->isModal() });
            // The click is queued, so it runs from the event loop after the box has finished
            // showing. It closes the box, which lets the msgBox call in the test return.
            QMetaObject::invokeMethod(
                box, [box] { box->button(QMessageBox::Ok)->click(); }, Qt::QueuedConnection);
        }
        // Returning false lets the event go on to the box unchanged.
        return false;
    }
};

TEST(MainWindowTest, MessageBoxesShowTheTextWithTheIconOfTheirStyle) {
    MainWindow w;
    w.show();
    MessageBoxReader reader;
    // The filter goes on the application so it sees a box created inside msgBox, which the test
    // has no pointer to.
    qApp->installEventFilter(&reader);
    struct Case {
        QString text;
        win::MsgStyle style;
        QMessageBox::Icon icon;
    };
    // Each case pairs a message style with the icon that style must give; None must give no icon.
    const Case cases[] = {
        { QStringLiteral("ที่จัดเก็บข้อมูล  Velandor.accdb  หาไม่พบ"), win::MsgStyle::Exclamation,
            QMessageBox::Warning },
        { QStringLiteral("ไม่สามารถหา Files VUREในฐานข้อมูล ไม่สามารถบันทึกได้"), win::MsgStyle::Question,
            QMessageBox::Question },
        { QStringLiteral("เสร็จแล้วจ้า"), win::MsgStyle::None, QMessageBox::NoIcon },
    };
    for (const Case& c : cases) {
        // Cleared per case so the size check counts only the boxes this one msgBox call raised:
        // exactly one.
        reader.seen.clear();
        w.msgBox(c.text, c.style);
        ASSERT_EQ(reader.seen.size(), 1u);
        const auto& box = reader.seen[0];
        EXPECT_EQ(box.text.toStdString(), c.text.toStdString());
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // For every style, the box has an empty title, a lone OK button and is modal.
        EXPECT_TRUE(box.title.isEmpty());
        EXPECT_TRUE(box.modal);
    }
    // Removed before reader goes out of scope, so the application never keeps a filter pointing at
    // a destroyed object.
    qApp->removeEventFilter(&reader);
}

TEST(MainWindowTest, ClosingEndsTheProgramAtOnce) {
    MainWindow w;
    bool ended = false;
    // endHook takes the place of ending the process, so this test only sees that closing reaches
    // it, and the test program lives on.
    w.endHook = [&] { ended = true; };
    w.show();
    w.close();
    EXPECT_TRUE(ended);
}

namespace {
// The window runs on the price list and the store (args), and is closed after the run failed.
const testenv::ChildWork closeAfterAFailedRun(
    "close-after-a-failed-run", [](const QStringList& args, const std::function<void()>&) {
        // Runs in a child process started by testenv::ChildProgram; args carry the price-list path
        // first and the store path second.
        MainWindow w;
        QStringList shown;
        // messageHook collects the message texts instead of showing boxes, so nothing waits for a
        // click.
        w.messageHook = [&](const QString& text, win::MsgStyle) { shown << text; };
        w.setText(win::Box::txtPriceList, args.at(0));
        w.setText(win::Box::txtDataVelandor, args.at(1));
        w.show();
        qobject_cast<QPushButton*>(w.control("cmdUpDate"))->click();
        // The run must fail with exactly this one message; any other outcome throws, which makes
        // the child fail.
        if (shown != QStringList { QStringLiteral("ไม่สามรถบันทึกได้") })
            throw std::runtime_error("not the failure message");
        w.close();
        // Reached only if close returned, that is, if closing did not end the process.
        throw std::runtime_error("closing did not end the program");
    });
} // namespace

// Closing really ends the program (in a child process), and the store is whole by itself then:
// what the failed run had committed is in the file, not only in a side file beside it.
TEST(MainWindowTest, ClosingLeavesTheStoreWholeByItself) {
    {
        // drawn first, as by the tests before it in one process: the child starts regardless
        MainWindow drawn;
        // A window drawn and grabbed in this process first, as earlier tests in one process do, so
        // the child is shown to start even then.
        drawn.show();
        drawn.grab();
    }
    const testenv::RunFiles files;
    // The store starts with A-100 at price 100, while the price list below has A-100 at 150 and
    // B-200 at 20.
    storekit::ClassicPart stored;
    stored.partId = 7;
    stored.kind = QStringLiteral("0");
    stored.partNo = QStringLiteral("A-100");
    stored.price = 100;
    storekit::CreateClassicStore(
        files.store, QStringLiteral("V.31"), 12, { stored }, QStringLiteral("KWZ730258"));
    storekit::CreatePriceList(files.priceList,
        { { 1,
            { storekit::MakePriceRow(QStringLiteral("0"), QStringLiteral("A-100"),
                  QStringLiteral("CAP"), QString(), 150),
                storekit::MakePriceRow(QStringLiteral("0"), QStringLiteral("B-200"),
                    QStringLiteral("BOLT"), QString(), 20) } } },
        QStringLiteral("PLN394"));
    {
        ado::Connection cn;
        storekit::OpenFile(cn, files.priceList, QStringLiteral("PLN394"));
        // B-200's price is set to Null so that the run fails partway, after A-100 can already have
        // been written.
        cn.Execute(QStringLiteral("Update PriceList_1 Set Price = Null Where PartNO = 'B-200'"));
    }
    testenv::ChildProgram tool(closeAfterAFailedRun, { files.priceList, files.store });
    tool.go();
    // finished(20) must be true: the child ended by itself after close, within the limit given.
    ASSERT_TRUE(tool.finished(20));

    // Only the main file is copied, leaving any side file behind. Reading 150 from the copy shows
    // A-100's committed update is in the file itself.
    const QString copy = files.dir + QStringLiteral("/copy.accdb");
    ASSERT_TRUE(QFile::copy(files.store, copy));
    EXPECT_EQ(
        testenv::QueryRows(copy, QStringLiteral("Select Price From Pta12 Where PartNO = 'A-100'"),
            {}, QStringLiteral("KWZ730258")),
        QStringList { QStringLiteral("150") });
    // and back in the rollback-journal mode it was found in, with nothing beside it
    EXPECT_EQ(testenv::JournalFormat(files.store), testenv::kRollbackJournal);
    EXPECT_EQ(testenv::SideFiles(files.store), QStringList());
}

TEST(MainWindowTest, StartsOnTheSampleFilesFromTheSampleFolder) {
    QTemporaryDir sample;
    // filePath joins the name under the temporary folder; mkpath then makes "E:" and DataVelandor
    // beneath it as nested folders.
    const QString dir = sample.filePath(QStringLiteral("E:/DataVelandor"));
    QDir().mkpath(dir);
    // An empty store and a one-row price list, placed at the names the window's default paths
    // give.
    storekit::CreateClassicStore(dir + QStringLiteral("/Velandor.accdb"), QStringLiteral("V.31"),
        12, {}, QStringLiteral("KWZ730258"));
    storekit::CreatePriceList(dir + QStringLiteral("/PriceList_VURE.mdb"),
        { { 1,
            { storekit::MakePriceRow(QStringLiteral("0"), QStringLiteral("A-1"),
                QStringLiteral("CAP"), QString(), 10) } } },
        QStringLiteral("PLN394"));
    const QString before = QDir::currentPath();
    // With the temporary folder current, the run started by the click uses these files. The
    // current folder is restored right after the click, before any check can end the test.
    QDir::setCurrent(sample.path());
    MainWindow w;
    QStringList shown;
    w.messageHook = [&](const QString& text, win::MsgStyle) { shown << text; };
    // No path is set, so the click runs on the defaults.
    qobject_cast<QPushButton*>(w.control("cmdUpDate"))->click();
    QDir::setCurrent(before);
    EXPECT_EQ(shown, QStringList { QStringLiteral("เสร็จแล้วจ้า") });
    // After a finished run, the UpDate button is enabled again.
    EXPECT_TRUE(w.control("cmdUpDate")->isEnabled());
}

// A failure's cause goes to standard error as one line, where a terminal or a log shows it.
TEST(MainWindowTest, FailureCauseIsOneLineOnStandardError) {
    MainWindow w;
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("stderr.txt")));
    // Flushed before the swap so text buffered earlier is not written into the file.
    std::fflush(stderr);
    // saved keeps the original standard error so it can be restored afterwards.
    const int saved = dup(2);
    const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Descriptor 2 now writes into the file; fd can be closed because 2 holds the file open.
    dup2(fd, 2);
    close(fd);
    w.failureCause(QStringLiteral("[FreeTDS][SQL Server]Unable to connect\nto data source"));
    // Flushed again so all of failureCause's output lands in the file before descriptor 2 is
    // restored.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    QFile f(QFile::decodeName(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The line break inside the cause becomes a space, and the line ends with one newline.
    EXPECT_EQ(f.readAll(), QByteArray("[FreeTDS][SQL Server]Unable to connect to data source\n"));
}
