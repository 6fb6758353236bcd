/*
 * Draws the progress window's animation with QPainter rather than playing clip files, and builds
 * the window that stacks it above a label and a progress bar. A timer moves the frame index
 * forward, modulo eight, every 120 ms and repaints. paintEvent picks a scene from the clip name
 * given to tocar and slides one element across the width according to that frame. The window
 * ignores close requests until fechar sets its flag; fechar then stops the animation, hides the
 * window and schedules its deletion.
 */
#include "connlib/frmBarraDeProgresso.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace quorlink {

namespace {

// Frame count: paintEvent spreads these frames evenly over the widget's width, and the timer wraps
// the index back to 0 after the last one.
constexpr int kQuadros = 8;

void desenharPagina(QPainter& p, QPointF at, QColor cor) {
    const QRectF r(at, QSizeF(18, 24));
    p.setBrush(cor);
    p.drawRect(r);
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(r.left() + 3, r.top() + 6 + 5 * i),
                   QPointF(r.right() - 3, r.top() + 6 + 5 * i));
}

void desenharComputador(QPainter& p, QPointF at) {
    p.setBrush(QColor(200, 220, 255));
    p.drawRect(QRectF(at, QSizeF(30, 22)));
    p.drawRect(QRectF(at + QPointF(8, 24), QSizeF(14, 4)));
}

void desenharLupa(QPainter& p, QPointF centro) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(centro, 7, 7);
    p.drawLine(centro + QPointF(5, 5), centro + QPointF(11, 11));
    // Puts back the 1-pixel pen that paintEvent sets. The lens draws with 2, and anything drawn
    // after it would otherwise keep the thick pen.
    p.setPen(QPen(Qt::black, 1));
}

void desenharPasta(QPainter& p, QPointF at) {
    p.setBrush(QColor(240, 200, 80));
    p.drawRect(QRectF(at, QSizeF(34, 24)));
    p.drawRect(QRectF(at + QPointF(0, -4), QSizeF(12, 4)));
}

}  // namespace

AnimacaoDeProgresso::AnimacaoDeProgresso(QWidget* parent)
    : QWidget(parent), m_timer(new QTimer(this)) {
    m_timer->setInterval(120);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Counts 0 to 7 and then starts again at 0, so the picture loops for as long as the timer
        // runs.
        m_quadro = (m_quadro + 1) % kQuadros;
        update();
    });
}

bool AnimacaoDeProgresso::existe(const QString& clip) {
    static const QStringList clips{QStringLiteral("findcomp.avi"), QStringLiteral("findfile.avi"),
                                   QStringLiteral("downnet.avi"),
                                   QStringLiteral("filedelpermanente.avi"),
                                   QStringLiteral("filemove.avi")};
    // The name is lower-cased first, so FINDFILE.AVI and findfile.avi are both known.
    return clips.contains(clip.toLower());
}

void AnimacaoDeProgresso::tocar(const QString& clip) {
    // Stored lower-cased so that paintEvent's exact comparisons match any casing. A clip with no
    // scene below still runs the timer but draws nothing.
    m_clip = clip.toLower();
    m_quadro = 0;
    m_timer->start();
    update();
}

void AnimacaoDeProgresso::parar() {
    m_timer->stop();
}

bool AnimacaoDeProgresso::tocando() const {
    return m_timer->isActive();
}

void AnimacaoDeProgresso::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    // Leaves room at both sides for the moving element. With a width of 272, passo is 192/7 ≈
    // 27.4, so x runs from 20 on frame 0 to 212 on frame 7.
    const qreal passo = (width() - 80) / qreal(kQuadros - 1);
    const qreal x = 20 + passo * m_quadro;
    if (m_clip == QStringLiteral("findcomp.avi")) {
        desenharComputador(p, QPointF(width() / 2.0 - 15, 14));
        desenharLupa(p, QPointF(x + 10, 26));
    } else if (m_clip == QStringLiteral("findfile.avi")) {
        for (int i = 0; i < 4; ++i)
            desenharPagina(p, QPointF(30 + i * 55, 16), Qt::white);
        desenharLupa(p, QPointF(x + 10, 28));
    } else if (m_clip == QStringLiteral("downnet.avi")) {
        p.setBrush(QColor(120, 180, 240));
        p.drawEllipse(QPointF(24, 30), 16, 16);
        desenharComputador(p, QPointF(width() - 50, 16));
        desenharPagina(p, QPointF(x + 20, 18), Qt::white);
    } else if (m_clip == QStringLiteral("filedelpermanente.avi")) {
        // Odd frames drop the page by 2 pixels, which gives it a small bounce as it moves.
        desenharPagina(p, QPointF(x, 18 + (m_quadro % 2) * 2), Qt::white);
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(QRectF(width() - 46, 20, 26, 30));
    } else if (m_clip == QStringLiteral("filemove.avi")) {
        desenharPasta(p, QPointF(10, 22));
        desenharPasta(p, QPointF(width() - 46, 22));
        desenharPagina(p, QPointF(x + 20, 14), Qt::white);
    }
}

// CustomizeWindowHint together with only WindowTitleHint gives a title bar without the system
// buttons; closeEvent also blocks other ways of closing.
frmBarraDeProgresso::frmBarraDeProgresso()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      pgbBarraDeProgresso(new QProgressBar(this)),
      lblBarraDeProgresso(new QLabel(this)),
      aniBarraDeProgresso(new AnimacaoDeProgresso(this)) {
    setObjectName(QStringLiteral("frmBarraDeProgresso"));
    pgbBarraDeProgresso->setObjectName(QStringLiteral("pgbBarraDeProgresso"));
    lblBarraDeProgresso->setObjectName(QStringLiteral("lblBarraDeProgresso"));
    aniBarraDeProgresso->setObjectName(QStringLiteral("aniBarraDeProgresso"));
    QFont fonte(QStringLiteral("Verdana"));
    fonte.setPointSize(8);
    lblBarraDeProgresso->setFont(fonte);
    pgbBarraDeProgresso->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(aniBarraDeProgresso);
    layout->addWidget(lblBarraDeProgresso);
    layout->addWidget(pgbBarraDeProgresso);
    setFixedSize(320, 140);
}

void frmBarraDeProgresso::ConfigurarBarraDeProgresso() {
    setWindowTitle(QString());
    // Stops any animation still running from earlier use of the window.
    aniBarraDeProgresso->parar();
}

void frmBarraDeProgresso::fechar() {
    m_podeFechar = true;
    aniBarraDeProgresso->parar();
    hide();
    // The window is released later by the event loop, so callers must not touch it after fechar.
    deleteLater();
}

void frmBarraDeProgresso::closeEvent(QCloseEvent* event) {
    // Only the library closes it, when the work is over.
    if (m_podeFechar)
        event->accept();
    else
        event->ignore();
}

}  // namespace quorlink
