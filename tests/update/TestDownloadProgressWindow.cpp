// The shared progress window of the safe list update: its look, its anchors and its Cancel.
#include "TestFolder.h"

#include "update/ui/DownloadProgressWindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class TestDownloadProgressWindow : public QObject {
    Q_OBJECT

private slots:
    // Caption, size, ground and texts: TestWindowLooks' table.
    void fontsPlacesAndTitleBarAsLaidOut()
    {
        DownloadProgressWindow w;
        QCOMPARE(w.font().family(), QStringLiteral("Verdana"));
        QVERIFY(w.font().bold());
        QCOMPARE(w.font().pixelSize(), 16);
        // A title bar without any buttons, and a modeless window.
        const Qt::WindowFlags flags = w.windowFlags();
        for (Qt::WindowType button : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                      Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
            QVERIFY(!flags.testFlag(button));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QCOMPARE(w.windowModality(), Qt::NonModal);

        QCOMPARE(w.titleLabel()->objectName(), QStringLiteral("lblTitle"));
        QCOMPARE(w.progressBar()->objectName(), QStringLiteral("ProgressBar"));
        QCOMPARE(w.progressLabel()->objectName(), QStringLiteral("lblProgress"));
        QCOMPARE(w.progressLabel()->font().pixelSize(), 11);
        QCOMPARE(w.statusLabel()->objectName(), QStringLiteral("lblStatus"));
        QCOMPARE(w.statusLabel()->font().family(), QStringLiteral("Verdana"));
        QCOMPARE(w.statusLabel()->font().pixelSize(), 13);
        QVERIFY(!w.statusLabel()->font().bold());
        QCOMPARE(w.cancelButton()->objectName(), QStringLiteral("btnCancel"));
        QVERIFY(w.width() >= 484 && w.height() >= 156);
        QCOMPARE(w.minimumSize(), w.size());
    }

    // From top to bottom, none over another: the title and the bar span the window; the texts
    // and the button keep to the bottom, the button in the middle, as the window grows.
    void controlsFollowTheirAnchors()
    {
        DownloadProgressWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.progressLabel()->setText(QStringLiteral("1 KB of 2 KB"));
        w.statusLabel()->setText(QStringLiteral("Downloading"));
        const QSize start = w.size();
        for (const QSize size : {start, start + QSize(100, 50)}) {
            w.resize(size);
            QTRY_COMPARE(w.size(), size);
            const QList<QWidget *> column = {w.titleLabel(), w.progressBar(), w.progressLabel(),
                                             w.statusLabel(), w.cancelButton()};
            for (qsizetype i = 1; i < column.size(); ++i)
                QVERIFY2(column[i - 1]->geometry().bottom() < column[i]->geometry().top(),
                         qPrintable(column[i]->objectName()));
            for (QWidget *c : {w.titleLabel(), w.progressLabel(), w.statusLabel()})
                QVERIFY(c->width() >= size.width() - 20);
            QVERIFY(w.progressBar()->width() >= size.width() - 50);
            QVERIFY(size.height() - w.cancelButton()->geometry().bottom() <= 10);
            QVERIFY(qAbs(w.cancelButton()->geometry().center().x() - size.width() / 2) <= 2);
        }
    }

    void cancelRecordsTheWishHidesAndTells()
    {
        DownloadProgressWindow w;
        QSignalSpy told(&w, &DownloadProgressWindow::cancelClicked);
        QVERIFY(!w.cancelRequested());
        w.show();
        QTest::mouseClick(w.cancelButton(), Qt::LeftButton);
        QVERIFY(w.cancelRequested());
        QVERIFY(!w.isVisible());
        QCOMPARE(told.size(), 1);
        w.initialise();
        QVERIFY(!w.cancelRequested());
    }

    void progressBeyondAnIntStillShowsItsShare()
    {
        DownloadProgressWindow w;
        w.setProgress(3000000000u, 4000000000u);
        QCOMPARE(double(w.progressBar()->value()) / w.progressBar()->maximum(), 0.75);
        w.setProgress(12, 100);
        QCOMPARE(w.progressBar()->maximum(), 100);
        QCOMPARE(w.progressBar()->value(), 12);
    }
};

WISPLET_TEST_MAIN(TestDownloadProgressWindow)
#include "TestDownloadProgressWindow.moc"
