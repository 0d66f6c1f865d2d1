// Draws every image of the installation with QPainter, so the image tree is made the same
// way on every build: pendant_imagegen OUTPUT_DIR [FONT_DIR]
//
// One look throughout: action blue #3672DF with border #2E5599 for a normal control, light
// blue #78C3FF with border #5B86A8 pressed, grey #D6D6D6 with border #B3B3B3 disabled, amber
// #FFC107 for on, dark grey for off.

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {

// Renders the button, icon, robot, lamp and connector pictures into in-memory images and writes
// them below one output directory. main fills in the output root and font family, both globals,
// and then calls the group functions in turn. These hand draw a relative path, a pixel size and a
// lambda that paints; draw prepares the canvas, runs the lambda and passes the result to save,
// which counts successes and remembers failures for the exit code. Helpers such as button, arrow
// and text leave the painter's pen, brush or font changed, so code that paints after them must set
// its own again.
const QColor kBlue(0x36, 0x72, 0xDF);
const QColor kBlueBorder(0x2E, 0x55, 0x99);
const QColor kPressed(0x78, 0xC3, 0xFF);
const QColor kPressedBorder(0x5B, 0x86, 0xA8);
const QColor kDisabled(0xD6, 0xD6, 0xD6);
const QColor kDisabledBorder(0xB3, 0xB3, 0xB3);
const QColor kGrey(0x6E, 0x6E, 0x6E);
const QColor kAmber(0xFF, 0xC1, 0x07);
const QColor kDark(0x20, 0x38, 0x64);
const QColor kTab(0x44, 0x72, 0xC4);
const QColor kPanel(0xCC, 0xE1, 0xF1);
const QColor kWhite(Qt::white);
const QColor kOffLamp(0x55, 0x5B, 0x63);

// Disabled and Grey are separate looks: Disabled is the pale, inactive control, while Grey is a
// darker fill used for the tab that is not chosen.
enum class State { Normal, Pressed, Disabled, Grey };

// The three colours that vary with the state. glyph is for whatever is drawn on top of the fill,
// so it turns dark on the light pressed fill and is white on the others.
struct Look {
    QColor fill, border, glyph;
};

// Normal breaks out to the final return instead of returning inside the switch, so every path
// yields a value. With no default label, a compiler that checks enum switches can point out a
// newly added State.
Look lookOf(State s) {
    switch (s) {
        case State::Pressed:
            return {kPressed, kPressedBorder, kDark};
        case State::Disabled:
            return {kDisabled, kDisabledBorder, kWhite};
        case State::Grey:
            return {kGrey, QColor(0x4D, 0x4D, 0x4D), kWhite};
        case State::Normal:
            break;
    }
    return {kBlue, kBlueBorder, kWhite};
}

// Set by main before the first draw; save puts it in front of each relative path.
QString gOut;
// The preferred family. main replaces it when the font database does not know it, and that must
// happen before any text is painted, because font() reads it on each call.
QString gFamily = QStringLiteral("esamanru");
int gWritten = 0;
// Set on a failed write and never cleared, so one bad file makes the whole run return 1 even
// though the later images are still attempted.
bool gFailed = false;

void save(const QImage& img, const QString& rel) {
    const QString path = gOut + QLatin1Char('/') + rel;
    // The writer does not create directories, so the parent of the target is made first; for
    // "Main/logo.png" that is Main below the output root. A directory that cannot be made shows up
    // as a failed write just below.
    QDir().mkpath(QFileInfo(path).path());
    // The format is named explicitly from the suffix: ".ico" selects the icon writer and any other
    // name is written as PNG.
    QImageWriter w(path, rel.endsWith(QLatin1String(".ico")) ? "ico" : "png");
    if (!w.write(img)) {
        std::fprintf(stderr, "pendant_imagegen: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(w.errorString()));
        gFailed = true;
        return;
    }
    ++gWritten;
}

// Paints into a transparent image of the given size and saves it.
void draw(const QString& rel, int w, int h, const std::function<void(QPainter&, QRectF)>& f) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage of a given size holds uninitialised pixels. Clearing it gives the transparent
    // corners around rounded shapes, and gear relies on it for its see-through hole.
    img.fill(Qt::transparent);
    {
        // The inner block ends the painter before save reads the image; a painter still active on
        // it could leave drawing unfinished. It also means that each picture starts with a fresh
        // painter, so lambdas may leave transforms and pens changed.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        f(p, QRectF(0, 0, w, h));
    }
    save(img, rel);
}

QFont font(qreal px, bool bold = true) {
    QFont f(gFamily);
    // Sizes are in pixels, not points, so the text does not depend on the screen's DPI. QFont
    // rejects a pixel size of zero or less, hence the lower bound of 1 for strongly scaled-down
    // labels.
    f.setPixelSize(qMax(1, qRound(px)));
    f.setBold(bold);
    return f;
}

void text(QPainter& p, const QRectF& r, const QString& t, const QColor& c, qreal px,
          int flags = Qt::AlignCenter, bool bold = true) {
    // Font and pen stay set after the call, while the brush is untouched. A shape drawn next
    // without its own pen would get an outline in the text colour.
    p.setFont(font(px, bold));
    p.setPen(c);
    p.drawText(r, flags | Qt::TextWordWrap, t);
}

void button(QPainter& p, QRectF r, const Look& l, qreal radius = 10, qreal bw = 3) {
    // A pen is centred on its path, so half the border would fall outside the rectangle. Shrinking
    // by bw / 2 keeps it inside: with a 110 x 104 rectangle and bw 3 the path runs from 1.5 to
    // 108.5 across, and the border's outer edge lies exactly on the rectangle.
    r.adjust(bw / 2, bw / 2, -bw / 2, -bw / 2);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // The top is 12 percent brighter than the fill and fades to the plain fill at the bottom, so a
    // single colour per state is enough for the raised look.
    g.setColorAt(0, l.fill.lighter(112));
    g.setColorAt(1, l.fill);
    p.setBrush(g);
    p.setPen(QPen(l.border, bw));
    p.drawRoundedRect(r, radius, radius);
}

// A straight arrow from `from` to `to`.
void arrow(QPainter& p, QPointF from, QPointF to, const QColor& c, qreal width) {
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
    const QLineF line(from, to);
    const qreal head = width * 2.6;
    // Built from tip to tail so that shortening it to the head length leaves p2 at the middle of
    // the head's base. For an arrow from (0,0) to (100,0) of width 10 the head is 26 long and p2
    // is (74,0).
    QLineF back(to, from);
    back.setLength(head);
    // The shaft stops at the base of the head, not at `to`; otherwise its round, full-width end
    // would stick out around the sharp tip.
    p.drawLine(from, back.p2());
    const qreal a = qDegreesToRadians(line.angle());
    // n is the unit vector at right angles to the arrow. In the example the angle is 0, so n is
    // (0,-1) and the base corners lie 26 * 0.8 = 20.8 to either side, at (74,20.8) and (74,-20.8).
    const QPointF n(-qSin(a), -qCos(a));  // Qt's angle is counter-clockwise, y down
    QPolygonF tri;
    tri << to << back.p2() + QPointF(-n.x(), -n.y()) * head * 0.8 << back.p2() + n * head * 0.8;
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(tri);
}

// A circular arrow around `c`; positive sweeps counter-clockwise.
void curvedArrow(QPainter& p, QPointF c, qreal radius, qreal startDeg, qreal sweepDeg,
                 const QColor& col, qreal width) {
    QRectF box(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    p.setPen(QPen(col, width, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    // Moves to the start of the arc without drawing. Without it, arcTo would first join the path's
    // initial point (0,0) to the arc with a straight line.
    path.arcMoveTo(box, startDeg);
    // The stroke covers 85 percent of the sweep and the head begins at 80 percent, so they overlap
    // and no gap shows. With start -60 and sweep 300 the stroke ends at 195 degrees, the head's
    // base is at 180 and its tip at 240.
    path.arcTo(box, startDeg, sweepDeg * 0.85);
    p.drawPath(path);
    const qreal endDeg = startDeg + sweepDeg;
    const qreal ea = qDegreesToRadians(endDeg), ma = qDegreesToRadians(startDeg + sweepDeg * 0.8);
    // Angles grow counter-clockwise but y grows downwards, so the sine is subtracted. The same
    // holds for base and radial below.
    const QPointF tip(c.x() + radius * qCos(ea), c.y() - radius * qSin(ea));
    const QPointF base(c.x() + radius * qCos(ma), c.y() - radius * qSin(ma));
    const QPointF radial(qCos(ma), -qSin(ma));
    QPolygonF tri;
    // The base corners lie on the radius through the base point, 1.6 widths inside and outside the
    // circle, while the tip is on the circle itself. A negative sweep needs no special case, since
    // both angles are derived from its sign.
    tri << tip << base + radial * width * 1.6 << base - radial * width * 1.6;
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    p.drawPolygon(tri);
}

void plusMinus(QPainter& p, QPointF c, qreal s, bool plus, const QColor& col) {
    // The stroke is a quarter of s and its round ends add another eighth at each side, so s = 34
    // gives a bar 34 + 8.5 = 42.5 pixels long.
    p.setPen(QPen(col, s / 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() - s / 2, c.y()), QPointF(c.x() + s / 2, c.y()));
    if (plus)
        p.drawLine(QPointF(c.x(), c.y() - s / 2), QPointF(c.x(), c.y() + s / 2));
}

// ---- backgrounds and brand ------------------------------------------------------------

void logoMark(QPainter& p, QRectF r, const QColor& ink, const QColor& accent) {
    // All proportions come from the height; the width only limits the caption, which starts 1.05
    // heights from the left. In a 500 x 120 rectangle the caption begins 126 pixels in and has 374
    // pixels left, so a much narrower rectangle would make it wrap.
    const qreal h = r.height();
    // a small arm: base, two links, gripper
    const QPointF b(r.left() + h * 0.35, r.bottom() - h * 0.12);
    const QPointF s(b.x(), r.top() + h * 0.45), e(r.left() + h * 0.85, r.top() + h * 0.2);
    p.setPen(QPen(accent, h * 0.13, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(b, s);
    p.drawLine(s, e);
    p.setPen(Qt::NoPen);
    // The shoulder disc and the foot are painted after the two links, so they cover the ends of
    // the strokes.
    p.setBrush(ink);
    p.drawEllipse(s, h * 0.11, h * 0.11);
    p.drawRect(QRectF(b.x() - h * 0.25, b.y() - h * 0.04, h * 0.5, h * 0.1));
    text(p, QRectF(r.left() + h * 1.05, r.top(), r.width() - h * 1.05, h), QStringLiteral("KORU"),
         ink, h * 0.62, Qt::AlignLeft | Qt::AlignVCenter);
}

void backgrounds() {
    draw("Main/TP_GUI_BG.png", 1280, 800, [](QPainter& p, QRectF r) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(0xF2, 0xF6, 0xFB));
        g.setColorAt(1, kPanel);
        p.fillRect(r, g);
        p.setPen(QPen(QColor(255, 255, 255, 90), 1));
        for (int x = 0; x < 1280; x += 40)
            p.drawLine(x, 0, x, 800);
        for (int y = 0; y < 800; y += 40)
            p.drawLine(0, y, 1280, y);
    });
    draw("Main/home_loading.png", 1280, 800, [](QPainter& p, QRectF r) {
        QLinearGradient g(r.topLeft(), r.bottomRight());
        g.setColorAt(0, kDark);
        g.setColorAt(1, kBlueBorder);
        p.fillRect(r, g);
        p.setPen(QPen(QColor(255, 255, 255, 25), 2));
        // No brush has been set yet, so the circles stay outlines. Their radii run from 60 to 60 +
        // 11 * 45 = 555, and the larger ones are cut off by the image edge.
        for (int i = 0; i < 12; ++i)
            p.drawEllipse(QPointF(300, 420), 60.0 + i * 45, 60.0 + i * 45);
        logoMark(p, QRectF(90, 300, 500, 120), kWhite, kAmber);
        text(p, QRectF(90, 440, 640, 60), QStringLiteral("Teaching Pendant"), kWhite, 40,
             Qt::AlignLeft | Qt::AlignVCenter);
        text(p, QRectF(90, 510, 640, 40), QStringLiteral("Starting, please wait..."),
             QColor(0xCC, 0xE1, 0xF1), 24, Qt::AlignLeft | Qt::AlignVCenter, false);
        p.setPen(Qt::NoPen);
        // Black at alpha 60 of 255, so the gradient and rings stay visible through this panel. It
        // has to come after them to darken them.
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawRoundedRect(QRectF(780, 100, 480, 260), 14, 14);
    });
    draw("Main/logo.png", 200, 54,
         [](QPainter& p, QRectF r) { logoMark(p, r.adjusted(6, 4, -4, -4), kDark, kBlue); });
    draw("Main/menubar.png", 64, 64, [](QPainter& p, QRectF r) {
        button(p, r.adjusted(2, 2, -2, -2), lookOf(State::Normal), 14);
        p.setBrush(kWhite);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(18, 12, 28, 40), 5, 5);
        // The parts are stacked: white body first, then the blue and amber details on top of it.
        p.setBrush(kBlue);
        p.drawRect(QRectF(22, 16, 20, 14));
        p.setBrush(kAmber);
        p.drawEllipse(QPointF(32, 42), 5, 5);
    });
    draw("Main/program.png", 65, 65, [](QPainter& p, QRectF) {
        p.setPen(QPen(kDark, 4));
        p.setBrush(kWhite);
        p.drawRoundedRect(QRectF(12, 8, 41, 50), 4, 4);
        for (int i = 0; i < 4; ++i)
            p.drawLine(20, 20 + i * 9, 45, 20 + i * 9);
    });
    // The one name here that ends in .ico, which makes save use the icon writer.
    draw("Sub/run.ico", 64, 64, [](QPainter& p, QRectF) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(4, 4, 56, 56));
        QPolygonF tri;
        tri << QPointF(25, 18) << QPointF(47, 32) << QPointF(25, 46);
        p.setBrush(kWhite);
        p.drawPolygon(tri);
    });
}

// ---- robot sketches (home page pictures and joint pictures) ---------------------------

struct Sketch {
    QPainter& p;
    qreal s;  // stroke scale
    bool labels;
    // Counts the calls to jnt even with labels off. A new Sketch is made for each picture, so the
    // numbering restarts at J1.
    int joint = 0;

    void base(QPointF c, qreal w) {
        p.setPen(QPen(kDark, 2 * s));
        p.setBrush(kGrey);
        // The block reaches from 14 units above c to 4 below. With c at y 228 its top is at 214,
        // which is where the legs and columns standing on it begin.
        p.drawRoundedRect(QRectF(c.x() - w / 2, c.y() - 14 * s, w, 18 * s), 4 * s, 4 * s);
    }
    void link(QPointF a, QPointF b, qreal w = 16) {
        // Two strokes on the same line: the wider one in the border colour stays visible for 2
        // units on each side of the blue one. Round ends let successive links meet at an angle
        // without a notch.
        p.setPen(QPen(kBlueBorder, (w + 4) * s, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
        p.setPen(QPen(kBlue, w * s, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
    }
    void rail(QRectF r) {
        p.setPen(QPen(kDark, 2 * s));
        p.setBrush(QColor(0xB3, 0xB3, 0xB3));
        p.drawRoundedRect(r, 3 * s, 3 * s);
        p.setPen(QPen(kGrey, 1 * s, Qt::DashLine));
        // The dashed centre line follows the longer side, so one helper serves both horizontal
        // rails and vertical columns; a square would get a vertical line.
        if (r.width() > r.height())
            p.drawLine(QPointF(r.left() + 4 * s, r.center().y()),
                       QPointF(r.right() - 4 * s, r.center().y()));
        else
            p.drawLine(QPointF(r.center().x(), r.top() + 4 * s),
                       QPointF(r.center().x(), r.bottom() - 4 * s));
    }
    // A joint; with labels on, numbered J1, J2, ... in call order.
    void jnt(QPointF c, qreal r = 12) {
        // Raised before the label is drawn, so the first joint reads J1. The order of the jnt
        // calls is therefore part of the picture's meaning, not just of its layering.
        ++joint;
        p.setPen(QPen(kWhite, 2 * s));
        p.setBrush(kDark);
        p.drawEllipse(c, r * s, r * s);
        if (labels) {
            // labels stay inside the picture: right of the joint, or left near the right edge
            const bool left = c.x() > 130 * s;
            // Both placements leave 3 units between the joint's radius and the 34-unit box. A
            // joint at x 175 with r 8 gets its box from 130 to 164; one at x 130 with r 12 still
            // goes right, from 145 to 179, inside the 200-unit width.
            const QRectF box(left ? c.x() - (r + 37) * s : c.x() + (r + 3) * s, c.y() - 11 * s,
                             34 * s, 22 * s);
            p.setPen(Qt::NoPen);
            p.setBrush(kAmber);
            p.drawRoundedRect(box, 5 * s, 5 * s);
            text(p, box, QStringLiteral("J%1").arg(joint), Qt::black, 14 * s);
        }
    }
    void gripper(QPointF c) {
        p.setPen(QPen(kDark, 4 * s, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c, c + QPointF(0, 10 * s));
        p.drawLine(c + QPointF(-9 * s, 10 * s), c + QPointF(9 * s, 10 * s));
        p.drawLine(c + QPointF(-9 * s, 10 * s), c + QPointF(-9 * s, 22 * s));
        p.drawLine(c + QPointF(9 * s, 10 * s), c + QPointF(9 * s, 22 * s));
    }
};

enum class Robot { SixAxis, Scara, Delta, Cartesian, Bxlm, Huv, Pnb, Pwb, Rqmy, Rqmn, Rqmnu };

// Sketches the robot in a box of logical size 200 x 240 scaled to `r`.
void sketch(QPainter& p, const QRectF& r, Robot kind, bool labels) {
    // The smaller ratio wins, so the whole box fits and keeps its shape. For the 168 x 270 area of
    // the joint pictures that is min(0.84, 1.125) = 0.84; for the 320 x 320 area of the home
    // pictures it is min(1.6, 1.333) = 1.333.
    const qreal s = qMin(r.width() / 200.0, r.height() / 240.0);
    p.save();
    // Centres the scaled box in r. The painter is only translated, not scaled, which is why every
    // coordinate below must go through P or be multiplied by s.
    p.translate(r.center().x() - 100 * s, r.center().y() - 120 * s);
    Sketch k{p, s, labels};
    auto P = [s](qreal x, qreal y) { return QPointF(x * s, y * s); };
    // A SCARA arm: column from y0 to shoulder height, two links, quill.
    auto scara = [&](QPointF foot, qreal top, int extraWrist) {
        // foot and top are already scaled. The wrist ends up 115 units right of the foot and 16
        // below the shoulder, so a foot at x 50 puts it at x 165, still inside the 200-unit box.
        k.link(foot, QPointF(foot.x(), top), 20);
        const QPointF sh(foot.x(), top), el(sh.x() + 60 * s, top + 8 * s),
            wr(el.x() + 55 * s, top + 16 * s);
        k.link(sh, el, 16);
        k.link(el, wr, 14);
        k.link(wr, wr + QPointF(0, 50 * s), 8);
        // Joints follow the links so that the discs lie on top. The arm adds three joints, or four
        // with extraWrist, to whatever number the caller has already reached.
        k.jnt(sh);
        k.jnt(el);
        k.jnt(wr + QPointF(0, 24 * s), 9);
        if (extraWrist)
            k.jnt(wr + QPointF(0, 50 * s), 8);
        k.gripper(wr + QPointF(0, 52 * s));
    };
    switch (kind) {
        case Robot::SixAxis: {
            k.base(P(70, 228), 90 * s);
            // j4 lies practically on the straight line from j3 to j5 (at x 150 that line is at y
            // 94.5), so one link serves as the forearm. Moving any of the three means moving the
            // others, or the disc leaves the arm.
            const QPointF j1 = P(70, 205), j2 = P(70, 150), j3 = P(120, 70), j4 = P(150, 95),
                          j5 = P(175, 115);
            k.link(j1, j2, 24);
            k.link(j2, j3, 18);
            k.link(j3, j5, 14);
            k.link(j5, P(175, 145), 10);
            k.jnt(j1, 13);
            k.jnt(j2);
            k.jnt(j3);
            k.jnt(j4, 9);
            k.jnt(j5, 9);
            k.jnt(P(175, 140), 8);
            k.gripper(P(175, 148));
            break;
        }
        case Robot::Scara:
            k.base(P(50, 228), 80 * s);
            scara(P(50, 214), 70 * s, 1);
            break;
        case Robot::Delta: {
            p.setPen(QPen(kDark, 3 * s));
            p.setBrush(kGrey);
            p.drawRoundedRect(QRectF(20 * s, 20 * s, 160 * s, 26 * s), 6 * s, 6 * s);
            const QPointF tops[3] = {P(45, 50), P(100, 50), P(155, 50)};
            const QPointF elbows[3] = {P(20, 120), P(100, 130), P(180, 120)};
            const QPointF bot[3] = {P(85, 185), P(100, 190), P(115, 185)};
            for (int i = 0; i < 3; ++i) {
                k.link(tops[i], elbows[i], 12);
                k.link(elbows[i], bot[i], 6);
            }
            // A separate loop, so no link painted later can cover a joint disc. These are J1 to
            // J3, and the platform joint below becomes J4.
            for (int i = 0; i < 3; ++i)
                k.jnt(tops[i], 9);
            p.setPen(QPen(kDark, 2 * s));
            p.setBrush(kBlue);
            // Painted over the lower ends of the three arms to hide where they stop: they end at x
            // 85, 100 and 115, and the ellipse spans 82 to 118.
            p.drawEllipse(P(100, 190), 18 * s, 8 * s);
            k.jnt(P(100, 200), 8);
            k.gripper(P(100, 206));
            break;
        }
        case Robot::Cartesian:
            k.rail(QRectF(10 * s, 150 * s, 180 * s, 22 * s));
            k.base(P(40, 228), 40 * s);
            k.base(P(160, 228), 40 * s);
            k.link(P(40, 214), P(40, 172), 10);
            k.link(P(160, 214), P(160, 172), 10);
            p.setPen(QPen(kDark, 2 * s));
            p.setBrush(kBlue);
            p.drawRoundedRect(QRectF(80 * s, 132 * s, 50 * s, 40 * s), 5 * s, 5 * s);
            k.jnt(P(105, 152));
            // Two opposite arrows on the same line make one double-headed arrow, since arrow draws
            // a head at one end only.
            arrow(p, P(60, 110), P(150, 110), kAmber, 6 * s);
            arrow(p, P(150, 110), P(60, 110), kAmber, 6 * s);
            break;
        case Robot::Bxlm:
            k.base(P(60, 228), 90 * s);
            k.link(P(60, 214), P(60, 60), 26);
            k.jnt(P(60, 200), 13);
            k.rail(QRectF(40 * s, 90 * s, 150 * s, 22 * s));
            // y 101 is the centre line of the rail above (90 + 22 / 2), so the disc sits where the
            // column crosses it. The rail is painted after the column and covers it there.
            k.jnt(P(60, 101));
            k.link(P(170, 101), P(170, 160), 10);
            k.jnt(P(170, 130), 9);
            k.jnt(P(170, 160), 8);
            k.gripper(P(170, 162));
            break;
        case Robot::Huv:
            k.rail(QRectF(20 * s, 60 * s, 160 * s, 22 * s));
            k.base(P(100, 228), 120 * s);
            k.link(P(40, 214), P(40, 82), 12);
            k.link(P(160, 214), P(160, 82), 12);
            k.jnt(P(70, 71));
            k.link(P(120, 82), P(120, 170), 12);
            k.jnt(P(120, 130), 10);
            k.gripper(P(120, 172));
            break;
        case Robot::Pnb:
        case Robot::Pwb:
            k.rail(QRectF(10 * s, 206 * s, 180 * s, 22 * s));
            k.jnt(P(40, 217), 10);
            // The rail joint just above is J1, so the arm continues with J2. Pwb ends at J4, and
            // Pnb goes on to J5 plus the extra joint below, J6, which matches the "1 + 3-axis" and
            // "1 + 5-axis" captions.
            scara(P(40, 206), 90 * s, kind == Robot::Pnb ? 1 : 0);
            if (kind == Robot::Pnb)
                k.jnt(P(155, 180), 7);
            break;
        case Robot::Rqmy:
        case Robot::Rqmn:
        case Robot::Rqmnu: {
            // RQMY: Y rail then Z column; RQMN and RQMNU: Z column then X rail
            const bool y = kind == Robot::Rqmy;
            k.rail(QRectF(10 * s, 206 * s, 180 * s, 22 * s));
            k.rail(QRectF(22 * s, 40 * s, 20 * s, 166 * s));
            // The two discs are at the same places for all three robots; only the order of the
            // calls, and so the numbers, differ. With y set the lower rail is J1 and the column
            // J2, otherwise the reverse. The arm then starts at J3 and ends at J5, or at J6 for
            // Rqmnu.
            if (y)
                k.jnt(P(32, 217), 10);
            k.jnt(P(32, 185), 10);
            if (!y)
                k.jnt(P(32, 217), 10);
            scara(P(32, 160), 100 * s, kind == Robot::Rqmnu ? 1 : 0);
            break;
        }
    }
    // Undoes the translation, so the caption painted afterwards by robots is placed in image
    // coordinates again.
    p.restore();
}

// One output file and the robot shown in it. The caption is printed under the home pictures only;
// the joint pictures leave it unread.
struct ModelPicture {
    const char* file;
    const char* caption;
    Robot kind;
};

const ModelPicture kModels[] = {
    {"Main/Koru.png", "6-axis robot", Robot::SixAxis},
    {"Main/Scara.png", "4-axis SCARA", Robot::Scara},
    {"Main/Delta.png", "4-axis delta", Robot::Delta},
    {"Main/Cartesian.png", "single-axis linear", Robot::Cartesian},
    {"Main/img_BXLM.png", "4-axis cylindrical", Robot::Bxlm},
    {"Main/HUV.png", "2-axis gantry", Robot::Huv},
    {"Main/PNB.png", "1 + 5-axis SCARA", Robot::Pnb},
    {"Main/PWB.png", "1 + 3-axis SCARA", Robot::Pwb},
    {"Main/RQMY.png", "Y + Z + 3-axis SCARA", Robot::Rqmy},
    {"Main/RQMN.png", "Z + X + 3-axis SCARA", Robot::Rqmn},
    {"Main/RQMNU.png", "Z + X + 4-axis SCARA", Robot::Rqmnu},
};

const ModelPicture kJoints[] = {
    {"Joint/Joint_6AXIS.png", "", Robot::SixAxis}, {"Joint/Joint_SCARA.png", "", Robot::Scara},
    {"Joint/Joint_DELTA.png", "", Robot::Delta},   {"Joint/Joint_PWB.png", "", Robot::Pwb},
    {"Joint/Joint_BXLM.png", "", Robot::Bxlm},     {"Joint/Joint_HUV.png", "", Robot::Huv},
    {"Joint/Joint_PNB.png", "", Robot::Pnb},       {"Joint/Joint_RQMY.png", "", Robot::Rqmy},
    {"Joint/Joint_RQMN.png", "", Robot::Rqmn},     {"Joint/Joint_RQMNU.png", "", Robot::Rqmnu},
};

void robots() {
    for (const ModelPicture& m : kModels) {
        // m is captured by reference, which works because draw runs the lambda before it returns.
        draw(m.file, 400, 386, [&m](QPainter& p, QRectF r) {
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            g.setColorAt(0, kWhite);
            g.setColorAt(1, QColor(0xE3, 0xEE, 0xFB));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawRoundedRect(r, 10, 10);
            sketch(p, QRectF(40, 14, 320, 320), m.kind, false);
            text(p, QRectF(0, 338, 400, 40), QString::fromLatin1(m.caption), kDark, 22);
        });
    }
    for (const ModelPicture& m : kJoints) {
        draw(m.file, 176, 350, [&m](QPainter& p, QRectF r) {
            p.setPen(QPen(kDisabledBorder, 2));
            p.setBrush(kWhite);
            p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 8, 8);
            sketch(p, QRectF(4, 40, 168, 270), m.kind, true);
        });
    }
}

// ---- jog buttons ----------------------------------------------------------------------

// Cartesian translation button: axis letter, sign and a straight arrow.
void translationButtons() {
    // Three axes, two directions and three states give 18 files. The state is part of the name:
    // "XYZ/Xp.png", "XYZ/XpClick.png" and "XYZ/XpDisable.png" show the same button.
    for (QChar axis : {QLatin1Char('X'), QLatin1Char('Y'), QLatin1Char('Z')}) {
        for (bool plus : {true, false}) {
            const QString base = QStringLiteral("XYZ/%1%2").arg(axis).arg(plus ? 'p' : 'm');
            const QPair<QString, State> states[] = {{base + ".png", State::Normal},
                                                    {base + "Click.png", State::Pressed},
                                                    {base + "Disable.png", State::Disabled}};
            for (const auto& st : states) {
                draw(st.first, 110, 104, [&](QPainter& p, QRectF r) {
                    const Look l = lookOf(st.second);
                    button(p, r, l, 12);
                    const qreal dir = plus ? 1 : -1;
                    // Unit directions on the screen, where y grows downwards: X points right, Z up
                    // and Y diagonally up to the right. The 0.7 components keep the diagonal arrow
                    // about as long as the other two.
                    QPointF c(55, 40), d = axis == 'X'   ? QPointF(1, 0)
                                           : axis == 'Y' ? QPointF(0.7, -0.7)
                                                         : QPointF(0, -1);
                    // Half of the arrow, with the sign reversing it for minus. Z plus becomes
                    // (0,-26), so the arrow runs from (55,66) up to (55,14), ending above the
                    // caption area.
                    d *= dir * 26;
                    arrow(p, c - d, c + d, l.glyph, 7);
                    text(p, QRectF(0, 66, 110, 34),
                         QStringLiteral("%1 %2").arg(axis).arg(plus ? '+' : '-'), l.glyph, 24);
                });
            }
        }
    }
}

void rotationButtons() {
    for (const char* axis : {"Rz", "Ry", "Rx"}) {
        for (bool plus : {true, false}) {
            const QString base =
                QStringLiteral("XYZ/%1%2Btn").arg(QLatin1String(axis)).arg(plus ? 'p' : 'm');
            for (const auto& st : {qMakePair(base + ".png", State::Normal),
                                   qMakePair(base + "Click.png", State::Pressed)}) {
                draw(st.first, 90, 104, [&](QPainter& p, QRectF r) {
                    const Look l = lookOf(st.second);
                    button(p, r, l, 12);
                    // The two directions are mirror images around the vertical axis. Plus starts
                    // at -60 and ends at 240 degrees, with its tip at about (34,61); minus starts
                    // at 240 and ends at -60, with its tip at about (56,61). Both leave a
                    // 60-degree gap at the bottom.
                    curvedArrow(p, QPointF(45, 42), 22, plus ? -60 : 240, plus ? 300 : -300,
                                l.glyph, 6);
                    plusMinus(p, QPointF(45, 42), 16, plus, l.glyph);
                    text(p, QRectF(0, 70, 90, 30), QLatin1String(axis), l.glyph, 20);
                });
            }
        }
        // A coloured and a grey background for each axis. The names follow different patterns,
        // "RzBackgrnd" and "GrayRzBG", so they cannot be built from a shared base name.
        for (bool grey : {false, true}) {
            const QString file =
                grey ? QStringLiteral("XYZ/Gray%1BG.png").arg(QLatin1String(axis))
                     : QStringLiteral("XYZ/%1Backgrnd.png").arg(QLatin1String(axis));
            draw(file, 112, 104, [&](QPainter& p, QRectF r) {
                const QColor ink = grey ? QColor(0xA6, 0xA6, 0xA6) : kDark;
                const QColor ring = grey ? kDisabled : kAmber;
                p.setPen(QPen(grey ? kDisabledBorder : kBlueBorder, 2));
                p.setBrush(grey ? QColor(0xEE, 0xEE, 0xEE) : QColor(0xE3, 0xEE, 0xFB));
                p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 10, 10);
                // the axis seen end on, with the rotation around it
                p.setPen(QPen(ring, 5));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(QPointF(56, 44), 30, 16);
                p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(56, 16), QPointF(56, 72));
                text(p, QRectF(0, 74, 112, 28), QLatin1String(axis), ink, 20);
            });
        }
    }
    // The grey plus and minus buttons carry no axis caption, so one pair serves all three axes and
    // is made outside the axis loop.
    for (bool plus : {true, false}) {
        draw(plus ? "XYZ/GrayPlusBtn.png" : "XYZ/GrayMinusBtn.png", 90, 104,
             [&](QPainter& p, QRectF r) {
                 const Look l = lookOf(State::Disabled);
                 button(p, r, l, 12);
                 plusMinus(p, QPointF(45, 52), 34, plus, l.glyph);
             });
    }
}

void auxButtons() {
    for (int a = 1; a <= 4; ++a) {
        for (bool plus : {true, false}) {
            const QString base = QStringLiteral("XYZ/AUX%1%2").arg(a).arg(plus ? 'p' : 'm');
            for (const auto& st : {qMakePair(base + ".png", State::Normal),
                                   qMakePair(base + "Click.png", State::Pressed),
                                   qMakePair(base + "Disable.png", State::Disabled)}) {
                draw(st.first, 116, 80, [&](QPainter& p, QRectF r) {
                    const Look l = lookOf(st.second);
                    button(p, r, l, 10);
                    const qreal d = plus ? 1 : -1;
                    // d swaps the ends around x 58: plus runs from 32 to 84, minus from 84 to 32.
                    arrow(p, QPointF(58 - d * 26, 26), QPointF(58 + d * 26, 26), l.glyph, 6);
                    text(p, QRectF(0, 42, 116, 34),
                         QStringLiteral("AUX%1 %2").arg(a).arg(plus ? '+' : '-'), l.glyph, 20);
                });
            }
        }
    }
}

// ---- menu and tool bar icons ----------------------------------------------------------

using Glyph = std::function<void(QPainter&, const QColor&)>;

void house(QPainter& p, const QColor& c) {
    QPolygonF roof;
    roof << QPointF(8, 32) << QPointF(32.5, 9) << QPointF(57, 32);
    p.setPen(QPen(c, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(roof);
    p.drawRect(QRectF(16, 30, 33, 25));
    p.setBrush(c);
    p.drawRect(QRectF(28, 42, 9, 13));
}

void gear(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const QPointF m(32.5, 32.5);
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(m);
        p.rotate(i * 45);
        // Each tooth is drawn pointing up from the centre, and the painter is rotated in steps of
        // 45 degrees. It reaches inwards to radius 13, under the disc of radius 18, so no seam
        // shows.
        p.drawRoundedRect(QRectF(-5, -27, 10, 14), 2, 2);
        p.restore();
    }
    p.drawEllipse(m, 18, 18);
    // Clear mode erases to transparent instead of painting, so the hole shows whatever lies behind
    // the icon. It would also erase a background painted earlier in the same image, so this symbol
    // needs a canvas of its own. Later drawing would keep erasing if the mode were not set back.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.drawEllipse(m, 8, 8);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void pendant(QPainter& p, const QColor& c) {
    p.setPen(QPen(c, 4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(14, 7, 37, 51), 6, 6);
    p.drawRect(QRectF(20, 13, 25, 18));
    p.setBrush(c);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(22 + i * 10.5, 41), 3, 3);
    p.drawEllipse(QPointF(32.5, 51), 3, 3);
}

void person(QPainter& p, const QColor& c, int arrowDir) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(25, 18), 9, 9);
    QPainterPath body;
    body.moveTo(8, 56);
    body.cubicTo(8, 34, 42, 34, 42, 56);
    p.drawPath(body);
    // The sign selects the arrow: positive points away from the figure, negative towards it, and 0
    // draws none.
    if (arrowDir > 0)
        arrow(p, QPointF(40, 32), QPointF(60, 32), c, 5);
    else if (arrowDir < 0)
        arrow(p, QPointF(60, 32), QPointF(42, 32), c, 5);
}

void question(QPainter& p, const QColor& c) {
    p.setPen(QPen(c, 5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(32.5, 32.5), 25, 25);
    text(p, QRectF(0, 0, 65, 65), QStringLiteral("?"), c, 36);
}

void jogCross(QPainter& p, const QColor& c) {
    const QPointF m(32.5, 32.5);
    for (QPointF d : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)})
        arrow(p, m + d * 6, m + d * 27, c, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(m, 6, 6);
}

void ioGlyph(QPainter& p, const QColor& c) {
    p.setPen(QPen(c, 4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(8, 16, 49, 33), 6, 6);
    p.setBrush(c);
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(17 + i * 10.3, 32.5), 3.5, 3.5);
    p.drawRect(QRectF(20, 49, 4, 9));
    p.drawRect(QRectF(41, 49, 4, 9));
}

void viewerGlyph(QPainter& p, const QColor& c) {
    p.setPen(QPen(c, 3.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(9, 11, 47, 43));
    // The 43-unit height is split into four rows of 10.75, which takes three inner lines.
    for (int i = 1; i < 4; ++i)
        p.drawLine(QPointF(9, 11 + i * 10.75), QPointF(56, 11 + i * 10.75));
    p.drawLine(QPointF(25, 11), QPointF(25, 54));
}

void menuIcon(const QString& name, const Glyph& g, const QColor& c) {
    draw(QStringLiteral("Button_icon/%1.png").arg(name), 65, 65,
         [&](QPainter& p, QRectF) { g(p, c); });
}

void menuIcons() {
    // Menu bar entries sit on white and turn blue when checked: dark glyph, white when
    // selected, light grey when disabled.
    const QColor onWhite = kDark, selected = kWhite, off = kDisabledBorder;
    menuIcon("button_icon_menu_home", house, onWhite);
    menuIcon("button_icon_menu_home_sel", house, selected);
    menuIcon("button_icon_menu_setting", gear, onWhite);
    menuIcon("button_icon_menu_setting_sel", gear, selected);
    menuIcon("button_icon_menu_teaching", pendant, onWhite);
    menuIcon("button_icon_menu_teaching_sel", pendant, selected);
    menuIcon("button_icon_menu_teaching_disable", pendant, off);
    // Side tool bars are dark blue: white glyph, amber when selected, blue when disabled.
    const QColor side = kWhite, sideSel = kAmber, sideOff = kBlue;
    menuIcon(
        "button_icon_menu_home_login", [](QPainter& p, const QColor& c) { person(p, c, -1); },
        side);
    menuIcon(
        "button_icon_menu_home_logout", [](QPainter& p, const QColor& c) { person(p, c, 1); },
        side);
    menuIcon("button_icon_menu_home_help", question, side);
    menuIcon("button_icon_menu_teaching_jog", jogCross, side);
    menuIcon("button_icon_menu_teaching_jog_sel", jogCross, sideSel);
    menuIcon("button_icon_menu_teaching_IO", ioGlyph, side);
    menuIcon("button_icon_menu_teaching_IO_sel", ioGlyph, sideSel);
    menuIcon("button_icon_menu_teaching_viewer", viewerGlyph, side);
    menuIcon("button_icon_menu_teaching_viewer_sel", viewerGlyph, sideSel);
    menuIcon("button_icon_menu_teaching_viewer_disable", viewerGlyph, sideOff);

    // Vertical tabs of the speed and step modes: blue with an amber edge when chosen, grey
    // otherwise.
    for (const char* kind : {"speed", "pitch"}) {
        for (bool on : {true, false}) {
            draw(QStringLiteral("Button_icon/button_tab_vertical_%1_%2.png")
                     .arg(QLatin1String(kind), on ? "on" : "off"),
                 112, 48, [&](QPainter& p, QRectF r) {
                     // The smaller border of 2 goes with the edge bar drawn next at x 3 to 11; the
                     // caption area starts at 12, so the two do not touch.
                     button(p, r, on ? lookOf(State::Normal) : lookOf(State::Grey), 6, 2);
                     p.setPen(Qt::NoPen);
                     p.setBrush(on ? kAmber : QColor(0x8C, 0x8C, 0x8C));
                     p.drawRoundedRect(QRectF(3, 4, 8, 40), 3, 3);
                     // the caption is part of the picture: the radio buttons carry no text
                     text(p, QRectF(12, 0, 100, 48),
                          QLatin1String(kind) == QLatin1String("speed") ? "Speed" : "Step", kWhite,
                          20);
                 });
        }
    }

    // Small icons (32 x 32) for the blue move and path-check buttons.
    auto small = [](const char* name, const Glyph& g) {
        draw(QStringLiteral("Button_icon/button_icon_small_%1.png").arg(QLatin1String(name)), 32,
             32, [&](QPainter& p, QRectF) { g(p, kWhite); });
    };
    small("cycle", [](QPainter& p, const QColor& c) {
        // Two arcs of 160 degrees starting half a turn apart. The first has its tip at 250 degrees
        // and the second starts at 270, which leaves a 20-degree gap at each end.
        curvedArrow(p, QPointF(16, 16), 11, 90, 160, c, 3.5);
        curvedArrow(p, QPointF(16, 16), 11, 270, 160, c, 3.5);
    });
    small("step", [](QPainter& p, const QColor& c) {
        arrow(p, QPointF(4, 16), QPointF(22, 16), c, 4);
        p.setPen(QPen(c, 4));
        p.drawLine(QPointF(27, 6), QPointF(27, 26));
    });
    // Starts at the right and runs counter-clockwise over the top to 200 degrees, so the tip is at
    // the left, a little below the centre.
    small("back",
          [](QPainter& p, const QColor& c) { curvedArrow(p, QPointF(16, 18), 10, 0, 200, c, 4); });
    small("moveToTarget", [](QPainter& p, const QColor& c) {
        p.setPen(QPen(c, 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(20, 16), 9, 9);
        p.setBrush(c);
        p.drawEllipse(QPointF(20, 16), 3, 3);
        arrow(p, QPointF(1, 16), QPointF(12, 16), c, 3);
    });

    // Big icons (80 x 80) on the home, hand-alignment and encoder-reset buttons; the click
    // variant is dark for the light pressed background.
    auto big = [](const char* name, const Glyph& g) {
        for (bool click : {false, true})
            draw(QStringLiteral("Button_icon/button_icon_big_%1%2.png")
                     .arg(QLatin1String(name), click ? "_click" : ""),
                 80, 80, [&](QPainter& p, QRectF) {
                     // Centres a 65-pixel symbol on the 80-pixel canvas, (80 - 65) / 2 rounded
                     // down, so house can be reused unchanged. No restore is needed because the
                     // painter ends with this picture.
                     p.translate(7, 7);
                     g(p, click ? kDark : kWhite);
                 });
    };
    big("homePostion", house);
    big("handAlignment", [](QPainter& p, const QColor& c) {
        p.setPen(QPen(c, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(32, 4), QPointF(32, 34));
        p.drawLine(QPointF(16, 34), QPointF(48, 34));
        p.drawLine(QPointF(16, 34), QPointF(16, 52));
        p.drawLine(QPointF(48, 34), QPointF(48, 52));
        p.setPen(QPen(c, 2.5, Qt::DashLine));
        p.drawLine(QPointF(32, 40), QPointF(32, 64));
    });
    big("encoderReset", [](QPainter& p, const QColor& c) {
        p.setPen(QPen(c, 4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(32, 32), 20, 20);
        for (int i = 0; i < 12; ++i) {
            // Twelve ticks, 30 degrees apart, from radius 24 to 30. The ring's stroke ends at 22,
            // so a gap of 2 remains between them.
            const qreal a = qDegreesToRadians(i * 30.0);
            p.drawLine(QPointF(32 + 24 * qCos(a), 32 + 24 * qSin(a)),
                       QPointF(32 + 30 * qCos(a), 32 + 30 * qSin(a)));
        }
        p.setPen(QPen(c, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(32, 32), QPointF(32, 16));
        text(p, QRectF(16, 36, 32, 16), QStringLiteral("0"), c, 14);
    });
}

// ---- general controls -----------------------------------------------------------------

void generalControls() {
    for (bool on : {true, false}) {
        draw(
            on ? "Button_general/button_checkBox_on.png" : "Button_general/button_checkBox_off.png",
            25, 25, [&](QPainter& p, QRectF r) {
                p.setPen(QPen(on ? kBlueBorder : kGrey, 2));
                p.setBrush(on ? kBlue : kWhite);
                p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 4, 4);
                if (on) {
                    p.setPen(QPen(kWhite, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                    QPolygonF tick;
                    tick << QPointF(6, 13) << QPointF(10.5, 18) << QPointF(19, 7);
                    p.drawPolyline(tick);
                }
            });
    }
    for (bool click : {false, true}) {
        draw(click ? "Button_general/button_slider_click.png" : "Button_general/button_slider.png",
             100, 40, [&](QPainter& p, QRectF r) {
                 button(p, r, lookOf(click ? State::Pressed : State::Normal), 10);
                 const QColor g = click ? kDark : kWhite;
                 p.setPen(QPen(g, 3, Qt::SolidLine, Qt::RoundCap));
                 // Three grip lines, at x 40, 50 and 60.
                 for (int i = -1; i <= 1; ++i)
                     p.drawLine(QPointF(50 + i * 10, 12), QPointF(50 + i * 10, 28));
             });
    }
    for (bool up : {true, false}) {
        for (bool click : {false, true}) {
            draw(QStringLiteral("Button_general/button_teaching_out_%1%2.png")
                     .arg(up ? "up" : "down", click ? "_click" : ""),
                 72, 78, [&](QPainter& p, QRectF r) {
                     const Look l = lookOf(click ? State::Pressed : State::Normal);
                     button(p, r, l, 10);
                     QPolygonF tri;
                     if (up)
                         tri << QPointF(36, 20) << QPointF(58, 56) << QPointF(14, 56);
                     else
                         tri << QPointF(36, 58) << QPointF(58, 22) << QPointF(14, 22);
                     p.setPen(Qt::NoPen);
                     p.setBrush(l.glyph);
                     p.drawPolygon(tri);
                 });
        }
    }
    // Drop-down arrow of the combo boxes.
    draw(QStringLiteral("Button_general/combo_arrow.png"), 20, 12, [](QPainter& p, QRectF) {
        QPolygonF tri;
        tri << QPointF(2, 2) << QPointF(18, 2) << QPointF(10, 11);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlueBorder);
        p.drawPolygon(tri);
    });
    // One row per file: whether the inner dot is drawn, then the disc and ring colours. The
    // checked and unchecked rows share their hover and pressed colours, so a change to one should
    // be made in the other as well.
    struct Radio {
        const char* name;
        bool checked;
        QColor fill, ring;
    } radios[] = {
        {"QRadiobutton_unchecked", false, kWhite, kGrey},
        {"QRadiobutton_unchecked_hover", false, QColor(0xE3, 0xEE, 0xFB), kTab},
        {"QRadiobutton_unchecked_pressed", false, kPressed, kPressedBorder},
        {"QRadiobutton_checked", true, kWhite, kBlueBorder},
        {"QRadiobutton_checked_hover", true, QColor(0xE3, 0xEE, 0xFB), kTab},
        {"QRadiobutton_checked_pressed", true, kPressed, kPressedBorder},
    };
    for (const Radio& rb : radios) {
        draw(QStringLiteral("QRadioButton/%1.png").arg(QLatin1String(rb.name)), 30, 30,
             [&](QPainter& p, QRectF) {
                 p.setPen(QPen(rb.ring, 3));
                 p.setBrush(rb.fill);
                 // With the 3-pixel ring the disc reaches 12.5 + 1.5 = 14 from the centre, which
                 // leaves one pixel to the edge of the 30-pixel image.
                 p.drawEllipse(QPointF(15, 15), 12.5, 12.5);
                 if (rb.checked) {
                     p.setPen(Qt::NoPen);
                     p.setBrush(kBlue);
                     p.drawEllipse(QPointF(15, 15), 7, 7);
                 }
             });
    }
}

// ---- I/O ------------------------------------------------------------------------------

// An indicator lamp: amber and lit when on, dark when off; a blue ring while touched.
void lamp(QPainter& p, QRectF r, bool on, bool pressed, const QString& label) {
    // The lamp takes 80 percent of the smaller of the width and the upper 72 percent of the
    // height; the label gets the rest. An 88 x 88 area gives min(88, 63.4) * 0.8, a diameter of
    // about 50.7.
    const qreal d = qMin(r.width(), r.height() * 0.72) * 0.8;
    const QPointF c(r.center().x(), r.top() + r.height() * 0.38);
    if (pressed) {
        p.setPen(QPen(kPressed, 5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, d / 2 + 4, d / 2 + 4);
    }
    // The bright centre is shifted up and to the left to suggest light from that side. The
    // farthest point of the rim is about 0.71 d away from it, so the outer colour is reached just
    // at the lower right.
    QRadialGradient g(c - QPointF(d * 0.15, d * 0.15), d * 0.7);
    g.setColorAt(0, on ? QColor(0xFF, 0xF0, 0xB0) : QColor(0x8A, 0x90, 0x98));
    g.setColorAt(1, on ? kAmber : kOffLamp);
    p.setPen(QPen(on ? QColor(0xB3, 0x86, 0x00) : QColor(0x33, 0x33, 0x33), 2));
    p.setBrush(g);
    p.drawEllipse(c, d / 2, d / 2);
    text(p, QRectF(r.left(), r.top() + r.height() * 0.72, r.width(), r.height() * 0.28), label,
         on ? QColor(0x80, 0x5E, 0x00) : kGrey, r.height() * 0.2);
}

void ioImages() {
    for (bool on : {true, false}) {
        draw(on ? "IO/IO_On.png" : "IO/IO_Off.png", 100, 100, [&](QPainter& p, QRectF r) {
            lamp(p, r.adjusted(6, 6, -6, -6), on, false, on ? "ON" : "OFF");
        });
        for (bool pressed : {false, true}) {
            // The suffix carries the extension as well, so the names below must not add ".png"
            // again.
            const QString suffix = pressed ? "_Pressed.png" : ".png";
            // teaching page tiles: tall rounded keys
            draw(QStringLiteral("IO/IO_tch_%1%2").arg(on ? "On" : "Off", suffix), 56, 66,
                 [&](QPainter& p, QRectF r) {
                     const QRectF k = r.adjusted(2, 2, -2, -2);
                     p.setPen(QPen(
                         pressed ? kPressedBorder : (on ? QColor(0xB3, 0x86, 0x00) : kGrey), 3));
                     QLinearGradient g(k.topLeft(), k.bottomLeft());
                     const QColor base = on ? kAmber : QColor(0xE6, 0xE6, 0xE6);
                     // While pressed, the tile background is the same for on and off; the small
                     // lamp and the caption still show which state it is.
                     g.setColorAt(0, pressed ? kPressed : base.lighter(110));
                     g.setColorAt(1, pressed ? kPressed.darker(110) : base);
                     p.setBrush(g);
                     p.drawRoundedRect(k, 8, 8);
                     p.setPen(Qt::NoPen);
                     p.setBrush(on ? QColor(0xFF, 0xF6, 0xD0) : kOffLamp);
                     p.drawEllipse(QPointF(28, 22), 9, 9);
                     text(p, QRectF(0, 36, 56, 26), on ? "ON" : "OFF",
                          on || pressed ? Qt::black : kGrey, 14);
                 });
            // I/O page outputs: a slide switch
            draw(QStringLiteral("IO/IO_Toggle_%1%2").arg(on ? "On" : "Off", suffix), 76, 76,
                 [&](QPainter& p, QRectF) {
                     const QRectF track(6, 16, 64, 30);
                     if (pressed) {
                         p.setPen(QPen(kPressed, 5));
                         p.setBrush(Qt::NoBrush);
                         // The ring is 4 pixels larger on each side, so its corner radius grows
                         // from 15 to 19 to stay parallel to the track.
                         p.drawRoundedRect(track.adjusted(-4, -4, 4, 4), 19, 19);
                     }
                     p.setPen(QPen(on ? QColor(0xB3, 0x86, 0x00) : kGrey, 2));
                     p.setBrush(on ? kAmber : QColor(0xB3, 0xB3, 0xB3));
                     p.drawRoundedRect(track, 15, 15);
                     p.setPen(QPen(QColor(0x4D, 0x4D, 0x4D), 2));
                     p.setBrush(kWhite);
                     // The knob centre is 15 pixels, half the track height, from the end it rests
                     // at: 70 - 15 = 55 for on and 6 + 15 = 21 for off.
                     p.drawEllipse(QPointF(on ? 55 : 21, 31), 12, 12);
                     text(p, QRectF(0, 50, 76, 24), on ? "ON" : "OFF",
                          on ? QColor(0x80, 0x5E, 0x00) : kGrey, 16);
                 });
        }
    }
    // Connector pictures of the I/O page: pins and what they carry.
    auto connector = [](const QString& file, const QString& title, const QStringList& left,
                        const QStringList& right) {
        draw(file, 262, 612, [&](QPainter& p, QRectF r) {
            p.setPen(QPen(kBlueBorder, 2));
            p.setBrush(kWhite);
            p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 10, 10);
            text(p, QRectF(0, 8, 262, 40), title, kDark, 20);
            const QRectF body(96, 56, 70, 540);
            p.setBrush(QColor(0xE6, 0xE6, 0xE6));
            p.setPen(QPen(kGrey, 2));
            p.drawRoundedRect(body, 8, 8);
            const int rows = qMax(left.size(), right.size());
            // The longer list sets the row height for both sides: 16 names give 540 / 16 = 33.75
            // pixels per row, enough for the 24-pixel label boxes. qMax avoids a division by zero
            // when both lists are empty.
            const qreal step = body.height() / qMax(rows, 1);
            for (int i = 0; i < rows; ++i) {
                const qreal y = body.top() + step * (i + 0.5);
                for (int side = 0; side < 2; ++side) {
                    const QStringList& names = side ? right : left;
                    // The shorter side simply has no pins in the remaining rows, as with 8 inputs
                    // against 4 outputs; its pins stay level with the first ones opposite.
                    if (i >= names.size())
                        continue;
                    const qreal px = side ? body.right() - 14 : body.left() + 14;
                    p.setPen(Qt::NoPen);
                    p.setBrush(side ? kAmber : kBlue);
                    p.drawEllipse(QPointF(px, y), 7, 7);
                    p.setPen(QPen(kGrey, 1.5));
                    // A 10-pixel lead from the connector's edge towards the label, followed by a
                    // 2-pixel gap before the text box.
                    p.drawLine(QPointF(side ? body.right() : body.left(), y),
                               QPointF(side ? 176 : 86, y));
                    text(p, side ? QRectF(178, y - 12, 82, 24) : QRectF(2, y - 12, 82, 24),
                         names[i], kDark, 13,
                         (side ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
                }
            }
        });
    };
    // Filled with names numbered from 1; the position in the list is the row in the picture.
    QStringList in, out, ain, aout;
    for (int i = 1; i <= 16; ++i)
        in << QStringLiteral("IN %1").arg(i), out << QStringLiteral("OUT %1").arg(i);
    for (int i = 1; i <= 8; ++i)
        ain << QStringLiteral("AIN %1").arg(i);
    for (int i = 1; i <= 4; ++i)
        aout << QStringLiteral("AOUT %1").arg(i);
    connector("IO/DIO_img.png", "Digital I/O", in, out);
    connector("IO/AIO_img.png", "Arm I/O", ain, aout);
    connector("IO/HUV_DIO_img.png", "Gripper I/O",
              {"C_H", "C_L+", "C_L-", "Jnt_H", "Jnt_L+", "Jnt_L-", "Grip1", "Grip2", "Up", "D_A1",
               "D_A2", "D_A3", "D_A4", "Down", "Resrv1", "Resrv2"},
              {"G_ON", "G_OFF", "D1ON", "D1OFF", "D2ON", "D2OFF"});
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while the application object is built, so this must come first.
    // The offscreen plugin lets the program run on a build machine without a display; a value
    // already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Needed before fonts and text can be used. It also takes Qt's own options, such as -platform,
    // out of argc and argv, so the checks below count only the remaining arguments.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: pendant_imagegen OUTPUT_DIR [FONT_DIR]\n");
        return 2;
    }
    gOut = QString::fromLocal8Bit(argv[1]);
    if (argc > 2) {
        const QDir fonts(QString::fromLocal8Bit(argv[2]));
        // entryList returns bare names, hence filePath. Other font types in the directory are not
        // loaded, and a font that fails to load is noticed only through the family check that
        // follows.
        for (const QString& f : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
            QFontDatabase::addApplicationFont(fonts.filePath(f));
    }
    // Must come after the fonts are loaded and before the first picture. With the fallback family
    // the texts may have other widths, but the images are still made.
    if (!QFontDatabase().families().contains(gFamily))
        gFamily = QFont().defaultFamily();

    backgrounds();
    robots();
    translationButtons();
    rotationButtons();
    auxButtons();
    menuIcons();
    generalControls();
    ioImages();

    // Printed even after failures and counts only the files that were written. The exit code tells
    // the cases apart: 0 for success, 1 when a write failed, 2 for missing arguments.
    std::printf("pendant_imagegen: %d images in %s\n", gWritten, qPrintable(gOut));
    return gFailed ? 1 : 0;
}
