#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class QPrinter;
class QWebEngineView;
class PageCapture;

// One print of what a view shows, with the page setup of the browser control: the page is laid
// out inside the printer's margins, and every sheet gets a header in its top margin
// (the title at the left, "Page p of P" at the right) and a footer in its bottom margin (the
// address at the left, the date at the right).
//
// The engine draws each sheet as a picture on a device of ours (on its own thread), and the
// sheets are then painted on the printer with the header and footer, so P is known from the
// first sheet on. The printer's page ranges, copies and page order apply to the sheets.
class PrintJob : public QObject {
    Q_OBJECT
public:
    struct Labels {
        QString title;
        QString address;
        QString date;
    };

    PrintJob(QWebEngineView *view, QPrinter *printer, const Labels &labels,
             QObject *parent = nullptr);
    ~PrintJob() override;

    // Starts the print; finished() follows once.
    void start();

    // "Page p of P".
    static QString pageText(int page, int pages);
    // Paints the sheets on the printer with their headers and footers; false when the printer
    // cannot be opened.
    static bool paintSheets(QPrinter *printer, const QList<QImage> &sheets, const Labels &labels);

signals:
    void finished(bool ok);

private:
    void engineFinished(bool ok);

    QWebEngineView *m_view;
    QPrinter *m_printer;
    Labels m_labels;
    std::unique_ptr<PageCapture> m_capture;
};
