// Draws the banner across the top of the main dialog (609x86, 32 bits per pixel) and writes it
// as a PNG: the maker's logo and web address, the program's name with its tagline, and a
// "Learn more" button.
//
// Usage: tallyvane-banner OUTPUT.png   (the repository keeps the result as res/banner.png)
// Runs without a display: QT_QPA_PLATFORM=offscreen.

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <iterator>

namespace {

constexpr int kWidth = 609;
constexpr int kHeight = 86;

// The maker's colours.
const QColor kNavy(0x0b, 0x24, 0x45);
const QColor kDeepBlue(0x12, 0x4a, 0x7c);
const QColor kSky(0x9f, 0xd3, 0xff);
const QColor kAmber(0xf5, 0xa6, 0x23);
const QColor kAmberDark(0xd9, 0x7b, 0x06);

QFont BannerFont(int pixelSize, QFont::Weight weight) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void DrawBackground(QPainter& p) {
    QLinearGradient sky(0, 0, kWidth, kHeight);
    sky.setColorAt(0.0, kNavy);
    sky.setColorAt(1.0, kDeepBlue);
    p.fillRect(0, 0, kWidth, kHeight, sky);

    // Faint rising bars behind the text hint at the charts the program draws from a log.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 14));
    constexpr int kBars[] = {22, 34, 28, 46, 40, 58, 52, 70};
    for (int i = 0; i < int(std::size(kBars)); ++i)
        p.drawRect(QRect(318 + i * 18, kHeight - kBars[i], 12, kBars[i]));

    // A thin amber rule along the bottom edge.
    p.fillRect(0, kHeight - 3, kWidth, 3, kAmber);
}

// The maker's mark: a ring with a vane through it, and the word "Orvella" beside it.
void DrawLogo(QPainter& p) {
    const QRectF ring(16, 13, 40, 40);
    QRadialGradient glow(ring.center(), 24);
    glow.setColorAt(0.0, QColor(255, 255, 255, 60));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(ring.adjusted(-6, -6, 6, 6));

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 5));
    p.drawEllipse(ring.adjusted(2.5, 2.5, -2.5, -2.5));

    QPainterPath vane;
    vane.moveTo(ring.center() + QPointF(-14, 10));
    vane.lineTo(ring.center() + QPointF(13, -13));
    vane.lineTo(ring.center() + QPointF(2, -11));
    vane.moveTo(ring.center() + QPointF(13, -13));
    vane.lineTo(ring.center() + QPointF(11, -2));
    p.setPen(QPen(kAmber, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(vane);

    p.setPen(Qt::white);
    p.setFont(BannerFont(21, QFont::Bold));
    p.drawText(QPointF(64, 41), QStringLiteral("Orvella"));

    p.setPen(kSky);
    p.setFont(BannerFont(11, QFont::Normal));
    p.drawText(QPointF(17, 73), QStringLiteral("www.orvella.example"));

    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.drawLine(QPointF(170.5, 14), QPointF(170.5, kHeight - 14));
}

void DrawProduct(QPainter& p) {
    p.setPen(Qt::white);
    p.setFont(BannerFont(30, QFont::Bold));
    p.drawText(QPointF(188, 44), QStringLiteral("Tallyvane"));

    p.setPen(kSky);
    p.setFont(BannerFont(12, QFont::Normal));
    p.drawText(QPointF(189, 67), QStringLiteral("Convert and analyse your web-server logs"));
}

void DrawButton(QPainter& p) {
    const QRectF button(478.5, 26.5, 112, 32);
    QLinearGradient face(button.topLeft(), button.bottomLeft());
    face.setColorAt(0.0, kAmber.lighter(112));
    face.setColorAt(1.0, kAmberDark);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(button.translated(0, 2), 6, 6);
    p.setPen(QPen(kAmberDark.darker(120), 1));
    p.setBrush(face);
    p.drawRoundedRect(button, 6, 6);

    p.setPen(kNavy);
    p.setFont(BannerFont(13, QFont::Bold));
    p.drawText(button, Qt::AlignCenter, QStringLiteral("Learn more \u203a"));
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("Usage: tallyvane-banner OUTPUT.png\n", stderr);
        return 2;
    }
    QImage banner(kWidth, kHeight, QImage::Format_ARGB32);
    {
        QPainter p(&banner);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        DrawBackground(p);
        DrawLogo(p);
        DrawProduct(p);
        DrawButton(p);
    }
    if (!banner.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "tallyvane-banner: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
