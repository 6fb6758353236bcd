#pragma once

#include <QPdfWriter>
#include <memory>

#include "documents/PainterDevice.h"

namespace quorvel::documents {

// A PDF file: A4, 1440 dots per inch (one unit is one twip), 360-twip
// margins. Fonts are embedded.
class PdfDevice : public PainterDevice {
public:
    PdfDevice(QString path, QString title);
    ~PdfDevice() override;

    bool begin(Orientation orientation) override;
    void newPage() override;
    QSize printableSize() const override;
    bool end() override;
    void abort() override;

    const QString& path() const { return m_path; }

private:
    QString m_path;
    QString m_title;
    std::unique_ptr<QPdfWriter> m_writer;
};

}  // namespace quorvel::documents
