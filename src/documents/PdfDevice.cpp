/*
 * Writes the pages to a PDF file through a QPdfWriter at 1440 dpi, so each device pixel is a twip.
 * begin creates the writer and starts painting; end ends painting and destroys the writer, then
 * checks that the file exists and is not empty. A failed begin, abort and a destructor reached
 * while the writer still exists all remove the file.
 */
#include "documents/PdfDevice.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>

namespace quorvel::documents {

namespace {
constexpr int kDpi = 1440;
constexpr double kMarginTwips = 360;
}  // namespace

PdfDevice::PdfDevice(QString path, QString title)
    : m_path(std::move(path)), m_title(std::move(title)) {}

PdfDevice::~PdfDevice() {
    // The writer still exists only between begin and end, so this aborts a document that was never
    // ended.
    if (m_writer)
        abort();
}

bool PdfDevice::begin(Orientation orientation) {
    m_writer = std::make_unique<QPdfWriter>(m_path);
    m_writer->setResolution(kDpi);
    m_writer->setTitle(m_title);
    m_writer->setCreator(QStringLiteral("Quorvel"));
    // 360 twips / 20 gives 18 points on each side.
    const double margin = kMarginTwips / 20.0;  // points
    m_writer->setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4),
        orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(margin, margin, margin, margin), QPageLayout::Point));
    if (beginPainting(m_writer.get(), kDpi))
        return true;
    m_writer.reset();
    QFile::remove(m_path);
    return false;
}

void PdfDevice::newPage() {
    m_writer->newPage();
}

QSize PdfDevice::printableSize() const {
    if (!m_writer)
        return {};
    // Pixels at 1440 dpi are twips. Before begin there is no layout, so the size is empty.
    const QRect r = m_writer->pageLayout().paintRectPixels(kDpi);
    return r.size();
}

bool PdfDevice::end() {
    if (!m_writer)
        return false;
    const bool ok = endPainting();
    m_writer.reset();  // flushes and closes the file
    const QFileInfo written(m_path);
    return ok && written.exists() && written.size() > 0;
}

void PdfDevice::abort() {
    endPainting();
    m_writer.reset();
    QFile::remove(m_path);
}

}  // namespace quorvel::documents
