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
        QCOMPARE(w.titleLabel()->geometry(), QRect(8, 16, 470, 19));
        QCOMPARE(w.progressBar()->objectName(), QStringLiteral("ProgressBar"));
        QCOMPARE(w.progressBar()->geometry(), QRect(24, 40, 435, 13));
        QCOMPARE(w.progressLabel()->objectName(), QStringLiteral("lblProgress"));
        QCOMPARE(w.progressLabel()->geometry(), QRect(14, 72, 470, 18));
        QCOMPARE(w.progressLabel()->font().pixelSize(), 11);
        QCOMPARE(w.statusLabel()->objectName(), QStringLiteral("lblStatus"));
        QCOMPARE(w.statusLabel()->geometry(), QRect(8, 78, 470, 26));
        QCOMPARE(w.statusLabel()->font().family(), QStringLiteral("Verdana"));
        QCOMPARE(w.statusLabel()->font().pixelSize(), 13);
        QVERIFY(!w.statusLabel()->font().bold());
        QCOMPARE(w.cancelButton()->objectName(), QStringLiteral("btnCancel"));
        QCOMPARE(w.cancelButton()->geometry(), QRect(206, 127, 73, 23));
    }

    void controlsFollowTheirAnchors()
    {
        DownloadProgressWindow w;
        w.show();
        w.resize(584, 206);
        QTRY_COMPARE(w.size(), QSize(584, 206));
        QCOMPARE(w.titleLabel()->geometry(), QRect(8, 16, 570, 19));
        QCOMPARE(w.progressBar()->geometry(), QRect(24, 40, 535, 13));
        QCOMPARE(w.progressLabel()->geometry(), QRect(14, 122, 570, 18));
        QCOMPARE(w.statusLabel()->geometry(), QRect(8, 128, 570, 26));
        QCOMPARE(w.cancelButton()->geometry(), QRect(306, 127, 73, 23));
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
