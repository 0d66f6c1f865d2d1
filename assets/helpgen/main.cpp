// Renders a user guide (assets/help/guide.txt, or its Korean guide.ko.txt) to the help
// viewer's 22 page images:
//   pendant_helpgen GUIDE OUTPUT_DIR [FONT_DIR]
// writes OUTPUT_DIR/help_01.png ... help_24.png (944 x 686). A page whose text does not fit
// fails the build instead of being cut.

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextStream>
#include <cstdio>
#include <vector>

namespace {

// A guide with any other number of pages is refused at the end of parse(), and the same figure is
// the total in each page's "3 / 24" counter.
constexpr int kPages = 24;
constexpr int kWidth = 944, kHeight = 686;
const QColor kDark(0x20, 0x38, 0x64), kBlue(0x36, 0x72, 0xDF), kBorder(0x2E, 0x55, 0x99),
    kAmber(0xFF, 0xC1, 0x07), kPanel(0xEE, 0xF3, 0xFB), kText(0x1A, 0x1A, 0x1A);

// One "== N | title" section of the guide. Each block is a kind character, a colon and the text,
// so html() takes the kind from b[0] and the text from position 2 on.
struct Page {
    int number = 0;
    QString title, chapter;
    // In pixels of a 1280 x 800 screen, which drawMap() scales down. It stays null without an
    // "area:" line, and then the map has no mark and the "whole" caption is used.
    QRect area;
    QStringList blocks;  // "p:...", "-:...", "!:..."
};

// The captions under the screen map, in the guide's language ("whole:" and "marked:" lines
// before the first page).
struct Captions {
    QString whole = QStringLiteral("The whole pendant");
    QString marked = QStringLiteral("Marked: the part of the screen this page is about");
};

// Reads the guide line by line into the page last opened. It stops at the first problem, with the
// file and mostly the line in `error`; `pages` may then be partly filled. Captions the guide does
// not set keep their defaults.
bool parse(const QString& path, std::vector<Page>& pages, Captions& captions, QString& error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = path + ": cannot be read";
        return false;
    }
    QTextStream in(&f);
    in.setCodec("UTF-8");
    static const QRegularExpression head(QStringLiteral("^== *(\\d+) *\\| *(.+)$"));
    int lineNo = 0;
    QString paragraph;
    // Closes the paragraph being gathered. Text lines are joined until a blank line, an item, a
    // warning, a page head or the end of the file calls this.
    auto flush = [&] {
        if (!paragraph.isEmpty() && !pages.empty())
            pages.back().blocks << QStringLiteral("p:") + paragraph;
        paragraph.clear();
    };
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        // Skipped before the blank-line test, so a comment line inside a paragraph does not split
        // it. It is already counted, which keeps the line numbers in errors right.
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const auto m = head.match(line);
        if (m.hasMatch()) {
            // Must come before the new page is added: flush() writes to pages.back(), so the last
            // paragraph would otherwise land on the next page.
            flush();
            Page p;
            p.number = m.captured(1).toInt();
            p.title = m.captured(2).trimmed();
            // After four pages only number 5 is accepted. Numbers therefore run from 1 without
            // gaps or duplicates, and no two pages share an image file.
            if (p.number != static_cast<int>(pages.size()) + 1) {
                error = QStringLiteral("%1:%2: page %3 out of order")
                            .arg(path)
                            .arg(lineNo)
                            .arg(p.number);
                return false;
            }
            pages.push_back(p);
            continue;
        }
        if (pages.empty()) {
            if (line.startsWith(QLatin1String("whole:"))) {
                captions.whole = line.mid(6).trimmed();
                continue;
            }
            if (line.startsWith(QLatin1String("marked:"))) {
                captions.marked = line.mid(7).trimmed();
                continue;
            }
            if (!line.isEmpty()) {
                error = QStringLiteral("%1:%2: text before the first page").arg(path).arg(lineNo);
                return false;
            }
            continue;
        }
        Page& p = pages.back();
        if (line.isEmpty()) {
            flush();
        } else if (line.startsWith(QLatin1String("chapter:"))) {
            p.chapter = line.mid(8).trimmed();
        } else if (line.startsWith(QLatin1String("area:"))) {
            // Skipping empty parts allows for the blank after the colon and for repeated blanks:
            // "area: 86 89 1194 711" gives exactly four values.
            const QStringList v = line.mid(5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (v.size() != 4) {
                error = QStringLiteral("%1:%2: area needs X Y W H").arg(path).arg(lineNo);
                return false;
            }
            p.area = QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt());
        } else if (line.startsWith(QLatin1String("- ")) || line.startsWith(QLatin1String("! "))) {
            // The open paragraph is stored first to keep the guide's order. An item or warning is
            // one line long; a plain line after it starts a new paragraph.
            flush();
            // "- Press Start" becomes "-:Press Start", and "! Keep clear" becomes "!:Keep clear".
            p.blocks << QString(line[0]) + QLatin1Char(':') + line.mid(2);
        } else {
            paragraph += (paragraph.isEmpty() ? QString() : QStringLiteral(" ")) + line;
        }
    }
    // The last paragraph may have no blank line after it.
    flush();
    if (static_cast<int>(pages.size()) != kPages) {
        error = QStringLiteral("%1: %2 pages, the viewer has %3")
                    .arg(path)
                    .arg(pages.size())
                    .arg(kPages);
        return false;
    }
    return true;
}

// Builds the page's text as HTML at one font size; render() calls it again for each size it tries.
// Neighbouring "-" blocks share one list, which the first block of another kind closes.
QString html(const Page& p, int px) {
    QString h = QStringLiteral("<html><body style=\"font-size:%1px; color:#1A1A1A;\">").arg(px);
    bool inList = false;
    for (const QString& b : p.blocks) {
        const QChar kind = b[0];
        // Escaped so that "<" or "&" in the guide shows as typed instead of being read as markup.
        const QString t = b.mid(2).toHtmlEscaped();
        if (kind == QLatin1Char('-')) {
            if (!inList)
                h += QStringLiteral("<ul style=\"margin-left:-18px;\">");
            inList = true;
            h += QStringLiteral("<li style=\"margin-bottom:6px;\">") + t + QStringLiteral("</li>");
            continue;
        }
        if (inList)
            h += QStringLiteral("</ul>");
        inList = false;
        if (kind == QLatin1Char('!'))
            h += QStringLiteral(
                     "<p style=\"margin-top:8px; margin-bottom:8px; color:#B3261E;\"><b>&#9888; ") +
                 t + QStringLiteral("</b></p>");
        else
            h += QStringLiteral("<p style=\"margin-top:4px; margin-bottom:8px;\">") + t +
                 QStringLiteral("</p>");
    }
    // A page that ends with an item still has its list open here.
    if (inList)
        h += QStringLiteral("</ul>");
    return h + QStringLiteral("</body></html>");
}

// The screen as a small map: menu bar, side bar, pages, and the part this page is about.
void drawMap(QPainter& p, const QRectF& map, const QRect& area) {
    p.setPen(QPen(kBorder, 2));
    p.setBrush(kPanel);
    p.drawRoundedRect(map, 6, 6);
    // For render()'s 320 x 200 map both factors are 0.25: the 89-pixel menu bar becomes 22.25 high
    // and the 86-pixel side bar 21.5 wide.
    const qreal sx = map.width() / 1280.0, sy = map.height() / 800.0;
    p.setBrush(Qt::white);
    p.drawRect(QRectF(map.left(), map.top(), map.width(), 89 * sy));
    p.setBrush(kBlue);
    p.drawRect(QRectF(map.left(), map.top() + 89 * sy, 86 * sx, map.height() - 89 * sy));
    if (area.isNull())
        return;
    p.setPen(QPen(kAmber, 4));
    p.setBrush(QColor(255, 193, 7, 80));
    p.drawRect(QRectF(map.left() + area.x() * sx, map.top() + area.y() * sy, area.width() * sx,
                      area.height() * sy));
}

// Draws one page and saves it. False, with `error`, when the title or text does not fit or the
// file cannot be written; in the first two cases nothing is saved.
bool render(const Page& page, const Captions& captions, const QString& family, const QString& file,
            QString& error) {
    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; this also leaves the corners outside the rounded page
    // transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0, 0, kWidth, kHeight), 12, 12);
    p.setBrush(kDark);
    p.drawRoundedRect(QRectF(0, 0, kWidth, 70), 12, 12);
    // Squares off the lower corners of the title bar, so only its top ones stay round.
    p.drawRect(QRectF(0, 40, kWidth, 30));
    QFont title(family);
    title.setPixelSize(30);
    title.setBold(true);
    p.setFont(title);
    // 660 is the width of the title's rectangle below, which ends at 684, short of the page
    // counter at 700.
    if (QFontMetrics(title).horizontalAdvance(page.title) > 660) {
        error = QStringLiteral("page %1: the title \"%2\" does not fit; shorten it")
                    .arg(page.number)
                    .arg(page.title);
        return false;
    }
    p.setPen(Qt::white);
    p.drawText(QRectF(24, 0, 660, 70), Qt::AlignLeft | Qt::AlignVCenter, page.title);
    p.setPen(kAmber);
    title.setPixelSize(24);
    p.setFont(title);
    p.drawText(QRectF(700, 0, 220, 70), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("%1 / %2").arg(page.number).arg(kPages));

    const QRectF map(24, 96, 320, 200);
    drawMap(p, map, page.area);
    QFont small(family);
    small.setPixelSize(15);
    p.setFont(small);
    p.setPen(kDark);
    p.drawText(QRectF(24, 302, 320, 60), Qt::AlignLeft | Qt::TextWordWrap,
               page.area.isNull() ? captions.whole : captions.marked);

    const QRectF textArea(368, 88, kWidth - 368 - 24, kHeight - 88 - 20);
    // The largest size whose laid-out text fits the 552 x 578 area wins; a page too tall even at
    // 16 pixels falls through to the error.
    for (int px : {19, 18, 17, 16}) {
        QTextDocument doc;
        QFont f(family);
        f.setPixelSize(px);
        doc.setDefaultFont(f);
        doc.setTextWidth(textArea.width());
        doc.setHtml(html(page, px));
        if (doc.size().height() > textArea.height())
            continue;
        // drawContents() paints from the document's own origin, so the painter is moved to the
        // text area first.
        p.save();
        p.translate(textArea.topLeft());
        doc.drawContents(&p);
        p.restore();
        p.end();
        if (!img.save(file)) {
            error = file + ": cannot be written";
            return false;
        }
        return true;
    }
    error = QStringLiteral("page %1 (%2): the text does not fit; shorten it")
                .arg(page.number)
                .arg(page.title);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Must be set before QGuiApplication, which loads its platform plugin when constructed.
    // Offscreen lets the tool run without a display; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: pendant_helpgen GUIDE OUTPUT_DIR [FONT_DIR]\n");
        return 2;
    }
    QString family = QStringLiteral("esamanru");
    if (argc > 3) {
        const QDir fonts(QString::fromLocal8Bit(argv[3]));
        for (const QString& f : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
            QFontDatabase::addApplicationFont(fonts.filePath(f));
    }
    // Checked after the fonts of FONT_DIR are added, so a family found only there counts.
    if (!QFontDatabase().families().contains(family))
        family = QFont().defaultFamily();
    std::vector<Page> pages;
    Captions captions;
    QString error;
    if (!parse(QString::fromLocal8Bit(argv[1]), pages, captions, error)) {
        std::fprintf(stderr, "pendant_helpgen: %s\n", qPrintable(error));
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(out.path());
    for (const Page& page : pages) {
        const QString file =
            out.filePath(QStringLiteral("help_%1.png").arg(page.number, 2, 10, QLatin1Char('0')));
        if (!render(page, captions, family, file, error)) {
            std::fprintf(stderr, "pendant_helpgen: %s\n", qPrintable(error));
            return 1;
        }
    }
    std::printf("pendant_helpgen: %d pages in %s\n", kPages, qPrintable(out.path()));
    return 0;
}
