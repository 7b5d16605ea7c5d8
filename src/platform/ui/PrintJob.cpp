#include "platform/ui/PrintJob.h"

#include <QBuffer>
#include <QMutexLocker>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QWebEngineView>
#include <algorithm>
#include <functional>

namespace {
// The sheets are drawn at this resolution at most: sharp on paper, and a sheet of A4 stays
// near 25 MB while it is being compressed.
constexpr int captureDpi = 300;

// Takes the pictures the engine draws; nothing else is ever painted on the device.
class CaptureEngine : public QPaintEngine {
public:
    explicit CaptureEngine(std::function<void(const QImage &)> take)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_take(std::move(take))
    {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &pixmap, const QRectF &) override
    {
        m_take(pixmap.toImage());
    }
    void drawImage(const QRectF &, const QImage &image, const QRectF &,
                   Qt::ImageConversionFlags) override
    {
        m_take(image);
    }
    Type type() const override { return QPaintEngine::User; }

private:
    std::function<void(const QImage &)> m_take;
};
} // namespace

// The printer the engine is given: the real printer's sheet, margins and colours, but each
// sheet the engine draws is kept, compressed, instead of being printed.
class PageCapture : public QPrinter {
public:
    explicit PageCapture(const QPrinter &real)
        : QPrinter(QPrinter::HighResolution)
        , m_engine([this](const QImage &sheet) { keep(sheet); })
    {
        setOutputFormat(QPrinter::PdfFormat);
        setResolution(std::min(real.resolution(), captureDpi));
        setPageLayout(real.pageLayout());
        setColorMode(real.colorMode());
        setCopyCount(1);
        setPageOrder(QPrinter::FirstPageFirst);
    }

    QPaintEngine *paintEngine() const override { return const_cast<CaptureEngine *>(&m_engine); }
    bool newPage() override { return true; }

    QList<QImage> sheets() const
    {
        QMutexLocker lock(&m_mutex);
        QList<QImage> images;
        for (const QByteArray &png : m_sheets)
            images.append(QImage::fromData(png, "PNG"));
        return images;
    }

private:
    void keep(const QImage &sheet)
    {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Fast rather than small: a sheet is mostly white.
        sheet.convertToFormat(QImage::Format_RGB888).save(&buffer, "PNG", 80);
        QMutexLocker lock(&m_mutex);
        m_sheets.append(png);
    }

    CaptureEngine m_engine;
    mutable QMutex m_mutex;
    QList<QByteArray> m_sheets;
};

PrintJob::PrintJob(QWebEngineView *view, QPrinter *printer, const Labels &labels, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_printer(printer)
    , m_labels(labels)
    , m_capture(std::make_unique<PageCapture>(*printer))
{}

PrintJob::~PrintJob() = default;

void PrintJob::start()
{
    connect(m_view, &QWebEngineView::printFinished, this, &PrintJob::engineFinished,
            Qt::SingleShotConnection);
    m_view->print(m_capture.get());
}

void PrintJob::engineFinished(bool ok)
{
    const QList<QImage> sheets = ok ? m_capture->sheets() : QList<QImage>();
    emit finished(ok && !sheets.isEmpty() && paintSheets(m_printer, sheets, m_labels));
}

QString PrintJob::pageText(int page, int pages)
{
    return QStringLiteral("Page %1 of %2").arg(page).arg(pages);
}

bool PrintJob::paintSheets(QPrinter *printer, const QList<QImage> &sheets, const Labels &labels)
{
    const int pages = int(sheets.size());
    QList<int> order;
    const QPageRanges ranges = printer->pageRanges();
    for (int p = 1; p <= pages; ++p)
        if (ranges.isEmpty() || ranges.contains(p))
            order.append(p);
    if (printer->pageOrder() == QPrinter::LastPageFirst)
        std::reverse(order.begin(), order.end());
    // Copies are made here, as the engine made them; the printer is asked for one.
    const int copies = std::max(1, printer->copyCount());
    const bool collate = printer->collateCopies();
    QList<int> sequence;
    for (int c = 0; c < (collate ? copies : 1); ++c)
        for (int p : order)
            for (int k = 0; k < (collate ? 1 : copies); ++k)
                sequence.append(p);

    const bool wasFullPage = printer->fullPage();
    const int askedCopies = printer->copyCount();
    printer->setCopyCount(1);
    printer->setFullPage(true);
    QPainter painter;
    const bool opened = painter.begin(printer);
    if (opened) {
        const int dpi = printer->resolution();
        const QRectF sheet = printer->pageLayout().fullRectPixels(dpi);
        const QMarginsF m = printer->pageLayout().marginsPixels(dpi);
        const QRectF content = sheet.marginsRemoved(m);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(9);
        painter.setFont(font);
        const QFontMetricsF metrics(font, printer);
        const qreal width = sheet.width() - m.left() - m.right();
        // The two texts of a line share it; the left one gives way.
        auto line = [&](qreal top, qreal height, const QString &left, const QString &right) {
            const QRectF box(sheet.left() + m.left(), top, width, height);
            const qreal rightWidth = metrics.horizontalAdvance(right);
            const qreal room =
                std::max<qreal>(0, width - rightWidth - metrics.averageCharWidth() * 3);
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(left, Qt::ElideRight, room));
            painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, right);
        };
        bool first = true;
        for (int p : sequence) {
            if (!first)
                printer->newPage();
            first = false;
            // The engine lays the page out to the size inside the margins.
            const QImage &page = sheets.at(p - 1);
            painter.drawImage(
                QRectF(content.topLeft(),
                       QSizeF(page.size()).scaled(content.size(), Qt::KeepAspectRatio)),
                page);
            painter.setPen(Qt::black);
            line(sheet.top(), m.top(), labels.title, pageText(p, pages));
            line(sheet.bottom() - m.bottom(), m.bottom(), labels.address, labels.date);
        }
        painter.end();
    }
    printer->setFullPage(wasFullPage);
    printer->setCopyCount(askedCopies);
    return opened;
}
