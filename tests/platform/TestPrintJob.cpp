// The sheets of a print painted on a PDF printer with their headers and footers, read back with
// pdftotext: which sheets, in which order, how many times, and what each one says.
#include "TestFolder.h"

#include "platform/ui/PrintJob.h"

#include <QApplication>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A sheet as the engine would draw it: white, with a mark.
QImage sheet()
{
    QImage image(600, 800, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(20, 20, 100, 40, Qt::black);
    return image;
}
} // namespace

class TestPrintJob : public QObject {
    Q_OBJECT

private slots:
    void sheets_data()
    {
        QTest::addColumn<QString>("ranges"); // the print dialog's pages, "" for all
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<bool>("lastFirst");
        QTest::addColumn<QList<int>>("printed"); // the page numbers of the sheets, in order
        QTest::newRow("all pages") << "" << 1 << false << false << QList<int>{1, 2, 3};
        QTest::newRow("some pages keep their numbers")
            << "2-3" << 1 << false << false << QList<int>{2, 3};
        QTest::newRow("last page first") << "" << 1 << false << true << QList<int>{3, 2, 1};
        QTest::newRow("two copies collated")
            << "1,3" << 2 << true << false << QList<int>{1, 3, 1, 3};
        QTest::newRow("two copies of each page")
            << "1,3" << 2 << false << false << QList<int>{1, 1, 3, 3};
    }

    void sheets()
    {
        QFETCH(QString, ranges);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(bool, lastFirst);
        QFETCH(QList<int>, printed);
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        printer.setPageMargins(QMarginsF(19.05, 19.05, 19.05, 19.05), QPageLayout::Millimeter);
        if (!ranges.isEmpty())
            printer.setPageRanges(QPageRanges::fromString(ranges));
        printer.setCopyCount(copies);
        printer.setCollateCopies(collate);
        printer.setPageOrder(lastFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
        const PrintJob::Labels labels{QStringLiteral("A Title"),
                                      QStringLiteral("http://kids.example/page"),
                                      QStringLiteral("7 Mar 2026")};
        QVERIFY(PrintJob::paintSheets(&printer, {sheet(), sheet(), sheet()}, labels));
        // The printer is left as it was asked for.
        QCOMPARE(printer.copyCount(), copies);
        QVERIFY(!printer.fullPage());

        QProcess text;
        text.start(pdftotext, {QStringLiteral("-layout"), dir.filePath(QStringLiteral("out.pdf")),
                               QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        QStringList pages = QString::fromUtf8(text.readAllStandardOutput())
                                .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        QCOMPARE(pages.size(), printed.size());
        for (int i = 0; i < printed.size(); ++i) {
            const QStringList lines = pages.at(i).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QCOMPARE(lines.first().simplified(),
                     QStringLiteral("A Title Page %1 of 3").arg(printed.at(i)));
            QCOMPARE(lines.last().simplified(),
                     QStringLiteral("http://kids.example/page 7 Mar 2026"));
        }
    }

    void longTitleGivesWayToThePageNumber()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        const PrintJob::Labels labels{QString(400, QLatin1Char('T')), QStringLiteral("http://a/"),
                                      QStringLiteral("today")};
        QVERIFY(PrintJob::paintSheets(&printer, {sheet()}, labels));
        QProcess text;
        text.start(pdftotext, {QStringLiteral("-layout"), dir.filePath(QStringLiteral("out.pdf")),
                               QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString first =
            QString::fromUtf8(text.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(first.simplified().endsWith(QStringLiteral("Page 1 of 1")), qPrintable(first));
        QVERIFY(first.contains(QStringLiteral("TTTT")));
        QVERIFY(!first.contains(QString(400, QLatin1Char('T'))));
    }

    void printerThatCannotBeOpenedFails()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QStringLiteral("/nonexistent/folder/out.pdf"));
        QVERIFY(!PrintJob::paintSheets(&printer, {sheet()}, {}));
    }
};

WISPLET_TEST_MAIN(TestPrintJob)
#include "TestPrintJob.moc"
