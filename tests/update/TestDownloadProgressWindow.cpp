// The shared progress window of the safe list update: its look, its anchors and its Cancel.
#include "TestFolder.h"

#include "update/ui/DownloadProgressWindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

class TestDownloadProgressWindow : public QObject {
    Q_OBJECT

private slots:
    void looksAsLaidOut()
    {
        DownloadProgressWindow w;
        QCOMPARE(w.objectName(), QStringLiteral("fDownloadProgress"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Update Safe Site List"));
        QCOMPARE(w.size(), QSize(484, 156));
        QCOMPARE(w.palette().color(QPalette::Window), QColor(220, 239, 59));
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

        QCOMPARE(w.lblTitle->objectName(), QStringLiteral("lblTitle"));
        QCOMPARE(w.lblTitle->text(), QStringLiteral("Downloading Safe Site List from Pellwick"));
        QCOMPARE(w.lblTitle->geometry(), QRect(8, 16, 470, 19));
        QCOMPARE(w.ProgressBar->objectName(), QStringLiteral("ProgressBar"));
        QCOMPARE(w.ProgressBar->geometry(), QRect(24, 40, 435, 13));
        QCOMPARE(w.lblProgress->objectName(), QStringLiteral("lblProgress"));
        QCOMPARE(w.lblProgress->geometry(), QRect(14, 72, 470, 18));
        QCOMPARE(w.lblProgress->font().pixelSize(), 11);
        QVERIFY(w.lblProgress->text().isEmpty());
        QCOMPARE(w.lblStatus->objectName(), QStringLiteral("lblStatus"));
        QCOMPARE(w.lblStatus->geometry(), QRect(8, 78, 470, 26));
        QCOMPARE(w.lblStatus->font().family(), QStringLiteral("Verdana"));
        QCOMPARE(w.lblStatus->font().pixelSize(), 13);
        QVERIFY(!w.lblStatus->font().bold());
        QVERIFY(w.lblStatus->text().isEmpty());
        QCOMPARE(w.btnCancel->objectName(), QStringLiteral("btnCancel"));
        QCOMPARE(w.btnCancel->text(), QStringLiteral("Cancel"));
        QCOMPARE(w.btnCancel->geometry(), QRect(206, 127, 73, 23));
        for (QWidget *c :
             {static_cast<QWidget *>(w.lblTitle), static_cast<QWidget *>(w.ProgressBar),
              static_cast<QWidget *>(w.lblProgress), static_cast<QWidget *>(w.lblStatus),
              static_cast<QWidget *>(w.btnCancel)})
            QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
    }

    void controlsFollowTheirAnchors()
    {
        DownloadProgressWindow w;
        w.show();
        w.resize(584, 206);
        QTRY_COMPARE(w.size(), QSize(584, 206));
        QCOMPARE(w.lblTitle->geometry(), QRect(8, 16, 570, 19));
        QCOMPARE(w.ProgressBar->geometry(), QRect(24, 40, 535, 13));
        QCOMPARE(w.lblProgress->geometry(), QRect(14, 122, 570, 18));
        QCOMPARE(w.lblStatus->geometry(), QRect(8, 128, 570, 26));
        QCOMPARE(w.btnCancel->geometry(), QRect(306, 127, 73, 23));
    }

    void cancelRecordsTheWishAndHides()
    {
        DownloadProgressWindow w;
        QVERIFY(!w.cancelRequested);
        w.show();
        QTest::mouseClick(w.btnCancel, Qt::LeftButton);
        QVERIFY(w.cancelRequested);
        QVERIFY(!w.isVisible());
        w.initialise();
        QVERIFY(!w.cancelRequested);
    }

    void progressBeyondAnIntStillShowsItsShare()
    {
        DownloadProgressWindow w;
        w.setProgress(3000000000u, 4000000000u);
        QCOMPARE(double(w.ProgressBar->value()) / w.ProgressBar->maximum(), 0.75);
        w.setProgress(12, 100);
        QCOMPARE(w.ProgressBar->maximum(), 100);
        QCOMPARE(w.ProgressBar->value(), 12);
    }
};

WISPLET_TEST_MAIN(TestDownloadProgressWindow)
#include "TestDownloadProgressWindow.moc"
